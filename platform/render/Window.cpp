#include "render/Window.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/Log.h"
#include "host/DeviceStandIns.h"
#include "host/InputRouter.h"
#include "render/SdlInput.h"

namespace render {

std::unique_ptr<Window> Window::Open(const std::string& title, Fonts* fonts) {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0')) {
    engine::Log::Info("render: no display (DISPLAY and WAYLAND_DISPLAY are unset); no window");
    return nullptr;
  }
  // Without this, SDL finds no display on virtual X servers that lack the RandR extension.
  setenv("SDL_VIDEO_X11_XRANDR", "0", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    engine::Log::Info(std::string("render: the display cannot be opened (") + SDL_GetError() + "); no window");
    return nullptr;
  }
  SDL_Rect usable{0, 0, 540, 960};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  int w = 540, h = 960;
  // Leave room for the window's frame.
  Viewport::FitDesign(usable.w * 9 / 10, usable.h * 9 / 10, w, h);
  SDL_Window* win = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (win == nullptr) {
    engine::Log::Info(std::string("render: no window (") + SDL_GetError() + ")");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // Paced by the display where the renderer can wait for its refresh.
  SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (r == nullptr) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED);
  if (r == nullptr) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
  if (r == nullptr) {
    engine::Log::Info(std::string("render: no renderer for the window (") + SDL_GetError() + ")");
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_StartTextInput();
  return std::unique_ptr<Window>(new Window(win, r, fonts));
}

Window::Window(SDL_Window* window, SDL_Renderer* renderer, Fonts* fonts)
    : window_(window), renderer_(renderer), fonts_(fonts), canvas_(std::make_unique<Canvas>(renderer, fonts)) {
  UpdateViewport();
  SDL_RendererInfo info{};
  const bool known = SDL_GetRendererInfo(renderer_, &info) == 0;
  vsync_ = known && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  engine::Log::Info(std::string("render: the window draws with ") + (known && info.name ? info.name : "a renderer") +
                    (vsync_ ? ", paced by the display's refresh" : ", paced by the frame's time"));
  // The picture on show stays until a frame differs from it.
  canvas_->SetSkipUnchanged(true);
}

Window::~Window() {
  SDL_StopTextInput();
  canvas_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(
      SDL_INIT_VIDEO);  // The last part of SDL to go takes the rest with it (its connections to the desktop).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void Window::UpdateViewport() {
  int w = 1, h = 1;
  // Drawing is in the renderer's pixels; on a high-density display they outnumber the
  // window's units, and mouse events come in window units.
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  viewport_ = Viewport(w, h);
}

bool Window::PumpEvents(host::DeviceStandIns& standIns) {
  int winW = 1, winH = 1;
  SDL_GetWindowSize(window_, &winW, &winH);
  const float kx = static_cast<float>(viewport_.targetWidth()) / static_cast<float>(winW > 0 ? winW : 1);
  const float ky = static_cast<float>(viewport_.targetHeight()) / static_cast<float>(winH > 0 ? winH : 1);
  bool open = true;
  SDL_Event ev;
  while (SDL_PollEvent(&ev) != 0) {
    switch (ev.type) {
      case SDL_QUIT: open = false; break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          UpdateViewport();
          standIns.router().SetViewport(viewport_);
        }
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
            ev.window.event == SDL_WINDOWEVENT_SHOWN || ev.window.event == SDL_WINDOWEVENT_RESTORED) {
          canvas_->Invalidate();  // the window's picture is to be drawn whole again
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        ev.button.x = static_cast<Sint32>(static_cast<float>(ev.button.x) * kx);
        ev.button.y = static_cast<Sint32>(static_cast<float>(ev.button.y) * ky);
        HandleEvent(standIns, ev);
        break;
      case SDL_MOUSEMOTION:
        ev.motion.x = static_cast<Sint32>(static_cast<float>(ev.motion.x) * kx);
        ev.motion.y = static_cast<Sint32>(static_cast<float>(ev.motion.y) * ky);
        HandleEvent(standIns, ev);
        break;
      default: HandleEvent(standIns, ev); break;
    }
  }
  return open;
}

bool Window::Present(const ui::Stage* stage, const FrameColors& colors) {
  DrawFrame(*canvas_, viewport_, stage, colors);
  if (!canvas_->handedOver()) return false;
  SDL_RenderPresent(renderer_);
  return true;
}

}  // namespace render
