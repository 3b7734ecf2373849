/*
 * Polls the pointer for six drop puzzles and compares places in world units, converting the
 * overlay's question text first. The drop checks fire on the frame of a release, while gliding,
 * melting, driving and swallowing go on over later frames from state kept in the script.
 * LevelScript_24, _33 and _37 report the verdict themselves; _28 and _44 just mark an answer
 * element as right, and _23 switches on a collider. Where a script has a Start, it stores or
 * resets what Update compares with, so it has to run first.
 */
#include "levels/DroppingScripts.h"

#include "engine/Collider2D.h"
#include "engine/LegacyUi.h"
#include "levels/AnswerManagers.h"
#include "levels/GameControllers.h"
#include "levels/LevelKit.h"
#include "levels/UiControllers.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Every frame step stops once the level is solved.
GameControllers* Playing() { return levelkit::OpenController(); }

void Right(GameControllers& gc) { gc.EffectCheck(true, Vector2::zero(), true, 0.f); }

Vector2 At(const engine::GameObject& go) { return Vector2(go.transform().position()); }

// Sets z to 0, so a depth the object was authored with is lost on the first placement.
void PlaceAt(engine::GameObject& go, Vector2 p) { go.transform().SetPosition(Vector3(p.x, p.y, 0.f)); }

bool Released() { return levelkit::In().GetMouseButtonUp(0); }

engine::Text* QuestionText() {
  return UiControllers::Instance != nullptr ? UiControllers::Instance->txt_Question.get() : nullptr;
}

void QuestionDraggable(bool can) {
  if (UiControllers::Instance != nullptr) UiControllers::Instance->CanDrag_TxtQuestion(can);
}

// The overlay keeps its elements in canvas units (screen pixels over the scale factor); the
// scripts compare the question text with level objects through the main camera.
Vector2 QuestionWorld(const engine::Text& q) {
  // With a scale factor of 2, a text at canvas x 100 lies at screen x 200, and that pixel goes to
  // the camera conversion. Without a canvas the position is taken as pixels.
  const Vector3 p = q.transform()->position();
  const engine::Canvas* canvas = q.canvas();
  const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.f;
  return GameControllers::FingerWorldPoint(Vector2(p.x * scale, p.y * scale));
}

}  // namespace

void RegisterDroppingScripts() {
  engine::ComponentRegistry::Register<LevelScript_24>("LevelScript_24");
  engine::ComponentRegistry::Register<LevelScript_23>("LevelScript_23");
  engine::ComponentRegistry::Register<LevelScript_28>("LevelScript_28");
  engine::ComponentRegistry::Register<LevelScript_33>("LevelScript_33");
  engine::ComponentRegistry::Register<LevelScript_37>("LevelScript_37");
  engine::ComponentRegistry::Register<LevelScript_44>("LevelScript_44");
}

// [SECTION] LevelScript_24

void LevelScript_24::Update() {
  GameControllers* gc = Playing();
  engine::GameObject* right = _objectRight.get();
  engine::GameObject* target = _target.get();
  if (gc == nullptr || right == nullptr || target == nullptr) return;
  const Vector2 goal = At(*target);
  // The release sets `_isDone` and later frames act on it, so the glide needs no further input. A
  // release out of reach leaves the flag as it was.
  if (Released() && Vector2::Distance(At(*right), goal) <= _maxDistance) {
    // Every release that meets the distance judges the others afresh.
    _isDone = true;
    // `_objectRight` must not be in this list: its distance to itself is 0, so it would block its
    // own drops.
    for (const auto& other : _listAnswer) {
      engine::GameObject* o = other.get();
      if (o == nullptr) continue;
      if (Vector2::Distance(At(*o), goal) < kBlockDistance || Vector2::Distance(At(*o), At(*right)) < kBlockDistance) {
        _isDone = false;
      }
    }
  }
  if (!_isDone) return;
  // Covers a share of the remaining way each frame: at 0.02 s the share is 0.1, so a gap of 0.5
  // shrinks to 0.45, then 0.405. The steps keep getting smaller, which is why arrival is tested
  // against a tolerance.
  PlaceAt(*right, Vector2::Lerp(At(*right), goal, kGlideRate * levelkit::DeltaTime()));
  if (Vector2::Distance(At(*right), goal) <= kArrived) Right(*gc);
}

