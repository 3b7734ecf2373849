#pragma once

namespace engine {
class Preferences;
class Device;
}  // namespace engine

namespace Orvane {

// Where the framework reaches the preference store and the device facts: the running
// engine's, unless others were handed over with Use (tools and tests without an engine).
struct EngineAccess {
  // Throws std::logic_error when there is neither an engine nor a store handed over.
  static engine::Preferences& Prefs();
  static bool HasPrefs();
  // The handed-over device, else the engine's, else the system's facts.
  static engine::Device& Device();
  // Null for either goes back to the engine's.
  static void Use(engine::Preferences* prefs, engine::Device* device);
};

}  // namespace Orvane
