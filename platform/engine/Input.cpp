/*
 * Turns queued pointer, touch, key and sensor events into the state a game reads for one frame.
 * The feeding calls only append to queue_; BeginFrame clears what lasted one frame, then replays
 * the queue in order, handing touches to ApplyTouch. An event ApplyTouch refuses goes back into
 * the queue with that finger's later events, so one finger's events never overtake each other.
 * Readers see nothing new until the next BeginFrame.
 */
#include "engine/Input.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/Log.h"

namespace engine {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Indexed by the enumerator's value in both directions, so the entries must stay in the order of
// DeviceOrientation.
constexpr const char* kOrientationNames[] = {"Unknown",       "Portrait",       "PortraitUpsideDown", "LandscapeLeft",
                                             "LandscapeRight", "FaceUp",        "FaceDown"};

bool Ended(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

}  // namespace

const char* TouchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  return "Began";
}

const char* DeviceOrientationName(DeviceOrientation orientation) {
  return kOrientationNames[static_cast<int>(orientation)];
}

bool ParseDeviceOrientation(std::string_view name, DeviceOrientation& out) {
  const std::string wanted = Lower(name);
  for (int i = 0; i < static_cast<int>(std::size(kOrientationNames)); ++i) {
    if (Lower(kOrientationNames[i]) == wanted) {
      out = static_cast<DeviceOrientation>(i);
      return true;
    }
  }
  return false;
}

// [SECTION] Feeding

void Input::PointerDown(Float2 p) { Queue(Kind::PointerDown, {p.x, p.y, 0.f}); }
void Input::PointerMove(Float2 p) { Queue(Kind::PointerMove, {p.x, p.y, 0.f}); }
void Input::PointerUp(Float2 p) { Queue(Kind::PointerUp, {p.x, p.y, 0.f}); }
void Input::TouchBegan(int id, Float2 p) { Queue(Kind::Touch, {p.x, p.y, 0.f}, id, TouchPhase::Began); }
void Input::TouchMoved(int id, Float2 p) { Queue(Kind::Touch, {p.x, p.y, 0.f}, id, TouchPhase::Moved); }
void Input::TouchEnded(int id, Float2 p) { Queue(Kind::Touch, {p.x, p.y, 0.f}, id, TouchPhase::Ended); }
void Input::TouchCanceled(int id, Float2 p) { Queue(Kind::Touch, {p.x, p.y, 0.f}, id, TouchPhase::Canceled); }
void Input::Wheel(Float2 d) { Queue(Kind::Wheel, {d.x, d.y, 0.f}); }
// Keys are lowered here and again in the GetKey calls, so "Escape" and "ESCAPE" meet as one entry
// in the key sets.
void Input::KeyDown(std::string_view key) { Queue(Kind::KeyDown, {}, 0, TouchPhase::Began, {}, Lower(key)); }
void Input::KeyUp(std::string_view key) { Queue(Kind::KeyUp, {}, 0, TouchPhase::Began, {}, Lower(key)); }
void Input::TypeText(std::string_view utf8) {
  if (!utf8.empty()) Queue(Kind::Text, {}, 0, TouchPhase::Began, {}, std::string(utf8));
}
void Input::SetAcceleration(Float3 g) { Queue(Kind::Accel, g); }
void Input::SetOrientation(DeviceOrientation o) { Queue(Kind::Orientation, {}, 0, TouchPhase::Began, o); }

// [SECTION] Frame

