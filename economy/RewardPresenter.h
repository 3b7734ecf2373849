#pragma once

// The wallet: the one owner of the player's balances.
//
// Index
//   [SECTION] Record          RewardData, stored as "Reward.RewardData"
//   [SECTION] Events          RewardPresenter::Listener, tables per item kind
//   [SECTION] Conversions     units <-> atoms (1 unit = 10000 atoms), diamond decimals
//   [SECTION] Balance         AddAtom (the one mutation), Add, Cost, Clear, queries
//   [SECTION] Texts           gold, diamond and cash texts
//
// Balances are 64-bit atoms. Every change goes through AddAtom, which clamps at 0, stores,
// raises the events (flight or roll before the balance changes, the count change after),
// tells the badges and reports gains; only Clear, a test reset, writes otherwise. Progress,
// gain reports and diamond texts read the collect targets of the numeric configuration, so
// they need the main scene.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "economy/RewardItemType.h"
#include "framework/SDataManager.h"
#include "framework/SEventDispatch.h"
#include "framework/SLockList.h"
#include "framework/SPresenter.h"
#include "framework/Session.h"

namespace Reward {

// [SECTION] Record

// Amounts per item kind, stored as a JSON object keyed by the kind's name ("Gold": 120000).
struct RewardItemMap : std::map<RewardItemType, std::int64_t> {};
void to_json(nlohmann::ordered_json& j, const RewardItemMap& map);
void from_json(const nlohmann::ordered_json& j, RewardItemMap& map);

struct RewardData {
  static constexpr const char* kStoreName = "Reward.RewardData";

  RewardItemMap items;        // balance per kind; a missing kind counts as 0
  RewardItemMap redeemCosts;  // total spent per kind on redeems (way 1)

  // Atoms per kind: never negative, at most 1e12 units (1e16 atoms), far below the 64-bit
  // range so that sums and the texts of the top bar stay exact.
  static constexpr double kMaxAtoms = 1e16;

  static void DeclareFields(Orvane::RecordFields<RewardData>& f) {
    f.Field("items", &RewardData::items)
        .Within(0, kMaxAtoms)
        .Field("redeemCosts", &RewardData::redeemCosts)
        .Within(0, kMaxAtoms);
  }
};

struct RewardConst {
  // [collect progress in basis points, diamond decimals shown from there on]
  static constexpr std::array<std::array<int, 2>, 4> keepPointConfig = {{{0, 0}, {9000, 1}, {9500, 2}, {9900, 3}}};
};

class RewardPresenter : public Orvane::Presenter<RewardPresenter> {
 public:
  enum class EventType { OnCountChange = 0, OnShowFlyEffect = 1, OnNumberRoll = 2 };

  // [SECTION] Events

  // The wallet's own event tables, one pair per item kind: callbacks without arguments and
  // change callbacks given (way, deltaAtom).
  class Listener : public Orvane::ISRemoveAbleContainer {
   public:
    using Action = std::function<void()>;
    using ChangeAction = std::function<void(int way, std::int64_t deltaAtom)>;

    void Add(const void* objKey, RewardItemType itemType, EventType eventType, Action callback);
    void Add(const void* objKey, RewardItemType itemType, EventType eventType, ChangeAction callback);
    void OnCashUpdate(const void* objKey, Action cb) {
      Add(objKey, RewardItemType::Cash, EventType::OnCountChange, std::move(cb));
    }
    void OnCashUpdate(const void* objKey, ChangeAction cb) {
      Add(objKey, RewardItemType::Cash, EventType::OnCountChange, std::move(cb));
    }
    void OnGoldUpdate(const void* objKey, Action cb) {
      Add(objKey, RewardItemType::Gold, EventType::OnCountChange, std::move(cb));
    }
    void OnGoldUpdate(const void* objKey, ChangeAction cb) {
      Add(objKey, RewardItemType::Gold, EventType::OnCountChange, std::move(cb));
    }
    void OnDiamondUpdate(const void* objKey, Action cb) {
      Add(objKey, RewardItemType::Diamond, EventType::OnCountChange, std::move(cb));
    }
    void OnCountChange(const void* objKey, RewardItemType t, Action cb) {
      Add(objKey, t, EventType::OnCountChange, std::move(cb));
    }
    void OnCountChange(const void* objKey, RewardItemType t, ChangeAction cb) {
      Add(objKey, t, EventType::OnCountChange, std::move(cb));
    }
    void OnShowFlyEffect(const void* objKey, RewardItemType t, Action cb) {
      Add(objKey, t, EventType::OnShowFlyEffect, std::move(cb));
    }
    void OnNumberRoll(const void* objKey, RewardItemType t, Action cb) {
      Add(objKey, t, EventType::OnNumberRoll, std::move(cb));
    }

    void Remove(const void* objKey) override;
    void RemoveGone(const void* objKey) override;
    void EmitEvent(RewardItemType itemType, EventType eventType);
    void EmitEvent(RewardItemType itemType, EventType eventType, int way, std::int64_t deltaAtom);

