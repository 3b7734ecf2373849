#pragma once

#include <string>

#include "framework/Session.h"

namespace sdk {

// Reports a crash of the game: once started with the SDK's app id and with its handler
// enabled, an exception that escapes to the runtime is written to the engine log as an
// exception line naming the app id before the program ends.
class CrashReporter {
 public:
  static void Start(const std::string& appId);
  static void EnableExceptionHandler();
  static bool IsStarted() { return !_appId->empty(); }
  static const std::string& AppId() { return *_appId; }

 private:
  static void OnTerminate();
  static inline Orvane::SessionValue<std::string> _appId;
  static inline Orvane::SessionValue<bool> _handlerEnabled{false};
};

}  // namespace sdk
