#pragma once

#include <functional>
#include <string>

namespace Orvane {

// What the framework's utilities need to know about the host platform. The engine's device
// facts answer it once the engine runs; without one the game is a desktop program.
struct UtilPlatform {
  enum class Kind { Desktop, Android, IPhone };
  static Kind Current();
  // Hands a log line to the native side on iPhone; answers false when that failed.
  static inline std::function<bool(const std::string&)> NativeLog;
};

}  // namespace Orvane
