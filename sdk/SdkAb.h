#pragma once

#include <string>

#include "framework/Session.h"
#include "sdk/IBridge.h"

namespace sdk {

// A/B values by group and key, group listeners, and the money-mode flag.
class SdkAb {
 public:
  static void OnGameInit();
  // Money mode: the SDK's allow-game-function switch and a 1 in one of the "eid" switches.
  static bool AllowGameFun() { return _allowGameFun; }
  static void UpdateAllowGameFun();
  static bool IsAuditMode();
  static bool IsRateOpen();
  // The caller's default when the group is empty or not a JSON object, or the key is
  // missing, empty or does not convert. T is int32_t or std::string.
  template <class T>
  static T GetFunAb(const std::string& serverName, const std::string& key, const T& defaultValue);
  static void AddAbListener(const std::string& serverName, bridge::AbAction action);
  static void RemoveAbListener(const std::string& serverName, const bridge::AbAction& action);

 private:
  static inline Orvane::SessionValue<bool> _allowGameFun{false};
  static inline Orvane::SessionValue<bridge::AbAction> _eidABCallback;
};

}  // namespace sdk