void LevelScript_24::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_target", _target.get() != nullptr);
  levelkit::Require(problems, "_objectRight", _objectRight.get() != nullptr);
  levelkit::RequireList(problems, "_listAnswer", _listAnswer, 0);
}

// [SECTION] LevelScript_23

void LevelScript_23::Start() {
  _countCoin = 0;
  if (engine::GameObject* piggy = _piggy.get()) {
    _spriteRenderer = piggy->GetComponent<engine::SpriteRenderer>();
    // The extent is half the sprite's height, measured once; a piggy rescaled later would keep the
    // old slot height.
    if (_spriteRenderer.get() != nullptr) _sizeY = _spriteRenderer->bounds().extents().y;
  }
}

Vector2 LevelScript_23::SlotPoint() const {
  engine::GameObject* piggy = _piggy.get();
  if (piggy == nullptr) return Vector2::zero();
  const Vector2 p = At(*piggy);
  return Vector2(p.x, p.y + _sizeY);
}

void LevelScript_23::Update() {
  GameControllers* gc = Playing();
  engine::GameObject* piggy = _piggy.get();
  if (gc == nullptr || piggy == nullptr) return;
  const engine::Input& input = levelkit::In();
  if (input.GetMouseButtonDown(0)) _objectSelected = gc->ChooseObject();
  if (!input.GetMouseButtonUp(0)) return;
  engine::GameObject* selected = _objectSelected.get();
  if (selected == nullptr) return;
  // Has to come before the slot test: the piggy is `_sizeY` away from its own slot, so with a
  // value below 0.5 it would be counted as a coin and destroyed.
  if (selected == piggy) {
    if (engine::SpriteRenderer* sr = _spriteRenderer.get()) sr->SetSprite(_piggyBroken);
    return;
  }
  if (Vector2::Distance(At(*selected), SlotPoint()) >= kSlotReach) return;
  // Whatever is dropped on the slot goes in, not only coins.
  _countCoin += 1;
  engine::Destroy(selected);
  _objectSelected = nullptr;
  // Counts 1 and 2 fail this test and 3 passes.
  if (_countCoin > kCoinsToOpen) {
    if (auto* box = piggy->GetComponent<engine::BoxCollider2D>()) box->enabled = true;
  }
}

void LevelScript_23::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  engine::GameObject* piggy = _piggy.get();
  levelkit::Require(problems, "_piggy", piggy != nullptr);
  if (piggy == nullptr) return;
  if (piggy->GetComponent<engine::SpriteRenderer>() == nullptr) {
    problems.push_back("_piggy: the piggy needs a SpriteRenderer (its slot sits on top of the sprite)");
  }
  if (piggy->GetComponent<engine::BoxCollider2D>() == nullptr) {
    problems.push_back("_piggy: the piggy needs a BoxCollider2D, switched on after the third coin");
  }
  if (_piggyBroken.empty()) problems.push_back("_piggyBroken: no sprite for the broken piggy");
}

// [SECTION] LevelScript_28

void LevelScript_28::Start() { QuestionDraggable(true); }

void LevelScript_28::Update() {
  // No completion test: the release only arms the butterfly's answer element.
  engine::GameObject* butterfly = _butterfly.get();
  engine::Text* question = QuestionText();
  if (!Released() || butterfly == nullptr || question == nullptr) return;
  // Compares heights alone: with the butterfly at y 1 the text must be below 0.5, however far to
  // the side it is. Nothing here takes the mark back if the text moves up again.
  if (QuestionWorld(*question).y < At(*butterfly).y - kBelow) {
    if (auto* answer = butterfly->GetComponent<AnswerManagers>()) answer->_isRight = true;
  }
}

void LevelScript_28::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  engine::GameObject* butterfly = _butterfly.get();
  levelkit::Require(problems, "_butterfly", butterfly != nullptr);
  if (butterfly != nullptr && butterfly->GetComponent<AnswerManagers>() == nullptr) {
    problems.push_back("_butterfly: the butterfly needs an AnswerManagers, which gives the verdict");
  }
}

// [SECTION] LevelScript_33

