/*
 * Runs small puzzles in which an object is dragged, dropped or merged, and reports a right answer
 * once the objects end up where the puzzle wants them. The frame steps do nothing while
 * OpenController returns null; otherwise they test the pointer or the objects' places and move
 * things a little per frame. LevelScript_16 and LevelScript_17 work in two phases, a release that
 * locks the answer and then a glide that ends in the verdict. LinkTemplatePaths reports the
 * missing references that the other methods step over silently.
 */
#include "levels/PlacingScripts.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/SpriteRenderer.h"
#include "levels/AnswerManagers.h"
#include "levels/GameControllers.h"
#include "levels/LevelConst.h"
#include "levels/LevelKit.h"
#include "tween/Manager.h"

using engine::Vector2;
using engine::Vector3;

namespace {

using levelkit::OpenController;

Vector2 WorldOf(const engine::GameObject& go) { return Vector2(go.transform().position()); }

// Overwrites z with 0, so any depth the object had is lost with the first move.
void PlaceAt(engine::GameObject& go, Vector2 at) { go.transform().SetPosition(Vector3(at.x, at.y, 0.f)); }

void Right() { levelkit::Verdict(true); }

}  // namespace

void RegisterPlacingScripts() {
  engine::ComponentRegistry::Register<LevelScript_2>("LevelScript_2");
  engine::ComponentRegistry::Register<LevelScript_3>("LevelScript_3");
  engine::ComponentRegistry::Register<LevelScript_5>("LevelScript_5");
  engine::ComponentRegistry::Register<LevelScript_8>("LevelScript_8");
  engine::ComponentRegistry::Register<LevelScript_11>("LevelScript_11");
  engine::ComponentRegistry::Register<LevelScript_16>("LevelScript_16");
  engine::ComponentRegistry::Register<LevelScript_17>("LevelScript_17");
}

// [SECTION] LevelScript_2

void LevelScript_2::Start() {
  engine::GameObject* spots = _listobject.get();
  engine::GameObject* right = _objectRight.get();
  if (spots == nullptr || right == nullptr || spots->childCount() == 0) return;
  // The result indexes GetChild directly, so it must stay below childCount; with three spots it is
  // 0, 1 or 2.
  rd = engine::Engine::Current().GetRandom().Range(0, spots->childCount());
  PlaceAt(*right, WorldOf(*spots->GetChild(rd)));
}

void LevelScript_2::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_listobject", _listobject.get() != nullptr);
  levelkit::Require(problems, "_objectRight", _objectRight.get() != nullptr);
  if (_listobject.get() != nullptr && _listobject->childCount() == 0) {
    problems.push_back("_listobject: needs at least one child as a spot for the right answer");
  }
}

// [SECTION] LevelScript_3

namespace {

void AddSortingOrder(engine::GameObject& go, int by) {
  if (auto* sr = go.GetComponent<engine::SpriteRenderer>()) sr->sortingOrder += by;
}

}  // namespace

void LevelScript_3::Update() {
  GameControllers* gc = OpenController();
  engine::GameObject* list = _listobject.get();
  if (gc == nullptr || list == nullptr) return;
  const engine::Input& input = levelkit::In();
  if (input.GetMouseButtonDown(0)) {
    _isup = false;
    _currentObject = gc->ChooseObject();
    if (engine::GameObject* picked = _currentObject.get()) {
      if (list->childCount() == 1) {
        if (auto* answer = picked->GetComponent<AnswerManagers>()) answer->_isRight = true;
      } else {
        AddSortingOrder(*picked, kLiftOrder);
      }
    }
  }
  if (input.GetMouseButtonUp(0)) {
    // The lift is undone on the object held since the press, so this has to come before
    // _currentObject is picked anew.
    if (engine::GameObject* held = _currentObject.get()) AddSortingOrder(*held, -kLiftOrder);
    _currentObject = gc->ChooseObject();
    _isup = true;
    if (engine::GameObject* picked = _currentObject.get(); picked != nullptr && list->childCount() > 1) {
      for (int i = 0; i < list->childCount(); ++i) {
        UpdateScale(picked, list->GetChild(i), kMergeDistance);
        // Stops at the first merge: one of the pair is already destroyed, and a further call with
        // a distant child would put _valueScale back to 0 and cancel the growth.
        if (_valueScale != 0.f) break;
      }
    }
  }
  // Grows the survivor by a tenth of the remaining gap per frame, not per second: from scale 1
  // towards 1.2 the first frame gives 1.02 and the next 1.038. After a drop without a merge
  // _valueScale is 0, so a positive scale is left alone.
  if (engine::GameObject* grow = _currentObject.get(); grow != nullptr && _isup) {
    engine::Transform& t = grow->transform();
    Vector3 s = t.localScale();
    if (s.x < _valueScale) {
      s.x += (_valueScale - s.x) * kGrowFactor;
      s.y += (_valueScale - s.y) * kGrowFactor;
      t.SetLocalScale(s);
    }
  }
}

