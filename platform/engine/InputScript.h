#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Input.h"

namespace engine {

// One timed line of an input script (format in docs/input-scripts.md); host::ScriptPlayer
// plays a script through the input router:
//   0.50 down 540 960
//   1.00 key Escape
//   1.50 shake
// Shake, Turn and Tilt are the desktop's stand-ins for moving the phone (host::DeviceStandIns).
struct InputScriptEvent {
  enum class Op { Down, Move, Up, Touch, Wheel, Key, KeyDown, KeyUp, Text, Accel, Orientation, Shake, Turn, Tilt };

  double time = 0.0;  // seconds from the start of the script
  Op op = Op::Down;
  float x = 0.f, y = 0.f, z = 0.f;  // position, wheel delta, acceleration or tilt (degrees)
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  DeviceOrientation orientation = DeviceOrientation::Unknown;
  std::string key;  // a key name, or the word a text line types
  int line = 0;  // where it was written
};

struct InputScriptError {
  int line = 0;
  std::string message;
};

struct InputScript {
  std::vector<InputScriptEvent> events;  // in file order, times never decreasing
  std::vector<InputScriptError> errors;  // the lines that were skipped

  // Parses a whole script. A bad line is logged as "<source>:<line>: <what>; line skipped",
  // recorded in `errors`, and skipped; the rest still plays.
  static InputScript Parse(std::string_view text, std::string_view source = "input script");
  // Reads and parses a file; nullopt (logged) when it cannot be read.
  static std::optional<InputScript> Load(const std::filesystem::path& file);
};

}  // namespace engine