   private:
    std::map<RewardItemType, Orvane::SLockList<EventType, Action>> items;
    std::map<RewardItemType, Orvane::SLockList<EventType, ChangeAction>> changeItems;
  };

  // Told of every change of the gold or diamond balance; the badges hook their parameter
  // event here (and check whether they are open).
  static inline Orvane::SessionValue<std::function<void(RewardItemType)>> NotifyBadges;

  void OnInit() override;
  std::string logTag() const override { return "RewardPresenter"; }
  Orvane::ISRemoveAbleContainer* listenerContainer() override { return &listener; }

  // [SECTION] Conversions

  static std::int64_t ToAtomUnit(double count);
  static std::int64_t ToAtomUnit(std::int64_t count) { return count * 10000; }
  static double ToAtomUnitD(double count) { return count * 10000 + (count < 0 ? -1e-11 : 1e-11); }
  static std::int64_t ToNormalUnit(std::int64_t count) { return count / 10000; }
  static double ToNormalUnitD(double count) { return count * 0.0001; }
  double ToDiamondUnit(double count) const;
  static double ToGoldUnit(double count);
  std::int64_t UpdateAtomValueForKeepPoint(std::int64_t atomValue) const;
  std::int64_t UpdateValueForKeepPointD(double value) const;
  int GetKeepPointCount() const;

  // [SECTION] Balance

  void AddAtom(RewardItemType itemType, std::int64_t deltaAtom, int effectType = 0, int way = 0);
  void Add(RewardItemType itemType, double delta, int effectType = 0) {
    AddAtom(itemType, ToAtomUnit(delta), effectType, 0);
  }
  void Add(RewardItemType itemType, std::int64_t delta, int effectType = 0) {
    AddAtom(itemType, delta * 10000, effectType, 0);
  }
  bool Cost(RewardItemType itemType, std::int64_t delta, int way = 0);
  // Whole units given as an int count as whole units (Add(Gold, 5) adds 5 gold).
  void Add(RewardItemType itemType, int delta, int effectType = 0) { Add(itemType, std::int64_t{delta}, effectType); }
  bool Cost(RewardItemType itemType, int delta, int way = 0) { return Cost(itemType, std::int64_t{delta}, way); }
  bool Cost(RewardItemType itemType, double delta, int way = 0);
  bool CostAtom(RewardItemType itemType, std::int64_t deltaAtom, int way = 0);
  void Clear(RewardItemType itemType);

  std::int64_t GetAtomCount(RewardItemType itemType) const;
  std::int64_t GetCount(RewardItemType itemType) const { return GetAtomCount(itemType) / 10000; }
  double GetCountD(RewardItemType itemType) const { return static_cast<double>(GetAtomCount(itemType)) * 0.0001; }
  std::int64_t GetHistoryRedeemCostAtomCount(RewardItemType itemType) const;
  std::int64_t GetHistoryRedeemCostCount(RewardItemType t) const { return GetHistoryRedeemCostAtomCount(t) / 10000; }
  double GetHistoryRedeemCostCountD(RewardItemType t) const {
    return static_cast<double>(GetHistoryRedeemCostAtomCount(t)) * 0.0001;
  }
  std::int64_t GetHistoryAtomCount(RewardItemType t) const {
    return GetAtomCount(t) + GetHistoryRedeemCostAtomCount(t);
  }
  std::int64_t GetHistoryCount(RewardItemType t) const { return GetHistoryAtomCount(t) / 10000; }
  double GetHistoryCountD(RewardItemType t) const { return static_cast<double>(GetHistoryAtomCount(t)) * 0.0001; }
  bool HasCount(RewardItemType t, std::int64_t value) const { return GetAtomCount(t) >= value * 10000; }
  bool HasCount(RewardItemType t, double value) const { return GetAtomCount(t) >= ToAtomUnit(value); }
  bool HasCountAtom(RewardItemType t, std::int64_t value) const { return GetAtomCount(t) >= value; }
  bool HasHistoryCount(RewardItemType t, std::int64_t value) const { return GetHistoryAtomCount(t) >= value * 10000; }
  bool HasHistoryCount(RewardItemType t, double value) const { return GetHistoryAtomCount(t) >= ToAtomUnit(value); }
  bool HasHistoryCountAtom(RewardItemType t, std::int64_t value) const { return GetHistoryAtomCount(t) >= value; }

  // The configuration's collect target; 1 when it is below 1e-7.
  double GetCollectTarget(RewardItemType itemType) const;
  // Progress toward the target in basis points, not rounded.
  double GetCollectRatio(RewardItemType itemType) const;
  bool IsLimitCollectWithPercent(RewardItemType t, double percent) const;
  bool IsLimitHistroyCollectWithPercent(RewardItemType t, double percent) const;
  bool IsLimitCollectWithRatio(RewardItemType t, double ratio) const;
  bool IsLimitHistoryCollectWithRatio(RewardItemType t, double ratio) const;

