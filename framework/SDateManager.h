#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/Session.h"

namespace Orvane {

// The game clock: network time from the SDK, advanced locally by unscaled seconds,
// re-synchronised on a growing schedule, with offline time and the day change at local
// midnight. Its record lives under "S_GameTimeData".
class SDateManager {
 public:
  struct GameTimeData {
    int64_t time = 1555100000;
    int64_t createTime = 0;
    int64_t playTime = 0;
    int64_t loginTime = 0;
  };

  static constexpr const char* kPrefKey = "S_GameTimeData";
  static constexpr int64_t kPlaceholderTime = 1555100000;

  static SDateManager& instance();

  void CheckInit();
  void AddNewDayCallback(std::function<void()> callback) { _onNewDayCallback = std::move(callback); }
  void AddTimeUpdateCallback(std::function<void(int64_t)> callback) { _onTimeUpdateCallback = std::move(callback); }
  void AddRequestServerTimeImpl(std::function<void()> callback) { _requestServerTimeImpl = std::move(callback); }
  void RemoveNewDayCallback() { _onNewDayCallback = nullptr; }
  void RemoveTimeUpdateCallback() { _onTimeUpdateCallback = nullptr; }
  void RemoveRequestServerTimeImpl() { _requestServerTimeImpl = nullptr; }

  void SendGetTimeRequest();
  void OnTimeResponse(int64_t time);
  void EnterForeground();
  // One frame with the engine's unscaled frame time.
  void Update(float unscaledDt);
  void OnNewDay();
  void SaveData();

  // The next local midnight after `t`, with the zone's standard offset.
  static int64_t GetNextNewDayWithLocalTime(int64_t t);
  static int64_t GetNextNewDayWithLocalTime(int64_t t, int64_t offsetSeconds);
  // The local day of `t` (days since the epoch, counted from local midnight with the zone's
  // standard offset): two times share a day number exactly when no new day lies between.
  static int64_t LocalDayNumber(int64_t t);
  static int64_t LocalDayNumber(int64_t t, int64_t offsetSeconds);
  // Seconds between time requests after `count` requests.
  static float RequestInterval(int32_t count);

  int64_t countdownNewDay() const { return _countdownNewDay; }
  static bool requestTimeOk() { return _requestTimeOk; }
  float playTime() const { return static_cast<float>(_data.playTime); }
  int64_t offlineTime() const { return _offlineTime; }
  int64_t curTime() const { return _curTime; }
  int64_t nextNewDay() const { return _nextNewDay; }
  int32_t requestCount() const { return _requestCount; }
  const GameTimeData& data() const { return _data; }

 private:
  void LoadData();
  void RequestTime();
  void SetCurrentTime(int64_t t);
  static std::string DateText(int64_t t);

  int64_t _curTime = 0;
  bool _isInit = false;
  GameTimeData _data;
  int64_t _lastSaveTime = 0;
  int64_t _nextNewDay = 0;
  int32_t _requestCount = 0;
  int64_t _offlineTime = 0;
  bool _isDirty = false;
  int32_t _saveInterval = 0;
  float _requestPassTime = 0.f;
  float _requestInterval = 0.f;
  std::function<void(int64_t)> _onTimeUpdateCallback;
  std::function<void()> _onNewDayCallback;
  std::function<void()> _requestServerTimeImpl;
  int64_t _countdownNewDay = 0;
  static inline SessionValue<bool> _requestTimeOk{false};
  float _secondTickInterval = 0.f;
};

}  // namespace Orvane
