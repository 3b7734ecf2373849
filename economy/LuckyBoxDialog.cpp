/*
 * Shows the lucky box's current state and turns the player's presses into state changes on
 * LuckyBoxPresenter, which holds the record. OnEnter fills in the pictures and prize, marks the
 * dialog as shown, and then subscribes to state changes and to the per-frame update that drives
 * the countdown. Reserving moves the box from UnReserve to Await, and claiming moves it from Task
 * to Queue once enough levels are solved and a main game account exists. The move from Await to
 * Task is not made here; the dialog just redraws when it happens.
 */
#include "economy/LuckyBoxDialog.h"

#include <algorithm>
#include <cstdio>

#include "economy/NewbieTaskDialog.h"
#include "economy/Welfare.h"
#include "engine/Engine.h"
#include "framework/SDateManager.h"
#include "framework/SPlayer.h"
#include "game/BigTips.h"
#include "game/CoreDataPresenter.h"
#include "game/QueueDialog.h"
#include "game/ResultCode.h"
#include "sdk/Track.h"
#include "ui/Component.h"
#include "ui/Controller.h"
#include "ui/Package.h"
#include "ui/Stage.h"
#include "ui/Text.h"
#include "ui/Tweens.h"
#include "ui/Widgets.h"

namespace {

LuckyBoxPresenter& Box() { return LuckyBoxPresenter::Instance(); }

// Does nothing when the object is missing or is not a text field, so callers can pass GetChild
// results unchecked. The variables are flushed once, after the last is set.
void SetVars(ui::Object* obj, std::initializer_list<std::pair<const char*, std::string>> vars) {
  auto* text = dynamic_cast<ui::TextField*>(obj);
  if (text == nullptr) return;
  for (const auto& [name, value] : vars) text->SetVar(name, value);
  text->FlushVars();
}

double RealTime() { return engine::Engine::Current().GetTime().unscaledTimeAsDouble(); }

}  // namespace

std::string LuckyBoxDialog::CountdownText(long long seconds) {
  // Clamping to 86399 keeps the hours within two digits: 3661 gives "01:01:01", and a full day of
  // 86400 gives "23:59:59" instead of wrapping to "00:00:00".
  const int s = static_cast<int>(std::clamp(seconds, 0LL, 86399LL));
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", s / 3600 % 24, s / 60 % 60, s % 60);
  return buf;
}

long long LuckyBoxDialog::SecondsToNewDay() {
  const int64_t now = Orvane::SPlayer::curTime;
  return static_cast<long long>(Orvane::SDateManager::GetNextNewDayWithLocalTime(now) - now);
}

void LuckyBoxDialog::OnInit() {
  // The box and currency pictures are the common package's.
  if (ui::Package::GetByName("Common") == nullptr) ui::Package::AddPackage("ui/Common");
  SetContentWith("LuckyBox", "弹窗_幸运礼盒", FixMode::Center);
}

void LuckyBoxDialog::OnEnter() {
  sdk::SdkTrack::Track512Commit("luckybox_show");
  ui::Component* content = contentPane();
  const std::string code = Welfare::MainGameCode();
  if (auto* box = dynamic_cast<ui::Loader*>(content->GetChildByPath("n0.boxLoader"))) {
    // No game chosen yet: the plain box of the package.
    box->SetURL(code.empty() ? std::string("ui://LuckyBox/giftBox") : "ui://Common/礼盒-货币" + code);
  }
  if (auto* money = content->GetChild<ui::Loader>("moneyLoader")) {
    money->SetURL(code.empty() ? std::string() : "ui://Common/货币" + code);
  }
  const std::string prize = Welfare::PrizeText(CoreDataPresenter::GameCoreConfig().luckyboxPrice);
  if (ui::Object* t = content->GetChild("moneyText")) t->SetText(prize);
  if (ui::Object* label = content->GetChild("shownOnlyText")) label->SetVisible(!prize.empty());

  LuckyBoxPresenter& p = Box();
  if (p.BoxState() == LuckyBoxState::UnReserve && !p.IsForceOpenDialog()) {
    // The flag is stored before the event goes out because listeners answer by asking
    // ShowLuckybox, which reads it. This is what makes the bottom bar's button appear.
    p.SetIsForceOpenDialog(true);
    p.listener().EmitEvent(LuckyBoxPresenter::EventType::FirstShowDialog);
  }
  // Once this is set, the launch prompt for the Task state no longer opens the dialog.
  if (p.BoxState() == LuckyBoxState::Task && !p.IsLauncherOpenDialog()) p.SetIsLauncherOpenDialog(true);
  Refresh();
  p.listener().OnChangeBoxState(this, [this] { Refresh(); });
  // The countdown ticks once a second of real time while the box waits for the new day.
  Orvane::SPlayer::listener().OnUpdate(this, [this] {
    if (Box().BoxState() != LuckyBoxState::Await) return;
    // RefreshCountdown resets _lastRefresh, so the text is rebuilt about once a second and not on
    // each frame.
    if (RealTime() - _lastRefresh > 1.0) RefreshCountdown();
  });
}

