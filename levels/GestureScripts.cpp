/*
 * Turns taps, holds, drags, shakes and device orientation into right or wrong verdicts for a set
 * of level puzzles. Most of the scripts poll in Update: they fetch the open controller, leave
 * early without one, advance their own state and pass a verdict to GameControllers::EffectCheck
 * through Right or Wrong. The spinner is driven by its button methods instead, and the question
 * tap only switches a UI check on and off. Start captures positions and counts that later resets
 * restore, so it has to run before the frame steps.
 */
#include "levels/GestureScripts.h"

#include <string>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "framework/SDialogManager.h"
#include "levels/AnswerManagers.h"
#include "levels/GameControllers.h"
#include "levels/LevelKit.h"
#include "levels/TapElements.h"
#include "levels/UiControllers.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Every frame step stops once the level is solved.
GameControllers* Playing() { return levelkit::OpenController(); }

// Both verdicts make the same call and differ only in its first argument. Scripts with no
// particular spot to mark leave `at` at zero.
void Right(GameControllers* gc, Vector2 at = Vector2::zero()) { gc->EffectCheck(true, at, true, 0.f); }
void Wrong(GameControllers* gc, Vector2 at = Vector2::zero()) { gc->EffectCheck(false, at, true, 0.f); }

// Drops z, so the distance tests below compare objects in the x-y plane whatever their depth.
Vector2 Pos(const engine::GameObject& go) { return Vector2(go.transform().position()); }

// Writes x and y, z 0.
void SetXY(engine::GameObject& go, Vector2 p) { go.transform().SetPosition(Vector3(p.x, p.y, 0.f)); }

engine::DeviceOrientation Orientation() { return levelkit::In().Orientation(); }

// The picked object when it carries `mine`'s name.
engine::GameObject* PickedAs(const GameControllers& gc, const engine::Ref<engine::GameObject>& mine) {
  // Names are compared, not addresses, so a different object that shares the name also counts as
  // picked.
  engine::GameObject* picked = gc._curentObject.get();
  engine::GameObject* own = mine.get();
  return picked != nullptr && own != nullptr && picked->name() == own->name() ? picked : nullptr;
}

using levelkit::ScreenOf;

// An overlay element at a screen point, in its canvas's units.
void PlaceOnScreen(engine::Text& label, Vector2 screen) {
  // The canvas scale is divided out: at scale 2 the screen point (600, 400) becomes (300, 200) in
  // canvas units. Without a canvas the screen point is used as it is.
  const engine::Canvas* canvas = label.canvas();
  const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.f;
  label.transform()->SetPosition(Vector3(screen.x / scale, screen.y / scale, 0.f));
}

// Depth-first search that tests an object before its children and stops at the first hit.
bool HasInTemplate(engine::GameObject& root, const auto& has) {
  if (has(root)) return true;
  for (engine::GameObject* child : root.children()) {
    if (HasInTemplate(*child, has)) return true;
  }
  return false;
}

}  // namespace

// [SECTION] Question tap

void LevelScript_14::Start() {
  // Raised here and lowered again by Update on completion; the two calls form a pair.
  if (UiControllers::Instance != nullptr) UiControllers::Instance->CheckClickUiRight(true);
  _checkComplete = false;
}

void LevelScript_14::Update() {
  GameControllers* gc = GameControllers::Instance;
  // Reads Instance rather than Playing(), because this step has to see the completed level and
  // Playing() returns null from then on. The script's own _checkComplete makes the switch-off run
  // once.
  if (gc == nullptr || !gc->_checkComplete || _checkComplete) return;
  _checkComplete = true;
  if (UiControllers::Instance != nullptr) UiControllers::Instance->CheckClickUiRight(false);
}

// [SECTION] Race

void LevelScript_19::Start() {
  _tempPos.clear();
  // The order monkey, pony, bunny must match the array in Init, which reads the positions back by
  // index. A missing animal stores zero so that the others keep their places.
  for (const auto* animal : {&_Monkey, &_Pony, &_Bunny}) {
    _tempPos.push_back(animal->get() != nullptr ? (*animal)->transform().position() : Vector3::zero());
  }
  // Has to follow the loop above, since Init places the animals from _tempPos.
  Init();
}

