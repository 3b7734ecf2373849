/*
 * Drives a draggable object with simulated touches on a 1000 by 2000 stage and checks where it
 * comes to rest. A drag keeps the object inside the root, the release starts a move to the nearer
 * side, and the resting place is stored in the preferences under the tool's key. Play must run
 * after each release, because the snap takes time and the final position is read only when it is
 * over.
 */
#include "framework/ScreenDragTools.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "sdk/Sdk.h"
#include "support/FrameworkFixture.h"
#include "ui/UI.h"

namespace {

class ScreenDragToolsTest : public ::testing::Test {
 protected:
  ScreenDragToolsTest() {
    {
      // Captures what the SDK logs during its start; the inner block ends the capture before a
      // test begins.
      engine::LogCapture quiet;
      sdk::Sdk::OnGameInit();  // the localisation asks the SDK for the device language
    }
    stage.root()->SetSize(1000, 2000);
    holder = Box(stage.root(), 20, 20, 400, 400);
    icon = Box(holder, 50, 300, 100, 100);
  }
  static ui::Component* Box(ui::Component* parent, float x, float y, float w, float h) {
    auto* c = ui::Create<ui::Component>();
    c->SetXY(x, y);
    c->SetSize(w, h);
    parent->AddChild(c);
    return c;
  }
  void Play(float seconds) {
    for (float t = 0; t < seconds; t += 0.05f) stage.Update(0.05f);
  }
  engine::Preferences& prefs() { return fw.engine->Prefs(); }

  testsupport::FrameworkFixture fw;
  ui::Stage stage;
  ui::Component* holder = nullptr;
  ui::Component* icon = nullptr;
};

TEST_F(ScreenDragToolsTest, DragsWithinTheRootSnapsToTheNearerEdgeAndRemembers) {
  int parentUpdates = 0;
  auto tool = ScreenDragTools::GetBuilder().SaveKey("gift").Drag(icon, nullptr, [&] { ++parentUpdates; });
  EXPECT_EQ(icon->parent(), stage.root()) << "moved under the root";
  // The holder sits at 20, 20, so the icon's 50, 300 becomes 70, 320 under the root: it does not
  // move on screen.
  EXPECT_EQ(icon->x(), 70.f);
  EXPECT_EQ(icon->y(), 320.f);
  EXPECT_EQ(parentUpdates, 1);
  EXPECT_EQ(prefs().GetFloat("ScreenDrag_ini_xgift"), 70.f);
  EXPECT_EQ(prefs().GetFloat("ScreenDrag_ini_ygift"), 320.f);

  // Dragged past the right edge: kept inside, then snapped to the right side.
  stage.TouchBegin(3, 100, 350);
  // The finger took hold 30 units inside the icon, so x would become 1470; it is held at 1000 -
  // 100 = 900, while y is 450 - 30 = 420.
  stage.TouchMove(3, 1500, 450);
  EXPECT_EQ(icon->x(), 900.f);
  EXPECT_EQ(icon->y(), 420.f);
  stage.TouchEnd(3, 1500, 450);
  Play(0.6f);
  // The snap leaves a margin of 10: 1000 - 100 - 10 = 890.
  EXPECT_FLOAT_EQ(icon->x(), 890.f);
  EXPECT_FLOAT_EQ(icon->y(), 420.f);
  EXPECT_EQ(prefs().GetFloat("ScreenDrag_xgift"), 890.f);
  EXPECT_EQ(prefs().GetFloat("ScreenDrag_ygift"), 420.f);

  // Left of the middle snaps to the left side.
  stage.TouchBegin(1, 900, 430);
  // Gripped 10 units in, the icon lands at x 390. Its centre, 440, is left of 500.
  stage.TouchMove(1, 400, 1030);
  stage.TouchEnd(1, 400, 1030);
  Play(0.6f);
  EXPECT_FLOAT_EQ(icon->x(), 10.f);
  EXPECT_FLOAT_EQ(icon->y(), 1020.f);
  EXPECT_EQ(stage.root()->children().back(), icon) << "put on top of its siblings";

  tool->ResetPosition();
  EXPECT_EQ(icon->x(), 70.f);
  EXPECT_EQ(icon->y(), 320.f);

  // A new tool under the same key puts its object where the last one was left.
  auto* other = Box(holder, 0, 0, 100, 100);
  ScreenDragTools::GetBuilder().SaveKey("gift").Drag(other);
  EXPECT_FLOAT_EQ(other->x(), 10.f);
  EXPECT_FLOAT_EQ(other->y(), 1020.f);
}

TEST_F(ScreenDragToolsTest, WithoutAKeyNothingIsStoredAndAnObjectOffStageAttachesLater) {
  auto* loose = ui::Create<ui::Component>();
  loose->SetSize(100, 100);
  int parentUpdates = 0;
  // A key of blanks counts as no key. The object is not on the stage yet, so the callback has to
  // wait for AddChild below.
  ScreenDragTools::GetBuilder().SaveKey("  ").Drag(loose, holder, [&] { ++parentUpdates; });
  EXPECT_EQ(parentUpdates, 0);
  stage.root()->AddChild(loose);
  EXPECT_EQ(parentUpdates, 1);
  EXPECT_EQ(loose->parent(), holder);
  stage.TouchBegin(0, 30, 30);
  stage.TouchMove(0, 60, 60);
  stage.TouchEnd(0, 60, 60);
  Play(0.6f);
  EXPECT_FLOAT_EQ(loose->x(), 10.f);
  EXPECT_FALSE(prefs().HasKey("ScreenDrag_x  "));
  EXPECT_FALSE(prefs().HasKey("ScreenDrag_ini_x  "));
  loose->Dispose();
}

}  // namespace