// Leaves its result in two fields: _valueScale is the size to grow to, and _currentObject is
// turned to the object that stays, so that Update grows it. Scales 0.9 and 1.2 give 1.2 + 0.9 / 3
// = 1.5. At equal scales the target stays and the dropped object goes. A distance of exactly
// minDistance still merges.
void LevelScript_3::UpdateScale(engine::GameObject* objectSelected, engine::GameObject* object_Target,
                                float minDistance) {
  if (objectSelected == nullptr || object_Target == nullptr || objectSelected == object_Target ||
      Vector2::Distance(WorldOf(*objectSelected), WorldOf(*object_Target)) > minDistance) {
    _valueScale = 0.f;
    return;
  }
  const bool selectedStays = objectSelected->transform().localScale().x > object_Target->transform().localScale().x;
  engine::GameObject* stays = selectedStays ? objectSelected : object_Target;
  engine::GameObject* goes = selectedStays ? object_Target : objectSelected;
  _valueScale = stays->transform().localScale().x + goes->transform().localScale().x / 3.f;
  engine::Destroy(goes);
  _currentObject = stays;
}

void LevelScript_3::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_listobject", _listobject.get() != nullptr);
}

// [SECTION] LevelScript_5

void LevelScript_5::Start() {
  engine::GameObject* square = _square.get();
  if (square == nullptr) return;
  if (auto* sr = square->GetComponent<engine::SpriteRenderer>()) {
    // Half the world size, measured once; a square scaled later is still judged by it. Without a
    // renderer both halves stay 0 and only the centre counts.
    Vector3 half = sr->bounds().extents();
    _sizeX = half.x;
    _sizeY = half.y;
  }
}

void LevelScript_5::Update() {
  engine::GameObject* square = _square.get();
  if (OpenController() == nullptr || square == nullptr || !levelkit::In().GetMouseButtonUp(0)) return;
  Vector2 at = WorldOf(*square);
  // Tests the outer edge, not the centre: with a half width of 0.5 the centre has to pass 3.3 on
  // either side, since 3.3 + 0.5 = 3.8. One axis is enough.
  if (std::abs(at.x) + _sizeX > kEdgeX || std::abs(at.y) + _sizeY > kEdgeY) Right();
}

void LevelScript_5::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_square", _square.get() != nullptr);
  if (_square.get() != nullptr && _square->GetComponent<engine::SpriteRenderer>() == nullptr) {
    problems.push_back("_square: needs a SpriteRenderer, whose bounds give the square's size");
  }
}

// [SECTION] LevelScript_8

void LevelScript_8::Update() {
  engine::GameObject* sun = _theSun.get();
  if (OpenController() == nullptr || sun == nullptr || !levelkit::In().GetMouseButtonUp(0)) return;
  // The factor multiplies the lower limit but divides the side limits. At 1.25 the sun has to drop
  // below -5.625 or go beyond 2.56 to a side.
  const float per = LevelConst::SCREEN_PER();
  const Vector3 at = sun->transform().localPosition();
  // Independent tests: a sun beyond two limits wakes the owl twice and slides both ways;
  // the controller completes the level once.
  if (at.y < kLowY * per) {
    Wake();
    MoveSun(false, kAwayY * per);
  }
  if (at.x > kSideX / per) {
    Wake();
    MoveSun(true, kAwayX * per);
  }
  if (at.x < -kSideX / per) {
    Wake();
    MoveSun(true, -kAwayX * per);
  }
}