void LevelScript_19::PaintButton(engine::Color color, bool on) {
  engine::Button* btn = _btn.get();
  if (btn == nullptr) return;
  btn->interactable = on;
  if (auto* image = btn->gameObject()->GetComponent<engine::Image>()) image->color = color;
}

// Serves as the first setup and as the restart that Update schedules through Invoke, so the name
// "Init" must stay in DeclareMethods. The remembered touch indices need no reset: they are read
// only while the matching can-move flag is false, and both flags are raised here.
void LevelScript_19::Init() {
  _canClick = true;
  _isStarted = false;
  if (engine::Text* t = _txtShowButton.get()) t->text = kStartText;
  PaintButton(engine::Color::white(), true);
  _canMoveMonkey = _canMovePony = true;
  const engine::Ref<engine::GameObject>* animals[] = {&_Monkey, &_Pony, &_Bunny};
  // The size test keeps the loop in range if Init is called by name before Start has filled
  // _tempPos.
  for (size_t i = 0; i < 3 && i < _tempPos.size(); ++i) {
    if (engine::GameObject* a = animals[i]->get()) a->transform().SetPosition(_tempPos[i]);
  }
}

// The first call starts the race and greys _btn. A call while the race is on moves the bunny by
// kHop at once, independent of frame time. After a loss _canClick blocks both until Init has run.
void LevelScript_19::ClickButton() {
  if (!_canClick) return;
  if (!_isStarted) {
    _isStarted = true;
    PaintButton(gesturecolors::grey, false);
    return;
  }
  if (engine::GameObject* bunny = _Bunny.get()) bunny->transform().Translate(Vector3(kHop, 0.f, 0.f), engine::Space::World);
}

// A touch that begins within kHoldReach of a rival stops it and its index is remembered. Only the
// Began phase counts, so a finger sliding onto a rival does not catch it. Both rivals are tested
// for each touch, so one finger can hold both when they are close together.
void LevelScript_19::HoldAnimals() {
  const engine::Input& in = levelkit::In();
  const int count = in.TouchCount();
  if (count <= 0) return;
  for (int i = 0; i < count; ++i) {
    if (in.GetTouch(i).phase != engine::TouchPhase::Began) continue;
    const Vector2 at = levelkit::TouchWorld(i);
    if (engine::GameObject* m = _Monkey.get(); m != nullptr && Vector2::Distance(at, Pos(*m)) < kHoldReach) {
      idMonkey = i;
      _canMoveMonkey = false;
    }
    if (engine::GameObject* p = _Pony.get(); p != nullptr && Vector2::Distance(at, Pos(*p)) < kHoldReach) {
      idPony = i;
      _canMovePony = false;
    }
  }
  // A held animal runs on once the touch at its remembered index has lifted; when fewer
  // touches remain than that index, it stays held.
  auto lifted = [&](int id) {
    if (id < 0 || id >= count) return false;
    const engine::TouchPhase ph = in.GetTouch(id).phase;
    return ph == engine::TouchPhase::Ended || ph == engine::TouchPhase::Canceled;
  };
  if (!_canMoveMonkey && lifted(idMonkey)) _canMoveMonkey = true;
  if (!_canMovePony && lifted(idPony)) _canMovePony = true;
}

void LevelScript_19::Update() {
  GameControllers* gc = Playing();
  // _isStarted is false before the first press and during the restart delay, so the animals stand
  // still then.
  if (gc == nullptr || !_isStarted) return;
  engine::GameObject* monkey = _Monkey.get();
  engine::GameObject* pony = _Pony.get();
  engine::GameObject* bunny = _Bunny.get();
  if (monkey == nullptr || pony == nullptr || bunny == nullptr) return;
  const float dt = levelkit::DeltaTime();
  // Over 3 units the pony needs 2 s and the monkey 3 s, while the bunny needs 6 s by itself. Each
  // hop of 0.2 saves the bunny 0.4 s.
  if (_canMoveMonkey) monkey->transform().Translate(Vector3(kMonkeySpeed * dt, 0.f, 0.f), engine::Space::World);
  if (_canMovePony) pony->transform().Translate(Vector3(kPonySpeed * dt, 0.f, 0.f), engine::Space::World);
  bunny->transform().Translate(Vector3(kBunnySpeed * dt, 0.f, 0.f), engine::Space::World);
  // Touches are read after the move, so a hold or a release takes effect on the next frame.
  HoldAnimals();
  // A rival over the line loses the race even when the bunny crosses in the same frame.
  if (monkey->transform().position().x > kFinishX || pony->transform().position().x > kFinishX) {
    // Both flags drop before the delayed Init, so neither a hop nor a second loss can happen while
    // the restart is pending. Init then raises _canClick, and the race waits for a new press.
    _canClick = _isStarted = false;
    Wrong(gc);
    Invoke("Init", kRestartDelay);
  } else if (bunny->transform().position().x > kFinishX) {
    Right(gc);
  }
}

