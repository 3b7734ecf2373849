#pragma once

#include <functional>

#include "framework/SDataManager.h"
#include "framework/SEventDispatch.h"
#include "framework/SPresenter.h"
#include "framework/Session.h"

// The game's stored counters.
struct GameData {
  static constexpr const char* kStoreName = "GameData";

  int tipCnt = 1;
  int watchVideoCnt = 0;
  int onlineTime = 0;
  int useTipCnt = 0;
  int chestCnt = 0;
  int blindTime = 0;
  int freeSkinCnt = 3;  // free level skips; the stored name keeps "Skin"
  int blindBoxPassLevelCnt = 0;
  int dailyPassLevelCnt = 0;
  int totalPassLevelCnt = 0;

  // Counts are never negative; the cap leaves room below the int range for any addition.
  static constexpr double kMaxCount = 1e9;

  static void DeclareFields(Orvane::RecordFields<GameData>& f) {
    f.Field("tipCnt", &GameData::tipCnt)
        .Within(0, kMaxCount)
        .Field("watchVideoCnt", &GameData::watchVideoCnt)
        .Within(0, kMaxCount)
        .Field("onlineTime", &GameData::onlineTime)
        .Within(0, kMaxCount)
        .Field("useTipCnt", &GameData::useTipCnt)
        .Within(0, kMaxCount)
        .Field("chestCnt", &GameData::chestCnt)
        .Within(0, kMaxCount)
        .Field("blindTime", &GameData::blindTime)
        .Within(0, kMaxCount)
        .Field("freeSkinCnt", &GameData::freeSkinCnt)
        .Within(0, kMaxCount)
        .Field("blindBoxPassLevelCnt", &GameData::blindBoxPassLevelCnt)
        .Within(0, kMaxCount)
        .Field("dailyPassLevelCnt", &GameData::dailyPassLevelCnt)
        .Within(0, kMaxCount)
        .Field("totalPassLevelCnt", &GameData::totalPassLevelCnt)
        .Within(0, kMaxCount);
  }
};

// Hints, skips, videos, play time, chests, blind-box seconds and level passes. Every setter
// raises its events first, then asks for a save on the next frame; none clamps. The daily
// counters go back to 0 on a new day.
class GamePresenter : public Orvane::Presenter<GamePresenter> {
 public:
  enum class EventType {
    TipCntChange = 0,
    OnlineChange = 1,
    UseTipChange = 2,
    UseSkip = 3,
    CompleteLevel = 4,
    ReduceTip = 5
  };

  class Listener : public Orvane::SEventDispatch<EventType> {
   public:
    void OnTipCntChange(const void* owner, Callback cb) { Add(owner, EventType::TipCntChange, std::move(cb)); }
    void OnOnlineChange(const void* owner, Callback cb) { Add(owner, EventType::OnlineChange, std::move(cb)); }
    void OnUseTipChange(const void* owner, Callback cb) { Add(owner, EventType::UseTipChange, std::move(cb)); }
    void OnReduceTip(const void* owner, Callback cb) { Add(owner, EventType::ReduceTip, std::move(cb)); }
    void OnUseSkip(const void* owner, Callback cb) { Add(owner, EventType::UseSkip, std::move(cb)); }
    void OnCompleteLevel(const void* owner, Callback cb) { Add(owner, EventType::CompleteLevel, std::move(cb)); }
  };

  // Raised after every change of a counter the daily tasks count (hints used, online time,
  // videos watched, daily passes). The daily-task presenter hooks its task-change event here.
  static inline Orvane::SessionValue<std::function<void()>> NotifyDailyTaskChange;

  void OnInit() override;
  void OnNewDay() override;
  Orvane::ISRemoveAbleContainer* listenerContainer() override { return &listener; }

  int TipCnt() const { return data->tipCnt; }
  void SetTipCnt(int value);
  int UseTipCnt() const { return data->useTipCnt; }
  void SetUseTipCnt(int value);
  int OnlineTime() const { return data->onlineTime; }
  void SetOnlineTime(int value);
  int WatchVideoCnt() const { return data->watchVideoCnt; }
  void SetWatchVideoCnt(int value);
  int DailyPassLevelCnt() const { return data->dailyPassLevelCnt; }
  void SetDailyPassLevelCnt(int value);
  int FreeSkipCnt() const { return data->freeSkinCnt; }
  void SetFreeSkipCnt(int value);
  int ChestCnt() const { return data->chestCnt; }
  void SetChestCnt(int value);
  int BlindTime() const { return data->blindTime; }
  void SetBlindTime(int value);
  int BlindBoxPassLevelCnt() const { return data->blindBoxPassLevelCnt; }
  void SetBlindBoxPassLevelCnt(int value);
  int TotalPassLevelCnt() const { return data->totalPassLevelCnt; }
  void SetTotalPassLevelCnt(int value);

  Orvane::SDataOption<GameData>* option = nullptr;
  GameData* data = nullptr;
  Listener listener;

 private:
  void Save() { option->SetDirty(true); }
  static void TaskChanged() {
    if (*NotifyDailyTaskChange) NotifyDailyTaskChange();
  }
};