void LevelScript_8::Wake() {
  if (engine::GameObject* owl = _owl.get()) {
    if (auto* sr = owl->GetComponent<engine::SpriteRenderer>()) sr->SetSprite(_spriteWake);
  }
  levelkit::Verdict(true, kWakeHold);
}

void LevelScript_8::MoveSun(bool alongX, float to) {
  // The tween runs on after this call, so both functions hold a Ref and look the transform up each
  // time instead of keeping a pointer. _theSun itself is dereferenced untested, as Update has
  // checked it.
  engine::Ref<engine::Transform> t(&_theSun->transform());
  auto get = [t, alongX] {
    engine::Transform* live = t.get();
    if (live == nullptr) return 0.f;
    return alongX ? live->position().x : live->position().y;
  };
  auto set = [t, alongX](float v) {
    engine::Transform* live = t.get();
    if (live == nullptr) return;
    // Reads the current position and replaces one coordinate, so an x move and a y move started by
    // the same release do not undo each other.
    Vector3 p = live->position();
    (alongX ? p.x : p.y) = v;
    p.z = 0.f;
    live->SetPosition(p);
  };
  moves_.push_back(
      tween::Manager::Default().To<float>(get, set, to, kMoveTime).SetEase(tween::Ease::Linear).SetTarget(t.key(), [t] {
        return t.alive();
      }));
}

void LevelScript_8::OnDestroy() {
  for (tween::Tween& move : moves_) move.Kill(false);
  moves_.clear();
}

void LevelScript_8::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_theSun", _theSun.get() != nullptr);
  levelkit::Require(problems, "_owl", _owl.get() != nullptr);
  levelkit::Require(problems, "_spriteWake", !_spriteWake.empty());
  if (_owl.get() != nullptr && _owl->GetComponent<engine::SpriteRenderer>() == nullptr) {
    problems.push_back("_owl: needs a SpriteRenderer to show the waking sprite");
  }
}

// [SECTION] LevelScript_11

void LevelScript_11::Start() {
  if (!_chickens.empty()) {
    _idRight = engine::Engine::Current().GetRandom().Range(0, static_cast<int>(_chickens.size()));
  }
  if (engine::GameObject* chick = _chick.get()) chick->SetActive(false);
}

void LevelScript_11::Update() {
  GameControllers* gc = OpenController();
  engine::GameObject* chick = _chick.get();
  if (gc == nullptr || chick == nullptr) return;
  // The chick's active flag is the state: once it is shown, no further swipe places it and only
  // the glide below goes on.
  if (levelkit::In().GetMouseButton(0) && !chick->activeSelf()) {
    engine::GameObject* picked = gc->_curentObject.get();
    if (picked != nullptr && gc->GetSpeedMouseDrag() > kSwipeSpeed) {
      PlaceAt(*chick, WorldOf(*picked));
      chick->SetActive(true);
      engine::GameObject* chosen = _idRight < static_cast<int>(_chickens.size()) ? _chickens[_idRight].get() : nullptr;
      // A chosen chicken at x 1.5 sends the chick to -1.5, -1; a missing one sends it to x 0.
      _tempPos = Vector2(chosen != nullptr ? -WorldOf(*chosen).x : 0.f, kRestY);
    }
  }
  // Covers a tenth of the remaining way per frame, so from 2 units away it moves 0.2, then 0.18,
  // at a pace that depends on the frame rate.
  if (chick->activeSelf()) PlaceAt(*chick, Vector2::Lerp(WorldOf(*chick), _tempPos, kGlide));
}

