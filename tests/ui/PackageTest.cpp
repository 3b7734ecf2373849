#include <gtest/gtest.h>

#include <cmath>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "UiFixture.h"

namespace {

using PackageTest = UiTest;

TEST_F(PackageTest, BuildsAComponentWithItsChildrenKindsAndProperties) {
  ui::Package* pkg = ui::Package::AddPackage("ui/Test");
  ASSERT_NE(pkg, nullptr);
  // The same pointer shows that a second load hands back the registered package and does not build
  // another.
  EXPECT_EQ(ui::Package::AddPackage("ui/Test"), pkg);  // loaded once
  // As gives null when the object is of another class, so the assertion below checks the kind that
  // was built as well.
  auto* dialog = ui::Package::CreateObjectFromURL("ui://Test/Dialog")->As<ui::Component>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->size(), (ui::Vec2{800, 600}));
  EXPECT_EQ(dialog->resourceURL(), "ui://Test/Dialog");

  auto* close = dialog->GetChildByPath("frame.closeButton")->As<ui::Button>();
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->title(), "btn_close");  // the parent's override
  EXPECT_EQ(close->GetChild("title")->text(), "btn_close");
  EXPECT_EQ(close->sound(), "ui://Test/click");
  EXPECT_EQ(close->xy(), (ui::Vec2{480, 20}));
  EXPECT_EQ(close->GetChild("bg")->size(), (ui::Vec2{200, 80}));
  EXPECT_EQ(close->GetChild("title")->size(), (ui::Vec2{200, 40}));  // an authored text box keeps its size

  auto* title = dialog->GetChild<ui::TextField>("title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->displayText(), "Hello {who=world}");  // no variable set: shown as authored
  // SetVar returns something FlushVars can be chained on; the shown text is checked only after the
  // flush. text() keeps the template, so later variables can still be filled in.
  title->SetVar("who", "Ann").FlushVars();
  EXPECT_EQ(title->displayText(), "Hello Ann");
  EXPECT_EQ(title->text(), "Hello {who=world}");
  EXPECT_EQ(title->width(), std::ceil(title->textWidth()));  // without a size it fits its text
  EXPECT_GT(title->width(), 0.f);

  auto* list = dialog->GetChild<ui::List>("list");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->numItems(), 3);
  // Two items and two gaps lie above the third: 2 * (100 + 10) = 220.
  EXPECT_EQ(list->GetChildAt(2)->y(), 220.f);  // 100-high items, gap 10
  EXPECT_TRUE(list->GetChildAt(0)->Is<ui::Button>());

  auto* icon = dialog->GetChild<ui::Loader>("icon");
  ASSERT_NE(icon->contentItem(), nullptr);
  EXPECT_EQ(icon->contentItem()->name, "white");
  EXPECT_EQ(icon->contentRect(), (ui::Rect{0, 0, 64, 64}));

  auto* spin = dialog->GetChild<ui::MovieClip>("spin");
  EXPECT_EQ(spin->frameCount(), 4);

  auto* shade = dialog->GetChild<ui::Graph>("shade");
  EXPECT_EQ(shade->shape(), ui::ShapeType::Rect);
  EXPECT_FALSE(shade->visible());
}

TEST_F(PackageTest, ControllerPagesDecideWhichChildrenShow) {
  ui::Package::AddPackage("ui/Test");
  auto* dialog = ui::Package::CreateObject("Test", "Dialog")->As<ui::Component>();
  root->AddChild(dialog);
  ui::Controller* c1 = dialog->GetController("c1");
  ASSERT_NE(c1, nullptr);
  int changes = 0;
  // The handler counts real changes only. Of the three selections that follow, just the move from
  // page a to page b counts, so the total stays 1.
  c1->onChanged().Add([&](ui::EventContext& ctx) {
    ++changes;
    EXPECT_EQ(ctx.sender, dialog);
  });
  auto* onA = dialog->GetChild("onA");
  auto* onB = dialog->GetChild("onB");
  // The page decides internalVisible, while visibleInTree also takes in the ancestors, which is
  // why the dialog is on the root here.
  EXPECT_TRUE(onA->internalVisible());
  EXPECT_FALSE(onB->internalVisible());
  c1->SetSelectedIndex(1);
  EXPECT_EQ(*c1->selectedPage(), "b");
  EXPECT_EQ(*c1->previousPage(), "a");
  EXPECT_FALSE(onA->internalVisible());
  EXPECT_TRUE(onB->visibleInTree());
  c1->SetSelectedPage("b");  // no change, no event
  // An unknown page name is only a warning and keeps the current page, whereas an index outside 0
  // and 1 throws, as checked at the end.
  c1->SetSelectedPage("nope");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "has no page 'nope'"));
  EXPECT_EQ(changes, 1);
  EXPECT_THROW(c1->SetSelectedIndex(2), std::logic_error);
}

