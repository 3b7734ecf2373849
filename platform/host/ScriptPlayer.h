#pragma once

#include <cstddef>

#include "engine/InputScript.h"
#include "host/DeviceStandIns.h"

namespace host {

class InputRouter;

// Plays an input script through the input router as scripted time passes. Per frame,
// between frames:
//   player.Advance(dt);   // feeds every line due by the new time, in order
//   engine.Step(dt);
// Pointer and key lines go through the desktop's stand-ins as the window's mouse and keys
// do (a `key S` shakes as the S key does); the stand-in lines (shake, turn, tilt) are theirs.
class ScriptPlayer {
 public:
  ScriptPlayer(engine::InputScript script, InputRouter& router);

  void Advance(double dt);
  double elapsed() const { return elapsed_; }
  bool finished() const { return next_ >= script_.events.size(); }
  DeviceStandIns& standIns() { return standIns_; }

 private:
  void Feed(const engine::InputScriptEvent& event);

  engine::InputScript script_;
  InputRouter& router_;
  DeviceStandIns standIns_;
  double elapsed_ = 0.0;
  size_t next_ = 0;
};

}  // namespace host
