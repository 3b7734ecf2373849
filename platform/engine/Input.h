#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Float2 {
  float x = 0.f;
  float y = 0.f;
  friend bool operator==(const Float2&, const Float2&) = default;
};

struct Float3 {
  float x = 0.f;
  float y = 0.f;
  float z = 0.f;
  friend bool operator==(const Float3&, const Float3&) = default;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

const char* TouchPhaseName(TouchPhase phase);

struct Touch {
  int fingerId = 0;
  Float2 position;       // pixels
  Float2 deltaPosition;  // pixels moved since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

const char* DeviceOrientationName(DeviceOrientation orientation);
// Parses a name as printed by DeviceOrientationName (ASCII case ignored); false if unknown.
bool ParseDeviceOrientation(std::string_view name, DeviceOrientation& out);

// Input state of one frame, fed from outside (tests and input scripts, later the window)
// and read by the game.
//
// Feeding only queues events; BeginFrame, which the frame driver calls once per frame before
// the game reads input, ends the previous frame's edges ("down this frame", "up this frame",
// wheel delta, ended touches) and applies the queued events in order. A press and release
// within one frame are both seen: down and up this frame are true, held is false.
//
// A touch keeps each phase for at least one frame: when it began this frame, its end is
// applied in the next one, so the game always sees Began before Ended.
//
// Keys are named ("Escape", "Space", "A"); names match ignoring ASCII case.
class Input {
 public:
  // [SECTION] Feeding
  void PointerDown(Float2 position);
  void PointerMove(Float2 position);
  void PointerUp(Float2 position);
  void TouchBegan(int fingerId, Float2 position);
  void TouchMoved(int fingerId, Float2 position);
  void TouchEnded(int fingerId, Float2 position);
  void TouchCanceled(int fingerId, Float2 position);
  void Wheel(Float2 delta);
  void KeyDown(std::string_view key);
  void KeyUp(std::string_view key);
  // Text the keyboard typed (UTF-8), as the window's text events give it.
  void TypeText(std::string_view utf8);
  void SetAcceleration(Float3 g);
  void SetOrientation(DeviceOrientation orientation);

  // Called by the frame driver once per frame, before the game reads input.
  void BeginFrame();

  // [SECTION] Reading
  // Mouse button 0 is the primary pointer and the only button tracked; asking for another
  // throws std::logic_error.
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButton(int button) const;
  bool GetMouseButtonUp(int button) const;
  Float2 MousePosition() const { return pointerPosition_; }
  Float2 MouseScrollDelta() const { return wheel_; }

  int TouchCount() const { return static_cast<int>(touches_.size()); }
  // Throws std::logic_error for an index outside [0, TouchCount()).
  const Touch& GetTouch(int index) const;
  std::span<const Touch> Touches() const { return touches_; }

  bool GetKeyDown(std::string_view key) const;
  bool GetKey(std::string_view key) const;
  bool GetKeyUp(std::string_view key) const;
  // The text typed since the previous frame, in order ("" when none).
  const std::string& InputString() const { return typed_; }

  Float3 Acceleration() const { return acceleration_; }
  DeviceOrientation Orientation() const { return orientation_; }

  // Events fed but not yet applied by BeginFrame.
  size_t PendingEvents() const { return queue_.size(); }

 private:
  enum class Kind { PointerDown, PointerMove, PointerUp, Touch, Wheel, KeyDown, KeyUp, Text, Accel, Orientation };
  struct Event {
    Kind kind;
    Float3 value;  // position (x, y), wheel delta, or acceleration
    int id = 0;    // touch finger id
    TouchPhase phase = TouchPhase::Began;
    DeviceOrientation orientation = DeviceOrientation::Unknown;
    std::string key;
  };

  void Queue(Kind kind, Float3 value = {}, int id = 0, TouchPhase phase = TouchPhase::Began,
             DeviceOrientation orientation = DeviceOrientation::Unknown, std::string key = {}) {
    queue_.push_back(Event{kind, value, id, phase, orientation, std::move(key)});
  }
  // False when the event must wait for the next frame.
  bool ApplyTouch(const Event& e);
  static void CheckButton(int button, const char* what);

  std::vector<Event> queue_;

  bool pointerHeld_ = false;
  bool pointerDown_ = false;
  bool pointerUp_ = false;
  Float2 pointerPosition_;
  Float2 wheel_;
  std::vector<Touch> touches_;
  std::set<std::string, std::less<>> keysHeld_, keysDown_, keysUp_;
  std::string typed_;
  Float3 acceleration_;
  DeviceOrientation orientation_ = DeviceOrientation::Unknown;
};

}  // namespace engine
