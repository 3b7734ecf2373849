#pragma once

#include <string_view>

#include "engine/Input.h"

namespace host {

class InputRouter;

// What a desktop window cannot give but a phone can (shaking it, turning it, tilting it, a
// second finger), made from keys and mouse buttons and handed to the input router. The window
// gives its mouse and keys here (render::HandleEvent); input scripts give theirs here too
// (ScriptPlayer), so a script plays the stand-ins as a person at the window does.
//
//   S            shake: a burst of acceleration along the device's x axis, kShakeSeconds long
//   P U L R      turn upright (Portrait), upside down, landscape left, landscape right; the
//                accelerometer's gravity turns with the device
//   arrow keys   tilt while held: Left/Right turn the device in the screen's plane, Up/Down tip
//                its top away or toward you, by up to kMaxTiltDegrees; released, it levels again
//   F (held)     a second finger (touch 1) pinned where the pointer was when F went down
//   right button (held) the same, pinned where it was pressed
// The pinned finger stays while the pointer moves on, so the mouse's own press (touch 0) can
// go elsewhere: two fingers in two places.
//
// Every key also reaches the router as itself. While a text input has focus the letters are
// typing, not stand-ins. Until the first stand-in is used the device reports nothing of its
// own; from then on it starts upright (Portrait, gravity 0 -1 0).
//
// Time: the burst and the tilt move with Advance(dt), called between frames before the Step
// that should see them (the window's loop and ScriptPlayer do).
class DeviceStandIns {
 public:
  static constexpr std::string_view kShakeKey = "S";
  static constexpr std::string_view kPortraitKey = "P";
  static constexpr std::string_view kUpsideDownKey = "U";
  static constexpr std::string_view kLandscapeLeftKey = "L";
  static constexpr std::string_view kLandscapeRightKey = "R";
  static constexpr std::string_view kSecondFingerKey = "F";
  static constexpr int kSecondFinger = 1;  // touch 0 is the mouse's

  static constexpr float kShakeSeconds = 0.5f;
  static constexpr float kShakeAmplitude = 3.f;          // g, well past a shake detector's threshold
  static constexpr float kShakeHalfPeriod = 1.f / 12.f;  // the burst changes sign this often
  static constexpr float kMaxTiltDegrees = 45.f;
  static constexpr float kTiltDegreesPerSecond = 90.f;

  enum class Button { Left, Right };

  explicit DeviceStandIns(InputRouter& router);

  InputRouter& router() { return router_; }

  // [SECTION] The window's mouse and keys: target pixels (y down), as InputRouter's mouse.
  void MouseDown(Button button, float x, float y);
  void MouseMove(float x, float y);
  void MouseUp(Button button, float x, float y);
  void KeyDown(std::string_view name, bool repeat = false);
  void KeyUp(std::string_view name);

  // Moves the shake burst and the tilt on by `dt` seconds.
  void Advance(double dt);

  // [SECTION] The stand-ins themselves, as the keys give them (script lines call these).
  void Shake();
  void Turn(engine::DeviceOrientation orientation);
  // Sets the lean at rest, in degrees (right: the device turned clockwise in the screen's
  // plane; up: its top tipped away); the arrow keys lean from there.
  void SetTilt(float rightDegrees, float upDegrees);

  bool shaking() const { return shaking_; }
  bool secondFingerDown() const { return second_ != Second::None; }
  engine::DeviceOrientation orientation() const { return orientation_; }
  // The acceleration the device reports now (gravity, tilt and any burst), in g.
  engine::Float3 acceleration() const;

 private:
  enum class Second { None, Key, Button };

  void Upright();  // the state the stand-ins start from, given to the router once
  void Report();   // the current acceleration to the router
  void StandInKey(std::string_view name, bool down);
  void SecondDown(Second by, float x, float y);
  void SecondUp(Second by, float x, float y);

  InputRouter& router_;
  bool started_ = false;
  engine::DeviceOrientation orientation_ = engine::DeviceOrientation::Portrait;
  bool shaking_ = false;
  double shakeTime_ = 0.0;  // seconds into the burst
  // Lean in degrees: where it is, where it rests without arrows, and the arrows held.
  float tiltRight_ = 0.f, tiltUp_ = 0.f;
  float restRight_ = 0.f, restUp_ = 0.f;
  bool left_ = false, right_ = false, up_ = false, down_ = false;
  float pointerX_ = -1.f, pointerY_ = -1.f;  // target pixels; < 0: never moved
  Second second_ = Second::None;
  float secondX_ = 0.f, secondY_ = 0.f;
};

}  // namespace host
