/*
 * Wires the top bar's redeem button and leads a new player through the guide by polling stored
 * progress. InitRedeem keeps the button and end node, installs callbacks and listeners, then
 * starts a half-second timer; its ticks, ab updates and the dialogs' callback run
 * CheckXRedeemGuide. That takes a snapshot, lets DecideGuide pick one action and carries it out.
 * Progress (step, gift, chosen game) lives in the presenter, so a check needs nothing from the one
 * before. The layout number selects the step order, the finish rule and the screens.
 */
#include "redeem/RedeemInitMgr.h"

#include "framework/SDialogManager.h"
#include "framework/SPlayer.h"
#include "framework/STopUILayer.h"
#include "framework/Util.h"
#include "game/CoreDataPresenter.h"
#include "game/GameAbData.h"
#include "game/MainScene.h"
#include "redeem/AccountInputDialogs.h"
#include "redeem/RedeemDialogSeams.h"
#include "redeem/RedeemEventTrack.h"
#include "redeem/RedeemGuideSeams.h"
#include "redeem/RedeemScreens.h"
#include "redeem/SelectGameDialogs.h"
#include "redeem/UserInfoEditBoxV6.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemPresenter.h"
#include "ui/Component.h"
#include "ui/Controller.h"
#include "ui/Widgets.h"

using Orvane::SPlayer;

namespace {

constexpr const char* kTag = "RedeemInitMgr";

// Missing ab data counts as money mode off, so the button stays hidden and the guide waits until
// an ab update brings the data.
bool MoneyOn() {
  const auto ab = CoreDataPresenter::GameAbData();
  return ab != nullptr && ab->openMoney();
}

int Layout() { return XRedeemPresenter::Instance().xRedeemVersion(); }

bool IsLayout3Or6(int layout) { return layout == 3 || layout == 6; }

// These wrappers share one signature because a pointer to a function returning a derived dialog
// does not convert to one returning SDialog*, which the table in ScreensFor needs.
Orvane::SDialog* OpenSelectV1() { return Redeem::RedeemSelectGameDialog::OpenDialog(); }
Orvane::SDialog* OpenSelectV3() { return Redeem::SelectGameDialogV3::OpenDialog(); }
Orvane::SDialog* OpenSelectV5() { return Redeem::SelectGameDialogV5::OpenDialog(); }
Orvane::SDialog* OpenSelectV6() {
  XRedeemPresenter& p = XRedeemPresenter::Instance();
  // firstSelectGame is asked only once a game exists. The guide check gets here with none chosen,
  // so it opens the plain dialog.
  if (p.HasSelectGame()) return Redeem::SelectGameDialogV6::OpenDialogWith(p.firstSelectGame());
  return Redeem::SelectGameDialogV6::OpenDialog();
}

// Both touch helpers do nothing without a current stage, so the guide check can run without asking
// for the touch layer.
void LiftTouchBlock() {
  if (ui::Stage::HasCurrent()) Orvane::SwallowTouchLayer::instance()->RemoveSwallow();
}

void BlockTouches(float seconds) {
  if (ui::Stage::HasCurrent()) Orvane::SwallowTouchLayer::instance()->ForbidTouch(seconds);
}

}  // namespace

// [SECTION] Guide steps

int XRedeemGuideId::GetNextGuideId(int guideId) { return GetNextGuideId(guideId, Layout()); }

int XRedeemGuideId::GetNextGuideId(int guideId, int layout) {
  // Layouts 3 and 6 jump from the first step straight to gidV3_3002 and then count up by one.
  if (IsLayout3Or6(layout)) return guideId == gid1001 ? gidV3_3002 : guideId + 1;
  if (guideId == gid1001) return gid2001;
  // gid2003 is passed over in these layouts: the step just before it leads to gid2004.
  if (guideId + 1 == gid2003) return gid2004;
  return guideId + 1;
}

// [SECTION] Guide check