TEST_F(PackageTest, BadPackagesFailNamingFileComponentAndFieldAndRegisterNothing) {
  struct Case {
    const char* what;
    const char* json;
    std::vector<const char*> fragments;
  };
  // Each message must lead the author to the spot: file, component or child, field and offending
  // value. The wide scale9 case has left and right insets of 30 + 30 = 60 in an image 40 wide. The
  // cycle is reported at B, because following A to B and then B's child back to A is what closes
  // the loop.
  const Case cases[] = {
      {"not JSON", R"({"name": "Bad", )", {"bad.json", "not valid JSON"}},
      {"no name", R"({"components": []})", {"bad.json", "\"name\"", "missing"}},
      {"unknown child type",
       R"({"name": "Bad", "components": [{"name": "Main", "children": [{"type": "buton", "name": "ok"}]}]})",
       {"bad.json", "component 'Main'", "child 'ok'", "\"type\"", "\"buton\""}},
      {"unknown component kind",
       R"({"name": "Bad", "components": [{"name": "Main", "kind": "window"}]})",
       {"component 'Main'", "\"kind\"", "window"}},
      {"missing nested component",
       R"({"name": "Bad", "components": [{"name": "Main", "children": [{"type": "component", "name": "x", "src": "Nope"}]}]})",
       {"component 'Main'", "child 'x'", "\"src\"", "Nope"}},
      {"wrong field type",
       R"({"name": "Bad", "components": [{"name": "Main", "children": [{"type": "text", "name": "t", "fontSize": "big"}]}]})",
       {"child 't'", "\"fontSize\"", "number"}},
      {"bad size",
       R"({"name": "Bad", "components": [{"name": "Main", "size": [10]}]})",
       {"component 'Main'", "\"size\"", "two numbers"}},
      {"unknown image",
       R"({"name": "Bad", "components": [{"name": "Main", "children": [{"type": "image", "name": "i", "src": "ghost"}]}]})",
       {"child 'i'", "\"src\"", "ghost"}},
      {"gear on a missing controller",
       R"({"name": "Bad", "components": [{"name": "Main", "children": [{"type": "text", "name": "t", "gear": {"controller": "c9", "pages": ["a"]}}]}]})",
       {"child 't'", "gear.controller", "c9"}},
      {"gear on a missing page",
       R"({"name": "Bad", "components": [{"name": "Main", "controllers": [{"name": "c1", "pages": ["a"]}], "children": [{"type": "text", "name": "t", "gear": {"controller": "c1", "pages": ["z"]}}]}]})",
       {"gear.pages", "\"z\""}},
      {"unknown ease",
       R"({"name": "Bad", "components": [{"name": "Main", "transitions": [{"name": "t", "items": [{"property": "alpha", "to": [1], "duration": 1, "ease": "Wobbly"}]}]}]})",
       {"component 'Main'", "transitions.t.ease", "Wobbly"}},
      {"duplicate item",
       R"({"name": "Bad", "images": [{"name": "A", "size": [1, 1]}], "components": [{"name": "A"}]})",
       {"\"components\"", "second item named \"A\""}},
      {"cycle",
       R"({"name": "Bad", "components": [{"name": "A", "children": [{"type": "component", "src": "B"}]}, {"name": "B", "children": [{"type": "component", "src": "A"}]}]})",
       {"component 'B'", "\"children\"", "cycle: A -> B -> A"}},
      {"scale9 of three insets",
       R"({"name": "Bad", "images": [{"name": "panel", "size": [40, 40], "scale9": [10, 10, 10]}]})",
       {"image panel", "\"scale9\"", "[left, top, right, bottom]"}},
      {"scale9 wider than the image",
       R"({"name": "Bad", "images": [{"name": "panel", "size": [40, 40], "scale9": [30, 10, 30, 10]}]})",
       {"image panel", "\"scale9\"", "wider"}},
      {"bad restrict",
       R"({"name": "Bad", "components": [{"name": "Main", "children": [{"type": "input", "name": "in", "restrict": "[0-"}]}]})",
       {"child 'in'", "\"restrict\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      ui::Package::AddPackageFromText(c.json, "ui/bad.json");
      ADD_FAILURE() << "no exception";
    } catch (const ui::PackageError& e) {
      for (const char* f : c.fragments) EXPECT_NE(std::string(e.what()).find(f), std::string::npos) << e.what();
    }
    // Nearly every case names its package "Bad", so this shows that a failure partway through
    // leaves no half-read package behind. It also keeps one case from affecting the next.
    EXPECT_EQ(ui::Package::GetByName("Bad"), nullptr);
  }
  try {
    ui::Package::AddPackage("ui/Missing");
    ADD_FAILURE() << "no exception";
  } catch (const ui::PackageError& e) {
    // The caller passes a path without an extension; the message shows the full file name that was
    // looked for.
    EXPECT_NE(std::string(e.what()).find("ui/Missing.json: package file not found"), std::string::npos) << e.what();
  }
}

TEST_F(PackageTest, SoftFaultsAreLoggedAndAUsableValueKept) {
  ui::Package::AddPackageFromText(R"({"name": "Soft", "components": [{"name": "Main", "size": [-40, 10]}]})",
                                  "ui/Soft.json");
  // A negative width does not stop the load: it is logged with its file, component and axis and
  // becomes 0, while the valid height of 10 is kept.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ui/Soft.json: component 'Main': \"size.x\" is -40"));
  auto* o = ui::Package::CreateObjectFromURL("ui://Soft/Main");
  EXPECT_EQ(o->size(), (ui::Vec2{0, 10}));
}

TEST_F(PackageTest, MissingItemsAndPackagesAreCallerErrors) {
  ui::Package::AddPackage("ui/Test");
  EXPECT_THROW(ui::Package::CreateObject("Nope", "Dialog"), std::logic_error);
  EXPECT_THROW(ui::Package::CreateObject("Test", "Nope"), std::logic_error);
  EXPECT_THROW(ui::Package::CreateObjectFromURL("Test/Dialog"), std::logic_error);
  EXPECT_THROW(ui::Package::CreateObjectFromURL("ui://Test/click"), std::logic_error);  // a sound

  // A component of another package that is not loaded fails when made, leaving nothing.
  ui::Package::AddPackageFromText(
      R"({"name": "Outer", "components": [{"name": "Main", "children": [
          {"type": "text", "name": "t"}, {"type": "component", "name": "x", "src": "ui://Later/Thing"}]}]})",
      "ui/Outer.json");
  // Taken before the failing call. The text child comes ahead of the child that cannot be made, so
  // an equal count afterwards shows that objects already built are disposed when creation fails.
  const size_t live = stage->liveObjectCount();
  try {
    ui::Package::CreateObjectFromURL("ui://Outer/Main");
    ADD_FAILURE() << "no exception";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("child 'x'"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("ui://Later/Thing"), std::string::npos) << e.what();
  }
  EXPECT_EQ(stage->liveObjectCount(), live);

  // The same for list items and loaded content of a package that is not loaded.
  ui::Package::AddPackageFromText(
      R"({"name": "Later", "components": [
        {"name": "ListHolder", "children": [{"type": "list", "name": "l", "defaultItem": "Inner", "items": 2}]},
        {"name": "LoaderHolder", "children": [{"type": "loader", "name": "ld", "url": "Inner"}]},
        {"name": "Inner", "children": [{"type": "component", "name": "y", "src": "ui://Gone/X"}]}]})",
      "ui/Later.json");
  EXPECT_THROW(ui::Package::CreateObjectFromURL("ui://Later/ListHolder"), std::logic_error);
  EXPECT_THROW(ui::Package::CreateObjectFromURL("ui://Later/LoaderHolder"), std::logic_error);
  EXPECT_EQ(stage->liveObjectCount(), live);
}

