/*
 * Lets a mouse and keyboard play the parts of a device's motion sensor, orientation and second
 * finger, sending the results to the InputRouter. Keys and direct calls change the orientation,
 * tilt and shake state; Advance moves tilt and shake along with time, and Report sends the
 * acceleration computed from them. Nothing about orientation or motion is sent until the first
 * such use calls Upright. The second finger is a single touch shared by a mouse button and a key,
 * and belongs to whichever pressed first.
 */
#include "host/DeviceStandIns.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/InputRouter.h"

namespace host {

namespace {

// Compares key names ignoring case for ASCII letters only; other characters must match exactly.
bool Is(std::string_view name, std::string_view key) {
  if (name.size() != key.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(name[i]) != lower(key[i])) return false;
  }
  return true;
}

// Gravity in the device's axes (x right, y up, z out of the screen), in g.
engine::Float3 Gravity(engine::DeviceOrientation o) {
  using O = engine::DeviceOrientation;
  switch (o) {
    case O::PortraitUpsideDown: return {0.f, 1.f, 0.f};
    case O::LandscapeLeft: return {-1.f, 0.f, 0.f};
    case O::LandscapeRight: return {1.f, 0.f, 0.f};
    case O::FaceUp: return {0.f, 0.f, -1.f};
    case O::FaceDown: return {0.f, 0.f, 1.f};
    case O::Portrait:
    case O::Unknown: break;
  }
  return {0.f, -1.f, 0.f};
}

float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.f; }

// Moves `value` toward `target` by at most `step`.
float Toward(float value, float target, float step) {
  // The clamp to target prevents overshoot: from 9 toward 10 with step 3 gives 10. Advance relies
  // on landing exactly on the target.
  if (value < target) return std::min(value + step, target);
  return std::max(value - step, target);
}

}  // namespace

DeviceStandIns::DeviceStandIns(InputRouter& router) : router_(router) {}

// Sends the starting orientation and gravity once. Callers run it before changing state, so the
// router gets the resting pose first.
void DeviceStandIns::Upright() {
  if (started_) return;
  started_ = true;
  router_.SetOrientation(orientation_);
  Report();
}

engine::Float3 DeviceStandIns::acceleration() const {
  engine::Float3 g = Gravity(orientation_);
  // Turned in the screen's plane (about z), then tipped (about x).
  const float a = Radians(tiltRight_);
  const float b = Radians(tiltUp_);
  // Built in a new value because both x and y need the old pair. Upright portrait (0, -1, 0) with
  // tiltRight_ at 30 degrees becomes about (0.5, -0.87, 0).
  const engine::Float3 r{g.x * std::cos(a) - g.y * std::sin(a), g.x * std::sin(a) + g.y * std::cos(a), g.z};
  g = {r.x, r.y * std::cos(b) - r.z * std::sin(b), r.y * std::sin(b) + r.z * std::cos(b)};
  if (shaking_) {
    // Even half periods push x one way and odd ones the other, starting with the positive side.
    const bool firstHalf = static_cast<int>(shakeTime_ / kShakeHalfPeriod) % 2 == 0;
    g.x += firstHalf ? kShakeAmplitude : -kShakeAmplitude;
  }
  return g;
}

void DeviceStandIns::Report() { router_.SetAcceleration(acceleration()); }

void DeviceStandIns::Shake() {
  Upright();
  shaking_ = true;
  // A shake requested during another starts the burst over.
  shakeTime_ = 0.0;
  Report();
}

void DeviceStandIns::Turn(engine::DeviceOrientation orientation) {
  Upright();
  orientation_ = orientation;
  // The tilt starts again from level in the new orientation, but an arrow still held tilts it
  // again on the next Advance.
  tiltRight_ = tiltUp_ = restRight_ = restUp_ = 0.f;
  router_.SetOrientation(orientation_);
  Report();
}

void DeviceStandIns::SetTilt(float rightDegrees, float upDegrees) {
  Upright();
  // The rest angle is set along with the current one; otherwise Advance would drift the tilt back
  // to the old rest.
  restRight_ = tiltRight_ = std::clamp(rightDegrees, -kMaxTiltDegrees, kMaxTiltDegrees);
  restUp_ = tiltUp_ = std::clamp(upDegrees, -kMaxTiltDegrees, kMaxTiltDegrees);
  Report();
}

