/*
 * Keeps the game clock in Unix seconds. CheckInit must run first: it loads the stored record and
 * works out the next day boundary from it. After that, times come from two sources, the server's
 * answers in OnTimeResponse and the one-second tick in Update, and both pass through
 * SetCurrentTime, which measures offline time, detects the new day, saves and then runs the
 * callbacks. The tick also repeats server requests on a schedule driven by the request count.
 * SaveData puts the record into the preferences and leaves the flush to SDataManager.
 */
#include "framework/SDateManager.h"

#include <charconv>
#include <vector>

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "framework/Base64.h"
#include "framework/EngineAccess.h"
#include "framework/SDataManager.h"
#include "framework/Session.h"
#include "framework/Util.h"
#include "framework/UtilPlatform.h"

namespace Orvane {

SDateManager& SDateManager::instance() {
  return Orvane::Session::Current().GetWith<SDateManager>(
      [] { return std::unique_ptr<SDateManager>(new SDateManager()); });
}

// The wait grows with the square of the count, is cut to whole seconds and stops at 60. Count 0
// gives 0, 1 gives 1 (1.3 cut), 5 gives 8 (8.5 cut), 14 gives 59 and 15 gives 60.
float SDateManager::RequestInterval(int32_t count) {
  if (count == 0) return 0.f;
  const float raw = static_cast<float>(count * count) * 0.3f + 1.0f;
  const int32_t whole = static_cast<int32_t>(raw);
  return static_cast<float>(whole > 59 ? 60 : whole);
}

int64_t SDateManager::GetNextNewDayWithLocalTime(int64_t t) {
  return GetNextNewDayWithLocalTime(t, UtilPlatform::LocalZoneOffsetSeconds());
}

int64_t SDateManager::GetNextNewDayWithLocalTime(int64_t t, int64_t offset) {
  // The local day of `t` is counted from local midnight, so the zone's offset moves the time
  // into local days before the division: next = floor((t + off) / day) * day + day - off.
  // (Dividing t itself skipped a whole day west of UTC in the local evening.)
  constexpr int64_t kDay = 86400;
  // With t = 100000 and offset = -18000, local is 82000, so days is 0 and next is 86400 + 18000 =
  // 104400, which is 4400 seconds ahead.
  const int64_t local = t + offset;
  int64_t days = local / kDay;
  // Integer division rounds toward zero, so a negative local time needs one day less: -1 / 86400
  // is 0, but that second belongs to day -1.
  if (local % kDay < 0) --days;
  int64_t next = days * kDay + kDay - offset;
  if (next <= t) next += kDay;
  return next;
}

int64_t SDateManager::LocalDayNumber(int64_t t) { return LocalDayNumber(t, UtilPlatform::LocalZoneOffsetSeconds()); }

// Uses the same floor as GetNextNewDayWithLocalTime, so the number changes exactly at the boundary
// found there. With offset 3600, t = 82799 is day 0 and t = 82800 is day 1.
int64_t SDateManager::LocalDayNumber(int64_t t, int64_t offset) {
  constexpr int64_t kDay = 86400;
  const int64_t local = t + offset;
  int64_t days = local / kDay;
  if (local % kDay < 0) --days;
  return days;
}

std::string SDateManager::DateText(int64_t t) { return EngineAccess::Device().FormatLocal(t, "%Y/%m/%d/%H:%M:%S"); }

void SDateManager::LoadData() {
  engine::Preferences& prefs = EngineAccess::Prefs();
  const std::string stored = prefs.GetString(kPrefKey, "");
  if (stored.empty()) return;
  std::optional<std::string> text = Base64Decode(stored);
  std::vector<int64_t> parts;
  bool ok = text.has_value();
  if (ok) {
    std::string_view rest(*text);
    std::vector<std::string_view> pieces;
    // The last piece has no comma after it, and substr with npos takes all that is left. A
    // trailing comma therefore yields one more, empty piece, and pieces after the fourth are
    // ignored.
    while (true) {
      size_t comma = rest.find(',');
      pieces.push_back(rest.substr(0, comma));
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    if (pieces.size() < 4) return;  // too short: the record keeps its values
    for (size_t i = 0; i < 4 && ok; ++i) {
      int64_t v = 0;
      auto [ptr, ec] = std::from_chars(pieces[i].data(), pieces[i].data() + pieces[i].size(), v);
      // from_chars stops at the first character that does not fit and still reports success, so
      // "12x" is caught only by comparing the end pointer. A negative number parses here and is
      // left to the range check below.
      ok = ec == std::errc() && ptr == pieces[i].data() + pieces[i].size() && !pieces[i].empty();
      parts.push_back(v);
    }
  }
  if (!ok) {
    const std::string aside = SDataManager::KeepDamaged(kPrefKey, stored);
    engine::Log::Error(std::string("SDateManager: stored clock record \"") + kPrefKey + "\" is unreadable; kept as \"" +
                       aside + "\", using the defaults");
    return;
  }
  // Times are Unix seconds, play time is seconds: none is negative, none lies beyond 2100.
  // A part out of range takes its default; the text is kept aside as a damaged one is.
  constexpr int64_t kLatest = 4102444800;
  const GameTimeData defaults;
  struct Part {
    const char* name;
    int64_t GameTimeData::*field;
  };
  // The order of this table is the order in which SaveData writes the parts; change both together
  // or stored values land in the wrong fields.
  static constexpr Part kParts[] = {{"time", &GameTimeData::time},
                                    {"createTime", &GameTimeData::createTime},
                                    {"playTime", &GameTimeData::playTime},
                                    {"loginTime", &GameTimeData::loginTime}};
  std::string outOfRange;
  // Each part is judged alone: "1600000000,-5,30,0" keeps three values and only createTime falls
  // back to 0, which CheckInit then replaces with the device's time.
  for (size_t i = 0; i < 4; ++i) {
    if (parts[i] >= 0 && parts[i] <= kLatest) {
      _data.*kParts[i].field = parts[i];
    } else {
      _data.*kParts[i].field = defaults.*kParts[i].field;
      outOfRange += (outOfRange.empty() ? "" : ", ") + std::string(kParts[i].name);
    }
  }
  if (!outOfRange.empty()) {
    const std::string aside = SDataManager::KeepDamaged(kPrefKey, stored);
    engine::Log::Error(std::string("SDateManager: stored clock record \"") + kPrefKey + "\" has fields out of range (" +
                       outOfRange + "); kept as \"" + aside + "\", using their defaults");
  }
}

void SDateManager::CheckInit() {
  if (_isInit) return;
  _isInit = true;
  LoadData();
  if (_data.createTime == 0) _data.createTime = UtilPlatform::NowMilliseconds() / 1000;
  // The stored time stands for the last moment the game was seen running. Offline time is measured
  // from it, and a midnight that passed since then shows up as a new day at the first accepted
  // time.
  _lastSaveTime = _data.time;
  _nextNewDay = GetNextNewDayWithLocalTime(_data.time);
}

// Sends nothing itself. With a request count of 0 the interval becomes 0, so the next one-second
// tick in Update makes the request.
void SDateManager::SendGetTimeRequest() {
  _requestPassTime = 0.f;
  _requestInterval = RequestInterval(_requestCount);
}

void SDateManager::RequestTime() {
  ++_requestCount;
  if (Util::IsLog) {
    engine::Log::Info("DateManager->requestTime:" + std::to_string(_requestCount) +
                      ", interval:" + CsText(_requestInterval));
  }
  if (_requestServerTimeImpl) _requestServerTimeImpl();
}

void SDateManager::OnTimeResponse(int64_t time) {
  if (Util::IsLog) {
    engine::Log::Info("DateManager->OnTimeResponse:" + std::to_string(time) + ", curTime:" + DateText(time) +
                      ", nextNewDate:" + DateText(_nextNewDay) + ",ct:" + std::to_string(time) +
                      ", nt:" + std::to_string(_nextNewDay) + ", requestCount:" + std::to_string(_requestCount));
  }
  // Zero counts as no answer: the count and the interval stay as they are, and the requests go on
  // at their present pace.
  if (time == 0) return;
  // A first success jumps to the slow part of the schedule: count 1 becomes 11, so the next
  // request is 37 seconds away instead of 1.
  if (_requestCount < 10) _requestCount += 10;
  _requestInterval = RequestInterval(_requestCount);
  _requestPassTime = 0.f;
  _requestTimeOk = true;
  SetCurrentTime(time);
}

void SDateManager::SetCurrentTime(int64_t t) {
  if (t < kPlaceholderTime) return;
  // A running clock does not go back. EnterForeground sets _curTime to 0, which lets the next
  // answer through even if it is lower.
  if (_curTime != 0 && t < _curTime) return;
  bool needWrite = _curTime == 0;
  // A record still at the placeholder has no earlier session to measure from, so the offline time
  // comes out as 0 rather than as years.
  if (_data.time == kPlaceholderTime) _lastSaveTime = t;
  if (_data.createTime == 0) _data.createTime = _data.time;
  // Every accepted time recomputes this. If the last save was at 1600000000 and the server says
  // 1600003600, it is 3600; after the save, the next tick makes it 1, so a reader who needs the
  // long absence must take it in the callbacks below.
  _offlineTime = t - _lastSaveTime;
  if (_offlineTime >= 10) {
    if (Util::IsLog) engine::Log::Info("DateManager-> set offline time:" + std::to_string(_offlineTime));
    needWrite = true;
  }
  _curTime = t;
  _data.time = t;
  _isDirty = true;
  _countdownNewDay = _nextNewDay - t;
  const bool newDay = _countdownNewDay <= 0;
  if (newDay) {
    if (Util::IsLog) {
      engine::Log::Info("DateManager->NewDay curTime:" + DateText(_curTime) + ", nextNewDay:" + DateText(_nextNewDay) +
                        ", offlineTime:" + std::to_string(_offlineTime));
    }
    // Counted from the current time, not from the old boundary, so several missed midnights give a
    // single new-day callback.
    _nextNewDay = GetNextNewDayWithLocalTime(_curTime);
    _countdownNewDay = _nextNewDay - _curTime;
    if (Util::IsLog) engine::Log::Info("DateManager->NextNewDay Time:" + DateText(_nextNewDay));
    SaveData();
  } else if (needWrite) {
    SaveData();
  }
  // The callbacks come last, after the fields are updated and saved, and the time callback runs
  // before the new-day one.
  if (_onTimeUpdateCallback) _onTimeUpdateCallback(_curTime);
  if (newDay && _onNewDayCallback) _onNewDayCallback();
}

// Starts the synchronisation over: the tick stands still until a new answer arrives, and that
// answer is saved at once because _curTime is 0. _lastSaveTime is kept, so the time in the
// background counts as offline time.
void SDateManager::EnterForeground() {
  _requestCount = 0;
  _curTime = 0;
  _requestTimeOk = false;
  RequestTime();
}

void SDateManager::Update(float unscaledDt) {
  _secondTickInterval += unscaledDt;
  if (_secondTickInterval < 1.0f) return;
  // The remainder is carried over and a call handles at most one second: a frame of 3 seconds is
  // worked off over three calls.
  _secondTickInterval -= 1.0f;
  if (_requestTimeOk && _curTime != 0) {
    ++_data.playTime;
    SetCurrentTime(_curTime + 1);
  }
  _requestPassTime += 1.f;
  if (_requestPassTime >= _requestInterval) {
    _requestPassTime = 0.f;
    RequestTime();
    // RequestTime has raised the count, so the interval is worked out again after it.
    _requestInterval = RequestInterval(_requestCount);
  }
  --_saveInterval;
  // SaveData sets the counter to 1 and the next tick brings it to 0, so a dirty clock is saved on
  // each tick.
  if (_saveInterval < 1 && _isDirty) SaveData();
}

void SDateManager::OnNewDay() {
  if (_onNewDayCallback) _onNewDayCallback();
}

void SDateManager::SaveData() {
  // From here on, offline time is measured against the time being written.
  _lastSaveTime = _data.time;
  const std::string text = std::to_string(_data.time) + "," + std::to_string(_data.createTime) + "," +
                           std::to_string(_data.playTime) + "," + std::to_string(_data.loginTime);
  EngineAccess::Prefs().SetString(kPrefKey, Base64Encode(text));
  SDataManager::NeedFlushData();
  _isDirty = false;
  _saveInterval = 1;
}

}  // namespace Orvane
