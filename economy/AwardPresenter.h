#pragma once

// The two daily welfare features without a switch of their own: a seven-step sign-in that
// pays hints, and up to four daily tasks (levels passed, videos watched, hints used, minutes
// played today) that each pay once a day in gold, diamonds or skin chips, with an optional
// video claim that multiplies the reward.
//
// The ladder is read by position and never goes back: a missed day costs nothing, and after
// the last step the sign-in is closed for good. A ladder shorter than seven rows ends at its
// last row. Tasks are keyed by their `index` (0..3, the slot of their claimed flag); a row
// with another index is skipped with a log line.
//
// A claim that has started and not finished is kept as the pending claim; the payout and the
// clearing of the pending claim happen in one call, so the end-of-frame save commits both
// records in one transaction. The next start pays a pending gold or diamond claim once.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/AwardConfig.h"
#include "engine/Vector2.h"
#include "framework/RecordFields.h"
#include "framework/SDataManager.h"
#include "framework/SEventDispatch.h"
#include "framework/SPresenter.h"
#include "framework/Session.h"

namespace Award {

enum class TaskType : int { None = 0, Level = 1, VideoCount = 2, TipsCount = 3, OnlineTime = 4 };
enum class TaskRewardType : int { None = 0, Gold = 1, Diamond = 2, Skin = 3 };
// The value names are controller pages of the task and reward dialogs.
const char* TaskTypeName(TaskType type);
const char* TaskRewardTypeName(TaskRewardType type);

inline constexpr int kTaskSlots = 4;

// The runtime row of one task. Its reward kind and amount are rewritten by the switch and
// payout rules, so an entry shown in the reward dialog is no longer a copy of its row.
struct DailyTaskEntry {
  int index = 0;
  int collectTarget = 0;
  double rewardVal = 0;
  double doubleFactor = 0;
  TaskType taskType = TaskType::None;
  TaskRewardType rewardType = TaskRewardType::None;
  int curCollect = 0;
  std::string curCollectStr;
  std::string collectTargetStr;
  bool isClaim = false;

  // A pending claim with one field reset would pay another reward: any field out of range
  // drops the whole entry (its kind reads as None, which pays nothing).
  static void DeclareFields(Orvane::RecordFields<DailyTaskEntry>& f) {
    f.Field("index", &DailyTaskEntry::index)
        .Within(0, kTaskSlots - 1)
        .Field("collectTarget", &DailyTaskEntry::collectTarget)
        .Within(0, 1e9)
        .Field("rewardVal", &DailyTaskEntry::rewardVal)
        .Within(0, 1e9)
        .Field("doubleFactor", &DailyTaskEntry::doubleFactor)
        .Within(0, 1e3)
        .Field("taskType", &DailyTaskEntry::taskType)
        .Within(0, 4)
        .Field("rewardType", &DailyTaskEntry::rewardType)
        .Within(0, 3)
        .Field("curCollect", &DailyTaskEntry::curCollect)
        .Within(0, 1e9)
        .Field("curCollectStr", &DailyTaskEntry::curCollectStr)
        .Field("collectTargetStr", &DailyTaskEntry::collectTargetStr)
        .Field("isClaim", &DailyTaskEntry::isClaim)
        .WholeOnRangeFault();
  }
};

// The stored pending claim: null when none waits.
struct PendingTask : std::optional<DailyTaskEntry> {
  using std::optional<DailyTaskEntry>::optional;
  using std::optional<DailyTaskEntry>::operator=;
};
void to_json(nlohmann::ordered_json& j, const PendingTask& pending);
void from_json(const nlohmann::ordered_json& j, PendingTask& pending);

struct AwardData {
  static constexpr const char* kStoreName = "Award.AwardData";

  bool isNewSign = true;                                      // today's step has not been taken
  int signDay = 0;                                            // steps taken, 0..7; never decreases
  std::vector<bool> isTaskClaim{false, false, false, false};  // per task index
  PendingTask waitClaimDailyTask;                             // a claim started and not finished
  bool dailyTaskDouble = false;                               // the pending claim is a video claim

