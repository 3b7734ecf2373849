#pragma once

// The badge collection: badges won by reaching a target in one of four measures (levels
// passed, diamonds held, gold held, minutes played), each locked until the player has played
// on enough days. Entering an account name ends the collection; nothing is paid, queued or
// kept. The screens are in BadgeDialogs.h.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/RecordFields.h"
#include "framework/SDataManager.h"
#include "framework/SPresenter.h"

enum class BadgeType { Level = 1, Diamond = 2, Gold = 3, Time = 4 };
enum class BadgeState { Lock = 0, UnLock = 1, Complete = 2 };

// The value names, which are also the controller pages of the badge views.
const char* BadgeTypeName(BadgeType type);
const char* BadgeStateName(BadgeState state);

struct BadgeData {
  static constexpr const char* kStoreName = "BadgeData";
  static constexpr std::size_t kMaxBadges = 1000;

  struct Badge {
    int index = 0;
    int state = 0;  // a BadgeState value

    static void DeclareFields(Orvane::RecordFields<Badge>& f) {
      f.Field("index", &Badge::index).Within(0, 1e4).Field("state", &Badge::state).Within(0, 2);
    }
  };

  // One element per badge in configuration order; empty until the collection is created.
  std::vector<Badge> badges;
  int playDay = 0;          // new days seen, badges open or not
  int totalOnlineTime = 0;  // seconds played while badges are open
  bool isOver = false;      // an account name was entered: the collection is over

  static void DeclareFields(Orvane::RecordFields<BadgeData>& f) {
    f.Field("badges", &BadgeData::badges)
        .AtMost(kMaxBadges)
        .Field("playDay", &BadgeData::playDay)
        .Within(0, 1e7)
        .Field("totalOnlineTime", &BadgeData::totalOnlineTime)
        .Within(0, 2e9)
        .Field("isOver", &BadgeData::isOver);
  }
};

// One badge as the views show it; the presenter and the views share the same objects.
struct BadgeEntry {
  int index = 0;
  BadgeType type = BadgeType::Level;
  BadgeState state = BadgeState::Lock;
  int target = 0;
  int unLockDay = 0;
};

class BadgePresenter : public Orvane::Presenter<BadgePresenter> {
 public:
  enum class EventType { CompleteBadge = 0, ChangeBadgeParam = 1, ChangePlayDay = 2, Over = 3 };

  class Listener : public Orvane::SEventDispatch<EventType> {
   public:
    // The argument is the BadgeType of the badge completed, or of the measure changed.
    void OnBadgeComplete(const void* owner, std::function<void(BadgeType)> callback) {
      AddArg<BadgeType>(owner, EventType::CompleteBadge, std::move(callback));
    }
    void OnChangeBadgeParam(const void* owner, std::function<void(BadgeType)> callback) {
      AddArg<BadgeType>(owner, EventType::ChangeBadgeParam, std::move(callback));
    }
    void OnChangePlayDay(const void* owner, Callback callback) {
      Add(owner, EventType::ChangePlayDay, std::move(callback));
    }
    void OnOver(const void* owner, Callback callback) { Add(owner, EventType::Over, std::move(callback)); }
  };

  // Money mode, the A/B switch badge_switch at 1, and a badge list in the numeric
  // configuration with at least one row. False before the main scene was entered.
  static bool OpenBadge();

  void OnInit() override;
  void OnEnterMainScene() override;
  void OnNewDay() override;
  std::string logTag() const override { return "BadgePresenter"; }
  Orvane::ISRemoveAbleContainer* listenerContainer() override { return &listener; }

  int PlayDay() const { return _data->playDay; }
  void SetPlayDay(int value);
  int TotalOnlineTime() const { return _data->totalOnlineTime; }
  // Stores the value and raises ChangeBadgeParam with Time.
  void SetTotalOnlineTime(int value);
  bool IsOver() const { return _data->isOver; }
  // Stores the value and raises Over when it is true.
  void SetIsOver(bool value);

  // Builds the collection once per run while badges are open. A stored badge whose
  // configuration row is gone stays in the record untouched, gets no entry and is logged.
  void Launcher();
  bool Built() const { return _built; }
  void CheckAllTask();
  void CheckTask(BadgeType type);
  void CheckBadgeLock(BadgeType type);
  void CheckBadgeComplete(BadgeType type);
  void SetBadgeData(int index, BadgeState state);
  // Test resets: every entry and stored badge to Lock, or to Complete, without events.
  void ResetAllBadge();
  void CompleteAllBadege();

  // The entries in stored order; empty until the collection is built.
  const std::vector<std::shared_ptr<BadgeEntry>>& badgeEntries() const { return _entries; }
  int CompleteCount() const;

  Listener listener;

 private:
  bool TargetMet(const BadgeEntry& entry) const;
  void SetAllStates(BadgeState state);

  Orvane::SDataOption<BadgeData>* _option = nullptr;
  BadgeData* _data = nullptr;
  std::vector<std::shared_ptr<BadgeEntry>> _entries;
  bool _built = false;
};