void LuckyBoxDialog::OnExit() {
  ui::Stage& stage = ui::Stage::Current();
  for (const char* name : {"tipClaim", "tipWait"}) {
    // These are the two labels that OnClaim shakes; a shake still running is stopped when the
    // dialog goes.
    if (ui::Object* obj = contentPane()->GetChild(name)) stage.tweens().KillTarget(obj->ref().key());
  }
}

void LuckyBoxDialog::InitTouchListener() {
  AddButtonClick("btnClose", [this] { Close(); });
  AddButtonClick("btnReserve", [this] { OnReserve(); });
  AddButtonClick("btnClaim", [this] { OnClaim(); });
}

void LuckyBoxDialog::Refresh() {
  ui::Component* content = contentPane();
  if (ui::Controller* c = content->GetController("State")) c->SetSelectedPage(LuckyBoxStateName(Box().BoxState()));
  RefreshCountdown();
  const int target = CoreDataPresenter::GameCoreConfig().luckyboxTaskCnt;
  // TaskCnt goes on rising past the target while the state is Task, so the shown figure is capped:
  // 7 solved of 5 reads as 5.
  const int cur = std::min(Box().TaskCnt(), target);
  SetVars(content->GetChild("tipClaim"),
          {{"cur", std::to_string(cur)}, {"target", std::to_string(target)}, {"tip", std::to_string(target)}});
  SetVars(content->GetChild("offerText"), {{"tip", std::to_string(target)}});
  // A box not yet in the queue holds -1, which is shown as 0.
  SetVars(content->GetChild("queueText"), {{"queue", std::to_string(std::max(Box().QueueIndex(), 0))}});
}

void LuckyBoxDialog::RefreshCountdown() {
  _lastRefresh = RealTime();
  if (ui::Object* t = contentPane()->GetChild("timeText")) {
    SetVars(t, {{"time", CountdownText(SecondsToNewDay())}});
  }
}

void LuckyBoxDialog::OnReserve() {
  // The state check makes a second press do nothing, as the first one has already moved the box to
  // Await.
  if (Box().BoxState() != LuckyBoxState::UnReserve) return;
  sdk::SdkTrack::Track512Commit("luckybox_reserve");
  Box().SetBoxState(LuckyBoxState::Await);
  Refresh();
  BigTips::ShowTips(ResultCode::ReserveLuckybox);
}

void LuckyBoxDialog::OnClaim() {
  LuckyBoxPresenter& p = Box();
  if (p.BoxState() != LuckyBoxState::Task) return;
  // Too few levels: the two hints shake and the dialog stays open. _shaking ignores further
  // presses until the tipClaim shake reports its end, and the Ref keeps that callback from
  // touching a dialog that is gone.
  if (p.TaskCnt() < CoreDataPresenter::GameCoreConfig().luckyboxTaskCnt) {
    if (_shaking) return;
    _shaking = true;
    ui::Ref<ui::Object> self = ref();
    Welfare::Shake(contentPane()->GetChild("tipWait"), 3, nullptr);
    Welfare::Shake(contentPane()->GetChild("tipClaim"), 3, [this, self] {
      if (self.alive()) _shaking = false;
    });
    return;
  }
  // Without an account the state stays Task and no place is given, so the player can bind one and
  // claim again later.
  if (!Welfare::HasMainAccount()) {
    BindingDialog::OpenDialog();
  } else {
    sdk::SdkTrack::Track512Commit("luckybox_claim");
    p.SetBoxState(LuckyBoxState::Queue);
    // The place has to be drawn before QueueDialog is opened with it; until then QueueIndex may
    // still be -1.
    p.InitQueueIndex();
    QueueDialog::OpenDialog(p.QueueIndex());
  }
  Close();
}
