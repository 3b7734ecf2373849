#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Orvane {

// The device facts the framework and the SDK stubs read: platform, device clock and the
// local zone's standard offset. Tests pin them with the overrides; otherwise the device
// answers (a desktop program on the system clock).
struct UtilPlatform {
  enum class Kind { Desktop, Android, IPhone };
  static Kind Current();
  static int64_t NowMilliseconds();
  static int64_t LocalZoneOffsetSeconds();

  static inline std::optional<Kind> KindOverride;
  static inline std::function<int64_t()> ClockOverride;
  static inline std::optional<int64_t> ZoneOffsetOverride;

  // Hands a log line to the native side on iPhone; answers false when that failed.
  static inline std::function<bool(const std::string&)> NativeLog;
};

}  // namespace Orvane
