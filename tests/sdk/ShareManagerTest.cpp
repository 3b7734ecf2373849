#include "sdk/ShareManager.h"

#include <gtest/gtest.h>

#include "economy/RewardPresenter.h"
#include "engine/GameObject.h"
#include "framework/SPlayer.h"
#include "support/FrameworkFixture.h"
#include "support/SdkFixture.h"
#include "ui/UI.h"

namespace {

using sdk::bridge::ShareType;

// The desktop bridge plays the SDK: it reports an open share switch with a balance of 10
// when the listener is set, and answers the share page with a reward.
class ShareManagerTest : public ::testing::Test {
 protected:
  ShareManagerTest() {
    ui::Package::AddPackageFromText(
        R"({"name": "Share", "images": [{"name": "coin", "size": [32, 32], "color": "#FFD700"}],
            "components": [{"name": "Button", "kind": "button", "size": [200, 80],
              "controllers": [{"name": "anim", "pages": ["open", "close"]}],
              "children": [{"type": "text", "name": "tvCoin", "size": [200, 40]}]}]})",
        "ui/Share.json");
    button = ui::Package::CreateObjectFromURL<ui::Component>("ui://Share/Button");
    stage.root()->AddChild(button);
    button->SetXY(100, 900);
    share = engine::GameObject::Create("share")->AddComponent<Share::ShareManager>();
  }
  ~ShareManagerTest() override { ui::Package::RemoveAllPackages(); }

  std::string Page() const { return *button->GetController("anim")->selectedPage(); }
  int Holders() const { return stage.root()->numChildren() - 1; }
  void Play(float seconds) {
    for (float t = 0; t < seconds; t += 0.05f) stage.Update(0.05f);
  }

  testsupport::SdkFixture sdk;
  testsupport::FrameworkFixture fw;
  ui::Stage stage;
  ui::Component* button = nullptr;
  Share::ShareManager* share = nullptr;
};

TEST_F(ShareManagerTest, ButtonFollowsTheShareStateAndOpensThePage) {
  bool permission = sdk::bridge::interf::ShareMgr::Instance().SharePermission();
  share->InitShare(button, "ui://Share/coin");
  EXPECT_EQ(button->visible(), permission);
  EXPECT_EQ(button->GetChild<ui::TextField>("tvCoin")->text(),
            Reward::RewardPresenter::Instance().ToString(RewardItemType::Cash, 10.0, true, true, -1));

  share->OnShareCallback(ShareType::StateChage, -1, -1, -1, false, false, 0);
  EXPECT_FALSE(button->visible());
  share->OnShareCallback(ShareType::StateChage, -1, -1, -1, true, false, 2.5);
  EXPECT_TRUE(button->visible());
  share->OnShareCallback(ShareType::IconAnim, -1, -1, 1, true, false, 0);
  EXPECT_EQ(Page(), "open");

  // A click closes the icon animation and opens the share page, whose reward flies in.
  stage.Tap(200, 940);
  EXPECT_EQ(Page(), "close");
  Play(0.5f);
  EXPECT_GT(Holders(), 0);
  EXPECT_LE(Holders(), 20);
  Play(2.5f);
  EXPECT_EQ(Holders(), 0) << "every flying icon removes itself";
}

TEST_F(ShareManagerTest, RewardTypeThreeReopensTheShareTwoSecondsLater) {
  share->InitShare(button, "ui://Share/coin");
  share->OnShareCallback(ShareType::RewardAnim, 3, 1, -1, true, false, 0);
  EXPECT_EQ(Orvane::SPlayer::timer().Count(), 1);
  Play(3.f);
  EXPECT_EQ(Holders(), 0);
  Orvane::SPlayer::timer().Update(1.9f);
  Play(0.5f);
  EXPECT_EQ(Holders(), 0);
  Orvane::SPlayer::timer().Update(0.2f);  // the share page answers with another reward
  Play(0.5f);
  EXPECT_GT(Holders(), 0);
  Play(3.f);

  // Without a target or a known icon nothing flies.
  share->ShowFissionRewardEffect(nullptr);
  share->_showIconName = "ui://Share/missing";
  share->ShowFissionRewardEffect(button);
  Play(0.5f);
  EXPECT_EQ(Holders(), 0);
}

TEST_F(ShareManagerTest, DestroyedManagerNoLongerListens) {
  share->InitShare(button, "ui://Share/coin");
  engine::DestroyImmediate(share->gameObject());
  sdk::bridge::interf::SdkShare::EnterShare(1);
  Play(0.5f);
  EXPECT_EQ(Holders(), 0);
  stage.Tap(200, 940);  // the button outlives its manager safely
  Play(0.5f);
  EXPECT_EQ(Holders(), 0);
}

}  // namespace
