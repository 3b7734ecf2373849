/*
 * Turns mouse, touch, key and text events into calls on the engine's input and, when there is one,
 * the UI stage. Positions arrive in target pixels and are converted separately for the two
 * receivers. SDL events enter through Handle and scripted ones through Feed, and both reach the
 * same mouse methods, which share mouseHeld_. The held mouse also acts as touch 0, so code that
 * follows only touches sees it too.
 */
#include "render/InputRouter.h"

#include <SDL.h>

#include <string>

#include "engine/Input.h"
#include "ui/Stage.h"
#include "ui/Text.h"

namespace render {

InputRouter::InputRouter(engine::Input& input, ui::Stage* stage, Viewport viewport)
    : input_(input), stage_(stage), viewport_(viewport) {}

// A press while mouseHeld_ is still set first sends a full release at the new position, so two
// mouse presses in a row never begin touch 0 twice without an end between them.
void InputRouter::MouseDown(float x, float y) {
  const engine::Float2 s = Screen(x, y);
  if (mouseHeld_) MouseUp(x, y);  // a lost release (focus left the window) ends the old press
  mouseHeld_ = true;
  input_.PointerDown(s);
  input_.TouchBegan(0, s);
  if (stage_ != nullptr) {
    const ui::Vec2 p = viewport_.TargetToStage(x, y);
    stage_->TouchBegin(0, p.x, p.y);
  }
}

void InputRouter::MouseMove(float x, float y) {
  const engine::Float2 s = Screen(x, y);
  input_.PointerMove(s);
  // A hovering mouse moves only the pointer, as its touch 0 lasts from press to release.
  if (!mouseHeld_) return;
  input_.TouchMoved(0, s);
  if (stage_ != nullptr) {
    const ui::Vec2 p = viewport_.TargetToStage(x, y);
    stage_->TouchMove(0, p.x, p.y);
  }
}

void InputRouter::MouseUp(float x, float y) {
  // A release with no press held is dropped, so neither receiver gets an end without a beginning.
  if (!mouseHeld_) return;
  mouseHeld_ = false;
  const engine::Float2 s = Screen(x, y);
  input_.PointerUp(s);
  input_.TouchEnded(0, s);
  if (stage_ != nullptr) {
    const ui::Vec2 p = viewport_.TargetToStage(x, y);
    stage_->TouchEnd(0, p.x, p.y);
  }
}

void InputRouter::Touch(engine::TouchPhase phase, int fingerId, float x, float y) {
  const engine::Float2 s = Screen(x, y);
  const ui::Vec2 p = viewport_.TargetToStage(x, y);
  switch (phase) {
    case engine::TouchPhase::Began:
      input_.TouchBegan(fingerId, s);
      if (stage_ != nullptr) stage_->TouchBegin(fingerId, p.x, p.y);
      break;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary:
      input_.TouchMoved(fingerId, s);
      if (stage_ != nullptr) stage_->TouchMove(fingerId, p.x, p.y);
      break;
    case engine::TouchPhase::Ended:
      input_.TouchEnded(fingerId, s);
      if (stage_ != nullptr) stage_->TouchEnd(fingerId, p.x, p.y);
      break;
    case engine::TouchPhase::Canceled:
      input_.TouchCanceled(fingerId, s);
      // The stage gets an ordinary end here; only the input is told that the touch was cancelled.
      if (stage_ != nullptr) stage_->TouchEnd(fingerId, p.x, p.y);
      break;
  }
}

void InputRouter::Wheel(float dx, float dy) { input_.Wheel({dx, dy}); }
void InputRouter::KeyDown(std::string_view name) {
  if (!name.empty()) input_.KeyDown(name);
}
void InputRouter::KeyUp(std::string_view name) {
  if (!name.empty()) input_.KeyUp(name);
}

void InputRouter::TypeText(std::string_view utf8) {
  if (stage_ == nullptr) return;
  if (auto* field = stage_->focus() != nullptr ? stage_->focus()->As<ui::TextInput>() : nullptr) {
    if (field->editable()) field->InputText(utf8);
  }
}

void InputRouter::Feed(const engine::InputScriptEvent& e) {
  using Op = engine::InputScriptEvent::Op;
  // Script positions are screen coordinates, while the methods below take target pixels and map
  // them back themselves, so passing e.x and e.y straight on would convert them twice.
  const engine::Float2 t = viewport_.ScreenToTarget(e.x, e.y);
  const float x = t.x, y = t.y;
  switch (e.op) {
    case Op::Down: MouseDown(x, y); break;
    case Op::Move: MouseMove(x, y); break;
    case Op::Up: MouseUp(x, y); break;
    case Op::Touch: Touch(e.phase, e.fingerId, x, y); break;
    default: e.FeedTo(input_); break;  // keys, wheel, sensors: no position to map
  }
}

bool InputRouter::Handle(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL also makes mouse events out of touches; they are refused so that a finger does not
      // press as the mouse as well.
      if (ev.button.button != SDL_BUTTON_LEFT || ev.button.which == SDL_TOUCH_MOUSEID) return false;
      MouseDown(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (ev.button.button != SDL_BUTTON_LEFT || ev.button.which == SDL_TOUCH_MOUSEID) return false;
      MouseUp(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
      return true;
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return false;
      MouseMove(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
      return true;
    case SDL_MOUSEWHEEL:
      Wheel(ev.wheel.preciseX, ev.wheel.preciseY);
      return true;
    case SDL_KEYDOWN: {
      const std::string name = KeyName(ev.key.keysym.sym);
      // Auto-repeat is kept from the input, so a held key goes down once. Below, a held Backspace
      // goes on deleting, while Return submits once per press.
      if (ev.key.repeat == 0) KeyDown(name);
      // Editing keys of the focused text input.
      if (stage_ != nullptr && stage_->focus() != nullptr) {
        if (auto* field = stage_->focus()->As<ui::TextInput>()) {
          if (ev.key.keysym.sym == SDLK_BACKSPACE && field->editable()) field->DeleteBackward();
          if ((ev.key.keysym.sym == SDLK_RETURN || ev.key.keysym.sym == SDLK_KP_ENTER) && ev.key.repeat == 0) field->Submit();
        }
      }
      return true;
    }
    case SDL_KEYUP:
      KeyUp(KeyName(ev.key.keysym.sym));
      return true;
    case SDL_TEXTINPUT:
      TypeText(ev.text.text);
      return true;
    default:
      return false;
  }
}

// SDL gives an empty name for a key it has none for, which KeyDown and KeyUp then ignore.
std::string KeyName(int sdlKeycode) {
  const char* n = SDL_GetKeyName(static_cast<SDL_Keycode>(sdlKeycode));
  return n != nullptr ? std::string(n) : std::string();
}

}  // namespace render
