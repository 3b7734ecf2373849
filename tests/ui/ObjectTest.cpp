/*
 * Builds small object trees under the root that the UiTest fixture supplies, changes them, and
 * checks lookup, draw order, coordinates, relations, screen fitting and object lifetime. Box hangs
 * its object under the root unless a parent is passed, while objects from ui::Create stay detached
 * until added. Lifetime has two steps: Dispose detaches an object and fires its events at once,
 * and stage->EndFrame later frees the memory. Frame hooks run from stage->Update.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "UiFixture.h"

namespace {

using ui::Vec2;

// The tolerance is needed because rotation goes through float sine and cosine: at 90 degrees the
// cosine is not exactly zero, so an exact comparison could fail on a correct result.
void ExpectNear(Vec2 got, Vec2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
}

using ObjectTest = UiTest;

TEST_F(ObjectTest, LooksChildrenUpByNamePathAndIndex) {
  auto* a = Box("a", 0, 0, 10, 10);
  auto* b = Box("b", 0, 0, 10, 10, a);
  auto* c = Box("c", 0, 0, 10, 10, b);
  auto* leaf = ui::Create<ui::TextField>();
  leaf->SetName("c");  // same name as a sibling: the first child wins
  b->AddChild(leaf);

  EXPECT_EQ(root->GetChild("a"), a);
  EXPECT_EQ(root->GetChildByPath("a.b.c"), c);
  EXPECT_EQ(root->GetChildByPath("a.b"), b);
  // A step that finds nothing ends the walk with null, even though a later name in the path does
  // exist elsewhere in the tree.
  EXPECT_EQ(root->GetChildByPath("a.x.c"), nullptr);
  EXPECT_EQ(b->GetChildAt(1), leaf);
  EXPECT_EQ(b->GetChildIndex(leaf), 1);
  // The typed lookup picks the child by name first and checks its type afterwards. It does not go
  // on to the text field of the same name at index 1.
  EXPECT_EQ(b->GetChild<ui::TextField>("c"), nullptr);  // "c" is a component
  EXPECT_THROW(b->GetChildAt(2), std::out_of_range);
  EXPECT_EQ(c->parent(), b);
  EXPECT_EQ(c->topmost(), root);
  EXPECT_TRUE(a->IsAncestorOf(c));
  EXPECT_FALSE(c->IsAncestorOf(a));
}

TEST_F(ObjectTest, CallerErrorsThrowWithTheCause) {
  auto* a = Box("a", 0, 0, 10, 10);
  auto* b = Box("b", 0, 0, 10, 10, a);
  try {
    b->AddChild(a);
    // FAIL returns from the test without throwing a logic_error, so the handler below cannot
    // mistake a missing exception for the expected one.
    FAIL() << "adding an ancestor must throw";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("contains this component"), std::string::npos) << e.what();
  }
  // The component has one child, so 0 and 1 are the places a new child can take; 5 is refused, not
  // clamped.
  EXPECT_THROW(a->AddChildAt(ui::Create<ui::Image>(), 5), std::logic_error);
  EXPECT_THROW(a->AddChild(nullptr), std::logic_error);
  auto* gone = ui::Create<ui::Image>();
  gone->Dispose();
  // The pointer can still be passed because no EndFrame has run since Dispose; what is refused is
  // the disposed state.
  EXPECT_THROW(a->AddChild(gone), std::logic_error);
}

// Children with order 0 keep their insertion order below those with a positive order, which are
// sorted by it. An index or BringToTop moves a child within its own group only.
TEST_F(ObjectTest, SortingOrderKeepsOrderedChildrenOnTop) {
  auto* top = Box("top", 0, 0, 1, 1);
  top->SetSortingOrder(1000);
  auto* x = Box("x", 0, 0, 1, 1);
  auto* y = Box("y", 0, 0, 1, 1);
  auto* higher = Box("higher", 0, 0, 1, 1);
  higher->SetSortingOrder(10000);
  auto* z = ui::Create<ui::Component>();
  z->SetName("z");
  // Index 4 is past "top" and "higher", so it is cut back to the end of the unordered group, and z
  // lands at index 2.
  root->AddChildAt(z, root->numChildren());  // asks for the very top: stays below ordered ones

  auto names = [&] {
    std::string s;
    for (auto* c : root->children()) s += c->name() + " ";
    return s;
  };
  EXPECT_EQ(names(), "x y z top higher ");
  root->BringToTop(x);
  EXPECT_EQ(names(), "y z x top higher ");
  // Going back to 0 does not return a child to its old place. It joins the unordered group at the
  // nearest end, so the visible sequence stays the same.
  top->SetSortingOrder(0);
  EXPECT_EQ(names(), "y z x top higher ");
  higher->SetSortingOrder(0);
  EXPECT_EQ(names(), "y z x top higher ");
  y->SetSortingOrder(5);
  EXPECT_EQ(names(), "z x top higher y ");
}

// Without an anchor the position is the top-left corner, so a centre pivot sits at (200, 100) in
// the parent. Scaling by 2 puts local (0, 0) at 200 - 2 * 100 = 0 and 100 - 2 * 50 = 0. With an
// anchor the position is the pivot itself: at scale 0.5 the same corner lands at 100 - 50 = 50 and
// 50 - 25 = 25. Positive angles turn clockwise, as y points down.
TEST_F(ObjectTest, CoordinatesFollowPivotScaleAndRotation) {
  struct Case {
    const char* what;
    Vec2 pivot;
    bool anchor;
    Vec2 scale;
    float rotation;
    Vec2 local;
    Vec2 inParent;
  };
  // Object at (100, 50), 200 x 100.
  const Case cases[] = {
      {"plain", {0, 0}, false, {1, 1}, 0, {10, 10}, {110, 60}},
      {"scale about the top-left", {0, 0}, false, {2, 3}, 0, {10, 10}, {120, 80}},
      {"scale about the centre", {0.5f, 0.5f}, false, {2, 2}, 0, {100, 50}, {200, 100}},
      {"scale about the centre, corner", {0.5f, 0.5f}, false, {2, 2}, 0, {0, 0}, {0, 0}},
      {"anchor: position is the pivot", {0.5f, 0.5f}, true, {1, 1}, 0, {100, 50}, {100, 50}},
      {"anchor with scale", {0.5f, 0.5f}, true, {0.5f, 0.5f}, 0, {0, 0}, {50, 25}},
      {"rotate 90 about the top-left", {0, 0}, false, {1, 1}, 90, {10, 0}, {100, 60}},
      {"rotate 180 about the centre", {0.5f, 0.5f}, false, {1, 1}, 180, {0, 0}, {300, 150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* o = ui::Create<ui::Image>();
    o->SetSize(200, 100);
    o->SetPivot(c.pivot.x, c.pivot.y, c.anchor);
    o->SetXY(100, 50);
    o->SetScale(c.scale.x, c.scale.y);
    o->SetRotation(c.rotation);
    root->AddChild(o);
    ExpectNear(o->LocalToGlobal(c.local), c.inParent);
    ExpectNear(o->GlobalToLocal(c.inParent), c.local);
    // Each case removes its object so that the next one starts with the same tree.
    o->Dispose();
  }
}

TEST_F(ObjectTest, TransformsBetweenAnyTwoObjects) {
  auto* a = Box("a", 100, 100, 400, 400);
  a->SetScale(2, 2);
  auto* inner = Box("inner", 10, 10, 50, 50, a);  // global (120, 120)
  auto* b = Box("b", 300, 0, 100, 100);
  b->SetPivot(0.5f, 0.5f, true);  // its top-left is at (250, -50)
  // Both sides meet in global space: (120, 120) less b's top-left (250, -50) gives (-130, 170). A
  // null target means global space itself, where local (5, 5) becomes 120 + 2 * 5 = 130.
  ExpectNear(inner->TransformPoint({0, 0}, b), {-130, 170});
  ExpectNear(b->TransformPoint({-130, 170}, inner), {0, 0});
  ExpectNear(inner->TransformPoint({5, 5}, nullptr), {130, 130});
  const ui::Rect r = inner->TransformRect({0, 0, 50, 50}, root);
  EXPECT_FLOAT_EQ(r.width, 100);
  EXPECT_FLOAT_EQ(r.x, 120);
}

// A relation carries over the change in the target, not a fixed place. The panel grows by 200 each
// way, so the corner moves from (350, 250) to (550, 450), and the centred box goes to (600 - 200)
// / 2 = 200 and (500 - 10) / 2 = 245.
TEST_F(ObjectTest, RelationsFollowTheTargetsSize) {
  auto* panel = Box("panel", 0, 0, 400, 300);
  auto* fill = Box("fill", 0, 0, 400, 300, panel);
  fill->AddRelation(panel, ui::RelationType::Size);
  auto* corner = Box("corner", 350, 250, 50, 50, panel);
  corner->AddRelation(panel, ui::RelationType::Right_Right);
  corner->AddRelation(panel, ui::RelationType::Bottom_Bottom);
  auto* mid = Box("mid", 100, 0, 200, 10, panel);
  mid->Center(true);
  EXPECT_EQ(mid->xy(), (Vec2{100, 145}));

  panel->SetSize(600, 500);
  EXPECT_EQ(fill->size(), (Vec2{600, 500}));
  EXPECT_EQ(corner->xy(), (Vec2{550, 450}));
  EXPECT_EQ(mid->xy(), (Vec2{200, 245}));

  // A sibling target drags position relations along when it moves.
  auto* label = Box("label", 0, 310, 50, 20);
  label->AddRelation(panel, ui::RelationType::Left_Left);
  panel->SetX(40);
  EXPECT_EQ(label->x(), 40);

  // Clearing stops later updates but leaves the size already reached.
  fill->ClearRelations();
  panel->SetSize(10, 10);
  EXPECT_EQ(fill->size(), (Vec2{600, 500}));
}

// The scale is the smaller of the width and height ratios to 1080 x 1920, and the root takes the
// screen size divided by it. For 1920 x 1080 that is min(1.78, 0.5625) = 0.5625, so the root is
// 1920 / 0.5625 = 3413 wide, in whole units, and 1920 high.
TEST_F(ObjectTest, RootFollowsTheScreenFittedToTheDesignSize) {
  struct Case {
    Vec2 screen;
    Vec2 rootSize;
    float scale;
  };
  const Case cases[] = {
      {{1080, 1920}, {1080, 1920}, 1.f},
      {{720, 1280}, {1080, 1920}, 2.f / 3.f},
      {{1080, 2340}, {1080, 2340}, 1.f},
      {{1440, 1920}, {1440, 1920}, 1.f},
      {{1920, 1080}, {3413, 1920}, 0.5625f},
  };
  auto* full = Box("full", 0, 0, 1080, 1920);
  full->AddRelation(root, ui::RelationType::Size);
  for (const auto& c : cases) {
    stage->SetScreenSize(c.screen.x, c.screen.y);
    EXPECT_EQ(root->size(), c.rootSize);
    EXPECT_FLOAT_EQ(stage->contentScale(), c.scale);
    EXPECT_EQ(full->size(), c.rootSize);
  }
  EXPECT_THROW(stage->SetScreenSize(0, 100), std::logic_error);
}

TEST_F(ObjectTest, HandlesDieOnDisposeAndKeysAreNeverReused) {
  std::set<uint64_t> keys;
  std::vector<ui::Ref<ui::Object>> refs;
  for (int i = 0; i < 50; ++i) {
    auto* o = ui::Create<ui::Image>();
    ui::Ref<ui::Object> r(o);
    // insert reports false for a key seen before, so a slot reused after EndFrame must hand out a
    // new key. That is what keeps an old handle from reaching the slot's new object.
    EXPECT_TRUE(keys.insert(r.key()).second);
    refs.push_back(r);
    o->Dispose();
    EXPECT_FALSE(r.alive());
    stage->EndFrame();  // slots are reused from here on
  }
  for (auto& r : refs) EXPECT_EQ(r.get(), nullptr);
  ui::Ref<ui::Image> null;
  EXPECT_FALSE(null.alive());
  EXPECT_EQ(null.key(), 0u);
  // Access through a dead or empty handle throws, so callers that may hold one must test alive()
  // or get() first.
  EXPECT_THROW((void)null->width(), std::logic_error);
}

TEST_F(ObjectTest, DisposeDetachesFiresEventsAndFreesAtEndOfFrame) {
  auto* dialog = Box("dialog", 0, 0, 100, 100);
  auto* child = Box("child", 0, 0, 10, 10, dialog);
  std::vector<std::string> events;
  dialog->onRemovedFromStage().Add([&] { events.push_back("dialog removed"); });
  child->onRemovedFromStage().Add([&] { events.push_back("child removed"); });
  child->onDisposed().Add([&] { events.push_back("child disposed"); });
  dialog->onDisposed().Add([&] {
    events.push_back(std::string("dialog disposed, flag ") + (dialog->isDisposed() ? "set" : "clear"));
  });
  // Counted after both boxes exist, so disposing the dialog and its child must lower it by exactly
  // two.
  const size_t live = stage->liveObjectCount();

  dialog->Dispose();
  dialog->Dispose();  // a second call does nothing
  // Leaving the stage is told from the parent down, disposal from the child up. The disposed flag
  // is already set when a handler runs.
  EXPECT_EQ(events, (std::vector<std::string>{"dialog removed", "child removed", "child disposed",
                                              "dialog disposed, flag set"}));
  EXPECT_EQ(root->GetChild("dialog"), nullptr);
  EXPECT_EQ(stage->liveObjectCount(), live - 2);
  // The memory is still there for code running with a raw pointer this frame.
  EXPECT_EQ(dialog->name(), "dialog");
  EXPECT_EQ(stage->pendingFreeCount(), 2u);
  stage->EndFrame();
  EXPECT_EQ(stage->pendingFreeCount(), 0u);
}

TEST_F(ObjectTest, StageEventsReachAWholeSubtree) {
  auto* floating = ui::Create<ui::Component>();
  auto* inner = ui::Create<ui::Component>();
  floating->AddChild(inner);
  int added = 0;
  // The listener is on the grandchild, so it counts only if the event travels down from the
  // component actually added. Removing and adding again fires it a second time.
  inner->onAddedToStage().Add([&] { ++added; });
  EXPECT_FALSE(inner->onStage());
  root->AddChild(floating);
  EXPECT_TRUE(inner->onStage());
  EXPECT_EQ(added, 1);
  floating->RemoveFromParent();
  EXPECT_FALSE(inner->onStage());
  root->AddChild(floating);
  EXPECT_EQ(added, 2);
}

TEST_F(ObjectTest, FrameHookRunsOnlyOnStageAndAHookThatThrowsIsLogged) {
  struct Ticker : ui::Component {
    int ticks = 0;
    bool fail = false;
    void OnUpdate(float) override {
      ++ticks;
      if (fail) throw std::runtime_error("boom");
    }
  };
  auto* t = ui::Create<Ticker>();
  auto* other = ui::Create<Ticker>();
  t->SetFrameUpdate(true);
  other->SetFrameUpdate(true);
  // Both hooks are switched on, but neither object has a parent yet, so this update must not reach
  // them.
  stage->Update(0.1f);
  EXPECT_EQ(t->ticks, 0);
  root->AddChild(t);
  root->AddChild(other);
  t->fail = true;
  stage->Update(0.1f);
  // The tick is counted before the throw, so 1 shows the hook ran. The other object's tick shows
  // that one failing hook does not end the update for the rest.
  EXPECT_EQ(t->ticks, 1);
  EXPECT_EQ(other->ticks, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "boom"));
  expectErrors = true;
}

}  // namespace
