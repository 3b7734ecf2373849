#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Orvane {

// The device facts the framework and the SDK stubs read, from the engine's device.
struct UtilPlatform {
  enum class Kind { Desktop, Android, IPhone };
  static Kind Current();
  static int64_t NowMilliseconds();
  static int64_t LocalZoneOffsetSeconds();

  // Hands a log line to the native side on iPhone; answers false when that failed.
  static inline std::function<bool(const std::string&)> NativeLog;
};

}  // namespace Orvane
