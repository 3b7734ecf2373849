/*
 * Links the blind box's progress to the top bar control and decides when its dialog opens. Init
 * attaches the widgets once and subscribes to the presenters, whose changes then redraw the bar,
 * the button and the control's visibility. A tap and the queued automatic opening both end in the
 * same dialog, and both reset the count of levels that the automatic one depends on. The skin-chip
 * button is shown apart from this, with a timer that hides it again.
 */
#include "redeem_side/BlindboxHelper.h"

#include <memory>

#include "framework/SDialogManager.h"
#include "framework/SPlayer.h"
#include "framework/SUiKitExtend.h"
#include "framework/Util.h"
#include "game/BigTips.h"
#include "game/CoreDataPresenter.h"
#include "game/GameAbData.h"
#include "game/GamePresenter.h"
#include "game/LevelPresenter.h"
#include "game/MainScene.h"
#include "redeem/RedeemInitMgr.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem_side/BlindboxDialog.h"
#include "redeem_side/BlindboxPresenter.h"
#include "redeem_side/SkinChipInitMgr.h"
#include "redeem_side/SkinChipPresenter.h"
#include "ui/Component.h"
#include "ui/Controller.h"
#include "ui/Stage.h"
#include "ui/Text.h"
#include "ui/Tweens.h"
#include "ui/Widgets.h"

namespace {

constexpr const char* kHideSkinTimer = "BlindboxHideSkinBtn";

bool SkinChipOff() { return SkinChipPresenter::Instance().isSkinChipOff(); }

}  // namespace

BlindboxHelper& BlindboxHelper::instance() { return Orvane::Session::Current().Get<BlindboxHelper>(); }

RedeemGameType BlindboxHelper::MainGame() { return XRedeemPresenter::Instance().firstSelectGame(); }

// Missing AB data counts as off.
bool BlindboxHelper::OpenMoney() {
  const auto ab = CoreDataPresenter::GameAbData();
  return ab != nullptr && ab->openMoney();
}

// [SECTION] Top bar

void BlindboxHelper::Init(ui::Object* totalBtn) {
  auto* total = dynamic_cast<ui::Component*>(totalBtn);
  if (total == nullptr) return;
  instance().Init(total, dynamic_cast<ui::ProgressBar*>(total->GetChild("bar")),
                  dynamic_cast<ui::Component*>(total->GetChild("btn")));
}

void BlindboxHelper::Init(ui::Component* totalBtn, ui::ProgressBar* bar, ui::Component* btn) {
  // A repeated call would register the listeners and the click a second time. A null control does
  // not set the flag, so a later call can still succeed.
  if (_hasInit || totalBtn == nullptr) return;
  _hasInit = true;
  _totalBtn = totalBtn;
  _bar = bar;
  _btn = btn;
  _title = dynamic_cast<ui::TextField*>(totalBtn->GetChild("title"));
  if (!OpenMoney()) totalBtn->SetVisible(false);
  // Only a starting range; UpdateBar replaces the maximum with the collect target.
  if (bar != nullptr) {
    bar->SetMin(0);
    bar->SetMax(100);
  }
  if (btn != nullptr) {
    // The resting scale, read before any pulse runs. Read in the middle of a squeeze, it would
    // make the smaller size the new normal.
    _btnScaleX = btn->scaleX();
    _btnScaleY = btn->scaleY();
  }
  BlindboxPresenter::Instance().listener.OnProgressChange(this, [this] {
    UpdateBar();
    UpdateBtn();
  });
  SkinChipPresenter::Instance().listener.OnSkinChipCountChange(this, [this] { UpdateVisible(); });
  XRedeemPresenter::Instance().listener.OnMainGameChanged(this, [this] { UpdateVisible(); });
  // The listeners report only later changes, so the present state is drawn by hand once.
  UpdateBar();
  UpdateBtn();
  UpdateVisible();
  Orvane::SUiKitExtend::AddButtonClick(totalBtn, [] { instance().OnClick(); });
  CoreDataPresenter::Instance().listener.OnAbUpdate(this, [this] { UpdateOpenMoney(); });
}

void BlindboxHelper::OnClick() {
  // Ignored taps leave before the tracking call and so are not recorded.
  if (!OpenMoney() || !RedeemInitMgr::isFinishAllGuide()) return;
  BlindboxEventTrack::Track_ClickBlindbox();
  if (BlindboxPresenter::Instance().CurProgress() >= 100) {
    OpenBlindbox();
  } else {
    BigTips::ShowTips(ResultCode::NotEnough);
  }
}

