/*
 * Sets up the layout-6 settings page on top of the general settings dialog. OnInit loads the
 * packages and registers the account box class, OnEnter then finds that box in the built page and
 * starts it. OpenForLayout chooses between this dialog and the general one from the current layout
 * and the money switch.
 */
#include "redeem/SettingDialogV6.h"

#include "framework/SDialogManager.h"
#include "game/CoreDataPresenter.h"
#include "game/GameAbData.h"
#include "redeem/RedeemEventTrack.h"
#include "redeem/RedeemInitMgr.h"
#include "redeem/UserInfoEditBoxV6.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemPresenter.h"
#include "ui/Package.h"

SettingDialogV6* SettingDialogV6::OpenDialog() {
  return Orvane::SDialogManager::instance().OpenDialog<SettingDialogV6>();
}

SettingDialog* SettingDialogV6::OpenForLayout() {
  const auto ab = CoreDataPresenter::GameAbData();
  const bool money = ab != nullptr && ab->openMoney();
  // With no ab data `money` is false, so even layout 6 gets the general page.
  if (UsedFor(XRedeemPresenter::Instance().xRedeemVersion(), money)) return OpenDialog();
  return SettingDialog::OpenDialog();
}

void SettingDialogV6::OnInit() {
  // The page draws the switches, the language box and its list from the general settings
  // package, and the game icons from XCommon.
  ui::Package::AddPackage("ui/Setting");
  ui::Package::AddPackage(std::string("ui/") + XRedeemHelper::commonPkg);
  // Must precede SetContentWith: the class is picked when the item is created, and a plain
  // component would fail the cast in OnEnter and never be started.
  ui::Package::SetExtension<UserInfoEditBoxV6>(UserInfoEditBoxV6::kUrl);
  SetContentWith(XRedeemHelper::redeemPkgV6, kPage, FixMode::Full);
}

void SettingDialogV6::OnEnter() {
  SettingDialog::OnEnter();
  if (auto* box = dynamic_cast<UserInfoEditBoxV6*>(contentPane()->GetChild("userBox"))) box->Init();
}

void SettingDialogV6::InitTouchListener() {
  SettingDialog::InitTouchListener();
  AddButtonClick("RestartBtn", [this] { OnReselectGameClick(); });
}

void SettingDialogV6::OnReselectGameClick() {
  RedeemEventTrack::OnClickReselectGameBtn();
  RedeemInitMgr::OpenSelectGameDialog();
}

void SettingDialogV6::DoShowAnimation() {
  SetAlpha(0.f);
  SetPivot(0.5f, 0.5f);
  SetScale(0.6f, 0.6f);
  TweenFade(1.f, 0.2f);
  // The fade is over after 0.2 s; the dialog counts as shown only when the 0.4 s scale ends.
  TweenScale(1.f, 1.f, 0.4f).SetEase(tween::Ease::OutQuint).OnComplete([this] { OnShowAnimationFinish(); });
}

void SettingDialogV6::DoHideAnimation() {
  SetAlpha(1.f);
  TweenFade(0.f, 0.2f);
  TweenScale(0.3f, 0.3f, 0.4f).SetEase(tween::Ease::OutCubic).OnComplete([this] { OnCloseAnimationFinish(); });
}
