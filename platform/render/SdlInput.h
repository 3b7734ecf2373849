#pragma once

#include <string>

union SDL_Event;

namespace host {
class DeviceStandIns;
}

namespace render {

// Gives a window event to the input router through the desktop's stand-ins (positions in
// target pixels); returns false for one it does not handle. The left button is the mouse
// (touch 0), the right one the second finger (touch 1); keys go by name, and the stand-ins
// make shakes, turns, tilts and a pinned second finger of theirs (host/DeviceStandIns.h).
// Touch-emulated mouse events and the other buttons are not handled.
bool HandleEvent(host::DeviceStandIns& standIns, const SDL_Event& event);

// The engine's name of an SDL key ("Escape", "Space", "Return", "A", "Left"); "" for none.
std::string KeyName(int sdlKeycode);

}  // namespace render
