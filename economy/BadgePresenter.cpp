/*
 * Keeps the badge collection's progress and moves each badge from Lock through UnLock to Complete.
 * Launcher turns the stored record and the configuration rows into shared entries, and the checks
 * work on those entries, so they do nothing before it has run. A change of gold, diamonds or
 * online time raises ChangeBadgeParam, which leads to CheckTask for that measure. Each step is
 * written to both the entry and the record, and a completion is then announced to the views.
 */
#include "economy/BadgePresenter.h"

#include "economy/RewardPresenter.h"
#include "engine/Log.h"
#include "framework/SPlayer.h"
#include "game/CoreDataPresenter.h"
#include "game/GameAbData.h"
#include "game/GamePresenter.h"

const char* BadgeTypeName(BadgeType type) {
  switch (type) {
    case BadgeType::Level: return "Level";
    case BadgeType::Diamond: return "Diamond";
    case BadgeType::Gold: return "Gold";
    case BadgeType::Time: return "Time";
  }
  return "Level";
}

const char* BadgeStateName(BadgeState state) {
  switch (state) {
    case BadgeState::Lock: return "Lock";
    case BadgeState::UnLock: return "UnLock";
    case BadgeState::Complete: return "Complete";
  }
  return "Lock";
}

namespace {

constexpr BadgeType kAllTypes[] = {BadgeType::Level, BadgeType::Diamond, BadgeType::Gold, BadgeType::Time};

bool KnownType(int value) { return value >= 1 && value <= 4; }

}  // namespace

bool BadgePresenter::OpenBadge() {
  CoreDataPresenter& core = CoreDataPresenter::Instance();
  if (!core.hadEnterMainScene) return false;
  const auto ab = CoreDataPresenter::GameAbData();
  if (ab == nullptr || !ab->openMoney() || !ab->openBadge()) return false;
  const auto& list = CoreDataPresenter::GameCoreConfig().badgeList;
  return list.has_value() && !list->empty();
}

void BadgePresenter::OnInit() {
  _option = &Orvane::SDataManager::GetOption<BadgeData>();
  _data = &_option->data;
  // The wallet tells every change of gold or diamonds; only an open collection hears it.
  Reward::RewardPresenter::NotifyBadges = [](RewardItemType itemType) {
    if (!OpenBadge()) return;
    // Anything other than gold counts as a diamond change here, so the caller should report just
    // these two.
    const BadgeType type = itemType == RewardItemType::Gold ? BadgeType::Gold : BadgeType::Diamond;
    Instance().listener.EmitEvent(EventType::ChangeBadgeParam, std::any(type));
  };
}

void BadgePresenter::OnEnterMainScene() {
  // The switches may open badges only after the scene was entered, so an update tries the build
  // again. Launcher returns at once when the collection is already built.
  CoreDataPresenter::Instance().listener.OnAbUpdate(this, [this] {
    Launcher();
    CheckAllTask();
  });
  Launcher();
  CheckAllTask();
  Orvane::SPlayer::listener().OnNewDay(this, [this] { CheckAllTask(); });
  listener.OnChangeBadgeParam(this, [this](BadgeType type) {
    if (OpenBadge()) CheckTask(type);
  });
}

void BadgePresenter::OnNewDay() { SetPlayDay(PlayDay() + 1); }

void BadgePresenter::SetPlayDay(int value) {
  _data->playDay = value;
  _option->SetDirty(true);
}

void BadgePresenter::SetTotalOnlineTime(int value) {
  _data->totalOnlineTime = value;
  _option->SetDirty(true);
  listener.EmitEvent(EventType::ChangeBadgeParam, std::any(BadgeType::Time));
}

void BadgePresenter::SetIsOver(bool value) {
  _data->isOver = value;
  _option->SetDirty(true);
  if (value) listener.EmitEvent(EventType::Over);
}

