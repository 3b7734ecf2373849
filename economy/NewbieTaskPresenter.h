#pragma once

// The newbie tasks: a three-day programme of level and hint tasks shown while money mode and
// its A/B switch are on. A completed task is claimed by hand (or at the first start after a
// new day) and adds its share to the progress; at 100 the programme's prize may be claimed,
// which, with an account name for the main game, gives a place in a queue that falls each
// day. Nothing is paid at any place.

#include <map>
#include <string>
#include <vector>

#include "framework/RecordFields.h"
#include "framework/SDataManager.h"
#include "framework/SPresenter.h"

enum class NTaskState : int { Lock = 0, UnLock = 1, Claim = 2, Over = 3 };
const char* NTaskStateName(NTaskState state);

struct NewbieData {
  static constexpr const char* kStoreName = "NewbieData";

  struct NewbieTask {
    int index = 0;
    int cur = 0;
    NTaskState state = NTaskState::Lock;
    bool forceOpen = false;  // the dialog was queued for this task's completion

    static void DeclareFields(Orvane::RecordFields<NewbieTask>& f) {
      f.Field("index", &NewbieTask::index)
          .Within(0, 10000)
          .Field("cur", &NewbieTask::cur)
          .Within(0, 1e9)
          .Field("state", &NewbieTask::state)
          .Within(0, 3)
          .Field("forceOpen", &NewbieTask::forceOpen);
    }
  };

  int dayIndex = 0;
  int progressValue = 0;
  std::map<std::string, NewbieTask> taskDic;  // keyed by the task index's decimal text
  bool isClaim = false;
  int queueIndex = -1;  // -1: not queued
  bool isNewDay = false;

  static void DeclareFields(Orvane::RecordFields<NewbieData>& f) {
    f.Field("dayIndex", &NewbieData::dayIndex)
        .Within(0, 1e7)
        .Field("progressValue", &NewbieData::progressValue)
        .Within(0, 2e9)
        .Field("taskDic", &NewbieData::taskDic)
        .AtMost(10001)
        .Field("isClaim", &NewbieData::isClaim)
        .Field("queueIndex", &NewbieData::queueIndex)
        .Within(-1, 9499)
        .Field("isNewDay", &NewbieData::isNewDay);
  }
};

// A stored task joined with its configuration row (rebuilt at launch).
struct NTaskEntry {
  int index = 0;
  int unLockDay = 0;
  int targetValue = 0;
  int type = 0;  // 1 solve levels, 2 use hints
  int curValue = 0;
  int progressValue = 0;
  NTaskState state = NTaskState::Lock;
};

class NewbieTaskPresenter : public Orvane::Presenter<NewbieTaskPresenter> {
 public:
  static constexpr int kTypeLevel = 1;
  static constexpr int kTypeTip = 2;
  static constexpr int kFullProgress = 100;

  // Money mode, the A/B newbie switch and a price that is not 0.
  static bool OpenNewbie();

  void OnInit() override;
  void OnEnterMainScene() override;
  void OnNewDay() override;
  std::string logTag() const override { return "NewbieTaskPresenter"; }

  int DayIndex() const { return D().dayIndex; }
  void SetDayIndex(int value);
  int ProgressValue() const { return D().progressValue; }
  void SetProgressValue(int value);
  bool IsClaim() const { return D().isClaim; }
  void SetIsClaim(bool value);
  bool IsNewDay() const { return D().isNewDay; }
  void SetIsNewDay(bool value);
  int QueueIndex() const { return D().queueIndex; }
  // Stores the place, raised to the floor.
  void SetQueueIndex(int value);
  void InitQueueIndex();
  // The prize may be claimed: progress of 100 or more (a badly authored configuration may
  // overshoot; the stored value is kept as it is).
  bool ProgressFull() const { return D().progressValue >= kFullProgress; }

  void Launcher();
  bool launched() const { return _hadLauncher; }
  const std::vector<NTaskEntry>& taskEntries() const { return _entries; }
  const NTaskEntry* Entry(int index) const;
  const NewbieData& data() const { return D(); }

  // The task becomes Over and its share is added.
  void ClaimTask(int index);
  // The row's claim: only a task in Claim, or in UnLock with its target reached. Returns
  // whether it claimed.
  bool ClaimFromRow(int index);
  void CheckCompleteLevel() { Count(kTypeLevel); }
  void CheckUseTip() { Count(kTypeTip); }
  void CheckUnLock();
  void CheckAutoClaim();
  void CheckAllTask();
  // Queues the dialog once for tasks completed since the last call.
  void CheckForceOpenDelay();

 private:
  void Count(int type);
  NewbieData::NewbieTask* Stored(int index);
  void StoreEntry(const NTaskEntry& e);
  void Dirty();
  // The record, taken at the first use when the start-up calls have not run (a presenter
  // made on demand).
  NewbieData& D() const;

  mutable Orvane::SDataOption<NewbieData>* _option = nullptr;
  std::vector<NTaskEntry> _entries;
  bool _hadLauncher = false;
};
