#include "economy/AwardHelper.h"

#include "economy/AwardMgr.h"
#include "economy/AwardPresenter.h"
#include "economy/EconomyTestDialogs.h"
#include "economy/TipsAnimation.h"
#include "framework/SPlayer.h"
#include "redeem/RedeemInitMgr.h"
#include "redeem/XRedeemHelper.h"
#include "redeem_side/SkinChipPresenter.h"
#include "ui/Package.h"

void AwardHelper::Init(ui::Object* /*signBtn*/, ui::Object* tipEndNode) {
  State& state = *s_state;
  if (state.inited) return;
  state.inited = true;
  state.tipEndNode = tipEndNode;
  // A game without the sign-in and the tasks (a test's presenter table) has nothing to start.
  if (!Orvane::SPlayer::HasPresenter(typeid(Award::AwardPresenter))) return;
  if (ui::Package::GetByName(AwardMgr::awardPkg) == nullptr) {
    ui::Package::AddPackage(std::string("ui/") + AwardMgr::awardPkg);
  }
  auto& links = *Award::AwardPresenter::links;
  // The sign-in waits until the redeem walk-through is over (a test may have put its own
  // answer in place).
  if (!links.isFinishAllGuide) links.isFinishAllGuide = [] { return RedeemInitMgr::isFinishAllGuide(); };
  // A skin task pays chips through the reward dialog's skin group; while no group can be
  // made (the skin-chip widgets are not part of the game) it pays gold instead.
  if (!links.isSkinChipOff) {
    links.isSkinChipOff = [] {
      return !XRedeemSkinSeams::GetSkinRewardGroup.get() || SkinChipPresenter::Instance().isSkinChipOff();
    };
  }
  if (!links.openSignDialogDelay) links.openSignDialogDelay = [] { AwardMgr::OpenSignDialogDelay(); };
  // The sign-in's hint icons fly to the top bar's hint button.
  links.showSignFlight = [](engine::Vector2 xy, int count) {
    TipsAnimation::instance().ShowFlyEffect(AwardHelper::tipEndNode(), AwardHelper::kTipUrl, count, {xy.x, xy.y});
  };
  // The dialogs' test buttons open the economy test panels (test mode only; a test's own
  // openers stay).
  AwardMgr::TestPanels panels = AwardMgr::testPanels.get();
  if (!panels.openSignTest) panels.openSignTest = [] { SignTestDialog::Open(); };
  if (!panels.openDailyTaskTest) panels.openDailyTaskTest = [] { DailyTaskTestDialog::Open(); };
  AwardMgr::testPanels = std::move(panels);
  Award::AwardPresenter::Instance().CheckTask();
}

ui::Object* AwardHelper::tipEndNode() { return s_state->tipEndNode.get(); }

bool AwardHelper::inited() { return s_state->inited; }
