#pragma once

#include <filesystem>
#include <optional>

#include "engine/InputScript.h"
#include "render/Frame.h"

namespace engine {
class Engine;
}
namespace ui {
class Stage;
}

namespace render {

class Fonts;
class InputRouter;
class Window;

inline constexpr int kFrameRate = 60;

// Runs the game in the window in real time: each frame handles the window's events,
// steps the engine by the time that really passed and draws. Stops when the window is
// closed, the engine is asked to quit, or after `frames` frames (< 0: no limit). The
// engine's Screen and the stage's screen size follow the window. `stage` may be nullptr.
void RunWindow(engine::Engine& engine, ui::Stage* stage, Window& window, int frames = -1);

// Runs `frames` frames of `dt` without drawing, on a screen of the design size, feeding
// the script (may be nullptr) as a player at the window would: pointer lines reach the UI
// stage as touches too. Stops early when the engine is asked to quit.
void RunHeadless(engine::Engine& engine, ui::Stage* stage, int frames, const engine::InputScript* script,
                 float dt = 1.f / kFrameRate);

struct ScreenshotOptions {
  std::filesystem::path file;
  int frames = 1;
  std::optional<engine::InputScript> script;  // fed as the frames' time passes
  int width = 1080;
  int height = 1920;
  float dt = 1.f / kFrameRate;
};

// Runs `frames` frames of fixed time offscreen, feeding the script as a player at the
// window would, then draws the frame and writes it as PNG. No display is needed. Returns
// whether the picture was written.
bool RunScreenshot(engine::Engine& engine, ui::Stage* stage, Fonts* fonts, const ScreenshotOptions& options);

// Feeds a script's events as scripted time passes, through an input router: call
// Advance(dt) before each Engine::Step(dt).
class ScriptFeeder {
 public:
  ScriptFeeder(const engine::InputScript& script, InputRouter& router) : script_(script), router_(router) {}
  void Advance(double dt);
  bool finished() const { return next_ >= script_.events.size(); }

 private:
  const engine::InputScript& script_;
  InputRouter& router_;
  double elapsed_ = 0.0;
  size_t next_ = 0;
};

}  // namespace render
