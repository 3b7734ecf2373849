/*
 * Keeps the lucky box's saved state and decides when its button and dialog may appear. The state
 * goes from UnReserve to Await and from Task to Queue at the dialog's request, while OnNewDay
 * makes the step from Await to Task. Entering the main scene runs Launcher and repeats it on A/B
 * updates until the feature is found open; it then queues the prompts that are due. Setters write
 * through D() and mark the record dirty, and a change of state is also announced to listeners.
 */
#include "economy/LuckyBoxPresenter.h"

#include "economy/LuckyBoxDialog.h"
#include "economy/Welfare.h"
#include "framework/SDialogManager.h"
#include "game/BottomView.h"
#include "game/CoreDataPresenter.h"
#include "game/GameAbData.h"
#include "game/GamePresenter.h"

const char* LuckyBoxStateName(LuckyBoxState state) {
  switch (state) {
    case LuckyBoxState::UnReserve: return "UnReserve";
    case LuckyBoxState::Await: return "Await";
    case LuckyBoxState::Task: return "Task";
    case LuckyBoxState::Queue: return "Queue";
  }
  return "UnReserve";
}

bool LuckyBoxPresenter::OpenLuckybox() {
  // The configuration is read once the main scene is entered; before, the feature is closed.
  if (!CoreDataPresenter::Instance().hadEnterMainScene) return false;
  // The A/B data may still be null here, which counts as closed. A price of 0 closes the feature
  // too, even with both switches on.
  const auto ab = CoreDataPresenter::GameAbData();
  if (ab == nullptr || !ab->openMoney() || !ab->openLuckybox()) return false;
  return CoreDataPresenter::GameCoreConfig().luckyboxPrice != 0;
}

bool LuckyBoxPresenter::ShowLuckybox() { return OpenLuckybox() && Instance().IsForceOpenDialog(); }

void LuckyBoxPresenter::DelayOpenDialog() {
  Orvane::SDialogManager::instance().AddDialogToWaitList([] { LuckyBoxDialog::OpenDialog(); });
}

void LuckyBoxPresenter::OnInit() {
  _option = &Orvane::SDataManager::GetOption<LuckyBoxData>();
  // An entry given earlier in this session (a test's stand-in) is kept.
  if (BottomView::Feature(ButtonType::Luckybox) == nullptr) {
    BottomFeature f;
    f.isOpen = [] { return ShowLuckybox(); };
    f.open = [] { LuckyBoxDialog::OpenDialog(); };
    // A place is reported just in the Queue state; in the others the bar is told the box is not
    // queued.
    f.queuePlace = [] {
      const LuckyBoxPresenter& p = Instance();
      return p.BoxState() == LuckyBoxState::Queue ? p.QueueIndex() : Welfare::kNotQueued;
    };
    f.onListChange = [](const void* owner, std::function<void()> cb) {
      // The button depends on both the A/B switches and the first showing of the dialog, so the
      // same callback goes to both listeners: copied for the first, moved into the second.
      // removeListeners has to undo both.
      CoreDataPresenter::Instance().listener.OnAbUpdate(owner, cb);
      Instance().listener().OnFirstShowDialog(owner, std::move(cb));
    };
    f.removeListeners = [](const void* owner) {
      CoreDataPresenter::Instance().listener.RemoveGone(owner);
      Instance().listener().RemoveGone(owner);
    };
    BottomView::ProvideFeature(ButtonType::Luckybox, std::move(f));
  }
}

void LuckyBoxPresenter::OnEnterMainScene() {
  Launcher();
  // The switches can turn on after the scene is entered, so Launcher is tried again on each
  // update; _hadLauncher stops it from running its setup twice.
  CoreDataPresenter::Instance().listener.OnAbUpdate(this, [this] { Launcher(); });
  // The level count follows the solved-level event, whatever the feature's switches say.
  GamePresenter::Instance().listener.OnCompleteLevel(this, [this] { OnLevelSolved(); });
}

