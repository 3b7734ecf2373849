#include "render/SdlInput.h"

#include <SDL.h>

#include "host/InputRouter.h"

namespace render {

bool HandleEvent(host::InputRouter& router, const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (ev.button.button != SDL_BUTTON_LEFT || ev.button.which == SDL_TOUCH_MOUSEID) return false;
      router.MouseDown(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (ev.button.button != SDL_BUTTON_LEFT || ev.button.which == SDL_TOUCH_MOUSEID) return false;
      router.MouseUp(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
      return true;
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return false;
      router.MouseMove(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
      return true;
    case SDL_MOUSEWHEEL: router.Wheel({ev.wheel.preciseX, ev.wheel.preciseY}); return true;
    case SDL_KEYDOWN: router.KeyDown(KeyName(ev.key.keysym.sym), ev.key.repeat != 0); return true;
    case SDL_KEYUP: router.KeyUp(KeyName(ev.key.keysym.sym)); return true;
    case SDL_TEXTINPUT: router.TypeText(ev.text.text); return true;
    default: return false;
  }
}

std::string KeyName(int sdlKeycode) {
  const char* n = SDL_GetKeyName(static_cast<SDL_Keycode>(sdlKeycode));
  return n != nullptr ? std::string(n) : std::string();
}

}  // namespace render