// An extension class sees its children in the construct hook and ticks while on stage.
struct FancyButton : ui::Button {
  std::string titleAtConstruct;
  // The starting value of -1 tells a hook that never ran from one that found no children.
  int children = -1;
  float ticked = 0.f;
  void OnConstruct() override {
    // The base hook comes first, so the count and title are read from a button that has finished
    // its own construction.
    ui::Button::OnConstruct();
    children = numChildren();
    titleAtConstruct = title();
  }
  void OnUpdate(float dt) override { ticked += dt; }
};

TEST_F(PackageTest, ExtensionClassesAreMadeForTheirAddress) {
  ui::Package::AddPackage("ui/Test");
  // The binding is set before the frame is made because the close button is created as part of it.
  // Objects built earlier would keep the plain class.
  ui::Package::SetExtension<FancyButton>("ui://Test/Button");
  auto* frame = ui::Package::CreateObjectFromURL("ui://Test/Frame")->As<ui::Component>();
  auto* fancy = frame->GetChild("closeButton")->As<FancyButton>();
  ASSERT_NE(fancy, nullptr);
  EXPECT_EQ(fancy->children, 2);
  // The hook runs when the button's own definition is complete, but before the frame applies its
  // values to it. Code in OnConstruct therefore sees "btn_ok", and "btn_close" only arrives later.
  EXPECT_EQ(fancy->titleAtConstruct, "btn_ok");  // before the parent's override
  EXPECT_EQ(fancy->title(), "btn_close");
  // The frame is not on the stage yet, so this half second is not counted. The two updates after
  // it is added give 0.5 + 0.25 = 0.75. No SetFrameUpdate call is made here, so the bound class
  // ticks without one.
  stage->Update(0.5f);
  EXPECT_EQ(fancy->ticked, 0.f);
  root->AddChild(frame);
  stage->Update(0.5f);
  stage->Update(0.25f);
  EXPECT_EQ(fancy->ticked, 0.75f);
  frame->Dispose();
  stage->Update(0.5f);
  // Reading through the pointer after Dispose relies on no EndFrame having run in between.
  EXPECT_EQ(fancy->ticked, 0.75f);

  // A user class given at creation wins over the binding.
  struct Plain : ui::Component {};
  // The children still come from the package item; only the class of the outer object is replaced,
  // so it is no longer a button.
  auto* plain = ui::Package::CreateObjectFromURL<Plain>("ui://Test/Button");
  EXPECT_EQ(plain->numChildren(), 2);
  EXPECT_FALSE(plain->Is<ui::Button>());
  ui::Package::RemoveExtension("ui://Test/Button");
  EXPECT_FALSE(ui::Package::CreateObjectFromURL("ui://Test/Button")->Is<FancyButton>());
}