void LuckyBoxPresenter::OnNewDay() {
  // The state test comes before any change, so one new day moves the box one step: reserved today,
  // it is a task tomorrow, and it stays a task until it is claimed.
  if (D().boxState == LuckyBoxState::Await) SetBoxState(LuckyBoxState::Task);
  if (D().queueIndex != Welfare::kNotQueued) SetQueueIndex(Welfare::LowerQueuePlace(D().queueIndex));
}

// [SECTION] Record

LuckyBoxData& LuckyBoxPresenter::D() const {
  // Fetched on first use as well as in OnInit, so the accessors also work when they are called
  // earlier.
  if (_option == nullptr) _option = &Orvane::SDataManager::GetOption<LuckyBoxData>();
  return _option->data;
}

void LuckyBoxPresenter::Dirty() {
  // Called for its side effect: it makes sure _option is set before it is used below.
  D();
  _option->SetDirty();
}

void LuckyBoxPresenter::SetBoxState(LuckyBoxState value) {
  if (D().boxState == value) return;
  D().boxState = value;
  Dirty();
  // Raised after the value is stored, so a listener such as the dialog's Refresh reads the new
  // state.
  _listener.EmitEvent(EventType::ChangeBoxState);
}

void LuckyBoxPresenter::SetTaskCnt(int value) {
  D().taskCnt = value;
  Dirty();
}

void LuckyBoxPresenter::SetIsForceOpenDialog(bool value) {
  D().isForceOpenDialog = value;
  Dirty();
}

void LuckyBoxPresenter::SetIsLauncherOpenDialog(bool value) {
  D().isLauncherOpenDialog = value;
  Dirty();
}

void LuckyBoxPresenter::SetQueueIndex(int value) {
  D().queueIndex = Welfare::ClampQueuePlace(value);
  Dirty();
}

void LuckyBoxPresenter::InitQueueIndex() {
  // A place already held is kept, so calling this again does not send the player back to the start
  // of the queue.
  if (D().queueIndex == Welfare::kNotQueued) SetQueueIndex(Welfare::FirstQueuePlace());
}

// [SECTION] Launch and offers

void LuckyBoxPresenter::Launcher() {
  if (!OpenLuckybox() || _hadLauncher) return;
  // The first check may fail for want of levels, so it is repeated after each solved level. Once
  // the offer has been shown, its saved flag makes these calls return at once.
  GamePresenter::Instance().listener.OnCompleteLevel(this, [this] { CheckFirstForceOpenDialog(); });
  CheckFirstForceOpenDialog();
  CheckLauncherForceOpenDialog();
  _hadLauncher = true;
}

void LuckyBoxPresenter::CheckFirstForceOpenDialog() {
  if (!OpenLuckybox() || D().isForceOpenDialog) return;
  if (GamePresenter::Instance().TotalPassLevelCnt() < CoreDataPresenter::GameCoreConfig().luckyboxGetLevel) return;
  // Levels solved while the offer waits for its turn queue it once: the opener checks again.
  Orvane::SDialogManager::instance().AddDialogToWaitList([] {
    if (!Instance().IsForceOpenDialog() && !LuckyBoxDialog::isShowing()) LuckyBoxDialog::OpenDialog();
  });
}

void LuckyBoxPresenter::CheckLauncherForceOpenDialog() {
  // Launcher calls this once, so a box that turns into a task later in the session is not
  // announced from here until a later start.
  if (!OpenLuckybox() || D().boxState != LuckyBoxState::Task || D().isLauncherOpenDialog) return;
  Orvane::SDialogManager::instance().AddDialogToWaitList([] {
    // Tested again when the dialog's turn comes, since the player may have opened it from the bar
    // while this entry waited.
    if (!Instance().IsLauncherOpenDialog() && !LuckyBoxDialog::isShowing()) LuckyBoxDialog::OpenDialog();
  });
}

void LuckyBoxPresenter::OnLevelSolved() {
  if (D().boxState == LuckyBoxState::Task) SetTaskCnt(D().taskCnt + 1);
}
