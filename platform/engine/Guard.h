#pragma once

// Calls into game code from the engine: an exception is logged and the engine goes on.

#include <exception>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace engine {
class Component;
namespace detail {

// "Mover.Update on \"Level/Player\""
std::string DescribeCall(const Component& c, std::string_view call);
void LogCallFailure(const std::string& where, const char* what);

template <class F>
void Guarded(const Component& c, std::string_view call, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    LogCallFailure(DescribeCall(c, call), e.what());
  } catch (...) {
    LogCallFailure(DescribeCall(c, call), "unknown exception");
  }
}

template <class F>
void Guarded(std::string_view where, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    LogCallFailure(std::string(where), e.what());
  } catch (...) {
    LogCallFailure(std::string(where), "unknown exception");
  }
}

}  // namespace detail
}  // namespace engine
