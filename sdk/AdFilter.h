#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace sdk::ad::position {
class AdPosition;
}

namespace sdk::ad::filter {

using sdk::ad::position::AdPosition;

// A gating rule that a slot asks, in order, before it loads or shows. Its state lives in the
// preference store, so the rule holds across runs. The position is used for its log tag.
class IAdFilter {
 public:
  virtual ~IAdFilter() = default;
  // True lets the slot go on.
  virtual bool Filter(AdPosition& position) = 0;
  // The slot has just shown an ad.
  virtual void OnShow(AdPosition& position) = 0;
  // Identifies the stored state; configured slots share one filter per record key.
  virtual std::string GetRecordKey() const = 0;
  // The day-change reset; acts only when the filter was made with the daily-reset flag.
  virtual void Reset() = 0;
};

// What the three counting filters share: the number, which the A/B group may override before
// every check, and the daily-reset flag.
class AdFilterNumbered : public IAdFilter {
 public:
  AdFilterNumbered(std::string key, std::string abName, std::string abKey, int32_t number, bool needResetEverDay)
      : _key(std::move(key)),
        _abName(std::move(abName)),
        _abKey(std::move(abKey)),
        _number(number),
        _needResetEverDay(needResetEverDay) {}

  int32_t number() const { return _number; }
  const std::string& abKey() const { return _abKey; }
  bool needResetEverDay() const { return _needResetEverDay; }

 protected:
  // A value once delivered by the A/B group stays in force when the member later vanishes,
  // because the current number is the default of the lookup.
  void RefreshNumber();

  std::string _key;
  std::string _abName;
  std::string _abKey;
  int32_t _number;
  bool _needResetEverDay;
};

// Skips the first `_firstNoShowTimes` chances after installation; every check is counted.
class AdFilterFirstNoShow : public AdFilterNumbered {
 public:
  AdFilterFirstNoShow(std::string key, std::string abName, std::string abKey, int32_t firstNoShowTimes,
                      bool needResetEverDay)
      : AdFilterNumbered(std::move(key), std::move(abName), std::move(abKey), firstNoShowTimes, needResetEverDay) {}
  bool Filter(AdPosition& position) override;
  void OnShow(AdPosition&) override {}
  std::string GetRecordKey() const override { return "AdFilter_First__" + _key; }
  void Reset() override;
};

// After each show, refuses the next `_intervalCount` checks; before the first show every
// check passes.
class AdFilterCount : public AdFilterNumbered {
 public:
  AdFilterCount(std::string key, std::string abName, std::string abKey, int32_t intervalCount, bool needResetEverDay)
      : AdFilterNumbered(std::move(key), std::move(abName), std::move(abKey), intervalCount, needResetEverDay) {}
  bool Filter(AdPosition& position) override;
  void OnShow(AdPosition& position) override;
  std::string GetRecordKey() const override { return "AdFilter_Count__" + _key; }
  void Reset() override;
};

// At most one show every `_intervalTime` seconds of the device clock. The distance to the
// last show counts, not its direction, so a clock set back does not lock the slot for good.
class AdFilterTime : public AdFilterNumbered {
 public:
  AdFilterTime(std::string key, std::string abName, std::string abKey, int32_t intervalTime, bool needResetEverDay)
      : AdFilterNumbered(std::move(key), std::move(abName), std::move(abKey), intervalTime, needResetEverDay) {}
  bool Filter(AdPosition& position) override;
  void OnShow(AdPosition& position) override;
  std::string GetRecordKey() const override { return "AdFilter_Time__" + _key; }
  void Reset() override;

 private:
  int64_t StoredTime(AdPosition& position) const;
};

// True when the player is a VIP.
using VipAction = std::function<bool()>;

// Never shows to a VIP.
class AdFilterVip : public IAdFilter {
 public:
  explicit AdFilterVip(VipAction isVip);
  bool Filter(AdPosition& position) override;
  void OnShow(AdPosition&) override {}
  std::string GetRecordKey() const override { return "vip"; }
  void Reset() override {}

 private:
  VipAction _isVip;
};

// Refuses while its predicate answers true.
class AdFilterCustom : public IAdFilter {
 public:
  explicit AdFilterCustom(std::function<bool()> func);
  bool Filter(AdPosition& position) override;
  void OnShow(AdPosition&) override {}
  std::string GetRecordKey() const override { return "custom"; }
  void Reset() override {}

 private:
  std::function<bool()> _func;
};

}  // namespace sdk::ad::filter
