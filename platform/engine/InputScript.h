#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Input.h"

namespace engine {

// One timed line of an input script (format in docs/input-scripts.md):
//   0.50 down 540 960
//   1.00 key Escape
struct InputScriptEvent {
  enum class Op { Down, Move, Up, Touch, Wheel, Key, KeyDown, KeyUp, Accel, Orientation };

  double time = 0.0;  // seconds from the start of the script
  Op op = Op::Down;
  float x = 0.f, y = 0.f, z = 0.f;  // position, wheel delta or acceleration
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  DeviceOrientation orientation = DeviceOrientation::Unknown;
  std::string key;
  int line = 0;  // where it was written

  // Queues the event on `input`; "key" queues a press and its release together.
  void FeedTo(Input& input) const;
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

// Feeds a script to Input as scripted time passes. Per frame, before the game reads input:
//   player.Advance(dt);   // queues every event due by the new time, in order
//   input.BeginFrame();
class InputScriptPlayer {
 public:
  InputScriptPlayer(InputScript script, Input& input);

  void Advance(double dt);
  double Elapsed() const { return elapsed_; }
  bool Finished() const { return next_ >= script_.events.size(); }

 private:
  InputScript script_;
  Input& input_;
  double elapsed_ = 0.0;
  size_t next_ = 0;
};

}  // namespace engine
