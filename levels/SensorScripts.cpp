/*
 * Turns the way the player handles the device, such as drag speed, holding time, tap rate,
 * orientation or shaking, into the level's verdict. Each level script begins its frame step by
 * giving up when there is no controller or when the controller's _checkComplete or _checkDone is
 * set. What the finger is on comes from the controller's _curentObject, while timers and counters
 * live in the scripts and advance with the frame time. ReachInvoke stands apart: it watches only a
 * distance and calls a method by name.
 */
#include "levels/SensorScripts.h"

#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "levels/AnswerManagers.h"
#include "levels/GameControllers.h"
#include "levels/LevelKit.h"
#include "levels/TapElements.h"

using engine::Vector2;
using engine::Vector3;

void RegisterSensorScripts() {
  engine::ComponentRegistry::Register<LevelScript_54>("LevelScript_54");
  engine::ComponentRegistry::Register<LevelScript_57>("LevelScript_57");
  engine::ComponentRegistry::Register<LevelScript_58>("LevelScript_58");
  engine::ComponentRegistry::Register<LevelScript_59>("LevelScript_59");
  engine::ComponentRegistry::Register<LevelScript_68>("LevelScript_68");
  engine::ComponentRegistry::Register<LevelScript_74>("LevelScript_74");
  engine::ComponentRegistry::Register<LevelScript_75>("LevelScript_75");
  engine::ComponentRegistry::Register<LevelScript_78>("LevelScript_78");
  engine::ComponentRegistry::Register<LevelScript_79>("LevelScript_79");
  engine::ComponentRegistry::Register<ReachInvoke>("ReachInvoke");
}

namespace {

using levelkit::Verdict;

// A missing object counts as 0, 0, so a caller that measures a distance has to check for null
// first.
Vector2 Pos(const engine::GameObject* go) { return go != nullptr ? Vector2(go->transform().position()) : Vector2(); }

void SetPos(engine::GameObject* go, Vector2 p) { go->transform().SetPosition(Vector3(p.x, p.y, 0.f)); }

void Glide(engine::GameObject* go, Vector2 to, float factor) {
  if (go != nullptr) SetPos(go, Vector2::Lerp(Pos(go), to, factor));
}

// The controller's picked object when it carries the name of `mine` (names, not identity:
// every object of that name counts).
bool PickedIs(const GameControllers& gc, const engine::Ref<engine::GameObject>& mine) {
  const engine::GameObject* picked = gc._curentObject.get();
  const engine::GameObject* own = mine.get();
  return picked != nullptr && own != nullptr && picked->name() == own->name();
}

bool Held() { return levelkit::In().GetMouseButton(0); }
bool Pressed() { return levelkit::In().GetMouseButtonDown(0); }
bool Released() { return levelkit::In().GetMouseButtonUp(0); }

}  // namespace

// [SECTION] Rub

void LevelScript_54::Update() {
  GameControllers* gc = GameControllers::Instance;
  if (gc == nullptr || gc->_checkComplete || gc->_curentObject.get() == nullptr) return;
  // Time runs only while the finger is down, fast enough and on the rubbed object. It is not
  // refilled on release, so several strokes add up.
  if (Held() && gc->GetSpeedMouseDrag() > kRubSpeed && PickedIs(*gc, _objectCanDrag)) {
    _timeCount -= levelkit::DeltaTime();
  }
  if (_timeCount <= 0.f && !_checkDone) {
    _checkDone = true;
    if (engine::GameObject* done = _objectDone.get()) done->SetActive(true);
    return;
  }
  // Nothing here asks whether the rubbing is finished, so the object has to stay hidden in the
  // template until the step above shows it.
  if (PickedIs(*gc, _objectDone)) Verdict(true);
}

void LevelScript_54::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_objectCanDrag", _objectCanDrag.get() != nullptr);
  levelkit::Require(problems, "_objectDone", _objectDone.get() != nullptr);
}

// [SECTION] Turn