// Update returns early when any animal is missing, so the race cannot run without all three.
void LevelScript_19::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_Monkey", _Monkey.get() != nullptr);
  levelkit::Require(problems, "_Pony", _Pony.get() != nullptr);
  levelkit::Require(problems, "_Bunny", _Bunny.get() != nullptr);
  levelkit::Require(problems, "_txtShowButton", _txtShowButton.get() != nullptr);
  levelkit::Require(problems, "_btn", _btn.get() != nullptr);
}

// [SECTION] Spinner

void LevelScript_25::Show() {
  if (engine::Text* t = numText.get()) t->text = std::to_string(curNum);
}

// Start runs this too, so the digit and its text begin in step. Unlike the other three actions it
// does not look for an open dialog.
void LevelScript_25::Reset() {
  curNum = 0;
  Show();
}

void LevelScript_25::Add() {
  // A press is ignored while a dialog is open, so the digit cannot change behind it. Dec and Enter
  // begin with the same guard.
  if (Orvane::SDialogManager::instance().hasAnyDialog()) return;
  curNum = levelkit::NumberSpinner::Added(curNum, 9);
  Show();
}

void LevelScript_25::Dec() {
  if (Orvane::SDialogManager::instance().hasAnyDialog()) return;
  curNum = levelkit::NumberSpinner::Decreased(curNum, 9);
  Show();
}

// The digit is judged only here, so passing through the answer while turning gives no verdict. A
// wrong answer leaves curNum as it is, and the player turns on from the same digit.
void LevelScript_25::Enter() {
  if (Orvane::SDialogManager::instance().hasAnyDialog()) return;
  GameControllers* gc = GameControllers::Instance;
  if (gc == nullptr) return;
  if (curNum == kAnswer) {
    Right(gc);
  } else {
    Wrong(gc);
  }
}

void LevelScript_25::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "numText", numText.get() != nullptr);
}

// [SECTION] Sensors

void LevelScript_31::Update() {
  // Reads Instance rather than Playing(), because there is still work after completion: the shake
  // flag is held down on each later frame.
  GameControllers* gc = GameControllers::Instance;
  ShakeControl* shake = ShakeControl::Instance;
  if (gc == nullptr || shake == nullptr) return;
  if (gc->_checkComplete) {
    shake->_checkShake = false;
    return;
  }
  // CheckShake runs only on frames that give no verdict. A flag it raises is therefore judged on
  // the next frame at the earliest, by the orientation the phone has then.
  if (shake->_checkShake && Orientation() == engine::DeviceOrientation::Portrait) {
    Right(gc);
  } else {
    shake->CheckShake();
  }
}

void LevelScript_31::LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) {
  // Update reaches the ShakeControl through its Instance and not through a field, so the whole
  // template is searched for one on any object.
  if (!HasInTemplate(root, [](engine::GameObject& go) { return go.GetComponent<ShakeControl>() != nullptr; })) {
    problems.push_back("ShakeControl: the template needs a ShakeControl to measure the shake");
  }
}

