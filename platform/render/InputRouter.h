#pragma once

#include <string_view>

#include "engine/InputScript.h"
#include "render/Viewport.h"

union SDL_Event;

namespace engine {
class Input;
}
namespace ui {
class Stage;
}

namespace render {

// Carries input from the window (or a script standing in for it) to the game: the mouse
// is the primary pointer and touch 0 of engine::Input, and touch 0 of the UI stage; keys
// go by name; typed text goes to the focused text input. Positions come in target pixels
// and are mapped by the viewport (screen pixels, y up, for engine::Input; stage units for
// the stage). Call it between frames, never from inside Engine::Step.
class InputRouter {
 public:
  // `stage` may be nullptr (no UI).
  InputRouter(engine::Input& input, ui::Stage* stage, Viewport viewport);

  void SetViewport(const Viewport& viewport) { viewport_ = viewport; }
  const Viewport& viewport() const { return viewport_; }

  void MouseDown(float x, float y);
  // Moves the pointer; while the button is held, touch 0 moves with it.
  void MouseMove(float x, float y);
  void MouseUp(float x, float y);
  bool mouseHeld() const { return mouseHeld_; }
  void Touch(engine::TouchPhase phase, int fingerId, float x, float y);
  void Wheel(float dx, float dy);
  void KeyDown(std::string_view name);
  void KeyUp(std::string_view name);
  // Typed text for the focused text input, if any.
  void TypeText(std::string_view utf8);

  // A line of an input script: positions are screen pixels (y up, as engine::Input has
  // them). Pointer lines act as the mouse does (touch 0 included), so a script plays like
  // a person at the window.
  void Feed(const engine::InputScriptEvent& event);
  // A window event; returns false for one it does not handle.
  bool Handle(const SDL_Event& event);

 private:
  engine::Float2 Screen(float x, float y) const { return viewport_.TargetToScreen(x, y); }

  engine::Input& input_;
  ui::Stage* stage_;
  Viewport viewport_;
  bool mouseHeld_ = false;
};

// The engine's name of an SDL key ("Escape", "Space", "Return", "A", "Left"); "" for none.
std::string KeyName(int sdlKeycode);

}  // namespace render
