/*
 * Checks two full-screen layers above the dialogs: STopUILayer, which shows content without
 * stopping touches, and SwallowTouchLayer, which blocks them for a time. Both come from an
 * instance call and sit in the stage's root. A button behind everything shows whether a tap got
 * through.
 */
#include "framework/STopUILayer.h"

#include <gtest/gtest.h>

#include "framework/DialogTestKit.h"
#include "support/DialogStage.h"

namespace {

using Orvane::STopUILayer;
using Orvane::SwallowTouchLayer;

// The button covers 1080 by 1920, so the tap at (500, 500) hits it unless a layer is in the way.
// TapCount returns the clicks of its one tap, 1 or 0, whatever came before.
struct LayerTest : ::testing::Test {
  LayerTest() {
    behind = ui::Create<ui::Button>();
    behind->SetSize(1080, 1920);
    behind->onClick().Add(ui::EventListener::Callback([this] { ++clicks; }));
    s.root->AddChild(behind);
  }
  int TapCount() {
    const int before = clicks;
    s.stage->Tap(500, 500);
    return clicks - before;
  }
  testsupport::DialogStage s;
  ui::Button* behind = nullptr;
  int clicks = 0;
};

TEST_F(LayerTest, TopLayerSitsAboveDialogsAndLetsTouchesThrough) {
  STopUILayer* top = STopUILayer::instance();
  EXPECT_EQ(STopUILayer::instance(), top);
  EXPECT_EQ(top->name(), "UITopLayer");
  EXPECT_EQ(top->sortingOrder(), 1000);
  EXPECT_EQ(TapCount(), 1);
  dialogkit::LoadPackage();
  dialogkit::DialogA::OpenDialog();
  // The dialog is opened after the layer exists, so it is the sorting order, not the order of
  // creation, that keeps it below.
  EXPECT_LT(s.root->GetChildIndex(s.root->GetChild("DialogA")), s.root->GetChildIndex(top));
  ui::Component* sub = top->GetLayer("fly");
  EXPECT_EQ((*top)["fly"], sub);
  EXPECT_EQ(top->SetLayerOrder("fly", 5)->sortingOrder(), 5);
  EXPECT_EQ(sub->size(), s.root->size());
  // Sublayers must follow the root when the screen changes, or their content would be laid out for
  // the old height.
  s.stage->SetScreenSize(1080, 2340);
  EXPECT_EQ(sub->size(), s.root->size());
}

TEST_F(LayerTest, SwallowLayerCountsDownInScaledTime) {
  SwallowTouchLayer* swallow = SwallowTouchLayer::instance();
  EXPECT_EQ(swallow->sortingOrder(), 10000);
  EXPECT_EQ(TapCount(), 0) << "blocking from its first use";
  swallow->ForbidTouch(1.f);
  EXPECT_FLOAT_EQ(SwallowTouchLayer::duration(), 1.f);

  swallow->ForbidTouch(0.5f);  // shorter than what is left: nothing changes
  EXPECT_FLOAT_EQ(SwallowTouchLayer::duration(), 1.f);
  auto* later = ui::Create<ui::Component>();
  // A rival with the same sorting order, added later, lies above the layer until the layer is
  // raised again.
  later->SetSortingOrder(10000);
  s.root->AddChild(later);
  swallow->ForbidTouch(2.f);  // longer: extends and raises the layer to the top
  EXPECT_FLOAT_EQ(SwallowTouchLayer::duration(), 2.f);
  EXPECT_EQ(s.root->GetChildIndex(swallow), s.root->numChildren() - 1);

  s.engine->GetTime().SetTimeScale(0.5f);
  // At half speed 2 s of running take 1 s off the 2 s block; the second run uses up the rest and
  // hides the layer.
  s.Run(2.f, 0.25f);  // 1 s of scaled time
  EXPECT_FLOAT_EQ(SwallowTouchLayer::duration(), 1.f);
  EXPECT_EQ(TapCount(), 0);
  s.Run(2.f, 0.25f);
  EXPECT_EQ(SwallowTouchLayer::duration(), 0.f);
  EXPECT_FALSE(swallow->visible());
  EXPECT_EQ(TapCount(), 1);

  swallow->ForbidTouch(0.3f);
  EXPECT_EQ(TapCount(), 0);
  // Ends the block at once, with the 0.3 s still to run.
  swallow->RemoveSwallow();
  EXPECT_EQ(TapCount(), 1);
  later->Dispose();
}

}  // namespace