void LevelScript_57::Update() {
  GameControllers* gc = GameControllers::Instance;
  if (gc == nullptr || gc->_checkComplete || _checkDone) return;
  if (levelkit::In().Orientation() != engine::DeviceOrientation::LandscapeLeft) return;
  engine::GameObject* held = _objectCanDrag.get();
  engine::GameObject* done = _objectDone.get();
  if (held == nullptr || done == nullptr) return;
  // The finger decides which of two objects slides to the same spot: while it holds
  // _objectCanDrag, _objectDone comes and the answer is right; otherwise _objectCanDrag itself
  // slides there and the answer is wrong. The return keeps both from moving in one frame.
  if (Held() && PickedIs(*gc, _objectCanDrag)) {
    if (!done->activeSelf()) done->SetActive(true);
    if (Vector2::Distance(Pos(done), _posTarget) <= kReach) {
      _checkDone = true;
      Verdict(true);
    } else {
      Glide(done, _posTarget, kGlide);
    }
    return;
  }
  if (Vector2::Distance(Pos(held), _posTarget) <= kReach) {
    _checkDone = true;
    // The method is called by name, so the string has to match its declaration.
    Invoke("Ok", kPause);
    Verdict(false);
    if (auto* answer = held->GetComponent<AnswerManagers>()) SetPos(held, answer->_tempPos);
  } else {
    Glide(held, _posTarget, kGlide);
  }
}

void LevelScript_57::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_objectCanDrag", _objectCanDrag.get() != nullptr);
  levelkit::Require(problems, "_objectDone", _objectDone.get() != nullptr);
  if (engine::GameObject* held = _objectCanDrag.get()) {
    auto* answer = held->GetComponent<AnswerManagers>();
    // It is put back at the place its answer element saved; without one it would jump to 0, 0.
    if (answer == nullptr || !answer->_isSavePos) {
      problems.push_back("_objectCanDrag: needs an AnswerManagers with _isSavePos, whose saved place it is put back at");
    }
  }
}

// [SECTION] Hold

void LevelScript_58::Update() {
  GameControllers* gc = GameControllers::Instance;
  if (gc == nullptr || gc->_checkComplete || _checkDone) return;
  engine::SpriteRenderer* sr = _spriteRenderer.get();
  if (Held() && PickedIs(*gc, _objectDone)) {
    // A value of 1 would be used up in kFadeSeconds of holding. Green and blue follow it while red
    // stays at 1, so 0.5 gives the tint 1, 0.5, 0.5, halfway to red.
    _value -= levelkit::DeltaTime() / kFadeSeconds;
    if (sr != nullptr) sr->color = engine::Color(1.f, _value, _value, 1.f);
  }
  // Only the colour is reset on release; _value keeps its loss, so separate holds add up.
  if (Released() && sr != nullptr) sr->color = engine::Color::white();
  if (_value <= kDoneValue) {
    _checkDone = true;
    Verdict(true);
  }
}

void LevelScript_58::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_objectDone", _objectDone.get() != nullptr);
  levelkit::Require(problems, "_spriteRenderer", _spriteRenderer.get() != nullptr);
}

void LevelScript_74::Update() {
  GameControllers* gc = GameControllers::Instance;
  if (gc == nullptr || gc->_checkDone) return;
  engine::GameObject* obj = _objectDone.get();
  if (obj == nullptr) return;
  if (!_checkDone) {
    if (Held() && PickedIs(*gc, _objectDone)) {
      // Sliding off the object pauses this count; only the release clears it.
      _time += levelkit::DeltaTime();
      if (_time >= kHold) {
        _checkDone = true;
        if (engine::GameObject* button = _buttonShow.get()) button->SetActive(true);
        // Remembered before anything moves, as both halves glide to goals measured from this
        // place.
        _tempPos = Pos(obj);
        _objectCopy = engine::Instantiate(*obj, obj->transform().position(), obj->transform().rotation(), gameObject());
      }
    }
    if (Released()) _time = 0.f;
    return;
  }
  // The halves move only while the button is the picked object. With the frame time as factor they
  // approach goals 2 * kSplitOffset apart without passing them, so kSplitApart has to be smaller
  // than that for the level to end.
  if (!PickedIs(*gc, _buttonShow)) return;
  engine::GameObject* copy = _objectCopy.get();
  const float dt = levelkit::DeltaTime();
  Glide(obj, Vector2(_tempPos.x + kSplitOffset, _tempPos.y), dt);
  Glide(copy, Vector2(_tempPos.x - kSplitOffset, _tempPos.y), dt);
  if (copy != nullptr && Vector2::Distance(Pos(obj), Pos(copy)) >= kSplitApart) {
    gc->_checkDone = true;
    Done();
  }
}

void LevelScript_74::Done() { Verdict(true); }

