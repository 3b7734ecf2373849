#include "framework/EngineAccess.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace Orvane {

namespace {
engine::Preferences* g_prefs = nullptr;
engine::Device* g_device = nullptr;
}  // namespace

engine::Preferences& EngineAccess::Prefs() {
  if (g_prefs != nullptr) return *g_prefs;
  if (engine::Engine::HasCurrent()) return engine::Engine::Current().Prefs();
  throw std::logic_error("EngineAccess::Prefs: no preference store (no engine running and none handed over)");
}

bool EngineAccess::HasPrefs() { return g_prefs != nullptr || engine::Engine::HasCurrent(); }

engine::Device& EngineAccess::Device() {
  if (g_device != nullptr) return *g_device;
  if (engine::Engine::HasCurrent()) return engine::Engine::Current().GetDevice();
  static engine::Device systemDevice;
  return systemDevice;
}

void EngineAccess::Use(engine::Preferences* prefs, engine::Device* device) {
  g_prefs = prefs;
  g_device = device;
}

}  // namespace Orvane