void LevelScript_11::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::RequireList(problems, "_chickens", _chickens, 1);
  levelkit::Require(problems, "_chick", _chick.get() != nullptr);
}

// [SECTION] LevelScript_16

void LevelScript_16::Start() {
  if (engine::GameObject* target = _target.get()) {
    Vector2 at = WorldOf(*target);
    _tempPos = Vector2(at.x + kOffsetX, at.y + kOffsetY);
  }
  if (engine::GameObject* right = _objectRight.get()) answerManagers = right->GetComponent<AnswerManagers>();
  if (AnswerManagers* answer = answerManagers.get()) answer->mouseUpCallback = [this] { OnMouseUpRight(); };
}

void LevelScript_16::OnMouseUpRight() {
  engine::GameObject* right = _objectRight.get();
  engine::GameObject* target = _target.get();
  AnswerManagers* answer = answerManagers.get();
  GameControllers* gc = GameControllers::Instance;
  if (right == nullptr || target == nullptr || answer == nullptr || gc == nullptr) return;
  // _isSavePos serves as a latch too: once cleared, a second release finds it false and does
  // nothing.
  if (Vector2::Distance(WorldOf(*right), WorldOf(*target)) <= kDropReach && answer->_isSavePos) {
    answer->_isSavePos = false;
    _checkDone = true;
    gc->_stopDrag = true;
    gc->_checkDone = true;
  }
}

void LevelScript_16::Update() {
  engine::GameObject* right = _objectRight.get();
  if (OpenController() == nullptr || !_checkDone || right == nullptr) return;
  // With the frame time as factor about 63 percent of the gap closes each second and the steps
  // keep shrinking, hence the test against kArriveReach. An answer dropped right on the target
  // starts about 2.24 away and needs about 1.5 seconds to come within 0.5.
  PlaceAt(*right, Vector2::Lerp(WorldOf(*right), _tempPos, levelkit::DeltaTime()));
  if (Vector2::Distance(WorldOf(*right), _tempPos) <= kArriveReach) Right();
}

void LevelScript_16::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_target", _target.get() != nullptr);
  levelkit::Require(problems, "_objectRight", _objectRight.get() != nullptr);
  if (_objectRight.get() != nullptr && _objectRight->GetComponent<AnswerManagers>() == nullptr) {
    problems.push_back("_objectRight: needs an AnswerManagers, whose release the script hears");
  }
}

// [SECTION] LevelScript_17

void LevelScript_17::Start() {
  _isDone = false;
  if (engine::GameObject* right = _objectRight.get()) _answerManagers = right->GetComponent<AnswerManagers>();
}

void LevelScript_17::Update() {
  GameControllers* gc = OpenController();
  engine::GameObject* right = _objectRight.get();
  engine::GameObject* target = _target.get();
  if (gc == nullptr || right == nullptr || target == nullptr) return;
  // First phase: the test asks how near the answer is, not which object was held. The lock is
  // taken even without an AnswerManagers, which matters only for the snap back.
  if (!_isDone) {
    if (levelkit::In().GetMouseButtonUp(0) && Vector2::Distance(WorldOf(*right), WorldOf(*target)) <= _maxDistance) {
      if (AnswerManagers* answer = _answerManagers.get(); answer != nullptr && answer->_isSavePos) {
        answer->_isSavePos = false;
      }
      _isDone = true;
      gc->_checkDone = true;
    }
    return;
  }
  // Closes a share of five times the frame time: at 0.02 seconds a tenth, so a gap of 0.5 becomes
  // 0.45. Getting from there down to kArrived takes roughly 1.2 seconds.
  PlaceAt(*right, Vector2::Lerp(WorldOf(*right), WorldOf(*target), kSettleSpeed * levelkit::DeltaTime()));
  if (Vector2::Distance(WorldOf(*right), WorldOf(*target)) <= kArrived) {
    gc->EffectCheck(true, WorldOf(*right), true, 0.f);
  }
}

void LevelScript_17::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_target", _target.get() != nullptr);
  levelkit::Require(problems, "_objectRight", _objectRight.get() != nullptr);
}
