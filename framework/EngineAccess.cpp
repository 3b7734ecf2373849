#include "framework/EngineAccess.h"

#include <stdexcept>

#include "engine/Device.h"
#include "engine/Preferences.h"

namespace Orvane {

namespace {
engine::Preferences* g_prefs = nullptr;
engine::Device* g_device = nullptr;
}  // namespace

engine::Preferences& EngineAccess::Prefs() {
  if (g_prefs == nullptr) {
    throw std::logic_error(
        "EngineAccess::Prefs: no preference store (call EngineAccess::Use at start-up, before the framework)");
  }
  return *g_prefs;
}

bool EngineAccess::HasPrefs() { return g_prefs != nullptr; }

engine::Device& EngineAccess::Device() {
  if (g_device != nullptr) return *g_device;
  static engine::Device systemDevice;
  return systemDevice;
}

void EngineAccess::Use(engine::Preferences* prefs, engine::Device* device) {
  g_prefs = prefs;
  g_device = device;
}

}  // namespace Orvane
