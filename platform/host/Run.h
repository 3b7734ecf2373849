#pragma once

#include <functional>

#include "engine/InputScript.h"
#include "host/Viewport.h"

namespace engine {
class Engine;
}
namespace ui {
class Stage;
}

namespace host {

inline constexpr int kFrameRate = 60;

struct HeadlessOptions {
  int frames = 0;
  float dt = 1.f / kFrameRate;
  // Fed through the input router as the frames' time passes; nullptr: no input.
  const engine::InputScript* script = nullptr;
  // The target the run stands for (a window or an offscreen picture of this size).
  int width = static_cast<int>(Viewport::kDesignWidth);
  int height = static_cast<int>(Viewport::kDesignHeight);
  // Called before each frame's input and step: where a caller paces the frames (real
  // time) or does anything else between frames. May be empty.
  std::function<void()> beforeFrame;
  // Called after each frame; returning false ends the run. May be empty.
  std::function<bool()> afterFrame;
};

// Runs frames of fixed time without a window: per frame, the script's due lines go
// through the input router (a player at a window of the options' size), then the engine
// steps. Stops after `frames`, when the engine is asked to quit, or when afterFrame says
// so. Returns the number of frames run. `stage` may be nullptr.
int RunHeadless(engine::Engine& engine, ui::Stage* stage, const HeadlessOptions& options);

// The engine's screen and the stage take the picture's size.
void FitScreen(ui::Stage* stage, const Viewport& viewport);

}  // namespace host
