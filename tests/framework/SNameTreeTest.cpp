/*
 * Checks finding UI children by name through chained square brackets, where each step gives a node
 * with typed views of its object. Nodes are cached under their owner, missing ones included, and
 * the cache lasts until a different owner is set. A missing node can still be asked for views or
 * deeper names, but using its properties throws. The fixture puts a panel with a text field, a
 * button and a list on a stage.
 */
#include "framework/SNameTree.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "support/DialogStage.h"
#include "ui/UI.h"

namespace {

using Orvane::SNameTree;

struct NameTreeTest : ::testing::Test {
  NameTreeTest() {
    panel = ui::Create<ui::Component>();
    stage.root()->AddChild(panel);
    title = Add<ui::TextField>(panel, "title");
    button = Add<ui::Button>(panel, "ok");
    list = Add<ui::List>(panel, "items");
    // The last item is named "1" but sits at index 3, so a lookup of "1" can tell a match by name
    // from a match by index.
    for (const char* n : {"x0", "x1", "x2", "1"}) Add<ui::Component>(list, n);
  }
  template <class T>
  T* Add(ui::Component* parent, const char* name) {
    auto* o = ui::Create<T>();
    o->SetName(name);
    parent->AddChild(o);
    return o;
  }
  ui::Stage stage;
  ui::Component* panel = nullptr;
  ui::TextField* title = nullptr;
  ui::Button* button = nullptr;
  ui::List* list = nullptr;
};

TEST_F(NameTreeTest, TypedViewsYieldTheObjectOnlyForItsKind) {
  SNameTree names(panel);
  EXPECT_EQ(names["title"].asTextField(), title);
  EXPECT_EQ(names["title"].asButton(), nullptr);
  EXPECT_EQ(names["ok"].asButton(), button);
  EXPECT_EQ(names["ok"].asCom(), button) << "a button is a component";
  EXPECT_EQ(names["items"].asList(), list);
  EXPECT_EQ(names["nothing"].asObject(), nullptr);
  EXPECT_EQ(names["nothing"]["deeper"].asCom(), nullptr);
  names["title"].SetText("hello");
  EXPECT_EQ(title->text(), "hello");
  // Views answer null for a missing object, so callers can test for it; reading or setting a
  // property has no such answer and throws instead.
  EXPECT_THROW((void)names["nothing"].text(), std::logic_error);
  EXPECT_THROW(names["nothing"].SetVisible(false), std::logic_error);
}

TEST_F(NameTreeTest, WholeNumbersPickListItemsByIndexWhenNoChildHasTheName) {
  SNameTree names(panel);
  // The name is tried first: "1" finds the item so named, not x1 at index 1. "3" has no namesake
  // and falls back to index 3, the same item. "9" is past the four items, and "-1" and "2a" do not
  // count as whole numbers.
  const struct {
    const char* name;
    const char* expected;  // nullptr: nothing
  } rows[] = {{"0", "x0"}, {"2", "x2"}, {"1", "1"}, {"3", "1"}, {"9", nullptr}, {"-1", nullptr}, {"2a", nullptr}};
  for (const auto& row : rows) {
    ui::Object* found = names["items"][row.name].asObject();
    if (row.expected == nullptr) {
      EXPECT_EQ(found, nullptr) << row.name;
    } else {
      ASSERT_NE(found, nullptr) << row.name;
      EXPECT_EQ(found->name(), row.expected) << row.name;
    }
  }
  // A plain component has no index access.
  EXPECT_EQ(names["0"].asObject(), nullptr);
}

TEST_F(NameTreeTest, LookupsAreCachedUntilTheOwnerChanges) {
  SNameTree names(panel);
  // Held as a reference to show that a second lookup gives the same node, not an equal one.
  SNameTree& first = names["title"];
  EXPECT_EQ(&names["title"], &first);
  EXPECT_EQ(names["late"].asObject(), nullptr);
  ui::Object* late = Add<ui::Component>(panel, "late");
  EXPECT_EQ(names["late"].asObject(), nullptr) << "a missing child is cached too";
  names.SetOwner(panel);
  EXPECT_EQ(names["late"].asObject(), nullptr) << "the same owner keeps the cache";
  // A passing owner: switching to it and back is what drops the cached miss, since setting the
  // current owner again changes nothing. It was never put on the stage, so the test disposes of
  // it.
  auto* other = ui::Create<ui::Component>();
  names.SetOwner(other);
  names.SetOwner(panel);
  EXPECT_EQ(names["late"].asObject(), late);
  other->Dispose();
}

TEST_F(NameTreeTest, LookupUnderAnObjectThatIsNotAComponentLogsAnError) {
  engine::LogCapture log;
  SNameTree names(panel);
  EXPECT_EQ(names["title"]["x"].asObject(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'title' is not a component"));
}

TEST_F(NameTreeTest, DisposedChildReadsAsMissing) {
  SNameTree names(panel);
  ASSERT_EQ(names["ok"].asButton(), button);
  // The node was cached by the lookup above, so the view must notice that its object has been
  // disposed of since.
  button->Dispose();
  EXPECT_EQ(names["ok"].asButton(), nullptr);
}

TEST(SNameTree, TweensRunOnTheObjectAndDoNothingWithoutOne) {
  testsupport::DialogStage s;
  auto* panel = ui::Create<ui::Component>();
  auto* title = ui::Create<ui::TextField>();
  title->SetName("title");
  panel->AddChild(title);
  s.root->AddChild(panel);
  SNameTree names(panel);
  // The result tells whether a tween was started. On a missing object both starting and stopping
  // are harmless, unlike the property calls that throw.
  EXPECT_TRUE(names["title"].RunTween(Orvane::tw::AlphaTo(0.2f, 0.f)));
  EXPECT_FALSE(names["missing"].RunTween(Orvane::tw::AlphaTo(0.2f, 0.f)));
  names["missing"].StopAllTween();
  // Runs 0.3 s, past the tween's 0.2 s, so the end value is reached.
  s.Run(0.3f);
  EXPECT_FLOAT_EQ(title->alpha(), 0.f);
}

}  // namespace
