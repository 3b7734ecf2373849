/*
 * Decides whether an ad slot may go ahead, by rules that keep their counters and times in the
 * preference store under GetRecordKey. Filter answers, OnShow restarts an interval once an ad has
 * been shown, and Reset puts the stored state back on a day change. The three counting rules first
 * refresh their limit from the A/B group, and a limit below 1 switches the rule off. The VIP and
 * custom rules store nothing and ask their callback at each check.
 */
#include "sdk/AdFilter.h"

#include <charconv>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "framework/EngineAccess.h"
#include "framework/UtilPlatform.h"
#include "sdk/AdPosition.h"
#include "sdk/Sdk.h"
#include "sdk/SdkAb.h"

namespace sdk::ad::filter {

namespace {

engine::Preferences& Prefs() { return Orvane::EngineAccess::Prefs(); }
void Flush() { Prefs().Save(); }

}  // namespace

void AdFilterNumbered::RefreshNumber() {
  if (_abName.empty() || _abKey.empty()) return;
  _number = SdkAb::GetFunAb<int32_t>(_abName, _abKey, _number);
}

// [SECTION] First chances

bool AdFilterFirstNoShow::Filter(AdPosition& position) {
  RefreshNumber();
  const std::string key = GetRecordKey();
  const int32_t checked = Prefs().GetInt(key, 0);
  // Every check counts, whatever its outcome.
  Prefs().SetInt(key, checked + 1);
  Flush();
  // A switched-off rule has still counted the check, so if the A/B group later raises the number,
  // the chances already seen are included.
  if (_number < 1) {
    SdkLog::Line(position.LogTag(), "---AdFilterFirstNoShow:YES", "---target:0");
    return true;
  }
  // With _number 2, the checks that find 0 and 1 stored refuse (1 > 2 and 2 > 2 fail), and the
  // third passes.
  const bool pass = checked + 1 > _number;
  SdkLog::Line(position.LogTag(), "---AdFilterFirstNoShow:", pass ? "YES" : "NO",
               "---hadCheckTimes:" + std::to_string(checked), "---target:", _number);
  return pass;
}

void AdFilterFirstNoShow::Reset() {
  if (!_needResetEverDay) return;
  Prefs().SetInt(GetRecordKey(), 0);
  Flush();
}

// [SECTION] Count interval

bool AdFilterCount::Filter(AdPosition& position) {
  RefreshNumber();
  if (_number < 1) {
    SdkLog::Line(position.LogTag(), "---AdFilterCount:YES", "---target:0");
    return true;
  }
  const std::string key = GetRecordKey();
  // -1 means no show yet, and must differ from the 0 that OnShow writes, because 0 starts a run of
  // refusals.
  const int32_t count = Prefs().GetInt(key, -1);
  if (count == -1) {
    SdkLog::Line(position.LogTag(), "---AdFilterCount:", "YES(Never)", "---target:", _number);
    return true;
  }
  SdkLog::Line(position.LogTag(), "---AdFilterCount:", count < _number ? "NO" : "YES",
               "---hasCount:" + std::to_string(count), "---target:", _number);
  // With _number 2 after a show, the stored 0 and 1 refuse and become 1 and 2. Then 2 passes and
  // stays 2 until OnShow, so a show that fails does not start the wait again.
  if (count >= _number) return true;
  Prefs().SetInt(key, count + 1);
  Flush();
  return false;
}

void AdFilterCount::OnShow(AdPosition& position) {
  SdkLog::Line(position.LogTag(), "AdFilterCount:OnShow()");
  Prefs().SetInt(GetRecordKey(), 0);
  Flush();
}

void AdFilterCount::Reset() {
  if (!_needResetEverDay) return;
  Prefs().SetInt(GetRecordKey(), -1);
  Flush();
}

// [SECTION] Time interval

int64_t AdFilterTime::StoredTime(AdPosition& position) const {
  const std::string text = Prefs().GetString(GetRecordKey(), "0");
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Text left over after the digits, as in "12ab", counts as damage just like an empty text or a
  // number beyond 64 bits.
  if (ec != std::errc() || ptr != end) {
    // A damaged value must not lock the slot: it reads as "never shown" and is replaced at
    // the next show.
    engine::Log::Warning(position.LogTag() + "AdFilterTime: stored value \"" + text + "\" under \"" +
                         GetRecordKey() + "\" is not a time in milliseconds; using 0");
    return 0;
  }
  return value;
}

bool AdFilterTime::Filter(AdPosition& position) {
  RefreshNumber();
  const int64_t last = StoredTime(position);
  if (_number < 1) {
    SdkLog::Line(position.LogTag(), "---AdFilterTime:YES", "---target:0");
    return true;
  }
  const int64_t now = Orvane::UtilPlatform::NowMilliseconds();
  const int64_t distance = now >= last ? now - last : last - now;
  // With _number 30 the threshold is 30000: a show 29999 ms ago refuses, while a clock set back by
  // 40 s passes. The product is made in float because a 32-bit integer would overflow above
  // 2147483 seconds.
  const bool pass = static_cast<float>(distance) >= static_cast<float>(_number) * 1000.f;
  SdkLog::Line(position.LogTag(), "---AdFilterTime:", pass ? "YES" : "NO", "---hasTime:",
               std::to_string(distance / 1000) + "s", "---target：", std::to_string(_number) + "s");
  return pass;
}

void AdFilterTime::OnShow(AdPosition& position) {
  SdkLog::Line(position.LogTag(), "AdFilterTime:,OnShow()");
  Prefs().SetString(GetRecordKey(), std::to_string(Orvane::UtilPlatform::NowMilliseconds()));
  Flush();
}

void AdFilterTime::Reset() {
  if (!_needResetEverDay) return;
  Prefs().SetString(GetRecordKey(), "0");
  Flush();
}

// [SECTION] VIP and custom

AdFilterVip::AdFilterVip(VipAction isVip) : _isVip(std::move(isVip)) {
  // Checked here so that Filter can call it directly; an empty std::function would throw only at
  // the first check.
  if (!_isVip) throw std::logic_error("AdFilterVip: no VIP callback (pass one that answers whether the player is a VIP)");
}

bool AdFilterVip::Filter(AdPosition& position) {
  if (!_isVip()) return true;
  SdkLog::Line(position.LogTag(), "is VIP,cannot LoadAd/Show");
  return false;
}

AdFilterCustom::AdFilterCustom(std::function<bool()> func) : _func(std::move(func)) {
  if (!_func) throw std::logic_error("AdFilterCustom: no predicate (pass one that answers when to refuse)");
}

bool AdFilterCustom::Filter(AdPosition& position) {
  if (!_func()) return true;
  SdkLog::Line(position.LogTag(), "is VIP,cannot LoadAd/Show");
  return false;
}

}  // namespace sdk::ad::filter
