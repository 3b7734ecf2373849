/*
 * Runs the sign-in ladder and the daily tasks over one stored record, paying through the game's
 * hint counter and the reward wallet. Task entries are rebuilt from the configuration on each
 * listing and joined with the stored claimed flags and the live counters. An entry's amount is
 * then scaled once, may be stored as the pending claim, and is paid by ClaimTask, which CheckTask
 * also uses for a claim left over. OnInit has to run first, since it sets the record pointer the
 * other methods use. Changes to the sign-in step or the claimed flags are saved before listeners
 * are told.
 */
#include "economy/AwardPresenter.h"

#include <algorithm>

#include "economy/AwardMgr.h"
#include "economy/RewardPresenter.h"
#include "engine/Log.h"
#include "framework/Util.h"
#include "game/CoreDataPresenter.h"
#include "game/GameAbData.h"
#include "game/GameCoreConfig.h"
#include "game/BottomView.h"
#include "game/GamePresenter.h"
#include "redeem/XRedeemConfigAdapter.h"

namespace Award {

const char* TaskTypeName(TaskType type) {
  switch (type) {
    case TaskType::Level: return "Level";
    case TaskType::VideoCount: return "VideoCount";
    case TaskType::TipsCount: return "TipsCount";
    case TaskType::OnlineTime: return "OnlineTime";
    case TaskType::None: break;
  }
  // Also reached by a number outside the enum, which GetTaskList can cast from a configuration
  // row.
  return "None";
}

const char* TaskRewardTypeName(TaskRewardType type) {
  switch (type) {
    case TaskRewardType::Gold: return "Gold";
    case TaskRewardType::Diamond: return "Diamond";
    case TaskRewardType::Skin: return "Skin";
    case TaskRewardType::None: break;
  }
  return "None";
}

void to_json(nlohmann::ordered_json& j, const PendingTask& pending) {
  if (pending.has_value()) {
    j = *pending;
  } else {
    j = nullptr;
  }
}

void from_json(const nlohmann::ordered_json& j, PendingTask& pending) {
  if (j.is_null()) {
    // The target may already hold an entry, so null has to clear it.
    pending.reset();
    return;
  }
  pending = j.get<DailyTaskEntry>();
}

namespace {

Reward::RewardPresenter& Wallet() { return Reward::RewardPresenter::Instance(); }
GamePresenter& Game() { return GamePresenter::Instance(); }

// Configuration rows and stored entries both pass this check before their index reaches
// isTaskClaim.
bool ValidIndex(int index) { return index >= 0 && index < kTaskSlots; }

}  // namespace

// [SECTION] Life cycle

void AwardPresenter::OnInit() {
  _option = &Orvane::SDataManager::GetOption<AwardData>();
  // This points into the option's own record, so writes through it change the stored data and Save
  // only marks it dirty.
  _data = &_option->data;
  // A shorter stored list (an older record) has its missing slots unclaimed.
  if (_data->isTaskClaim.size() < static_cast<std::size_t>(kTaskSlots)) _data->isTaskClaim.resize(kTaskSlots, false);
  // The game counters that feed the tasks tell the task change through this hook.
  GamePresenter::NotifyDailyTaskChange = [] {
    if (Orvane::Session::HasCurrent()) AwardPresenter::Instance().listener.EmitEvent(EventType::OnTaskChange);
  };
  ProvideBottomButtons();
}

void AwardPresenter::ProvideBottomButtons() {
  // Stand-in entries a test gave before start-up keep their place. Neither feature has a
  // switch: the bar decides where their buttons go.
  if (BottomView::Feature(ButtonType::Sign) == nullptr) {
    BottomFeature f;
    f.isOpen = [] { return true; };
    f.open = [] { AwardMgr::OpenSignDialog(); };
    f.markCount = [] { return Instance().IsSign() ? 1 : 0; };
    f.onMarkChange = [](const void* owner, std::function<void()> cb) {
      Instance().listener.OnSignChange(owner, std::move(cb));
    };
    // Both buttons register on the same listener and are told apart by event type and owner.
    f.removeListeners = [](const void* owner) { Instance().listener.RemoveGone(owner); };
    BottomView::ProvideFeature(ButtonType::Sign, std::move(f));
  }
  if (BottomView::Feature(ButtonType::Task) == nullptr) {
    BottomFeature f;
    f.isOpen = [] { return true; };
    f.open = [] { AwardMgr::OpenDailyTaskDialog(); };
    // The mark is 0 or 1 however many tasks are ready, and each query rebuilds the task list.
    f.markCount = [] { return Instance().HaveLevelCompleted() ? 1 : 0; };
    f.onMarkChange = [](const void* owner, std::function<void()> cb) {
      Instance().listener.OnTaskChange(owner, std::move(cb));
    };
    f.removeListeners = [](const void* owner) { Instance().listener.RemoveGone(owner); };
    BottomView::ProvideFeature(ButtonType::Task, std::move(f));
  }
}

void AwardPresenter::OnEnterMainScene() {
  Orvane::SPresenter::OnEnterMainScene();
  _enteredMain = true;
}

void AwardPresenter::Update(float /*dt*/) {
  // _isOpen is not reset in this class, so the automatic opening happens at most once per
  // presenter, even if a new day begins while the game runs.
  if (!_enteredMain || _isOpen) return;
  const bool guidesDone = links->isFinishAllGuide && links->isFinishAllGuide();
  // The guides hold the dialog back only while openMoney is true. An unconnected link counts as
  // not finished.
  if (openMoney() && !guidesDone) return;
  if (!IsSign()) return;
  _isOpen = true;
  if (links->openSignDialogDelay) links->openSignDialogDelay();
}

void AwardPresenter::OnNewDay() {
  Orvane::SPresenter::OnNewDay();
  ClearNewSign();
  ClearTaskData();
}

const AwardConfig& AwardPresenter::Config() {
  if (!_config) {
    const AwardConfig* fromCore = CoreDataPresenter::GameCoreConfig().GetAwardConfig();
    // An empty result is kept too, so a read made before the core has its configuration leaves no
    // ladder and no tasks until UseConfig replaces it.
    _config = fromCore != nullptr ? *fromCore : AwardConfig{};
  }
  return *_config;
}

bool AwardPresenter::openMoney() {
  const auto ab = CoreDataPresenter::GameAbData();
  return ab != nullptr && ab->openMoney();
}

// [SECTION] Sign-in

std::optional<int> AwardPresenter::SignReward(int day) {
  const auto& list = SignLists();
  // Both limits apply: a ladder of five rows answers for days 0 to 4 and gives nothing for day 5.
  if (day < 0 || day >= signTotalDay || day >= static_cast<int>(list.size())) return std::nullopt;
  return list[static_cast<std::size_t>(day)].rewardVal;
}

bool AwardPresenter::IsSign() {
  // signDay is both the number of steps taken and the index of the next row. At 6 the seventh row
  // can still be taken; that makes it 7, which fails here even after isNewSign is set again.
  return _data->isNewSign && _data->signDay < signTotalDay && SignReward(_data->signDay).has_value();
}

void AwardPresenter::Sign(engine::Vector2 xy) {
  if (!IsSign()) return;
  // The amount must be read before signDay moves on, or the next row would be paid. IsSign has
  // already established that it exists.
  const int val = *SignReward(_data->signDay);
  Game().SetTipCnt(Game().TipCnt() + val);
  // Only the number of flying icons is capped: a step of 50 adds 50 hints and shows 20 icons.
  if (links->showSignFlight) links->showSignFlight(xy, std::min(val, 20));
  _data->isNewSign = false;
  _data->signDay += 1;
  Save();
  listener.EmitEvent(EventType::OnSignChange);
}

void AwardPresenter::ClearNewSign() {
  // signDay stays as it is, so a player who skipped a day at step 3 is still offered row 3.
  _data->isNewSign = true;
  Save();
  listener.EmitEvent(EventType::OnSignChange);
}

void AwardPresenter::ClearSignData() {
  // Unlike ClearNewSign, this also puts the ladder back on its first row.
  _data->signDay = 0;
  _data->isNewSign = true;
  Save();
  listener.EmitEvent(EventType::OnSignChange);
}

// [SECTION] Daily tasks

bool AwardPresenter::IsTaskClaimed(int index) const {
  return ValidIndex(index) && static_cast<std::size_t>(index) < _data->isTaskClaim.size() &&
         _data->isTaskClaim[static_cast<std::size_t>(index)];
}

std::vector<DailyTaskEntry> AwardPresenter::GetTaskList() {
  std::vector<DailyTaskEntry> entries;
  for (const auto& row : TaskList()) {
    // Such a row has no claimed flag, so its payment could not be recorded.
    if (!ValidIndex(row.index)) {
      engine::Log::Warning("Award: a daily task with index " + std::to_string(row.index) + " (outside 0.." +
                           std::to_string(kTaskSlots - 1) + ") is skipped");
      continue;
    }
    DailyTaskEntry e;
    e.index = row.index;
    e.taskType = static_cast<TaskType>(row.taskType);
    e.rewardType = static_cast<TaskRewardType>(row.rewardType);
    e.rewardVal = row.rewardVal;
    e.collectTarget = row.collectTarget;
    e.doubleFactor = row.doubleFactor;
    e.collectTargetStr = std::to_string(row.collectTarget);
    e.isClaim = IsTaskClaimed(row.index);
    entries.push_back(std::move(e));
  }
  // Rows with the same index keep their configured order. They also share one claimed flag, so
  // claiming one shows both as claimed in the next listing.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const DailyTaskEntry& a, const DailyTaskEntry& b) { return a.index < b.index; });
  UpdateTaskList(entries);
  return entries;
}

bool AwardPresenter::DiamondLimitReached() {
  return Wallet().IsLimitCollectWithRatio(RewardItemType::Diamond, CoreDataPresenter::GameCoreConfig().diamondLimit);
}

// An unconnected link counts as off, which turns skin tasks into gold.
bool AwardPresenter::SkinChipOff() { return !links->isSkinChipOff || links->isSkinChipOff(); }

void AwardPresenter::UpdateEntry(DailyTaskEntry& e) {
  // The switch is one-way for this entry: once its kind is Gold, later refreshes leave the reward
  // alone, and only a new listing starts from the row again. taskGold is still a base amount here;
  // UpdateTaskList_Reward applies the coefficient.
  if (e.rewardType == TaskRewardType::Diamond && DiamondLimitReached()) {
    e.rewardType = TaskRewardType::Gold;
    e.rewardVal = Config().taskGold;
    Orvane::Util::LogDebugValues("Award", std::to_string(e.index) + "  钻石达到卡死上限，转换为金币奖励！");
  } else if (e.rewardType == TaskRewardType::Skin && SkinChipOff()) {
    e.rewardType = TaskRewardType::Gold;
    e.rewardVal = Config().taskGold;
    Orvane::Util::LogDebugValues("Award", std::to_string(e.index) + "  皮肤达到卡死上限，转换为金币奖励！");
  }
  // Progress is not capped at the target, so 7 of 5 is possible; the claim checks therefore
  // compare with "at least".
  GamePresenter& g = Game();
  switch (e.taskType) {
    case TaskType::Level: e.curCollect = g.DailyPassLevelCnt(); break;
    case TaskType::VideoCount: e.curCollect = g.WatchVideoCnt(); break;
    case TaskType::TipsCount: e.curCollect = g.UseTipCnt(); break;
    case TaskType::OnlineTime: e.curCollect = g.OnlineTime() / 60; break;
    case TaskType::None: e.curCollect = 0; break;
  }
  e.curCollectStr = std::to_string(e.curCollect);
}

void AwardPresenter::UpdateTaskList(std::vector<DailyTaskEntry>& entries) {
  for (auto& e : entries) UpdateEntry(e);
}

// Scales rewardVal in place, so it must run once per entry. Leaving unit conversion aside, a base
// of 100 with a coefficient of 2 becomes 200, and a second call would make it 400.
void AwardPresenter::UpdateTaskList_Reward(DailyTaskEntry& e) {
  auto& adapter = XRedeemHelper::configAdapter();
  switch (e.rewardType) {
    case TaskRewardType::Gold: {
      const double base = e.rewardVal;
      const double coef = adapter.goldRewardCoef();
      e.rewardVal = Reward::RewardPresenter::ToGoldUnit(base * coef);
      Orvane::Util::LogDebugValues(
          "Award", std::string("DailyTask 每日任务金币奖励=每日任务基础金币奖励值*金币系数   每日任务基础金币奖励值:"),
          base, std::string("金币系数:"), coef, std::string("奖励:"), e.rewardVal);
      break;
    }
    case TaskRewardType::Diamond: {
      // The limit is asked again because the wallet may have changed since the entry was listed.
      // The gold then comes from taskGold, not from the entry's diamond amount.
      if (DiamondLimitReached()) {
        const double coef = adapter.goldRewardCoef();
        e.rewardType = TaskRewardType::Gold;
        e.rewardVal = Reward::RewardPresenter::ToGoldUnit(Config().taskGold * coef);
        Orvane::Util::LogDebugValues(
            "Award", std::string("DailyTask 钻石达到上限，金币奖励=taskGold*金币系数   taskGold:"), Config().taskGold,
            std::string("金币系数:"), coef, std::string("奖励:"), e.rewardVal);
      } else {
        const double base = e.rewardVal;
        const double coef = adapter.diamondRewardCoef();
        e.rewardVal = Wallet().ToDiamondUnit(base * coef);
        Orvane::Util::LogDebugValues(
            "Award",
            std::string("DailyTask 每日任务钻石奖励=每日任务基础钻石奖励值*钻石系数   每日任务基础钻石奖励值:"), base,
            std::string("钻石系数:"), coef, std::string("奖励:"), e.rewardVal);
      }
      break;
    }
    case TaskRewardType::Skin:
    case TaskRewardType::None: break;
  }
}

void AwardPresenter::ClaimTask(DailyTaskEntry* entry, bool bDouble, int showEffect) {
  // A refusal returns before anything is changed, so a stored pending claim stays in place;
  // CheckTask relies on this to notice it.
  if (entry == nullptr || entry->isClaim || entry->curCollect < entry->collectTarget) return;
  if (!ValidIndex(entry->index)) {
    engine::Log::Warning("Award: a claim of a daily task with index " + std::to_string(entry->index) + " is refused");
    return;
  }
  // The factor multiplies the amount already in the entry: 200 with a doubleFactor of 3 pays 600
  // for a video claim and 200 for a plain one, before unit conversion.
  const double factor = bDouble ? entry->doubleFactor : 1.0;
  // The payout and the clearing of the pending claim below dirty their records in this same
  // call, so the frame's save commits both or neither.
  switch (entry->rewardType) {
    case TaskRewardType::Diamond:
      Wallet().Add(RewardItemType::Diamond, Wallet().ToDiamondUnit(entry->rewardVal * factor), showEffect);
      break;
    case TaskRewardType::Gold:
      Wallet().Add(RewardItemType::Gold, Reward::RewardPresenter::ToGoldUnit(entry->rewardVal * factor), showEffect);
      break;
    // No payout is made here for skins; the call still marks the task claimed and clears the
    // pending claim.
    case TaskRewardType::Skin:
    case TaskRewardType::None: break;
  }
  _data->waitClaimDailyTask.reset();
  _data->dailyTaskDouble = false;
  // Marks the caller's own entry as well, so a second call with it is refused at the top.
  entry->isClaim = true;
  _data->isTaskClaim[static_cast<std::size_t>(entry->index)] = true;
  Save();
  listener.EmitEvent(EventType::OnTaskChange);
}

void AwardPresenter::WaitClaimTask(const DailyTaskEntry& entry, bool bDouble) {
  // Stores the entry as it stands, with any switch or scaling already done, so a replay pays that
  // amount without recalculating it. There is one slot, and a new claim replaces the one before.
  _data->waitClaimDailyTask = entry;
  _data->dailyTaskDouble = bDouble;
  Save();
}

void AwardPresenter::CheckTask() {
  if (!_data->waitClaimDailyTask.has_value()) return;
  // This has to be a copy: ClaimTask resets the stored entry while it still needs the one passed
  // in.
  DailyTaskEntry pending = *_data->waitClaimDailyTask;
  // Claimed flags and the pending claim change together, so a claimed task with a claim
  // still pending means a damaged record: it is not paid again.
  pending.isClaim = pending.isClaim || IsTaskClaimed(pending.index);
  if (pending.rewardType != TaskRewardType::Gold && pending.rewardType != TaskRewardType::Diamond) {
    // A skin claim cannot be replayed (its chips were drawn by the dialog): the task stays
    // claimable. A stored entry that did not read back pays nothing either.
    _data->waitClaimDailyTask.reset();
    _data->dailyTaskDouble = false;
    Save();
    return;
  }
  LogDebug(std::string("上次奖励未发放完整，补偿发放奖励！"));
  // The target check uses the progress stored with the claim, not today's counters, which may have
  // started again.
  ClaimTask(&pending, _data->dailyTaskDouble, 0);
  if (_data->waitClaimDailyTask.has_value()) {
    // Refused (already claimed today, or progress below target in a damaged record): drop it.
    _data->waitClaimDailyTask.reset();
    _data->dailyTaskDouble = false;
    Save();
  }
}

bool AwardPresenter::HaveLevelCompleted() {
  for (const auto& e : GetTaskList()) {
    // A task with a target of 0 counts as reached at once.
    if (e.curCollect >= e.collectTarget && !e.isClaim) return true;
  }
  return false;
}

void AwardPresenter::ClearTaskData() {
  // Filling keeps the list's length, which ClaimTask depends on when it writes a flag by index.
  std::fill(_data->isTaskClaim.begin(), _data->isTaskClaim.end(), false);
  // The pending claim goes unpaid together with the flags; if kept, its replay would mark one of
  // the new day's tasks as claimed.
  _data->waitClaimDailyTask.reset();
  _data->dailyTaskDouble = false;
  Save();
  listener.EmitEvent(EventType::OnTaskChange);
}

}  // namespace Award
