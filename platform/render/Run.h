#pragma once

#include <filesystem>
#include <optional>

#include "engine/InputScript.h"
#include "host/Run.h"
#include "render/Frame.h"

namespace engine {
class Engine;
}
namespace ui {
class Stage;
}

namespace render {

class Fonts;
class Window;

using host::kFrameRate;

// Runs the game in the window in real time: each frame gives the window's events to the
// input router, steps the engine by the time that really passed and draws. Frames are paced
// to the display's refresh (vsync) or, without it, to kFrameRate by sleeping; a frame
// identical to the one on show is not drawn again, so a still window rests. Stops when the
// window is closed, the engine is asked to quit, or after `frames` frames (< 0: no limit).
// The engine's Screen and the stage's screen size follow the window. `stage` may be
// nullptr.
void RunWindow(engine::Engine& engine, ui::Stage* stage, Window& window, int frames = -1);

struct ScreenshotOptions {
  std::filesystem::path file;
  int frames = 1;
  std::optional<engine::InputScript> script;  // fed as the frames' time passes
  int width = 1080;
  int height = 1920;
  float dt = 1.f / kFrameRate;
  bool debugDraw = false;  // names, bounds and colliders over the pictures
};

// Runs `frames` frames of fixed time offscreen (host::RunHeadless on a target of the
// picture's size, so the script plays as at a window of that size), then draws the frame
// and writes it as PNG. No display is needed. Returns whether the picture was written.
bool RunScreenshot(engine::Engine& engine, ui::Stage* stage, Fonts* fonts, const ScreenshotOptions& options);

}  // namespace render