bool RedeemInitMgr::isFinishRedeemGuide(int layout, int guideId, bool giftReceived) {
  if (layout == 5) return guideId > XRedeemGuideId::gidV5_last;
  // The step number plays no part here: receiving the gift alone ends the guide in layouts 3 and
  // 6.
  if (IsLayout3Or6(layout)) return giftReceived;
  // Strictly greater: a stored 1001 means that step is still to be finished.
  return guideId > XRedeemGuideId::gid1001;
}

bool RedeemInitMgr::isFinishRedeemGuide() {
  XRedeemPresenter& p = XRedeemPresenter::Instance();
  return isFinishRedeemGuide(Layout(), p.guideId(), p.isReceiveGuideVal());
}

// Stricter than the guide's own finish rule: a layout 5 player past the last step but without a
// game or gift is not finished, so the timer keeps running.
bool RedeemInitMgr::isFinishAllGuide() {
  XRedeemPresenter& p = XRedeemPresenter::Instance();
  return p.HasSelectGame() && p.isReceiveGuideVal() && isFinishRedeemGuide();
}

GuideDecision RedeemInitMgr::DecideGuide(const GuideState& s) {
  using A = GuideAction;
  // Tested before money mode and dialogs, so a forbidden guide lifts the touch block even while a
  // dialog is open; Stop leaves the block alone.
  if (!s.allowGuide) return {A::Forbidden};
  // Comes before the finished test, so the timer is removed only by a check that finds no dialog
  // open or queued.
  if (!s.money || s.anyDialog) return {A::Stop};
  // Layout 6 with game and gift finishes even at step 0, while layout 1 at step 1001 goes on to
  // the cases below.
  if (s.hasGame && s.giftReceived && isFinishRedeemGuide(s.layout, s.guideId, s.giftReceived)) return {A::Finished};
  if (s.layout == 5) {
    // Past the scripted steps the counter moves on to the end once: each raise is a save, and
    // a player missing the game or the gift must not be saved every half second for ever.
    if (s.guideId > 5012) return {s.guideId <= XRedeemGuideId::gidV5_last ? A::RaiseV5Counter : A::Stop};
    // Steps 5010 to 5012 wait here without reopening the guide; a stored 5009 still reopens it.
    // The open test keeps the half-second timer from stacking a second guide.
    if (s.guideV5Open || s.guideId > 5009) return {A::Stop};
    return {A::OpenGuideV5, s.guideId};
  }
  // Layout 5 has returned by now; its guide offers the game choice itself.
  if (!s.hasGame) return {A::OpenSelectGame};
  if (s.giftReceived) {
    if (isFinishRedeemGuide(s.layout, s.guideId, s.giftReceived)) return {A::Stop};
    // With game and gift in hand, layouts 3 and 6 have already finished, so this serves the others
    // at step 0 or 1001. Only the start from 0 blocks touches.
    if (s.guideId == 0) return {A::OpenGuide, XRedeemGuideId::gid1001, true};
    if (s.guideId == XRedeemGuideId::gid1001) return {A::OpenGuide, XRedeemGuideId::gid1001};
    return {A::Stop};
  }
  if (IsLayout3Or6(s.layout)) return {A::OpenGuide, XRedeemGuideId::gid1001};
  return {A::OpenGiftDialog};
}

