#pragma once

#include <cstddef>

#include "engine/InputScript.h"

namespace host {

class InputRouter;

// Plays an input script through the input router as scripted time passes. Per frame,
// between frames:
//   player.Advance(dt);   // feeds every line due by the new time, in order
//   engine.Step(dt);
class ScriptPlayer {
 public:
  ScriptPlayer(engine::InputScript script, InputRouter& router);

  void Advance(double dt);
  double elapsed() const { return elapsed_; }
  bool finished() const { return next_ >= script_.events.size(); }

 private:
  engine::InputScript script_;
  InputRouter& router_;
  double elapsed_ = 0.0;
  size_t next_ = 0;
};

}  // namespace host