  std::int64_t gold() const { return GetAtomCount(RewardItemType::Gold) / 10000; }
  std::int64_t goldAtom() const { return GetAtomCount(RewardItemType::Gold); }
  int amazon() const { return static_cast<int>(GetAtomCount(RewardItemType::Amazon) / 10000); }
  std::int64_t cash() const { return GetAtomCount(RewardItemType::Cash); }
  double dollar() const { return GetCountD(RewardItemType::Cash); }
  double diamond() const { return GetCountD(RewardItemType::Diamond); }
  std::int64_t diamondAtom() const { return GetAtomCount(RewardItemType::Diamond); }

  // [SECTION] Texts

  std::string goldString() const { return ToGoldStringAtom(gold() * 10000); }
  std::string cashString() const { return AtomToString(RewardItemType::Cash, cash()); }
  std::string diamondString() const { return ToDiamondStringAtom(diamondAtom()); }
  std::string amazonString() const { return std::to_string(GetCount(RewardItemType::Amazon)); }
  std::string historyCashString() const {
    return AtomToString(RewardItemType::Cash, GetHistoryAtomCount(RewardItemType::Cash));
  }
  std::string historyGoldString() const { return ToGoldStringAtom(GetHistoryAtomCount(RewardItemType::Gold)); }
  std::string cashSymbol() const;

  std::string ToGoldStringAtom(std::int64_t atomValue) const;
  std::string ToGoldString(std::int64_t value) const { return ToGoldStringAtom(value * 10000); }
  std::string ToGoldString(double value) const { return ToGoldStringAtom(ToAtomUnit(value)); }
  std::string ToDiamondStringAtom(std::int64_t atomValue) const;
  std::string ToDiamondStringAtom(double atomValue) const {
    return ToDiamondStringAtom(static_cast<std::int64_t>(atomValue));
  }
  std::string ToDiamondString(std::int64_t value) const { return ToDiamondStringAtom(value * 10000); }
  std::string ToDiamondString(double value) const { return ToDiamondStringAtom(ToAtomUnit(value)); }
  std::string ToCurrencyValueAtom(double value, bool isTrimZero = true, int keepCount = -1) const;
  std::string ToCurrencyValue(std::int64_t value, bool isTrimZero = true, int keepCount = -1) const {
    return ToCurrencyValueAtom(ToAtomUnitD(static_cast<double>(value)), isTrimZero, keepCount);
  }
  std::string ToCurrencyValue(double value, bool isTrimZero = true, int keepCount = -1) const {
    return ToCurrencyValueAtom(ToAtomUnitD(value), isTrimZero, keepCount);
  }
  std::string AtomToString(RewardItemType t, std::int64_t value, bool needSymbol = true, bool isTrimZero = true,
                           int keepCount = -1) const;
  std::string AtomToString(RewardItemType t, double atomValue, bool needSymbol = true, bool isTrimZero = true,
                           int keepCount = -1) const;
  std::string ToString(RewardItemType t, double value, bool needSymbol = true, bool isTrimZero = true,
                       int keepCount = -1) const {
    return AtomToString(t, ToAtomUnitD(value), needSymbol, isTrimZero, keepCount);
  }
  std::string ToString(RewardItemType t, std::int64_t value, bool needSymbol = true, bool isTrimZero = true,
                       int keepCount = -1) const {
    return AtomToString(t, value * 10000, needSymbol, isTrimZero, keepCount);
  }
  std::string ToDollarString(double value, bool needSymbol = true, bool isTrimZero = true, int keepCount = -1) const {
    return AtomToString(RewardItemType::Cash, ToAtomUnit(value), needSymbol, isTrimZero, keepCount);
  }
  std::string ToDollarStringAtom(std::int64_t value, bool needSymbol = true, bool isTrimZero = true,
                                 int keepCount = -1) const {
    return AtomToString(RewardItemType::Cash, value, needSymbol, isTrimZero, keepCount);
  }

  void StartSwitchGoldStringMode(int mode) {
    lastGoldMode = goldStringMode;
    goldStringMode = mode;
  }
  void EndSwitchGoldStringMode() { goldStringMode = lastGoldMode; }
  void StartSwitchCashStringMode(int mode) {
    lastCashMode = cashStringMode;
    cashStringMode = mode;
  }
  void EndSwitchCashStringMode() { cashStringMode = lastCashMode; }

  Listener listener;
  Orvane::SDataOption<RewardData>* option = nullptr;
  RewardData* data = nullptr;
  // The last progress percent reported per kind (by the kind's number); memory only.
  static inline Orvane::SessionValue<std::array<std::int64_t, 10>> lastRewardRatio;
  int goldStringMode = 0;  // 1: gold texts, and cash texts of 10000 or more, in k/m/b/t
  int cashStringMode = 0;
  int lastGoldMode = 0;
  int lastCashMode = 0;

 private:
  void TrackGain(RewardItemType itemType);
};

}  // namespace Reward