void RedeemInitMgr::CheckXRedeemGuide() {
  XRedeemPresenter& p = XRedeemPresenter::Instance();
  GuideState s;
  s.allowGuide = XRedeemHelper::configAdapter().AllowShowXRedeemGuide();
  s.money = MoneyOn();
  // A queued dialog counts as open: a reward kept from an earlier run comes before any guide.
  Orvane::SDialogManager& dialogs = Orvane::SDialogManager::instance();
  // Opening a screen makes this true on later checks, which then stop until it closes.
  s.anyDialog = dialogs.hasAnyDialog() || dialogs.waitListCount() > 0;
  s.layout = Layout();
  s.guideId = p.guideId();
  s.giftReceived = p.isReceiveGuideVal();
  s.hasGame = p.HasSelectGame();
  s.guideV5Open = RedeemScreens::IsRedeemGuideDialogV5Open();
  const GuideDecision d = DecideGuide(s);
  switch (d.action) {
    case GuideAction::Forbidden:
      Orvane::Util::LogDebug(kTag, {std::string("CheckXRedeemGuide 游戏中，禁止游戏币指引")});
      LiftTouchBlock();
      return;
    case GuideAction::Stop:
      // Logged only when the step itself caused the stop, so waiting behind a dialog does not fill
      // the log twice a second.
      if (s.money && !s.anyDialog) Orvane::Util::LogDebug(kTag, {std::string("CheckXRedeemGuide Timer Check")});
      return;
    case GuideAction::Finished:
      Orvane::Util::LogDebug(kTag,
                             {std::string("CheckXRedeemGuide 已完成全部指引  -----------Remove Timer-----------")});
      SPlayer::timer().RemoveTimer(kGuideTimer);
      LiftTouchBlock();
      return;
    default: break;
  }
  Orvane::Util::LogDebug(kTag, {std::string("CheckXRedeemGuide Timer Check")});
  switch (d.action) {
    // Uses the step from the snapshot the decision was made on.
    case GuideAction::RaiseV5Counter: p.set_guideId(s.guideId + 1); break;
    case GuideAction::OpenGuideV5: RedeemScreens::OpenRedeemGuideDialogV5(d.guideId); break;
    case GuideAction::OpenSelectGame: OpenSelectGameDialog(); break;
    case GuideAction::OpenGuide:
      if (d.blockTouch) BlockTouches(0.3f);
      RedeemScreens::OpenRedeemGuideDialog(d.guideId);
      break;
    case GuideAction::OpenGiftDialog: RedeemScreens::OpenRedeemGuideRewardDialogs(); break;
    default: break;
  }
}

// [SECTION] Screens by layout

RedeemLayoutScreens RedeemInitMgr::ScreensFor(int layout) {
  switch (layout) {
    case 2: return {&RedeemScreens::OpenXRedeemDialogV2, 2, &OpenSelectV1, "RedeemSelectGameDialog"};
    case 3: return {&RedeemScreens::OpenXRedeemDialogV3, 3, &OpenSelectV3, "SelectGameDialogV3"};
    case 5: return {&RedeemScreens::OpenXRedeemDialogV5, 5, &OpenSelectV5, "SelectGameDialogV5"};
    case 6: return {&RedeemScreens::OpenXRedeemDialogV6, 6, &OpenSelectV6, "SelectGameDialogV6"};
    // Layout 4 lands here too and gets layout 1's home, skin page and game choice.
    default: return {&RedeemScreens::OpenXRedeemDialog, 1, &OpenSelectV1, "RedeemSelectGameDialog"};
  }
}

Orvane::SDialog* RedeemInitMgr::OpenSelectGameDialog() { return ScreensFor(Layout()).openSelectGame(); }

// [SECTION] Button

void RedeemInitMgr::InitRedeem(ui::Object* btn, ui::Object* endNode) {
  BtnRedeem = ui::Ref<ui::Object>(btn);
  EndNode = ui::Ref<ui::Object>(endNode);
  // What the dialogs of the walk-through call back into.
  RedeemDialogSeams::CheckXRedeemGuide = std::function<void()>([] { CheckXRedeemGuide(); });
  UserInfoEditBoxV6::OpenRedeemHome = std::function<void()>([] { XRedeemHelper::OpenRedeemDialog(); });
  Redeem::AccountInputDialogs::InstallSeams();

  // A null button skips the click and the red dot tick, but the listeners and the guide timer are
  // still set up.
  if (btn != nullptr) {
    btn->onClick().Add([] {
      // Asked again at the tap, because the button's visibility follows money mode only when
      // RefreshButton runs.
      if (!MoneyOn()) return;
      RedeemEventTrack::ClickRedeemIcon();
      XRedeemConfigAdapter::Track_ClickRedeem();
      XRedeemHelper::OpenRedeemDialog();
    });
  }
  CoreDataPresenter::Instance().listener.OnAbUpdate(kOwnerKey, [] {
    RefreshButton();
    CheckXRedeemGuide();
  });
  XRedeemPresenter::Instance().listener.OnChooseGameChanges(kOwnerKey, [] { RefreshButton(); });
  if (btn != nullptr) SPlayer::listener().OnSecondTick(btn, [] { RefreshRedDot(); });

  RefreshButton();
  // Started before the first check, so that a forbidden result can lift the touch block this call
  // sets.
  StartGuideTimer();
  CheckXRedeemGuide();
  RefreshRedDot();
}