void BadgePresenter::Launcher() {
  if (_built || !OpenBadge()) return;
  const GameCoreConfig& config = CoreDataPresenter::GameCoreConfig();
  // Only an empty record is filled from the configuration. Once badges are stored, a row added to
  // badgeList later gets no badge. OpenBadge() has confirmed that badgeList holds a value before
  // it is dereferenced.
  if (_data->badges.empty()) {
    for (const auto& row : *config.badgeList) _data->badges.push_back({row.index, static_cast<int>(BadgeState::Lock)});
    _option->SetDirty(true);
  }
  _entries.clear();
  for (const BadgeData::Badge& badge : _data->badges) {
    const GameCoreConfig::BadgeInfo* row = config.GetBadgeInfo(badge.index);
    if (row == nullptr || !KnownType(row->type)) {
      // The configuration changed after the collection was made: the stored badge keeps its
      // place and state in the record, and comes back if its row does.
      engine::Log::Warning("BadgePresenter: stored badge " + std::to_string(badge.index) +
                           (row == nullptr ? " has no row in badgeList" : " has an unknown type in badgeList") +
                           "; it is kept in the record and left out of the views");
      continue;
    }
    auto entry = std::make_shared<BadgeEntry>();
    entry->index = badge.index;
    entry->type = static_cast<BadgeType>(row->type);
    // The record's field declaration limits state to 0 to 2, which are the three values of
    // BadgeState.
    entry->state = static_cast<BadgeState>(badge.state);
    entry->target = row->target;
    entry->unLockDay = row->unlockDay;
    _entries.push_back(std::move(entry));
  }
  _built = true;
}

void BadgePresenter::CheckAllTask() {
  if (!OpenBadge()) return;
  for (BadgeType type : kAllTypes) CheckTask(type);
}

// The lock check must come first, as only unlocked badges can complete. With playDay 3, unLockDay
// 3, a target of 20 and a count of 25, one call takes a badge from Lock to Complete; in the
// reverse order it would wait for the next check.
void BadgePresenter::CheckTask(BadgeType type) {
  CheckBadgeLock(type);
  CheckBadgeComplete(type);
}

void BadgePresenter::CheckBadgeLock(BadgeType type) {
  for (const auto& entry : _entries) {
    if (entry->type != type || entry->state != BadgeState::Lock || entry->unLockDay > _data->playDay) continue;
    entry->state = BadgeState::UnLock;
    SetBadgeData(entry->index, BadgeState::UnLock);
  }
}

bool BadgePresenter::TargetMet(const BadgeEntry& entry) const {
  switch (entry.type) {
    case BadgeType::Level: return GamePresenter::Instance().TotalPassLevelCnt() >= entry.target;
    case BadgeType::Diamond:
      return Reward::RewardPresenter::Instance().GetCount(RewardItemType::Diamond) >= entry.target;
    case BadgeType::Gold: return Reward::RewardPresenter::Instance().GetCount(RewardItemType::Gold) >= entry.target;
    // Seconds become minutes without integer truncation: for a target of 30, 1799 s gives about
    // 29.98 and fails, and 1800 s passes.
    case BadgeType::Time: return _data->totalOnlineTime / 60.0 >= entry.target;
  }
  return false;
}

void BadgePresenter::CheckBadgeComplete(BadgeType type) {
  for (const auto& entry : _entries) {
    if (entry->type != type || entry->state != BadgeState::UnLock || !TargetMet(*entry)) continue;
    entry->state = BadgeState::Complete;
    SetBadgeData(entry->index, BadgeState::Complete);
    // Raised after entry and record are updated, so listeners read the new state. They must not
    // add or remove entries, because the loop is still walking _entries.
    listener.EmitEvent(EventType::CompleteBadge, std::any(type));
  }
}

void BadgePresenter::SetBadgeData(int index, BadgeState state) {
  for (BadgeData::Badge& badge : _data->badges) {
    // Only the first stored badge with this index is written; an unknown index changes nothing and
    // does not mark the record dirty.
    if (badge.index != index) continue;
    badge.state = static_cast<int>(state);
    _option->SetDirty(true);
    return;
  }
}

void BadgePresenter::SetAllStates(BadgeState state) {
  for (const auto& entry : _entries) entry->state = state;
  // Only the badges that have entries: one whose row is gone stays as it was stored.
  for (const auto& entry : _entries) SetBadgeData(entry->index, state);
}

// Play days, online time and the over flag stay, so the next check can unlock and complete badges
// again at once.
void BadgePresenter::ResetAllBadge() { SetAllStates(BadgeState::Lock); }

void BadgePresenter::CompleteAllBadege() { SetAllStates(BadgeState::Complete); }

int BadgePresenter::CompleteCount() const {
  int count = 0;
  for (const auto& entry : _entries) count += entry->state == BadgeState::Complete ? 1 : 0;
  return count;
}
