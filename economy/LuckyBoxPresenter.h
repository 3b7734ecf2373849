#pragma once

// The lucky box: once the player has solved enough levels, the box is offered; reserved
// today, it becomes a task at the next new day (solve a number of levels), and then it may be
// claimed. With an account name for the main game, the claim gives a place in a queue that
// falls each day. Nothing is paid at any place.

#include <functional>
#include <string>

#include "framework/RecordFields.h"
#include "framework/SDataManager.h"
#include "framework/SEventDispatch.h"
#include "framework/SPresenter.h"

enum class LuckyBoxState : int { UnReserve = 0, Await = 1, Task = 2, Queue = 3 };
// The state's name, also the page of the dialog's "State" controller.
const char* LuckyBoxStateName(LuckyBoxState state);

struct LuckyBoxData {
  static constexpr const char* kStoreName = "LuckyBoxData";

  LuckyBoxState boxState = LuckyBoxState::UnReserve;
  int taskCnt = 0;                    // levels solved while in Task
  bool isForceOpenDialog = false;     // the offer was shown (the button shows from then on)
  bool isLauncherOpenDialog = false;  // the dialog was shown in Task
  int queueIndex = -1;                // -1: not queued

  static void DeclareFields(Orvane::RecordFields<LuckyBoxData>& f) {
    f.Field("boxState", &LuckyBoxData::boxState)
        .Within(0, 3)
        .Field("taskCnt", &LuckyBoxData::taskCnt)
        .Within(0, 1e9)
        .Field("isForceOpenDialog", &LuckyBoxData::isForceOpenDialog)
        .Field("isLauncherOpenDialog", &LuckyBoxData::isLauncherOpenDialog)
        .Field("queueIndex", &LuckyBoxData::queueIndex)
        .Within(-1, 9499);
  }
};

class LuckyBoxPresenter : public Orvane::Presenter<LuckyBoxPresenter> {
 public:
  enum class EventType { ChangeBoxState = 0, FirstShowDialog = 1 };

  class Listener : public Orvane::SEventDispatch<EventType> {
   public:
    void OnChangeBoxState(const void* owner, std::function<void()> cb) {
      Add(owner, EventType::ChangeBoxState, std::move(cb));
    }
    void OnFirstShowDialog(const void* owner, std::function<void()> cb) {
      Add(owner, EventType::FirstShowDialog, std::move(cb));
    }
  };

  // Money mode, the A/B lucky-box switch and a price that is not 0.
  static bool OpenLuckybox();
  // Open, and the offer has been shown once: the bottom bar's button.
  static bool ShowLuckybox();
  // Queues the dialog on the dialog wait list.
  static void DelayOpenDialog();

  void OnInit() override;
  void OnEnterMainScene() override;
  void OnNewDay() override;
  std::string logTag() const override { return "LuckyBoxPresenter"; }
  Orvane::ISRemoveAbleContainer* listenerContainer() override { return &_listener; }
  Listener& listener() { return _listener; }

  LuckyBoxState BoxState() const { return D().boxState; }
  // Nothing for the current state; otherwise stores it and raises ChangeBoxState.
  void SetBoxState(LuckyBoxState value);
  int TaskCnt() const { return D().taskCnt; }
  void SetTaskCnt(int value);
  bool IsForceOpenDialog() const { return D().isForceOpenDialog; }
  void SetIsForceOpenDialog(bool value);
  bool IsLauncherOpenDialog() const { return D().isLauncherOpenDialog; }
  void SetIsLauncherOpenDialog(bool value);
  int QueueIndex() const { return D().queueIndex; }
  // Stores the place, raised to the floor.
  void SetQueueIndex(int value);
  void InitQueueIndex();
  const LuckyBoxData& data() const { return D(); }

  void Launcher();
  bool launched() const { return _hadLauncher; }
  // The offer, once enough levels are solved in all and it was never shown.
  void CheckFirstForceOpenDialog();
  // The task, once at a start in Task until the dialog was shown in that state.
  void CheckLauncherForceOpenDialog();
  // One solved level: counts while the state is Task.
  void OnLevelSolved();

 private:
  void Dirty();
  LuckyBoxData& D() const;

  mutable Orvane::SDataOption<LuckyBoxData>* _option = nullptr;
  Listener _listener;
  bool _hadLauncher = false;
};
