#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "host/Viewport.h"
#include "render/Canvas.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace ui {
class Stage;
}

namespace render {

using host::Viewport;

class Fonts;

// Colours of the parts of a frame that nothing authored covers.
struct FrameColors {
  ui::Color letterbox{0.06f, 0.06f, 0.07f, 1.f};
  ui::Color background{0.17f, 0.19f, 0.23f, 1.f};  // the screen under the level scene
};

// Draws one frame of whatever the engine and the stage hold now: the letterbox bars, the
// screen's background, the level scene of the live engine (if any), then the UI tree over
// it. `stage` may be nullptr.
void DrawFrame(Canvas& canvas, const Viewport& viewport, const ui::Stage* stage, const FrameColors& colors = {});

// A frame drawn in memory with the software renderer: no display needed.
class Offscreen {
 public:
  // Throws std::logic_error when SDL cannot make the surface or its renderer.
  Offscreen(int width, int height, Fonts* fonts);
  ~Offscreen();
  Offscreen(const Offscreen&) = delete;
  Offscreen& operator=(const Offscreen&) = delete;

  const Viewport& viewport() const { return viewport_; }
  Canvas& canvas() { return *canvas_; }
  void Draw(const ui::Stage* stage, const FrameColors& colors = {});

  // The pixel at target (x, y) as 0xRRGGBB; 0 outside.
  uint32_t Pixel(int x, int y) const;
  // Writes the frame as PNG; false (logged) when it cannot.
  bool SavePng(const std::filesystem::path& file) const;
  SDL_Surface* surface() const { return surface_; }

 private:
  Viewport viewport_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Canvas> canvas_;
};

}  // namespace render
