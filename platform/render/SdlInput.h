#pragma once

#include <string>

union SDL_Event;

namespace host {
class InputRouter;
}

namespace render {

// Gives a window event to the input router (positions in target pixels); returns false
// for one it does not handle. Touch-emulated mouse events and buttons other than the
// left one are not handled.
bool HandleEvent(host::InputRouter& router, const SDL_Event& event);

// The engine's name of an SDL key ("Escape", "Space", "Return", "A", "Left"); "" for none.
std::string KeyName(int sdlKeycode);

}  // namespace render