void LevelScript_33::Start() {
  // The authored places must be stored before InitLevel, which moves the car and clouds to the
  // stored values.
  if (engine::GameObject* car = _Car.get()) _tempPosCar = At(*car);
  _arrPosCloud.clear();
  // A missing cloud still gets an entry, so an index means the same cloud in both lists.
  for (const auto& cloud : _arrCloud) _arrPosCloud.push_back(cloud.get() != nullptr ? At(*cloud) : Vector2::zero());
  InitLevel();
}

void LevelScript_33::InitLevel() {
  // Runs from Start and again, by its registered name, after the car has slipped.
  _checkDone = false;
  _canMove = false;
  if (engine::GameObject* car = _Car.get()) PlaceAt(*car, _tempPosCar);
  for (size_t i = 0; i < _arrCloud.size() && i < _arrPosCloud.size(); ++i) {
    if (engine::GameObject* cloud = _arrCloud[i].get()) PlaceAt(*cloud, _arrPosCloud[i]);
  }
  QuestionDraggable(true);
  // The ice shows again as it was: a half-melted ice keeps its lowered alpha.
  if (engine::GameObject* ice = _ice.get()) {
    _iceSpriteRenderer = ice->GetComponent<engine::SpriteRenderer>();
    ice->SetActive(true);
  }
}

bool LevelScript_33::CloudsClear() const {
  engine::GameObject* sun = _theSun.get();
  // Without a sun the clouds do not count as clear; missing clouds are passed over. A cloud
  // exactly 1 unit away still blocks.
  if (sun == nullptr) return false;
  for (const auto& cloud : _arrCloud) {
    if (cloud.get() != nullptr && Vector2::Distance(At(*cloud), At(*sun)) <= kCloudClear) return false;
  }
  return true;
}

void LevelScript_33::Melt() {
  engine::GameObject* ice = _ice.get();
  engine::SpriteRenderer* sr = _iceSpriteRenderer.get();
  if (ice == nullptr || sr == nullptr || !ice->activeSelf()) return;
  // Alpha is read back from the sprite, so melting goes on from where the last try left it. It
  // falls by 1 per second: a full ice lasts about 50 frames of 0.02 s.
  _alpha = sr->color.a;
  if (_alpha > 0.f) {
    _alpha -= levelkit::DeltaTime();
    sr->color.a = _alpha;
  }
  if (_alpha <= 0.f) {
    ice->SetActive(false);
    // Restored while hidden, since InitLevel shows the ice again without touching its alpha; at 0
    // it would come back invisible.
    sr->color.a = 1.f;
  }
}

void LevelScript_33::Drive() {
  GameControllers* gc = GameControllers::Instance;
  engine::GameObject* car = _Car.get();
  engine::GameObject* ice = _ice.get();
  if (gc == nullptr || car == nullptr) return;
  if (ice != nullptr && ice->activeSelf() && Vector2::Distance(At(*ice), At(*car)) <= kIceReach) {
    _canMove = false;
    gc->EffectCheck(false, Vector2::zero(), true, 0.f);
    QuestionDraggable(false);
    Invoke("InitLevel", kRetryDelay);
    // The car stops on the ice: driving on in this frame could also reach the goal and
    // give a right verdict right after the wrong one.
    return;
  }
  // Drives 1 unit per second: from x -3 the goal at 2 takes about 5 seconds. The verdict falls in
  // the first frame that finds the car at or past the goal.
  if (At(*car).x < kGoalX) {
    PlaceAt(*car, At(*car) + Vector2(levelkit::DeltaTime(), 0.f));
  } else {
    _canMove = false;
    Right(*gc);
  }
}

void LevelScript_33::Update() {
  GameControllers* gc = Playing();
  if (gc == nullptr) return;
  engine::GameObject* picked = gc->_curentObject.get();
  if (Released() && picked != nullptr) {
    // Once set, this stays set until InitLevel, so a cloud dragged back over the sun does not stop
    // the melting.
    if (!_checkDone && CloudsClear()) _checkDone = true;
    if (picked == _Car.get()) _canMove = true;
  }
  // Melting comes first, so ice that vanishes in this frame does not stop the car in the same
  // frame.
  if (_checkDone) Melt();
  if (_canMove) Drive();
}

