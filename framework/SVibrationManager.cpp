/*
 * Plays haptic patterns through static calls that do nothing unless a manager is registered and
 * the saved switch is on. Awake registers the manager and reads the switch, and SetVibrationOpen
 * changes and saves it. ShortVibrateLimit counts ticks per key, while Update gives them back over
 * time.
 */
#include "framework/SVibrationManager.h"

#include "engine/Engine.h"
#include "engine/Haptics.h"
#include "engine/Preferences.h"
#include "framework/EngineAccess.h"

using Orvane::EngineAccess;

void SVibrationManager::Awake() {
  s_instance = this;
  _isVibrationOpen = EngineAccess::Prefs().GetInt(S_PREF_VIBRATION_OPEN, 1) == 1;
}

void SVibrationManager::OnDestroy() {
  // A newer manager may already have taken the place, and it must stay.
  if (s_instance == this) s_instance = nullptr;
}

void SVibrationManager::SetVibrationOpen(bool open) {
  if (open == _isVibrationOpen) return;
  _isVibrationOpen = open;
  engine::Preferences& prefs = EngineAccess::Prefs();
  prefs.SetInt(S_PREF_VIBRATION_OPEN, open ? 1 : 0);
  prefs.Save();
}

void SVibrationManager::ShortVibrate() {
  if (s_instance != nullptr && s_instance->_isVibrationOpen) engine::Haptics::Play(engine::Haptics::Pattern::Selection);
}

void SVibrationManager::LongVibrate() {
  if (s_instance != nullptr && s_instance->_isVibrationOpen) engine::Haptics::Play(engine::Haptics::Pattern::Warning);
}

void SVibrationManager::ShortVibrateLimit(const std::string& key, float duration, int32_t limit) {
  if (s_instance == nullptr || !s_instance->_isVibrationOpen) return;
  auto& limits = s_instance->_limits;
  auto it = limits.find(key);
  if (it == limits.end()) {
    limits[key] = LimitVibrateItem{0.f, 1, duration, limit};
  } else {
    it->second.duration = duration;
    it->second.limit = limit;
    // With a limit of 3 and a duration of 1, three quick calls play and a fourth is refused until
    // Update lowers the count.
    if (it->second.count >= limit) return;
    ++it->second.count;
  }
  engine::Haptics::Play(engine::Haptics::Pattern::Selection);
}

void SVibrationManager::Update() {
  const float dt = engine::Engine::Current().GetTime().deltaTime();
  for (auto& [key, item] : _limits) {
    item.passTime += dt;
    // The time runs on even at a count of 0, so a tick may come back sooner than a full duration
    // after it played.
    if (item.passTime >= item.duration) {
      item.passTime = 0.f;
      item.count = item.count - 1 > 0 ? item.count - 1 : 0;
    }
  }
}