void LevelScript_39::Update() {
  GameControllers* gc = Playing();
  engine::GameObject* key = _key.get();
  engine::GameObject* lock = _lock.get();
  if (gc == nullptr || key == nullptr || lock == nullptr) return;
  // First phase: wait for the phone to be turned over. _checkShowKey latches, so the key stays
  // available after the phone is turned back, and the pull below starts on a later frame than the
  // reveal.
  if (!_checkShowKey) {
    if (Orientation() == engine::DeviceOrientation::PortraitUpsideDown) {
      _checkShowKey = true;
      key->SetActive(true);
    }
    return;
  }
  if (_checkdone) return;
  if (Vector2::Distance(Pos(*key), Pos(*lock)) > kPullReach) return;
  // Each step covers a fraction of the remaining gap, so the key slows down and would not quite
  // arrive; kLockedReach ends the glide. With frames of 0.02 s a gap of 1 shrinks to 0.98, then
  // 0.9604, and reaches 0.1 after about 2.3 s.
  SetXY(*key, Vector2::Lerp(Pos(*key), Pos(*lock), levelkit::DeltaTime()));
  if (Vector2::Distance(Pos(*key), Pos(*lock)) <= kLockedReach) {
    _checkdone = true;
    Right(gc);
  }
}

void LevelScript_39::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_key", _key.get() != nullptr);
  levelkit::Require(problems, "_lock", _lock.get() != nullptr);
}

void LevelScript_49::Update() {
  GameControllers* gc = Playing();
  if (gc == nullptr || _checkDone) return;
  // A single frame in this orientation is enough; there is no hold time.
  if (Orientation() == engine::DeviceOrientation::LandscapeLeft) {
    _checkDone = true;
    Right(gc);
  }
}

// [SECTION] Pinch and swipe

void LevelScript_35::Start() {
  // Looked up once. If the boat has no AnswerManagers the reference stays empty and Update returns
  // on each frame, which is why LinkTemplatePaths reports that case.
  if (engine::GameObject* boat = _Boat.get()) answerManagers = boat->GetComponent<AnswerManagers>();
  _checkDone = false;
}

void LevelScript_35::Update() {
  GameControllers* gc = Playing();
  engine::GameObject* boat = _Boat.get();
  AnswerManagers* answer = answerManagers.get();
  if (gc == nullptr || _checkDone || boat == nullptr || answer == nullptr) return;
  // Exact on purpose: the element's scaling clamps to its largest scale.
  if (boat->transform().localScale().x == answer->_maxScale) {
    Right(gc);
    _checkDone = true;
  }
}

void LevelScript_35::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_Boat", _Boat.get() != nullptr);
  if (_Boat.get() != nullptr && _Boat->GetComponent<AnswerManagers>() == nullptr) {
    problems.push_back("_Boat: needs an AnswerManagers that scales it");
  }
}

void LevelScript_42::Update() {
  GameControllers* gc = Playing();
  if (gc == nullptr || PickedAs(*gc, _objectDone) == nullptr) return;
  // The speed must be reached while the object is still the picked one, as both are tested in the
  // same frame. No direction or distance is tested here.
  if (gc->GetSpeedMouseDrag() > kSwipeSpeed) Right(gc);
}

void LevelScript_42::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_objectDone", _objectDone.get() != nullptr);
}

void LevelScript_52::Start() {
  if (_spriteRenderer.get() == nullptr && _objectCanCleanUp.get() != nullptr) {
    _spriteRenderer = _objectCanCleanUp->GetComponent<engine::SpriteRenderer>();
  }
  // The fade begins at the authored opacity. A sprite authored at 0.5 goes to 0.3 and then 0.1, so
  // it is done after two steps.
  if (engine::SpriteRenderer* sr = _spriteRenderer.get()) _valueA = sr->color.a;
  _timeCount = kRubStep;
}

void LevelScript_52::Update() {
  GameControllers* gc = Playing();
  if (gc == nullptr || _checkDone) return;
  // The dirt must be picked, the button down and the finger moving in the same frame. A pause
  // stops the countdown without resetting it, so short strokes add up.
  if (PickedAs(*gc, _objectCanCleanUp) != nullptr && levelkit::In().GetMouseButton(0) &&
      gc->GetSpeedMouseDrag() > kRubSpeed) {
    _timeCount -= levelkit::DeltaTime();
    if (_timeCount <= 0.f) {
      // The overshoot is not carried over, so there is at most one fade step per frame and each
      // takes at least kRubStep.
      _timeCount = kRubStep;
      _valueA -= kFade;
      if (engine::SpriteRenderer* sr = _spriteRenderer.get()) sr->color.a = _valueA;
    }
  }
  // From 1 the fourth step leaves 0.2 in single precision, which is not below it: five
  // steps, 2.5 s of rubbing.
  if (_valueA < kCleanBelow) {
    _checkDone = true;
    Right(gc);
  }
}