void LevelScript_33::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_theSun", _theSun.get() != nullptr);
  levelkit::RequireList(problems, "_arrCloud", _arrCloud, 1);
  engine::GameObject* ice = _ice.get();
  levelkit::Require(problems, "_ice", ice != nullptr);
  if (ice != nullptr && ice->GetComponent<engine::SpriteRenderer>() == nullptr) {
    problems.push_back("_ice: the ice needs a SpriteRenderer, whose alpha melts");
  }
  engine::GameObject* car = _Car.get();
  levelkit::Require(problems, "_Car", car != nullptr);
  if (car != nullptr && car->GetComponent<engine::Collider2D>() == nullptr) {
    problems.push_back("_Car: the car needs a 2D collider to be tapped");
  }
}

// [SECTION] LevelScript_37

void LevelScript_37::Start() {
  QuestionDraggable(true);
  _count = 0;
}

void LevelScript_37::PickSwallowed() {
  engine::GameObject* box = _theBox.get();
  engine::GameObject* list = _listAnswer.get();
  if (box == nullptr || list == nullptr) return;
  const Vector2 at = At(*box);
  // With several children in reach the last one in the list is taken, and the question text below
  // overrides them. With nothing in reach the old selection stays.
  for (engine::GameObject* child : list->children()) {
    if (child->activeSelf() && Vector2::Distance(At(*child), at) < kBoxReach) _objectSelected = child;
  }
  engine::Text* question = QuestionText();
  if (question != nullptr && question->gameObject()->activeSelf() &&
      Vector2::Distance(QuestionWorld(*question), at) < kBoxReach) {
    _objectSelected = question->gameObject();
  }
}

void LevelScript_37::Swallow(engine::GameObject& obj) {
  engine::Transform& t = obj.transform();
  Vector3 euler = t.localEulerAngles();
  euler.z += kSpinPerFrame;
  t.SetLocalEulerAngles(euler);
  Vector3 s = t.localScale();
  // Only x decides the end. From scale 1 it shrinks by 1 per second, so the object is hidden after
  // about 0.8 seconds, while the turn above depends on the number of frames.
  if (s.x > kGone) {
    const float dt = levelkit::DeltaTime();
    t.SetLocalScale(Vector3(s.x - dt, s.y - dt, s.z));
    return;
  }
  obj.SetActive(false);
  _count += 1;
}

void LevelScript_37::Update() {
  GameControllers* gc = Playing();
  if (gc == nullptr) return;
  engine::GameObject* swallowing = _objectSelected.get();
  // One object is swallowed at a time: a release during a swallow picks nothing, so an object
  // dropped then needs another release later.
  if (Released() && (swallowing == nullptr || !swallowing->activeSelf())) PickSwallowed();
  engine::GameObject* selected = _objectSelected.get();
  // A finished object stays selected but inactive, and this return keeps it from being counted
  // again.
  if (selected == nullptr || !selected->activeSelf()) return;
  Swallow(*selected);
  // The question text goes in too: one more than the answers.
  if (!selected->activeSelf() && _count > ChildCount()) Right(*gc);
}

void LevelScript_37::LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) {
  RandomAnswers::LinkTemplatePaths(root, problems);
  levelkit::Require(problems, "_theBox", _theBox.get() != nullptr);
}

// [SECTION] LevelScript_44

void LevelScript_44::Start() {
  if (engine::GameObject* done = _objectDone.get()) _answerManagers = done->GetComponent<AnswerManagers>();
  if (engine::GameObject* blind = _objectBlind.get()) _tempPos = At(*blind);
}

void LevelScript_44::Update() {
  GameControllers* gc = Playing();
  engine::GameObject* blind = _objectBlind.get();
  AnswerManagers* answer = _answerManagers.get();
  if (gc == nullptr || blind == nullptr || answer == nullptr) return;
  if (!Released() || gc->_curentObject.get() == nullptr) return;
  // The place stored in Start stays the reference, so short moves add up: two drags of 0.3 the
  // same way give 0.6, which is beyond 0.5.
  if (Vector2::Distance(At(*blind), _tempPos) > kMoved) answer->_isRight = true;
}

void LevelScript_44::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  engine::GameObject* done = _objectDone.get();
  levelkit::Require(problems, "_objectDone", done != nullptr);
  if (done != nullptr && done->GetComponent<AnswerManagers>() == nullptr) {
    problems.push_back("_objectDone: the hidden answer needs an AnswerManagers, which gives the verdict");
  }
  levelkit::Require(problems, "_objectBlind", _objectBlind.get() != nullptr);
}
