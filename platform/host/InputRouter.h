#pragma once

#include <string_view>

#include "engine/Input.h"
#include "engine/InputScript.h"
#include "host/Viewport.h"

namespace engine {
class Engine;
}
namespace ui {
class Stage;
}

namespace host {

// The one road input takes to the game, whoever gives it: the window, an input script, a
// test. The mouse (or a pointer line of a script) is the primary pointer and touch 0 of
// engine::Input, and touch 0 of the UI stage; keys go by name; typed text goes to the
// focused text input. Positions are mapped by the viewport between the three spaces it
// names, so a press reaches the UI stage and the level scene at the same spot.
//
// Input is fed between frames: every feeding call made while the engine is inside
// Engine::Step throws std::logic_error (the stage would see a press in the middle of the
// frame that reads it).
class InputRouter {
 public:
  // `stage` may be nullptr (no UI).
  InputRouter(engine::Engine& engine, ui::Stage* stage, Viewport viewport);
  // On a target of the design size, where target and screen pixels differ only in y.
  InputRouter(engine::Engine& engine, ui::Stage* stage);

  void SetViewport(const Viewport& viewport) { viewport_ = viewport; }
  const Viewport& viewport() const { return viewport_; }

  // [SECTION] Target pixels: the window's, y down, letterbox bars included.
  void MouseDown(float x, float y);
  // Moves the pointer; while the button is held, touch 0 moves with it.
  void MouseMove(float x, float y);
  void MouseUp(float x, float y);
  bool mouseHeld() const { return mouseHeld_; }
  void Touch(engine::TouchPhase phase, int fingerId, float x, float y);

  // [SECTION] Screen pixels: y up, as engine::Input, the camera and scripts have them.
  void PointerDown(engine::Float2 screen);
  void PointerMove(engine::Float2 screen);
  void PointerUp(engine::Float2 screen);
  void TouchBegan(int fingerId, engine::Float2 screen);
  void TouchMoved(int fingerId, engine::Float2 screen);
  void TouchEnded(int fingerId, engine::Float2 screen);
  void TouchCanceled(int fingerId, engine::Float2 screen);

  // [SECTION] Stage units: a press and release at a point of the UI stage, as a finger on
  // the window would give it (tests aim at UI objects this way).
  void TapStage(ui::Vec2 stagePoint);

  // [SECTION] No position
  void Wheel(engine::Float2 delta);
  // A held key's repeats (`repeat`) press nothing again, but still edit the focused text
  // input: Backspace deletes, Return and Keypad Enter submit (once per press).
  void KeyDown(std::string_view name, bool repeat = false);
  void KeyUp(std::string_view name);
  // Typed text for the focused stage text input; with none, for the scenes (a selected
  // text field of a level).
  void TypeText(std::string_view utf8);
  // Whether a text input has the keyboard focus, a stage field or a selected level field
  // (keys are typing then).
  bool typing() const;
  void SetAcceleration(engine::Float3 g);
  void SetOrientation(engine::DeviceOrientation orientation);

  // A line of an input script: positions are screen pixels. Pointer lines act as the
  // mouse does (touch 0 included), so a script plays like a person at the window. The
  // stand-in lines (shake, turn, tilt) need the state of DeviceStandIns: ScriptPlayer plays
  // them; given here they throw std::logic_error.
  void Feed(const engine::InputScriptEvent& event);

 private:
  engine::Float2 Screen(float x, float y) const { return viewport_.TargetToScreen(x, y); }
  engine::Float2 Target(engine::Float2 screen) const { return viewport_.ScreenToTarget(screen.x, screen.y); }
  // Throws std::logic_error when the engine is inside a frame.
  void RequireBetweenFrames(const char* call) const;

  engine::Engine& engine_;
  engine::Input& input_;
  ui::Stage* stage_;
  Viewport viewport_;
  bool mouseHeld_ = false;
};

}  // namespace host