void LevelScript_52::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_objectCanCleanUp", _objectCanCleanUp.get() != nullptr);
  // Mirrors the fallback in Start: it is a problem only when neither the field nor the dirt object
  // supplies a renderer.
  if (_spriteRenderer.get() == nullptr && _objectCanCleanUp.get() != nullptr &&
      _objectCanCleanUp->GetComponent<engine::SpriteRenderer>() == nullptr) {
    problems.push_back("_spriteRenderer: not set, and _objectCanCleanUp has no SpriteRenderer to fade");
  }
}

// [SECTION] Coloured taps

void LevelScript_53::Start() {
  // The taps count _numOne and _numTwo down, so ResetLv needs these copies of the authored counts.
  tempNumOne = _numOne;
  tempNumTwo = _numTwo;
  if (engine::GameObject* one = _image_One.get()) spriteRenderer_One = one->GetComponent<engine::SpriteRenderer>();
  if (engine::GameObject* two = _image_Two.get()) spriteRenderer_Two = two->GetComponent<engine::SpriteRenderer>();
  // Painted from the same constants TapTwo compares with, so its equality test does not depend on
  // the authored tint.
  if (engine::SpriteRenderer* sr = spriteRenderer_One.get()) sr->color = gesturecolors::yellow;
  if (engine::SpriteRenderer* sr = spriteRenderer_Two.get()) sr->color = gesturecolors::blue;
}

engine::Text* LevelScript_53::CounterLabel() const {
  UiControllers* ui = UiControllers::Instance;
  // Null when there is no UI or the list is too short for index kLabel. The callers then keep
  // counting without a label.
  if (ui == nullptr || ui->_arrTextShowCountNum.size() <= kLabel) return nullptr;
  return ui->_arrTextShowCountNum[kLabel].get();
}

// Update has already checked the controller and both pictures, so they are used here without null
// tests. TapTwo relies on the same.
void LevelScript_53::TapOne() {
  GameControllers* gc = GameControllers::Instance;
  engine::GameObject* one = _image_One.get();
  _count_1 += 1;
  _numOne -= 1;
  if (engine::Text* label = CounterLabel()) {
    // Placed only when first shown, one world unit left of the picture. ResetLv clears the text
    // but leaves the label active, so it keeps its place.
    if (!label->gameObject()->activeSelf()) {
      PlaceOnScreen(*label, ScreenOf(Pos(*one) - Vector2(1.f, 0.f)));
      label->gameObject()->SetActive(true);
    }
    label->text = std::to_string(_count_1);
  }
  // With a count of 3, three taps bring _numOne to 0 and give no verdict; they only open the way
  // for picture two. A fourth tap makes it -1, which is wrong and starts both counts over.
  if (_numOne < 0) {
    Wrong(gc, Pos(*one));
    ResetLv();
  }
}

void LevelScript_53::TapTwo() {
  GameControllers* gc = GameControllers::Instance;
  engine::GameObject* two = _image_Two.get();
  _count_2 += 1;
  // The second counter is cloned from the first on the first tap, so both numbers can show at
  // once. Later taps, also those after a reset, reuse the clone.
  if (_txt_2.get() == nullptr) {
    engine::Text* label = CounterLabel();
    UiControllers* ui = UiControllers::Instance;
    engine::GameObject* panel = ui != nullptr ? ui->_panelGamePlay.get() : nullptr;
    if (label != nullptr) {
      engine::GameObject* copy = engine::Instantiate(*label->gameObject(), panel);
      _txt_2 = copy->GetComponent<engine::Text>();
      PlaceOnScreen(*_txt_2, ScreenOf(Pos(*two) - Vector2(1.f, 0.f)));
      // The source label is still hidden if picture one has not been tapped, and the copy would be
      // hidden too.
      copy->SetActive(true);
    }
  }
  if (engine::Text* t = _txt_2.get()) t->text = std::to_string(_count_2);
  _numTwo -= 1;
  engine::SpriteRenderer* sr = spriteRenderer_Two.get();
  // Wrong while picture one still has taps owed or while picture two is yellow. The sprite's
  // colour is the only record of the flash, so repainting it elsewhere would change this rule.
  if (_numOne > 0 || (sr != nullptr && sr->color == gesturecolors::yellow)) {
    Wrong(gc, Pos(*two));
    ResetLv();
  }
  // With a count of 5 the third tap leaves 2 and starts the flash; the last two taps must wait
  // until SetColorImage paints the picture blue. Cancelling first keeps at most one such call
  // pending.
  if (_numTwo == kFlashAt && sr != nullptr) {
    sr->color = gesturecolors::yellow;
    CancelInvoke("SetColorImage");
    Invoke("SetColorImage", kFlash);
  }
}