void LevelScript_74::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_objectDone", _objectDone.get() != nullptr);
  levelkit::Require(problems, "_buttonShow", _buttonShow.get() != nullptr);
}

// [SECTION] Taps

void LevelScript_59::Update() {
  GameControllers* gc = GameControllers::Instance;
  if (gc == nullptr || gc->_checkComplete || _checkDone) return;
  if (Pressed() && PickedIs(*gc, _objectDone)) ++_count;
  // The clock starts with the first counted tap and is read only when the last one lands. A series
  // that took too long is dropped whole, so its final tap does not open the next one.
  if (_count > 0) _time += levelkit::DeltaTime();
  if (_count >= kTaps) {
    if (_time < kWithin) {
      _checkDone = true;
      Verdict(true);
    } else {
      _time = 0.f;
      _count = 0;
    }
  }
}

void LevelScript_59::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_objectDone", _objectDone.get() != nullptr);
}

// [SECTION] Shake

void LevelScript_68::Update() {
  GameControllers* gc = GameControllers::Instance;
  if (gc == nullptr || gc->_checkComplete || _checkDone) return;
  ShakeControl* shake = ShakeControl::Instance;
  if (shake == nullptr) return;
  // Has to run before _checkShake is read, so that the flag is up to date for this frame.
  shake->CheckShake();
  if (!shake->_checkShake) return;
  // Set before the delay, so shakes during the wait cannot queue a second Done.
  _checkDone = true;
  if (engine::GameObject* stars = _listStars.get()) stars->SetActive(true);
  Invoke("Done", kDoneDelay);
}

void LevelScript_68::Done() { Verdict(true); }

void LevelScript_68::LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_listStars", _listStars.get() != nullptr);
  // Shakes are heard only through a ShakeControl, which the level brings along.
  if (root.GetComponentInChildren<ShakeControl>(true) == nullptr) {
    problems.push_back("ShakeControl: the template has none, so no shake is ever seen");
  }
}

// [SECTION] Light

void LevelScript_75::Start() {
  _count = 0;
  _start = false;
  if (engine::GameObject* light = _bulbDone.get()) light->SetActive(false);
}

// Waits out _time, then puts the light on bulb _count and moves _count on, wrapping at the end.
// The stay is chosen before _count advances, so it belongs to the bulb being lit: with four bulbs
// and kShortBulb at 2, lighting bulb 2 sets kShortStay and leaves _count at 3.
void LevelScript_75::Flicker() {
  if (_time > 0.f) {
    _time -= levelkit::DeltaTime();
    return;
  }
  _time = _count == kShortBulb ? kShortStay : kStay;
  // An empty list would make the remainder below divide by zero.
  if (_arrBulb.empty()) return;
  engine::GameObject* bulb = _arrBulb[static_cast<size_t>(_count) % _arrBulb.size()].get();
  if (bulb != nullptr && _bulbDone.get() != nullptr) SetPos(_bulbDone.get(), Pos(bulb));
  _count = (_count + 1) % static_cast<int>(_arrBulb.size());
}

void LevelScript_75::Update() {
  GameControllers* gc = GameControllers::Instance;
  if (gc == nullptr || gc->_checkDone) return;
  if (_start) {
    if (engine::GameObject* light = _bulbDone.get()) light->SetActive(true);
    Flicker();
  }
  // Flicker has already run, so the press is judged against the bulb lit in this frame. A stop on
  // another bulb keeps _count and _time, and the next press resumes from there.
  if (Pressed() && PickedIs(*gc, _buttonStart)) {
    const bool stopping = _start;
    _start = !_start;
    // _count already points past the bulb that is lit.
    if (stopping && _count == kShortBulb + 1) Done();
  }
}

void LevelScript_75::Done() {
  if (GameControllers::Instance != nullptr) GameControllers::Instance->_checkDone = true;
  Verdict(true);
}

void LevelScript_75::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  // With fewer than four bulbs the light never rests past the short bulb: unsolvable.
  levelkit::RequireList(problems, "_arrBulb", _arrBulb, kShortBulb + 2);
  levelkit::Require(problems, "_bulbDone", _bulbDone.get() != nullptr);
  levelkit::Require(problems, "_buttonStart", _buttonStart.get() != nullptr);
}

// [SECTION] Arrow

