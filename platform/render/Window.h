#pragma once

#include <memory>
#include <string>

#include "host/Viewport.h"
#include "render/Canvas.h"
#include "render/Frame.h"

struct SDL_Window;
struct SDL_Renderer;

namespace host {
class DeviceStandIns;
}

namespace render {

using host::Viewport;
class Fonts;

// A desktop window of the design aspect, scaled to fit the display. Resizing keeps the
// picture at the design aspect with bars around it.
class Window {
 public:
  // nullptr (with a log line saying why) when there is no display to open it on:
  // neither DISPLAY nor WAYLAND_DISPLAY is set, or SDL cannot reach it.
  static std::unique_ptr<Window> Open(const std::string& title, Fonts* fonts);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const Viewport& viewport() const { return viewport_; }
  Fonts* fonts() const { return fonts_; }
  // Handles the queued window events, giving input to the stand-ins' router through them;
  // false once the window was asked to close. The router's viewport follows the window's size.
  bool PumpEvents(host::DeviceStandIns& standIns);
  // Draws the frame and shows it; a frame identical to the one on show is neither drawn
  // again nor shown (false), unless the window lost its picture (uncovered, resized).
  bool Present(const ui::Stage* stage, const FrameColors& colors = {});
  // Whether showing a frame waits for the display's refresh (the renderer has vsync).
  bool vsync() const { return vsync_; }
  // Names, bounds and colliders over the pictures (Painter::SetDebugDraw).
  void SetDebugDraw(bool on) { canvas_->SetDebugDraw(on); }

 private:
  Window(SDL_Window* window, SDL_Renderer* renderer, Fonts* fonts);
  void UpdateViewport();

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  Fonts* fonts_;
  std::unique_ptr<Canvas> canvas_;
  Viewport viewport_{1, 1};
  bool resized_ = false;
  bool vsync_ = false;
};

}  // namespace render