void LevelScript_53::Update() {
  GameControllers* gc = Playing();
  // Taps count on release, so a long press is one tap.
  if (gc == nullptr || _checkDone || !levelkit::In().GetMouseButtonUp(0)) return;
  engine::GameObject* picked = gc->_curentObject.get();
  if (picked == nullptr || _image_One.get() == nullptr || _image_Two.get() == nullptr) return;
  if (picked->name() == _image_One->name()) TapOne();
  if (picked->name() == _image_Two->name()) TapTwo();
  // After a wrong tap ResetLv has already restored the count, so a tap that took _numTwo to zero
  // out of turn does not win.
  if (_numTwo <= 0) {
    Right(gc, Pos(*_image_Two));
    _checkDone = true;
    if (engine::Text* t = _txt_2.get()) engine::Destroy(t->gameObject(), kLabelLinger);
  }
}

void LevelScript_53::OnDestroy() {
  // The copied label lives in the overlay, which outlasts the level.
  if (engine::Text* t = _txt_2.get()) engine::Destroy(t->gameObject());
}

void LevelScript_53::SetColorImage() {
  if (engine::SpriteRenderer* sr = spriteRenderer_Two.get()) sr->color = gesturecolors::blue;
}

// Leaves the colour alone. After a wrong tap during the flash, picture two stays yellow until the
// pending SetColorImage runs, and tapping it until then is wrong again.
void LevelScript_53::ResetLv() {
  _count_1 = _count_2 = 0;
  if (engine::Text* t = _txt_2.get()) t->text.clear();
  if (engine::Text* label = CounterLabel()) label->text.clear();
  _numOne = tempNumOne;
  _numTwo = tempNumTwo;
}

void LevelScript_53::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_image_One", _image_One.get() != nullptr);
  levelkit::Require(problems, "_image_Two", _image_Two.get() != nullptr);
  // The loop holds pointers to the members themselves, so comparing addresses tells which field
  // name belongs in the message.
  for (const auto* image : {&_image_One, &_image_Two}) {
    if (image->get() != nullptr && (*image)->GetComponent<engine::SpriteRenderer>() == nullptr) {
      problems.push_back(std::string(image == &_image_One ? "_image_One" : "_image_Two") +
                         ": needs a SpriteRenderer to show its colour");
    }
  }
}

// The strings are the names that templates refer to, so a new script in this family needs its line
// here before a template can name it.
void RegisterGestureScripts() {
  engine::ComponentRegistry::Register<LevelScript_14>("LevelScript_14");
  engine::ComponentRegistry::Register<LevelScript_19>("LevelScript_19");
  engine::ComponentRegistry::Register<LevelScript_25>("LevelScript_25");
  engine::ComponentRegistry::Register<LevelScript_31>("LevelScript_31");
  engine::ComponentRegistry::Register<LevelScript_35>("LevelScript_35");
  engine::ComponentRegistry::Register<LevelScript_39>("LevelScript_39");
  engine::ComponentRegistry::Register<LevelScript_42>("LevelScript_42");
  engine::ComponentRegistry::Register<LevelScript_49>("LevelScript_49");
  engine::ComponentRegistry::Register<LevelScript_52>("LevelScript_52");
  engine::ComponentRegistry::Register<LevelScript_53>("LevelScript_53");
}
