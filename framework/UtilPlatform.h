#pragma once

#include <cstdint>

namespace Orvane {

// The device facts the framework and the SDK stubs read, from the engine's device.
struct UtilPlatform {
  enum class Kind { Desktop, Android, IPhone };
  static Kind Current();
  static int64_t NowMilliseconds();
  static int64_t LocalZoneOffsetSeconds();
};

}  // namespace Orvane
