#pragma once

#include <map>
#include <string>

#include "engine/GameObject.h"
#include "framework/Session.h"

// Haptic feedback on the persistent root object: a short tick and a longer warning, with the
// player's switch and per-key rate limits.
class SVibrationManager : public engine::Behaviour {
 public:
  static constexpr const char* S_PREF_VIBRATION_OPEN = "S_PREF_VIBRATION_OPEN";

  struct LimitVibrateItem {
    float passTime = 0.f;
    int32_t count = 0;
    float duration = 0.f;
    int32_t limit = 0;
  };

  static SVibrationManager* instance() { return s_instance; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  bool isVibrationOpen() const { return _isVibrationOpen; }
  void SetVibrationOpen(bool open);

  static void ShortVibrate();
  static void LongVibrate();
  static void ShortVibrateLimit(const std::string& key, float duration, int32_t limit);

  const std::map<std::string, LimitVibrateItem>& limits() const { return _limits; }

 private:
  static inline Orvane::SessionPointer<SVibrationManager> s_instance;
  bool _isVibrationOpen = true;
  std::map<std::string, LimitVibrateItem> _limits;
};