void DeviceStandIns::Advance(double dt) {
  if (!started_ || dt <= 0.0) return;
  bool changed = false;
  if (shaking_) {
    shakeTime_ += dt;
    // Summed frame steps land a hair short of the end; the slack keeps the burst to its length.
    if (shakeTime_ >= kShakeSeconds - 1e-6) shaking_ = false;
    // Also set in the step that ends the shake, so a last report goes out without the shake's
    // offset.
    changed = true;
  }
  // Opposite arrows held together cancel out, and the tilt then eases back to its rest angle, as
  // it does when both are released.
  const float targetRight = right_ != left_ ? (right_ ? kMaxTiltDegrees : -kMaxTiltDegrees) : restRight_;
  const float targetUp = up_ != down_ ? (up_ ? kMaxTiltDegrees : -kMaxTiltDegrees) : restUp_;
  const float step = kTiltDegreesPerSecond * static_cast<float>(dt);
  if (tiltRight_ != targetRight || tiltUp_ != targetUp) {
    tiltRight_ = Toward(tiltRight_, targetRight, step);
    tiltUp_ = Toward(tiltUp_, targetUp, step);
    changed = true;
  }
  if (changed) Report();
}

// [SECTION] Mouse

void DeviceStandIns::MouseDown(Button button, float x, float y) {
  // Remembered so that the second-finger key, which carries no position, can touch where the
  // pointer is.
  pointerX_ = x;
  pointerY_ = y;
  if (button == Button::Left) {
    router_.MouseDown(x, y);
  } else {
    SecondDown(Second::Button, x, y);
  }
}

void DeviceStandIns::MouseMove(float x, float y) {
  pointerX_ = x;
  pointerY_ = y;
  router_.MouseMove(x, y);  // the second finger stays: one pointer cannot be in two places
}

void DeviceStandIns::MouseUp(Button button, float x, float y) {
  pointerX_ = x;
  pointerY_ = y;
  if (button == Button::Left) {
    router_.MouseUp(x, y);
  } else {
    SecondUp(Second::Button, x, y);
  }
}

void DeviceStandIns::SecondDown(Second by, float x, float y) {
  if (second_ == by) SecondUp(by, secondX_, secondY_);  // a lost release (focus left the window)
  if (second_ != Second::None) return;                                          // the finger is the other control's
  second_ = by;
  secondX_ = x;
  secondY_ = y;
  router_.Touch(engine::TouchPhase::Began, kSecondFinger, x, y);
}

void DeviceStandIns::SecondUp(Second by, float x, float y) {
  // Ignores a release from the control that does not own the finger, such as one whose press was
  // refused.
  if (second_ != by) return;
  second_ = Second::None;
  router_.Touch(engine::TouchPhase::Ended, kSecondFinger, x, y);
}

// [SECTION] Keys

void DeviceStandIns::KeyDown(std::string_view name, bool repeat) {
  router_.KeyDown(name, repeat);
  // Repeats go to the router only: a repeated second-finger key would lift the finger and put it
  // down again. Typing is checked after the router has handled the key.
  if (!repeat && !router_.typing()) StandInKey(name, true);
}

void DeviceStandIns::KeyUp(std::string_view name) {
  router_.KeyUp(name);
  // A release always lets go: an arrow or F pressed before a text input took focus.
  StandInKey(name, false);
}

void DeviceStandIns::StandInKey(std::string_view name, bool down) {
  bool* arrow = Is(name, "Left")    ? &left_
                : Is(name, "Right") ? &right_
                : Is(name, "Up")    ? &up_
                : Is(name, "Down")  ? &down_
                                    : nullptr;
  if (arrow != nullptr) {
    // Only a press starts the reporting; a stray release just clears the flag.
    if (down) Upright();
    *arrow = down;
    return;
  }
  if (Is(name, kSecondFingerKey)) {
    if (!down) {
      // Lifts the finger where it went down, even if the mouse has moved since.
      SecondUp(Second::Key, secondX_, secondY_);
    } else {
      const Viewport& vp = router_.viewport();
      // A negative pointerX_ counts as no pointer position yet, and the finger then lands in the
      // middle: (540, 960) on a 1080 x 1920 target.
      const bool moved = pointerX_ >= 0.f;
      SecondDown(Second::Key, moved ? pointerX_ : static_cast<float>(vp.targetWidth()) / 2.f,
                 moved ? pointerY_ : static_cast<float>(vp.targetHeight()) / 2.f);
    }
    return;
  }
  // The remaining keys act once per press and hold no state that a release would have to undo.
  if (!down) return;
  if (Is(name, kShakeKey)) {
    Shake();
  } else if (Is(name, kPortraitKey)) {
    Turn(engine::DeviceOrientation::Portrait);
  } else if (Is(name, kUpsideDownKey)) {
    Turn(engine::DeviceOrientation::PortraitUpsideDown);
  } else if (Is(name, kLandscapeLeftKey)) {
    Turn(engine::DeviceOrientation::LandscapeLeft);
  } else if (Is(name, kLandscapeRightKey)) {
    Turn(engine::DeviceOrientation::LandscapeRight);
  }
}

}  // namespace host
