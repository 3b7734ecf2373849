#include "render/SdlInput.h"

#include <optional>

#include <SDL.h>

#include "host/DeviceStandIns.h"
#include "host/InputRouter.h"

namespace render {

namespace {

std::optional<host::DeviceStandIns::Button> ButtonOf(const SDL_MouseButtonEvent& b) {
  if (b.which == SDL_TOUCH_MOUSEID) return std::nullopt;
  if (b.button == SDL_BUTTON_LEFT) return host::DeviceStandIns::Button::Left;
  if (b.button == SDL_BUTTON_RIGHT) return host::DeviceStandIns::Button::Right;
  return std::nullopt;
}

}  // namespace

bool HandleEvent(host::DeviceStandIns& standIns, const SDL_Event& ev) {
  host::InputRouter& router = standIns.router();
  switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const auto button = ButtonOf(ev.button);
      if (!button) return false;
      const float x = static_cast<float>(ev.button.x), y = static_cast<float>(ev.button.y);
      if (ev.type == SDL_MOUSEBUTTONDOWN) {
        standIns.MouseDown(*button, x, y);
      } else {
        standIns.MouseUp(*button, x, y);
      }
      return true;
    }
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return false;
      standIns.MouseMove(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
      return true;
    case SDL_MOUSEWHEEL: router.Wheel({ev.wheel.preciseX, ev.wheel.preciseY}); return true;
    case SDL_KEYDOWN: standIns.KeyDown(KeyName(ev.key.keysym.sym), ev.key.repeat != 0); return true;
    case SDL_KEYUP: standIns.KeyUp(KeyName(ev.key.keysym.sym)); return true;
    case SDL_TEXTINPUT: router.TypeText(ev.text.text); return true;
    default: return false;
  }
}

// The null check matters because building a std::string from a null pointer is undefined.
std::string KeyName(int sdlKeycode) {
  const char* n = SDL_GetKeyName(static_cast<SDL_Keycode>(sdlKeycode));
  return n != nullptr ? std::string(n) : std::string();
}

}  // namespace render
