/*
 * Turns an uncaught exception into one log line by installing a terminate handler for the process,
 * which still aborts afterwards.
 */
#include "sdk/CrashReporter.h"

#include <cstdlib>
#include <exception>

#include "engine/Log.h"

namespace sdk {

void CrashReporter::Start(const std::string& appId) { _appId = appId; }

void CrashReporter::EnableExceptionHandler() {
  if (*_handlerEnabled) return;
  _handlerEnabled = true;
  std::set_terminate(&CrashReporter::OnTerminate);
}

void CrashReporter::OnTerminate() {
  std::string what = "unknown failure";
  // A terminate with no active exception, such as destroying a joinable std::thread, leaves this
  // null and keeps "unknown failure".
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
      what = "an exception of unknown type";
    }
  }
  engine::Log::Exception("CrashReporter[" + (*_appId) + "]: the game ended on an uncaught exception: " + what);
  std::abort();
}

}  // namespace sdk