// Follows one list through its pool: items returned to it leave the stage but stay alive, and they
// are taken out again before new ones are made.
TEST_F(PackageTest, ListItemsComeFromAndReturnToThePool) {
  ui::Package::AddPackage("ui/Test");
  auto* list = ui::Create<ui::List>();
  list->SetSize(300, 250);
  list->SetDefaultItem("ui://Test/Item");
  root->AddChild(list);

  std::vector<ui::Object*> first;
  for (int i = 0; i < 4; ++i) first.push_back(list->AddItemFromPool());
  // Four items, each 100 high and without a gap, fill 300 x 400.
  EXPECT_EQ(list->contentSize(), (ui::Vec2{300, 400}));
  list->RemoveChildrenToPool();
  EXPECT_EQ(list->numItems(), 0);
  EXPECT_EQ(list->poolSize(), 4u);
  EXPECT_FALSE(first[0]->onStage());
  const size_t live = stage->liveObjectCount();
  for (int i = 0; i < 3; ++i) list->AddItemFromPool();
  // Pooled items count as live objects, so taking three back leaves the total unchanged and one in
  // the pool.
  EXPECT_EQ(stage->liveObjectCount(), live);  // reused, nothing made
  EXPECT_EQ(list->poolSize(), 1u);

  std::vector<int> rendered;
  list->SetItemRenderer([&](int i, ui::Object* item) {
    rendered.push_back(i);
    item->SetText("row " + std::to_string(i));
  });
  // Three items are present and one is pooled, so two new ones are made to reach six. The renderer
  // runs for every index, including the items already shown, so it must set all that an item
  // displays.
  list->SetNumItems(6);
  EXPECT_EQ(rendered, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(list->GetChildAt(5)->text(), "row 5");

  // Scrolling: 600 of content in a 250 view.
  std::vector<float> scrolls;
  list->onScroll().Add([&] { scrolls.push_back(list->scrollY()); });
  // The list scrolls no further than needed. Item 4 lies below the view, so its lower edge is
  // brought to the bottom: 500 - 250 = 250. Item 1 lies above, so its top edge sets the position:
  // 100.
  list->ScrollToView(4);  // item 4 spans 400..500
  EXPECT_EQ(list->scrollY(), 250.f);
  EXPECT_TRUE(list->IsChildInView(list->GetChildAt(4)));
  EXPECT_FALSE(list->IsChildInView(list->GetChildAt(0)));
  list->ScrollToView(1);
  EXPECT_EQ(list->scrollY(), 100.f);
  // A share above 1 is held at the end of the range: 600 - 250 = 350.
  list->SetPercY(2.f);
  EXPECT_EQ(list->scrollY(), 350.f);
  EXPECT_EQ(scrolls, (std::vector<float>{250, 100, 350}));

  // The scroll moves the items under the finger: item 4 now sits at 50..150.
  int clicked = -1;
  // any_cast needs the exact stored type, so the item has to be taken out as ui::Object* even when
  // it is a button.
  list->onClickItem().Add(
      [&](ui::EventContext& ctx) { clicked = list->GetChildIndex(std::any_cast<ui::Object*>(ctx.data)); });
  // The tap at y 100 is at 100 + 350 = 450 in the content, inside item 4.
  stage->Tap(10, 100);
  EXPECT_EQ(clicked, 4);
  EXPECT_EQ(list->selectedIndex(), 4);
  EXPECT_TRUE(list->GetChildAt(4)->As<ui::Button>()->selected());

  // Items 2 to 5 go to the pool. The selected one is among them, so the selection is cleared and
  // does not point at a row that is gone.
  list->SetNumItems(2);
  EXPECT_EQ(list->poolSize(), 4u);
  EXPECT_EQ(list->selectedIndex(), -1);
  list->Dispose();  // pooled items go with it
  EXPECT_TRUE(first[0]->isDisposed());
}

TEST_F(PackageTest, EveryAuthoredPackageLoadsCleanly) {
  // The old stage is destroyed before its replacement is built. Plain assignment would construct
  // the new stage first, and the two would exist side by side for a moment.
  stage.reset();
  ui::StageOptions options;
  options.assetsRoot = BT_ASSETS_DIR;
  stage = std::make_unique<ui::Stage>(options);
  int loaded = 0;
  for (const auto& entry : std::filesystem::directory_iterator(BT_ASSETS_DIR "/ui")) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    // The stem drops ".json", which AddPackage adds back when it looks for the file.
    ui::Package* pkg = ui::Package::AddPackage("ui/" + entry.path().stem().string());
    for (const auto& item : pkg->items()) {
      // Making each component also brings out references that are resolved only on creation. Other
      // kinds are skipped, since an item such as a sound cannot be made into an object.
      if (item->type == ui::PackageItemType::Component) ui::Package::CreateObjectFromURL(item->url);
    }
    ++loaded;
  }
  // Without this, an empty folder would pass the test with nothing checked.
  EXPECT_GT(loaded, 0);
  // Repairable faults do not throw, so loading without an exception is not enough; a single
  // warning from any package fails the test.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

}  // namespace