void RedeemInitMgr::RefreshButton() {
  ui::Object* btn = BtnRedeem->get();
  if (btn == nullptr) return;
  const bool money = MoneyOn();
  btn->SetVisible(money);
  btn->SetTouchable(money);
}

void RedeemInitMgr::RefreshRedDot() {
  auto* btn = dynamic_cast<ui::Component*>(BtnRedeem->get());
  // Only layouts 3 and 6 show the daily diamond dot; elsewhere the controller is left untouched.
  if (btn == nullptr || !IsLayout3Or6(Layout())) return;
  ui::Controller* dot = btn->GetController("showReddot");
  if (dot == nullptr) return;
  dot->SetSelectedPage(XRedeemPresenter::Instance().hasGetDailyDiamond() ? "no" : "yes");
}

void RedeemInitMgr::StartGuideTimer() {
  // A player who is done gets neither the timer nor the touch block.
  if (isFinishAllGuide()) return;
  SPlayer::timer().SetTimer(
      kGuideInterval, [] { CheckXRedeemGuide(); }, std::string(kGuideTimer), 0);
  // Covers the wait until the first tick, so a tap cannot slip in ahead of the guide.
  BlockTouches(kGuideInterval);
}

// [SECTION] Icons

std::string RedeemInitMgr::GetGameIcon(RedeemGameType game) {
  // The separator is part of the resource name: a dash here, an underscore in the layout 6 names
  // below.
  return std::string("ui://") + XRedeemHelper::commonPkg + "/gameIcon-" + RedeemGameTypeName(game);
}
std::string RedeemInitMgr::GetGameIconV6(RedeemGameType game) {
  return std::string("ui://") + XRedeemHelper::commonPkg + "/banner_" + RedeemGameTypeName(game);
}
std::string RedeemInitMgr::GetChooseGameIconV6(RedeemGameType game) {
  return std::string("ui://") + XRedeemHelper::redeemPkgV6 + "/choose_img_" + RedeemGameTypeName(game);
}
std::string RedeemInitMgr::GetGameTopIcon(RedeemGameType game) {
  return std::string("ui://") + redeemPkgV1 + "/game-" + RedeemGameTypeName(game);
}
std::string RedeemInitMgr::GetSkinBannerIcon(RedeemGameType game) {
  return std::string("ui://") + redeemPkgV1 + "/banner-" + RedeemGameTypeName(game);
}

void RedeemInitMgr::ShowGameIcon(ui::Object* loader, RedeemGameType game) {
  auto* l = dynamic_cast<ui::Loader*>(loader);
  if (l == nullptr) return;
  // The URL is set first because the label is the component the loader creates from it; with no
  // component, the icon is not set.
  l->SetURL(gameIconLabelUrl);
  if (ui::Component* label = l->component()) label->SetIcon(GetGameIcon(game));
}

// [SECTION] What the guides point at

ui::Object* RedeemGuideSeams::redeemButton() { return RedeemInitMgr::BtnRedeem->get(); }

ui::Object* RedeemGuideSeams::endNode() {
  ui::Object* node = RedeemInitMgr::EndNode->get();
  // Falls back to the button, and is still null when neither object exists, so callers must check.
  return node != nullptr ? node : redeemButton();
}

void RedeemGuideSeams::stopCheckDoubleGuide() { MainScene::StopCheckDoubleGuide(); }
