/*
 * Decides which preference store and device the framework uses: one handed over for the session
 * first, then the running engine's. For the device there is a last resort, created on first need
 * and kept with the session's record.
 */
#include "framework/EngineAccess.h"

#include <memory>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "framework/Session.h"

namespace Orvane {

namespace {
// What the session was handed in place of the engine's, and its fallback device.
struct Handed {
  // Borrowed pointers: whoever hands them over keeps ownership and must keep them alive while they
  // are in use. The fallback device below is owned here.
  engine::Preferences* prefs = nullptr;
  engine::Device* device = nullptr;
  std::unique_ptr<engine::Device> systemDevice;
};
// Null without a session, so the lookups can still reach a running engine.
Handed* HandedOrNull() { return Session::HasCurrent() ? &Session::Current().Get<Handed>() : nullptr; }
}  // namespace

engine::Preferences& EngineAccess::Prefs() {
  if (Handed* h = HandedOrNull(); h != nullptr && h->prefs != nullptr) return *h->prefs;
  if (engine::Engine::HasCurrent()) return engine::Engine::Current().Prefs();
  throw std::logic_error("EngineAccess::Prefs: no preference store (no engine running and none handed over)");
}

bool EngineAccess::HasPrefs() {
  const Handed* h = HandedOrNull();
  return (h != nullptr && h->prefs != nullptr) || engine::Engine::HasCurrent();
}

engine::Device& EngineAccess::Device() {
  if (Handed* h = HandedOrNull(); h != nullptr && h->device != nullptr) return *h->device;
  if (engine::Engine::HasCurrent()) return engine::Engine::Current().GetDevice();
  // The fallback is stored in the session, so from here on a current session is required.
  Handed& h = Session::Current().Get<Handed>();
  if (!h.systemDevice) h.systemDevice = std::make_unique<engine::Device>();
  return *h.systemDevice;
}

// Both entries are overwritten together, so replacing one means passing the other again.
void EngineAccess::Use(engine::Preferences* prefs, engine::Device* device) {
  Handed& h = Session::Current().Get<Handed>();
  h.prefs = prefs;
  h.device = device;
}

}  // namespace Orvane