void LevelScript_78::Update() {
  GameControllers* gc = GameControllers::Instance;
  if (gc == nullptr || gc->_checkDone || !PickedIs(*gc, _objectDone)) return;
  engine::GameObject* arrow = _objectDone.get();
  if (Held()) {
    const Vector2 finger = levelkit::PointerWorld();
    const Vector2 at = Pos(arrow);
    // Degrees counted from the x axis, so the picture has to point right at rotation 0. A finger
    // one unit left and one up gives atan2(1, -1), or 135; one exactly on the arrow's centre gives
    // 0.
    const float degrees = std::atan2(finger.y - at.y, finger.x - at.x) * (180.f / std::numbers::pi_v<float>);
    arrow->transform().SetRotation(engine::Quaternion::Euler(0.f, 0.f, degrees));
  }
  if (Released()) {
    // The angle is read back from the transform, so kLeftFrom and kLeftTo have to fit the range of
    // localEulerAngles, not the -180 to 180 of atan2. Both ends are excluded.
    const float z = arrow->transform().localEulerAngles().z;
    if (z > kLeftFrom && z < kLeftTo) Done();
  }
}

void LevelScript_78::Done() {
  if (GameControllers::Instance != nullptr) GameControllers::Instance->_checkDone = true;
  Verdict(true);
}

void LevelScript_78::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_objectDone", _objectDone.get() != nullptr);
}

// [SECTION] Steer

void LevelScript_79::Update() {
  GameControllers* gc = GameControllers::Instance;
  if (gc == nullptr || gc->_checkDone || gc->_curentObject.get() == nullptr) return;
  // Press before release: if both fall in one frame, the state ends at Idle and nothing moves.
  if (Pressed()) ButtonDown();
  if (Released()) _State = Object_State::Idle;
  Vector2 dir;
  switch (_State) {
    case Object_State::Left: dir = Vector2(-1.f, 0.f); break;
    case Object_State::Right: dir = Vector2(1.f, 0.f); break;
    case Object_State::Up: dir = Vector2(0.f, 1.f); break;
    case Object_State::Down: dir = Vector2(0.f, -1.f); break;
    case Object_State::Idle: return;
  }
  SetPos(gameObject(), Pos(gameObject()) + dir * (levelkit::DeltaTime() * kSpeed));
}

void LevelScript_79::ButtonDown() {
  GameControllers* gc = GameControllers::Instance;
  const engine::GameObject* picked = gc != nullptr ? gc->_curentObject.get() : nullptr;
  if (picked == nullptr) return;
  const std::string& name = picked->name();
  // These strings are the names of the button objects, so renaming a button cuts it off from the
  // steering.
  if (name == "Btn_Next") _State = Object_State::Right;
  else if (name == "Btn_Prev") _State = Object_State::Left;
  else if (name == "Btn_Up") _State = Object_State::Up;
  else if (name == "Btn_Down") _State = Object_State::Down;
}

// The steering itself does not call this. A ReachInvoke whose _mover carries this script can, if
// its _method names it and the method table declares it.
void LevelScript_79::Done() {
  if (GameControllers::Instance != nullptr) GameControllers::Instance->_checkDone = true;
  Verdict(true);
}

// Takes the first behaviour on _mover whose method table has _method with something to call; no
// mover or no match gives a pair of nulls. The firing and the template check both use it, so they
// agree on what counts as callable.
std::pair<engine::Behaviour*, const engine::MethodInfo*> ReachInvoke::Target() const {
  engine::GameObject* mover = _mover.get();
  if (mover == nullptr) return {nullptr, nullptr};
  for (engine::Behaviour* b : mover->GetComponents<engine::Behaviour>()) {
    const engine::MethodInfo* m = b->type().methods.Find(_method);
    if (m != nullptr && m->call) return {b, m};
  }
  return {nullptr, nullptr};
}

void ReachInvoke::Update() {
  engine::GameObject* mover = _mover.get();
  if (_fired || mover == nullptr) return;
  if (Vector2::Distance(Pos(mover), Pos(gameObject())) > _reach) return;
  // Set before the call, so the method runs once even if the mover stays in reach or comes back.
  // It is also set when no method is found.
  _fired = true;
  auto [target, method] = Target();
  if (target != nullptr) method->call(*target);
}

void ReachInvoke::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_mover", _mover.get() != nullptr);
  if (_mover.get() != nullptr && Target().first == nullptr) {
    problems.push_back("_method: no behaviour of \"" + _mover->name() + "\" declares a method \"" + _method +
                       "\" without arguments");
  }
}
