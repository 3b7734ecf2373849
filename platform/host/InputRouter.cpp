/*
 * Passes input from a window, a script or a test on to the engine's input state and, for touches,
 * typed text and the keys a text field acts on, to the stage as well. Mouse calls and Touch work
 * in target pixels. The calls that take engine screen points convert back to target pixels and go
 * through those same methods, so both routes share one held-button state. Feeding must happen
 * between frames: a call made inside a Step throws.
 */
#include "host/InputRouter.h"

#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/LegacyUi.h"
#include "ui/Stage.h"
#include "ui/Text.h"

namespace host {

namespace {

// Null means that no stage field takes the keyboard: there is no stage, nothing has focus, or the
// focused object is not a text input.
ui::TextInput* FocusedInput(ui::Stage* stage) {
  if (stage == nullptr || stage->focus() == nullptr) return nullptr;
  return stage->focus()->As<ui::TextInput>();
}

}  // namespace

// The stage may be null; touches, keys and text then go to the engine alone.
InputRouter::InputRouter(engine::Engine& engine, ui::Stage* stage, Viewport viewport)
    : engine_(engine), input_(engine.GetInput()), stage_(stage), viewport_(viewport) {}

InputRouter::InputRouter(engine::Engine& engine, ui::Stage* stage)
    : InputRouter(engine, stage,
                  Viewport(static_cast<int>(Viewport::kDesignWidth), static_cast<int>(Viewport::kDesignHeight))) {}

// The name in the message is that of the method that checks, so a bad PointerDown is reported as
// MouseDown.
void InputRouter::RequireBetweenFrames(const char* call) const {
  if (!engine_.inFrame()) return;
  throw std::logic_error(std::string("host::InputRouter::") + call +
                         ": input fed from inside Engine::Step (a behaviour or frame callback feeding the "
                         "router?); feed input between frames, before the Step that reads it");
}

// The mouse is the primary pointer, and while its button is held, touch 0 as well.
void InputRouter::MouseDown(float x, float y) {
  RequireBetweenFrames("MouseDown");
  if (mouseHeld_) MouseUp(x, y);  // a lost release (focus left the window) ends the old press
  mouseHeld_ = true;
  input_.PointerDown(Screen(x, y));
  Touch(engine::TouchPhase::Began, 0, x, y);
}

void InputRouter::MouseMove(float x, float y) {
  RequireBetweenFrames("MouseMove");
  input_.PointerMove(Screen(x, y));
  // Hovering moves the engine's pointer only; the stage hears of the mouse just while it is
  // pressed.
  if (mouseHeld_) Touch(engine::TouchPhase::Moved, 0, x, y);
}

void InputRouter::MouseUp(float x, float y) {
  RequireBetweenFrames("MouseUp");
  // A release without a press is dropped, so touch 0 never ends twice for one mouse press.
  if (!mouseHeld_) return;
  mouseHeld_ = false;
  input_.PointerUp(Screen(x, y));
  Touch(engine::TouchPhase::Ended, 0, x, y);
}

// The engine and the stage get the same touch, each in its own coordinates. Finger 0 is also the
// mouse's, but calling this directly leaves mouseHeld_ as it was.
void InputRouter::Touch(engine::TouchPhase phase, int fingerId, float x, float y) {
  RequireBetweenFrames("Touch");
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
    // Only the engine can tell a cancel from a release; the stage gets TouchEnd for both.
    case engine::TouchPhase::Canceled:
      input_.TouchCanceled(fingerId, s);
      if (stage_ != nullptr) stage_->TouchEnd(fingerId, p.x, p.y);
      break;
  }
}

void InputRouter::PointerDown(engine::Float2 screen) {
  const engine::Float2 t = Target(screen);
  MouseDown(t.x, t.y);
}
void InputRouter::PointerMove(engine::Float2 screen) {
  const engine::Float2 t = Target(screen);
  MouseMove(t.x, t.y);
}
void InputRouter::PointerUp(engine::Float2 screen) {
  const engine::Float2 t = Target(screen);
  MouseUp(t.x, t.y);
}
void InputRouter::TouchBegan(int fingerId, engine::Float2 screen) {
  const engine::Float2 t = Target(screen);
  Touch(engine::TouchPhase::Began, fingerId, t.x, t.y);
}
void InputRouter::TouchMoved(int fingerId, engine::Float2 screen) {
  const engine::Float2 t = Target(screen);
  Touch(engine::TouchPhase::Moved, fingerId, t.x, t.y);
}
void InputRouter::TouchEnded(int fingerId, engine::Float2 screen) {
  const engine::Float2 t = Target(screen);
  Touch(engine::TouchPhase::Ended, fingerId, t.x, t.y);
}
void InputRouter::TouchCanceled(int fingerId, engine::Float2 screen) {
  const engine::Float2 t = Target(screen);
  Touch(engine::TouchPhase::Canceled, fingerId, t.x, t.y);
}

