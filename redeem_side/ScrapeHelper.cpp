/*
 * Links the main screen's scratch button to the scratch dialog and the finger guide. Init keeps
 * the button in session state, where the guide and the key flight look it up. The openers take the
 * key count and cooldown from ScrapePresenter, whose AddKey in turn calls them when a grant should
 * open the dialog. Keys and rewards are changed through the presenter.
 */
#include "redeem_side/ScrapeHelper.h"

#include "economy/TipsAnimation.h"
#include "framework/SDialogManager.h"
#include "framework/STopUILayer.h"
#include "framework/SUiKitExtend.h"
#include "game/BottomView.h"
#include "game/MainScene.h"
#include "redeem/RedeemInitMgr.h"
#include "redeem/XRedeemHelper.h"
#include "redeem_side/ScrapeDialog.h"
#include "redeem_side/ScrapePresenter.h"

namespace {

// Reads the key count and cooldown when it runs, so a dialog from the wait list opens with the
// values of that moment, not those of its queueing.
void OpenNow() {
  const ScrapePresenter& p = ScrapePresenter::Instance();
  ScrapeDialog::OpenDialogWith(p.KeyNum(), p.CDTime());
}

}  // namespace

void ScrapeHelper::Init(ui::Object* button) {
  State& state = *s_state;
  if (state.inited) return;
  state.inited = true;
  // A game built without the scratch cards has no button of theirs to wire.
  if (!ScrapePresenter::Instance().started()) return;
  if (button == nullptr && MainScene::Instance != nullptr) {
    if (BottomView* bar = MainScene::Instance->GetBottomView()) button = bar->btn_Scrope.get();
  }
  // Stored before CheckGuide runs, which returns early while no button is kept.
  state.button = button;
  // The game ended during a scratch: the card is paid now, without the flight.
  ScrapePresenter::Instance().CheckReward();
  CheckGuide();
}

bool ScrapeHelper::inited() { return s_state->inited; }

ui::Object* ScrapeHelper::scrapeBtn() { return s_state->button.get(); }

void ScrapeHelper::OpenScrape() {
  if (!RedeemInitMgr::isFinishAllGuide()) return;
  ScrapeEventTrack::Track_ClickScrape();
  OpenNow();
}

void ScrapeHelper::OpenScrapeDelay() {
  if (!RedeemInitMgr::isFinishAllGuide()) return;
  Orvane::SDialogManager::instance().AddDialogToWaitList([] { OpenNow(); });
  ScrapeEventTrack::Track_ClickScrape();
}

void ScrapeHelper::CheckGuide() {
  const ScrapePresenter& p = ScrapePresenter::Instance();
  if (!XRedeemHelperV6::OpenMoney() || !RedeemInitMgr::isFinishAllGuide() || scrapeBtn() == nullptr) return;
  if (p.IsFirstOpen() || p.KeyNum() < 1) return;
  // Behind the dialogs already due: a reward kept from the last run comes first.
  Orvane::SDialogManager::instance().AddDialogToWaitList([] { ScrapeGuideDialog::OpenDialog(); });
}

void ScrapeHelper::GrantLevelKey() {
  if (ScrapePresenter::Instance().started()) ScrapePresenter::Instance().AddKey(1, true);
}

// Only the picture flies here; the key itself comes from GrantLevelKey, so returning early loses
// no key. Without `from` the flight starts at (0, 0).
void ScrapeHelper::FlyLevelKey(ui::Object* from) {
  ui::Object* end = scrapeBtn();
  Orvane::STopUILayer* layer = Orvane::STopUILayer::instance();
  if (end == nullptr || layer == nullptr) return;
  ui::Vec2 xy{0.f, 0.f};
  if (from != nullptr) xy = Orvane::SUiKitExtend::ConvertToTargetXY(from, layer, 0.5f, 0.5f);
  TipsAnimation::instance().ShowFlyEffect(end, kKeyIconUrl, 1, xy);
}