void Input::BeginFrame() {
  pointerDown_ = pointerUp_ = false;
  wheel_ = {};
  keysDown_.clear();
  keysUp_.clear();
  typed_.clear();
  // Touches that ended last frame go before the queue is replayed, which frees their finger ids
  // for a waiting Began. The survivors then start as Stationary with no movement, and stay so
  // unless an event below changes them.
  std::erase_if(touches_, [](const Touch& t) { return Ended(t.phase); });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }

  std::vector<Event> later;
  std::vector<int> waitingFingers;  // once one event of a finger waits, its later ones wait too
  for (Event& e : queue_) {
    const Float2 at{e.value.x, e.value.y};
    switch (e.kind) {
      case Kind::PointerDown:
        pointerPosition_ = at;
        // Only a change from up to down sets the edge; a second press while held just moves the
        // pointer.
        if (!pointerHeld_) pointerHeld_ = pointerDown_ = true;
        break;
      case Kind::PointerMove:
        pointerPosition_ = at;
        break;
      case Kind::PointerUp:
        pointerPosition_ = at;
        if (pointerHeld_) {
          pointerHeld_ = false;
          pointerUp_ = true;
        }
        break;
      case Kind::Touch:
        // The waiting list is checked first so that ApplyTouch never sees an event whose
        // predecessor was put off. For one finger, began, ended, began in a single batch takes
        // three frames: the first shows Began, the second Ended, and the third Began again.
        if (std::find(waitingFingers.begin(), waitingFingers.end(), e.id) != waitingFingers.end() ||
            !ApplyTouch(e)) {
          waitingFingers.push_back(e.id);
          later.push_back(std::move(e));
        }
        break;
      case Kind::Wheel:
        wheel_.x += e.value.x;
        wheel_.y += e.value.y;
        break;
      case Kind::KeyDown:
        // insert reports false for a key already held, so a repeated press makes no further down
        // edge.
        if (keysHeld_.insert(e.key).second) keysDown_.insert(e.key);
        break;
      case Kind::KeyUp:
        if (keysHeld_.erase(e.key) > 0) keysUp_.insert(e.key);
        break;
      case Kind::Text:
        typed_ += e.key;
        break;
      case Kind::Accel:
        acceleration_ = e.value;
        break;
      case Kind::Orientation:
        orientation_ = e.orientation;
        break;
    }
  }
  queue_ = std::move(later);
}

// Applies one touch event to the finger's entry in touches_, and returns false, with nothing
// changed, when it has to wait. A stray event for a finger that is not down returns true, so it is
// logged and dropped rather than queued again.
bool Input::ApplyTouch(const Event& e) {
  const Float2 at{e.value.x, e.value.y};
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.id; });
  if (e.phase == TouchPhase::Began) {
    if (it == touches_.end()) {
      touches_.push_back({e.id, at, {}, TouchPhase::Began});
      return true;
    }
    if (Ended(it->phase)) return false;  // the finger lifted this frame: begin again next frame
    *it = {e.id, at, {}, TouchPhase::Began};  // a begin without an end: start over
    return true;
  }
  if (it == touches_.end() || Ended(it->phase)) {
    Log::Warning("Input: touch " + std::to_string(e.id) + " " + TouchPhaseName(e.phase) +
                 " while it is not down; ignored");
    return true;
  }
  if (Ended(e.phase) && it->phase == TouchPhase::Began) return false;  // let Began be seen first
  // A touch that began this frame keeps the Began phase and a zero delta, and only its position
  // follows the move. Otherwise the steps of one frame add up: x going 10, 13, 18 gives a delta of
  // 8, measured before position is overwritten below.
  if (it->phase != TouchPhase::Began) {
    it->deltaPosition.x += at.x - it->position.x;
    it->deltaPosition.y += at.y - it->position.y;
    it->phase = e.phase;
  }
  it->position = at;
  return true;
}

// [SECTION] Reading

void Input::CheckButton(int button, const char* what) {
  if (button != 0) {
    throw std::logic_error(std::string("Input::") + what + "(" + std::to_string(button) +
                           "): only mouse button 0, the primary pointer, is tracked");
  }
}

bool Input::GetMouseButtonDown(int button) const {
  CheckButton(button, "GetMouseButtonDown");
  return pointerDown_;
}

bool Input::GetMouseButton(int button) const {
  CheckButton(button, "GetMouseButton");
  return pointerHeld_;
}

bool Input::GetMouseButtonUp(int button) const {
  CheckButton(button, "GetMouseButtonUp");
  return pointerUp_;
}

const Touch& Input::GetTouch(int index) const {
  if (index < 0 || index >= TouchCount()) {
    throw std::logic_error("Input::GetTouch(" + std::to_string(index) + "): there are " +
                           std::to_string(TouchCount()) + " touches this frame (check TouchCount first)");
  }
  // The reference points into touches_, so the next BeginFrame may change or remove what it refers
  // to.
  return touches_[static_cast<size_t>(index)];
}

bool Input::GetKeyDown(std::string_view key) const { return keysDown_.contains(Lower(key)); }
bool Input::GetKey(std::string_view key) const { return keysHeld_.contains(Lower(key)); }
bool Input::GetKeyUp(std::string_view key) const { return keysUp_.contains(Lower(key)); }

}  // namespace engine