  static void DeclareFields(Orvane::RecordFields<AwardData>& f) {
    f.Field("isNewSign", &AwardData::isNewSign)
        .Field("signDay", &AwardData::signDay)
        .Within(0, 7)
        .Field("isTaskClaim", &AwardData::isTaskClaim)
        .AtMost(kTaskSlots)
        .Field("waitClaimDailyTask", &AwardData::waitClaimDailyTask)
        .Field("dailyTaskDouble", &AwardData::dailyTaskDouble);
  }
};

// What this feature reads of parts built elsewhere, one session function each. Until the
// owner of a part connects it, each answers "nothing": the redeem guides are not finished,
// skin chips are off (a skin task pays gold), and no sign-in dialog is queued.
struct AwardLinks {
  std::function<bool()> isFinishAllGuide;
  std::function<bool()> isSkinChipOff;
  std::function<void()> openSignDialogDelay;
  // The hint-icon flight of a sign-in: from `xy` on the top layer, `count` icons.
  std::function<void(engine::Vector2 xy, int count)> showSignFlight;
};

class AwardPresenter : public Orvane::Presenter<AwardPresenter> {
 public:
  enum class EventType { OnSignChange = 0, OnTaskChange = 1 };
  class Listener : public Orvane::SEventDispatch<EventType> {
   public:
    void OnSignChange(const void* owner, Callback cb) { Add(owner, EventType::OnSignChange, std::move(cb)); }
    void OnTaskChange(const void* owner, Callback cb) { Add(owner, EventType::OnTaskChange, std::move(cb)); }
  };

  static constexpr int signTotalDay = 7;
  static inline Orvane::SessionValue<AwardLinks> links{};

  void OnInit() override;
  void Update(float dt) override;
  void OnEnterMainScene() override;
  void OnNewDay() override;
  std::string logTag() const override { return "Award"; }
  Orvane::ISRemoveAbleContainer* listenerContainer() override { return &listener; }

  // The configuration, read on first use after the main scene is entered and kept; an empty
  // one when the numeric configuration has none.
  const AwardConfig& Config();
  // Replaces the configuration for the rest of the session (test panels and tests).
  void UseConfig(AwardConfig config) { _config = std::move(config); }
  const std::vector<AwardConfig::SignItem>& SignLists() { return Config().signList; }
  const std::vector<AwardConfig::TaskItem>& TaskList() { return Config().taskList; }

  // Today's step can be taken: not taken yet, and the ladder has a row for it.
  bool IsSign();
  int SignDay() const { return _data->signDay; }
  // The hints a step pays, or nothing for a day without a row.
  std::optional<int> SignReward(int day);
  // Takes today's step; `xy` is where the hint icons start (zero: the screen centre).
  void Sign(engine::Vector2 xy = {});

  std::vector<DailyTaskEntry> GetTaskList();
  void UpdateTaskList(std::vector<DailyTaskEntry>& entries);
  void UpdateTaskList_Reward(DailyTaskEntry& entry);
  void ClaimTask(DailyTaskEntry* entry, bool bDouble, int showEffect);
  void WaitClaimTask(const DailyTaskEntry& entry, bool bDouble);
  void CheckTask();
  bool HaveLevelCompleted();
  bool IsTaskClaimed(int index) const;

  void ClearNewSign();
  void ClearTaskData();
  void ClearSignData();
  static bool openMoney();

  const AwardData& data() const { return *_data; }
  Listener listener;

 private:
  // The bottom bar's sign-in and task buttons.
  void ProvideBottomButtons();
  void UpdateEntry(DailyTaskEntry& entry);
  bool DiamondLimitReached();
  bool SkinChipOff();
  void Save() { _option->SetDirty(true); }

  Orvane::SDataOption<AwardData>* _option = nullptr;
  AwardData* _data = nullptr;
  std::optional<AwardConfig> _config;
  bool _isOpen = false;
  bool _enteredMain = false;
};

}  // namespace Award