// Press and release come with no Step between them. If the mouse was already held, MouseDown ends
// that press first, and the button's real release is later ignored.
void InputRouter::TapStage(ui::Vec2 stagePoint) {
  const ui::Vec2 t = viewport_.StageToTarget(stagePoint.x, stagePoint.y);
  MouseDown(t.x, t.y);
  MouseUp(t.x, t.y);
}

void InputRouter::Wheel(engine::Float2 delta) {
  RequireBetweenFrames("Wheel");
  input_.Wheel(delta);
}

void InputRouter::KeyDown(std::string_view name, bool repeat) {
  RequireBetweenFrames("KeyDown");
  if (name.empty()) return;
  // The engine sees a held key as one press; repeats matter only to the focused field below.
  if (!repeat) input_.KeyDown(name);
  if (ui::TextInput* field = FocusedInput(stage_)) {
    // Holding Backspace keeps deleting, while holding Return submits once. Submitting does not
    // need the field to be editable.
    if (name == "Backspace" && field->editable()) field->DeleteBackward();
    if ((name == "Return" || name == "Keypad Enter") && !repeat) field->Submit();
  }
}

void InputRouter::KeyUp(std::string_view name) {
  RequireBetweenFrames("KeyUp");
  if (!name.empty()) input_.KeyUp(name);
}

void InputRouter::TypeText(std::string_view utf8) {
  RequireBetweenFrames("TypeText");
  if (ui::TextInput* field = FocusedInput(stage_)) {
    // Text for a focused field that is not editable is dropped, not passed on to the scenes.
    if (field->editable()) field->InputText(utf8);
    return;
  }
  // No stage field has the focus: the text goes to the scenes, where a selected text field
  // of a level takes it.
  input_.TypeText(utf8);
}

// A focused stage field counts even when it is not editable, but a level's field must be
// interactable.
bool InputRouter::typing() const {
  if (FocusedInput(stage_) != nullptr) return true;
  // A selected text field of a level takes the keyboard as well.
  const engine::EventSystem* events = engine::EventSystem::current();
  const engine::GameObject* selected = events != nullptr ? events->currentSelectedGameObject() : nullptr;
  const auto* field = selected != nullptr ? selected->GetComponent<engine::InputField>() : nullptr;
  return field != nullptr && field->interactable;
}

void InputRouter::SetAcceleration(engine::Float3 g) {
  RequireBetweenFrames("SetAcceleration");
  input_.SetAcceleration(g);
}

void InputRouter::SetOrientation(engine::DeviceOrientation orientation) {
  RequireBetweenFrames("SetOrientation");
  input_.SetOrientation(orientation);
}

void InputRouter::Feed(const engine::InputScriptEvent& e) {
  using Op = engine::InputScriptEvent::Op;
  // A position for pointer and touch events, but the scroll amount for Wheel.
  const engine::Float2 at{e.x, e.y};
  switch (e.op) {
    case Op::Down: PointerDown(at); break;
    case Op::Move: PointerMove(at); break;
    case Op::Up: PointerUp(at); break;
    case Op::Touch:
      switch (e.phase) {
        case engine::TouchPhase::Began: TouchBegan(e.fingerId, at); break;
        case engine::TouchPhase::Ended: TouchEnded(e.fingerId, at); break;
        case engine::TouchPhase::Canceled: TouchCanceled(e.fingerId, at); break;
        default: TouchMoved(e.fingerId, at); break;
      }
      break;
    case Op::Wheel: Wheel(at); break;
    // Down and up fall between the same two frames; a key to be held across frames needs KeyDown
    // and KeyUp events.
    case Op::Key:
      KeyDown(e.key);
      KeyUp(e.key);
      break;
    case Op::KeyDown: KeyDown(e.key); break;
    case Op::KeyUp: KeyUp(e.key); break;
    case Op::Text: TypeText(e.key); break;
    case Op::Accel: SetAcceleration({e.x, e.y, e.z}); break;
    case Op::Orientation: SetOrientation(e.orientation); break;
    case Op::Shake:
    case Op::Turn:
    case Op::Tilt:
      throw std::logic_error("host::InputRouter::Feed: line " + std::to_string(e.line) +
                             " is a stand-in for moving the device (shake, turn, tilt); play the script with "
                             "host::ScriptPlayer, whose DeviceStandIns make it");
  }
}

}  // namespace host
