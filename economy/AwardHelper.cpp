#include "economy/AwardHelper.h"

#include "economy/AwardPresenter.h"
#include "economy/TipsAnimation.h"
#include "redeem/RedeemInitMgr.h"

void AwardHelper::Init(ui::Object* /*signBtn*/, ui::Object* tipEndNode) {
  State& state = *s_state;
  if (state.inited) return;
  state.inited = true;
  state.tipEndNode = tipEndNode;
  // The sign-in waits until the redeem walk-through is over (a test may have put its own
  // answer in place). The skin chips stay off for the tasks until the reward dialog that
  // grants them exists: a skin task pays gold.
  if (!Award::AwardPresenter::links->isFinishAllGuide) {
    Award::AwardPresenter::links->isFinishAllGuide = [] { return RedeemInitMgr::isFinishAllGuide(); };
  }
  // The sign-in's hint icons fly to the top bar's hint button.
  Award::AwardPresenter::links->showSignFlight = [](engine::Vector2 xy, int count) {
    TipsAnimation::instance().ShowFlyEffect(AwardHelper::tipEndNode(), AwardHelper::kTipUrl, count, {xy.x, xy.y});
  };
  Award::AwardPresenter::Instance().CheckTask();
}

ui::Object* AwardHelper::tipEndNode() { return s_state->tipEndNode.get(); }

bool AwardHelper::inited() { return s_state->inited; }