void BlindboxHelper::UpdateBar() {
  BlindboxPresenter& box = BlindboxPresenter::Instance();
  const auto cur = static_cast<double>(box.CurCollect());
  if (ui::ProgressBar* bar = _bar.get()) {
    bar->SetMax(static_cast<double>(box.CollectTarget()));
    // The first value and a return to zero are set at once, so the bar neither fills up from
    // nothing on first show nor slides backwards when emptied. Other changes glide: 30 to 45 takes
    // one second.
    if (_isFirst || box.CurCollect() == 0) {
      bar->SetValue(cur);
      _isFirst = false;
    } else {
      bar->TweenValue(cur, 1.f);
    }
  }
  if (ui::TextField* title = _title.get()) {
    title->SetVar("cur", Orvane::Util::ToThousandsString(box.CurCollect()));
    title->SetVar("target", Orvane::Util::ToThousandsString(box.CollectTarget()));
    title->FlushVars();
  }
}

void BlindboxHelper::UpdateBtn() {
  ui::Component* btn = _btn.get();
  if (btn == nullptr) return;
  // Pulse keeps itself going and does not check whether the box is still full, so this is where it
  // ends. Without it, each progress change on a full box would add another chain. The kill can
  // land in mid squeeze, hence the scale reset that follows.
  ui::Stage::Current().tweens().KillTarget(btn->ref().key());
  btn->SetScale(_btnScaleX, _btnScaleY);
  const bool full = BlindboxPresenter::Instance().CurProgress() >= 100;
  if (ui::Controller* trigger = btn->GetController("Trigger")) trigger->SetSelectedPage(full ? "true" : "false");
  if (full) Pulse(0);
}

void BlindboxHelper::Pulse(int step) {
  ui::Component* btn = _btn.get();
  if (btn == nullptr) return;
  // Steps 0 to 5 squeeze and release three times; step 6 is the pause before the next round.
  if (step == 6) {
    // The button is already at this scale, so the tween serves purely as a wait. A whole round
    // takes 3 * (0.7 + 0.3) + 0.1 = 3.1 s.
    btn->TweenScale(_btnScaleX, _btnScaleY, kPulsePause).OnComplete([this] { Pulse(0); });
    return;
  }
  const bool in = step % 2 == 0;
  const float sx = in ? _btnScaleX * kPulseScale : _btnScaleX;
  const float sy = in ? _btnScaleY * kPulseScale : _btnScaleY;
  btn->TweenScale(sx, sy, in ? kPulseIn : kPulseOut).SetEase(tween::Ease::Linear).OnComplete([this, step] {
    Pulse(step + 1);
  });
}

void BlindboxHelper::UpdateVisible() {
  if (ui::Component* total = _totalBtn.get()) total->SetVisible(!SkinChipOff());
}

void BlindboxHelper::UpdateOpenMoney() {
  ui::Component* total = _totalBtn.get();
  if (total == nullptr) return;
  const bool money = OpenMoney();
  // Turning money on must not bring back a control that is hidden because skin chips are off.
  if (money && SkinChipOff()) return;
  total->SetTouchable(money);
  total->SetVisible(money);
}

// [SECTION] Openers

void BlindboxHelper::OpenBlindbox() {
  if (SkinChipOff()) return;
  GamePresenter::Instance().SetBlindBoxPassLevelCnt(0);
  BlindboxDialog::OpenDialog();
}

bool BlindboxHelper::AutoOpenAllowed() {
  if (SkinChipOff()) return false;
  // If the scratch cards opened at level 7, level 8 is refused and level 9 is allowed again.
  if (MainScene::wasOpenScropeLevel + 1 == LevelPresenter::Instance().LevelNum()) return false;
  if (GamePresenter::Instance().BlindBoxPassLevelCnt() < kAutoOpenLevels) return false;
  return BlindboxPresenter::Instance().isFull();
}

void BlindboxHelper::OpenBlindboxDelay() {
  Orvane::SDialogManager::instance().AddDialogToWaitList([] {
    // Tested when the queue reaches this entry, not when it was added: a tap may have opened the
    // dialog meanwhile and set the level count to zero.
    if (!AutoOpenAllowed()) return;
    GamePresenter::Instance().SetBlindBoxPassLevelCnt(0);
    BlindboxDialog::OpenDialog();
  });
}

void BlindboxHelper::ShowSkinBtn() {
  ui::Object* skin = SkinChipInitMgr::BtnSkinChip();
  // A button already fully shown keeps its running timer, so a second call within that second does
  // not lengthen the show.
  if (skin == nullptr || skin->alpha() == 1.f) return;
  skin->SetAlpha(1.f);
  Orvane::SPlayer::timer().SetTimer(
      1.f, [] { HideSkinBtn(); }, std::string(kHideSkinTimer));
}

void BlindboxHelper::HideSkinBtn() {
  // Looked up again because the button may be gone by the time the timer fires.
  if (ui::Object* skin = SkinChipInitMgr::BtnSkinChip()) skin->SetAlpha(0.f);
}
