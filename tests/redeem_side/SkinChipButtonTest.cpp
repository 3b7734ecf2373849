// The main screen's skin-chip button: shown with money mode, the shown games' pictures, and
// the tap that opens the skin page.

#include "redeem_side/SkinChipInitMgr.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "game/CoreDataPresenter.h"
#include "redeem/XRedeemPresenter.h"
#include "support/RedeemFixture.h"
#include "support/RoadStage.h"
#include "support/ScreenTaps.h"
#include "ui/UI.h"

namespace {

using G = RedeemGameType;
using testsupport::TrackLine;

// Puts a bare button on the running main screen: a component with three loaders, attached to the
// stage so that taps aimed at it go through the real input path. Each test then hands it to
// InitSkinChip itself, so wiring happens after money mode, redeem version 1 and the slots {2, 1,
// 3} are in place.
struct SkinButton : ::testing::Test {
  void SetUp() override {
    Money(true);
    game.OpenMain();
    game.Run(1.f);
    btn = ui::Create<ui::Component>();
    btn->SetSize(120, 120);
    btn->SetPosition(300, 300);
    for (int i = 0; i < 3; ++i) {
      auto* loader = ui::Create<ui::Loader>();
      // Role() finds the loaders by these same names, so the two must change together.
      loader->SetName("role_" + std::to_string(i));
      loader->SetSize(40, 40);
      btn->AddChild(loader);
    }
    game.stage->root()->AddChild(btn);
    XRedeemPresenter& redeem = XRedeemPresenter::Instance();
    redeem.set_xRedeemVersion(1);
    redeem.data->selectGameList = {2, 1, 3};
  }
  // Off means the switch is absent from the settings, not present with the value 0.
  static void Money(bool on) {
    testsupport::RedeemFixture::SetAb(on ? nlohmann::ordered_json{{"game_gold_switch", 1}}
                                         : nlohmann::ordered_json::object());
  }
  std::string Role(int i) const { return dynamic_cast<ui::Loader*>(btn->GetChild("role_" + std::to_string(i)))->url(); }
  void Tap() {
    testsupport::TapCentre(game.input(), btn);
    game.Frames(1);
  }

  testsupport::TestModeOn testMode;  // tracking lines are debug lines
  testsupport::RoadStage game;
  ui::Component* btn = nullptr;
};

TEST_F(SkinButton, ShowsTheShownGamesAndFollowsMoneyMode) {
  SkinChipInitMgr::InitSkinChip(btn, btn);
  EXPECT_EQ(SkinChipInitMgr::BtnSkinChip(), btn);
  EXPECT_EQ(SkinChipInitMgr::EndNode(), btn);
  EXPECT_TRUE(btn->visible());
  // Pictures follow slot order: slots {2, 1, 3} read as FF, ML, RB from role_0 to role_2.
  EXPECT_EQ(Role(0), "ui://XCommon/img_PF_FF");
  EXPECT_EQ(Role(1), "ui://XCommon/img_PF_ML");
  EXPECT_EQ(Role(2), "ui://XCommon/img_PF_RB");

  // One shown game fills all three loaders.
  XRedeemPresenter::Instance().set_xRedeemVersion(6);
  // InitSkinChip is not called again, so the wired button has to pick up the new game by itself.
  XRedeemPresenter::Instance().SetFirstSelectGame(G::LOL);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Role(i), "ui://XCommon/img_PF_LOL") << i;

  Money(false);
  // The switch was changed silently; this event is what tells the button to look at it again.
  CoreDataPresenter::Instance().listener.EmitEvent(CoreDataPresenter::EventType::OnAbUpdate);
  EXPECT_FALSE(btn->visible());
  Money(true);
  CoreDataPresenter::Instance().listener.EmitEvent(CoreDataPresenter::EventType::OnAbUpdate);
  EXPECT_TRUE(btn->visible());
}

TEST_F(SkinButton, ATapTracksAndOpensTheSkinPageUnlessHeld) {
  int opened = 0;
  SkinChipInitMgr::OpenSkinDialog = std::function<void()>([&] { ++opened; });
  bool held = true;
  // The lambda reads held by reference, so flipping the flag later changes the answer without
  // installing the hook again.
  SkinChipInitMgr::RedeemGuideHoldsTaps = std::function<bool()>([&] { return held; });
  SkinChipInitMgr::InitSkinChip(btn, nullptr);
  SkinChipInitMgr::InitSkinChip(btn, nullptr);  // wired again: still one handler
  {
    // This capture ends with the block, which keeps the held tap's lines apart from those of the
    // second tap.
    engine::LogCapture log;
    Tap();
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(log.Contains(TrackLine("c_index", "eb_key1,5#")));
  }
  held = false;
  engine::LogCapture log;
  Tap();
  // Two handlers left by the repeated wiring would make this 2.
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(log.Contains(TrackLine("c_index", "eb_key1,5#")));
}

}  // namespace
