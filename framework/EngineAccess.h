#pragma once

namespace engine {
class Preferences;
class Device;
}  // namespace engine

namespace Orvane {

// Where the framework reaches the engine's preference store and device facts. The program
// (or a test) hands them over once at start; the framework never owns them.
struct EngineAccess {
  // Throws std::logic_error when no store was handed over.
  static engine::Preferences& Prefs();
  static bool HasPrefs();
  // The device given to Use, or the system's facts.
  static engine::Device& Device();
  // Either may be null: a null device goes back to the system's facts.
  static void Use(engine::Preferences* prefs, engine::Device* device);
};

}  // namespace Orvane
