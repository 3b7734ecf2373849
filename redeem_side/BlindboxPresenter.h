#pragma once

// The blind box of redeem layout 6: play seconds fill it, a full box is opened for a batch
// of the main game's skin chips (BlindboxDialog), and opening empties it again.
//
// Index
//   [SECTION] Record      BlindboxData, stored as "XREDEEM.BlindboxData"
//   [SECTION] Presenter   fill, boxes earned, spending, test operations
//
// The fill is a share of `collectTarget`; a target of 0 or less (a new record before the
// main scene sets it) is an empty box, never a division by it.

#include <cstdint>
#include <functional>

#include "framework/RecordFields.h"
#include "framework/SDataManager.h"
#include "framework/SEventDispatch.h"
#include "framework/SPresenter.h"
#include "game/ResultCode.h"

// [SECTION] Record

struct BlindboxData {
  static constexpr const char* kStoreName = "XREDEEM.BlindboxData";
  static constexpr double kMaxCount = 1e9;

  int openNum = 0;                 // boxes opened
  double curProgress = 0;          // fill in per cent, 0 to 100
  int collectTrack = 0;            // collected amount modulo 5
  std::int64_t curCollect = 0;     // play seconds since the last opening, at most the target
  std::int64_t collectTarget = 0;  // seconds that fill the box
  int blindBoxNum = 0;             // boxes earned; opening does not lower it

  static void DeclareFields(Orvane::RecordFields<BlindboxData>& f) {
    f.Field("openNum", &BlindboxData::openNum)
        .Within(0, kMaxCount)
        .Field("curProgress", &BlindboxData::curProgress)
        .Within(0, 100)
        .Field("collectTrack", &BlindboxData::collectTrack)
        .Within(0, 4)
        .Field("curCollect", &BlindboxData::curCollect)
        .Within(0, kMaxCount)
        .Field("collectTarget", &BlindboxData::collectTarget)
        .Within(0, kMaxCount)
        .Field("blindBoxNum", &BlindboxData::blindBoxNum)
        .Within(0, kMaxCount);
  }
};

// [SECTION] Presenter

class BlindboxPresenter : public Orvane::Presenter<BlindboxPresenter> {
 public:
  enum class EventType { OnProgressChange = 0, OnCost = 1 };
  class Listener : public Orvane::SEventDispatch<EventType> {
   public:
    void OnProgressChange(const void* owner, std::function<void()> cb) {
      Add(owner, EventType::OnProgressChange, std::move(cb));
    }
    void OnCost(const void* owner, std::function<void()> cb) { Add(owner, EventType::OnCost, std::move(cb)); }
  };

  void OnInit() override;
  std::string logTag() const override { return "BlindboxPresenter"; }
  Orvane::ISRemoveAbleContainer* listenerContainer() override { return &listener; }

  int OpenNum() const { return data->openNum; }
  int BlindBoxNum() const { return data->blindBoxNum; }
  std::int64_t CurCollect() const { return data->curCollect; }
  std::int64_t CollectTarget() const { return data->collectTarget; }
  double CurProgress() const { return data->curProgress; }
  // Full once the collected amount reached a target above 0.
  bool isFull() const { return data->collectTarget > 0 && data->curCollect == data->collectTarget; }
  // Ok when the bar is full, else NotEnough.
  ResultCode IsOpen() const { return data->curProgress >= 100 ? ResultCode::Ok : ResultCode::NotEnough; }

  // Stores the target; the fill follows at the next change of the collected amount.
  void SetCollectTarget(std::int64_t value);
  // Empties the collected amount, then adds `value`.
  void SetCollect(std::int64_t value);
  // Adds to the collected amount (capped at the target) and recomputes the fill.
  void AddCollect(std::int64_t value);
  void SetProgress(double percent);
  void AddProgress(double percent);
  void AddNum(int value);
  void SetNum(int value);
  // Empties the box and raises OnCost.
  void CostNum();
  // Spends a full box with at least one earned; false (nothing changed) otherwise.
  bool Cost();
  // Test panel: everything but the target back to 0.
  void ClearData();

  Listener listener;
  Orvane::SDataOption<BlindboxData>* option = nullptr;
  BlindboxData* data = nullptr;

 private:
  void MarkDirty() { option->SetDirty(true); }
  void StoreNum(std::int64_t value);
};

// The blind box's log lines (tag "Blindbox"), written while logging is on.
struct BlindboxUtil {
  static constexpr const char* Tag = "Blindbox";
  static void LogTag(const Orvane::Args& values);
};

// The blind box's tracking events (names and values are an external interface).
struct BlindboxEventTrack {
  static void TrackGetBoxEventV6();   // "get_blind": the box became full
  static void Track_ClickBlindbox();  // "c_index" 12: the top-bar control was tapped
};
