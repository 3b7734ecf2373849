/*
 * Judges puzzles solved by dragging objects about. Some levels are driven by events, through
 * callbacks that Start installs on slots, keys and draggable objects; the cloud and ball levels
 * instead compare positions in Update until isOver is set. Most outcomes go to Verdict, while the
 * ball level only swaps objects. The installed callbacks hold a bare this, so they may be called
 * only while the script lives, and tweens whose callbacks do the same must be stopped in
 * OnDestroy.
 */
#include "levels/DragScripts.h"

#include <cmath>

#include "engine/Collider2D.h"
#include "framework/tw.h"
#include "levels/GameControllers.h"
#include "levels/LevelKit.h"

using engine::Vector2;
using engine::Vector3;
using Orvane::tw;

namespace {

using levelkit::Verdict;

// An unset or vanished object is skipped, so a verdict path can switch its pictures without
// checking each one.
void Show(const engine::Ref<engine::GameObject>& obj, bool active) {
  if (engine::GameObject* go = obj.get()) go->SetActive(active);
}

void StopTweens(const engine::Ref<engine::GameObject>& obj) {
  if (engine::GameObject* go = obj.get()) tw::StopAllTween(&go->transform());
}

// One linear step of the finger's wiggle about z. Driven by value rather than by a rotation
// tween, which reads the start back as an angle in [0, 360) and would swing from 352 to 0
// the long way round instead of turning 8 degrees.
tw::Action TurnZ(const engine::Ref<engine::GameObject>& obj, float from, float to) {
  // The x and y angles are read afresh at each step and written back, so only z is driven. The Ref
  // is captured by value, and a finger that has gone turns the step into a no-op.
  return tw::NumberFromTo(KorvelLevelScript_25::kWiggleStep, from, to, [obj](float z) {
    if (engine::GameObject* go = obj.get()) {
      Vector3 e = go->transform().localEulerAngles();
      go->transform().SetLocalEulerAngles(Vector3(e.x, e.y, z));
    }
  });
}

// A referenced object must also carry the component the script drives.
template <class T>
void RequireWith(std::vector<std::string>& problems, const char* field, const engine::Ref<engine::GameObject>& obj,
                 const char* component) {
  // A missing object is reported once, without a second complaint about its component. The check
  // goes by T while the message uses the component text, so the two must be kept in step.
  levelkit::Require(problems, field, obj.get() != nullptr);
  if (obj.get() != nullptr && obj->GetComponent<T>() == nullptr) {
    problems.push_back(std::string(field) + ": the object needs " + component);
  }
}

}  // namespace

// Templates refer to these strings rather than to the C++ types, so each must stay as it is when a
// class is renamed.
void RegisterDragScripts() {
  engine::ComponentRegistry::Register<KorvelLevelScript_14>("KorvelLevelScript_14");
  engine::ComponentRegistry::Register<KorvelLevelScript_20>("KorvelLevelScript_20");
  engine::ComponentRegistry::Register<KorvelLevelScript_21>("KorvelLevelScript_21");
  engine::ComponentRegistry::Register<KorvelLevelScript_25>("KorvelLevelScript_25");
  engine::ComponentRegistry::Register<KorvelLevelScript_27>("KorvelLevelScript_27");
  engine::ComponentRegistry::Register<KorvelLevelScript_30>("KorvelLevelScript_30");
}

// [SECTION] Four blocks

void KorvelLevelScript_14::Start() {
  for (auto& slot : elements) {
    if (JigsawPuzzleElement* e = slot.get()) e->callBack = [this] { CheckSuccess(); };
  }
}

// The count is compared before it is raised: four fits see 0, 1, 2 and 3, and the one that sees 3
// is right. A fifth sees 4 and gives no second verdict. A template that starts successCnt above 0
// needs fewer fits.
void KorvelLevelScript_14::CheckSuccess() {
  if (successCnt == kFitsBeforeRight) Verdict(true);
  ++successCnt;
}

void KorvelLevelScript_14::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::RequireList(problems, "elements", elements, 1);
}

// [SECTION] One block

void KorvelLevelScript_20::Start() {
  if (JigsawPuzzleElement* e = element.get()) e->callBack = [this] { CheckSuccess(); };
}

// One fit settles the level, so there is no count. The bug object is hidden along with the normal
// picture, leaving only the solved one of the three.
void KorvelLevelScript_20::CheckSuccess() {
  Show(normalObj, false);
  Show(successObj, true);
  Show(bugObj, false);
  Verdict(true);
}

void KorvelLevelScript_20::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "element", element.get() != nullptr);
  levelkit::Require(problems, "bugObj", bugObj.get() != nullptr);
  levelkit::Require(problems, "successObj", successObj.get() != nullptr);
  levelkit::Require(problems, "normalObj", normalObj.get() != nullptr);
}

// [SECTION] Cloud and flower

void KorvelLevelScript_21::Start() {
  // The reach is measured from here, so the position has to be taken before the cloud can be
  // dragged.
  if (engine::GameObject* c = cloud.get()) cloudInitPos = Vector2(c->transform().position());
}

void KorvelLevelScript_21::Update() {
  engine::GameObject* c = cloud.get();
  if (isOver || c == nullptr) return;
  // Only x and y count, so a change of depth while dragging does not matter. A move of (1, 1) is
  // about 1.41 and not enough; (1.2, 1.2) is about 1.70 and is right.
  if (Vector2::Distance(Vector2(c->transform().position()), cloudInitPos) > kReach) {
    // Set before the verdict so that later frames return early and the level is judged once.
    isOver = true;
    Verdict(true);
    Show(openFlower, true);
    Show(closeFlower, false);
  }
}

void KorvelLevelScript_21::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  RequireWith<AnswerManagers>(problems, "cloud", cloud, "an AnswerManagers to be dragged");
  levelkit::Require(problems, "openFlower", openFlower.get() != nullptr);
  levelkit::Require(problems, "closeFlower", closeFlower.get() != nullptr);
}

// [SECTION] Keypad and finger

void KorvelLevelScript_25::Start() {
  if (JigsawPuzzleElement* e = element.get()) e->callBack = [this] { CheckSuccess(); };
  if (engine::GameObject* f = finger.get()) {
    if (auto* answer = f->GetComponent<AnswerManagers>()) {
      // Added to what the element already does at release, not in its place.
      std::function<void()> before = answer->mouseUpCallback;
      // The earlier callback is copied into the new one and runs first, so the element's own
      // release handling is finished before the wiggle is stopped.
      answer->mouseUpCallback = [this, before] {
        if (before) before();
        StopFinger();
      };
    }
  }
  for (auto& key : numElements) {
    if (SingleTouchElement* k = key.get()) k->touchCallback = [this](engine::GameObject* obj) { TouchFunction(obj); };
  }
  Reset();
  ShakeFinger();
}

// The wiggle runs on the finger's transform and the keypad's delay on the script's own. Both call
// back into this script, so both must be stopped.
void KorvelLevelScript_25::OnDestroy() {
  StopFinger();
  tw::StopAllTween(transform());
}

// Ends the wiggle for good, since each round is started by the one before it and nothing else
// calls ShakeFinger after Start.
void KorvelLevelScript_25::StopFinger() { StopTweens(finger); }

// Clearing the text also clears the entered code, as the digits are stored nowhere else.
void KorvelLevelScript_25::Reset() {
  canTouch = true;
  if (engine::TextMesh* t = numText.get()) t->text.clear();
}

// One round is a 3 s pause and four steps of 0.3 s, turning z from 0 to 8, back to 0, to -8 and
// back to 0. The last entry of the sequence calls this method again, so a round takes about 4.2 s
// and repeats until the finger's tweens are stopped.
void KorvelLevelScript_25::ShakeFinger() {
  engine::GameObject* f = finger.get();
  if (f == nullptr) return;
  engine::Ref<engine::GameObject> ref = finger;
  tw::RunTween(&f->transform(), tw::Callback(kWiggleDelay, [this, ref] {
    engine::GameObject* go = ref.get();
    if (go == nullptr) return;
    tw::RunTween(&go->transform(), tw::Sequence({
                                       TurnZ(ref, 0.f, kWiggleAngle),
                                       TurnZ(ref, kWiggleAngle, 0.f),
                                       TurnZ(ref, 0.f, -kWiggleAngle),
                                       TurnZ(ref, -kWiggleAngle, 0.f),
                                       tw::SeqCallback([this] { ShakeFinger(); }),
                                   }));
  }));
}

void KorvelLevelScript_25::TouchFunction(engine::GameObject* touchObj) {
  if (!canTouch || touchObj == nullptr) return;
  engine::TextMesh* t = numText.get();
  auto* key = touchObj->GetComponent<SingleTouchElement>();
  if (t == nullptr || key == nullptr) return;
  t->text += std::to_string(key->index);
  // The length is counted in characters, so keys are expected to have one-digit indexes: 1, 2, 3,
  // 4 gives "1234" and is refused on the fourth tap. An index of 10 would take up two places.
  if (t->text.size() >= kCodeLength) {
    // Taps are ignored until the delayed Reset, so the refused code stays readable for a second
    // and no fifth digit is added.
    canTouch = false;
    Verdict(false);
    tw::RunTween(transform(), tw::Callback(kResetDelay, [this] { Reset(); }));
  }
}

void KorvelLevelScript_25::CheckSuccess() {
  Verdict(true);
  Show(lockObj, false);
  Show(openObj, true);
  // Closes the slot and takes dragging away from the finger, so the solved state is not disturbed
  // by another drag.
  if (JigsawPuzzleElement* e = element.get()) e->isOver = true;
  if (engine::GameObject* f = finger.get()) {
    if (auto* answer = f->GetComponent<AnswerManagers>()) answer->_canDrag = false;
  }
}

void KorvelLevelScript_25::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "lockObj", lockObj.get() != nullptr);
  levelkit::Require(problems, "openObj", openObj.get() != nullptr);
  levelkit::Require(problems, "element", element.get() != nullptr);
  RequireWith<AnswerManagers>(problems, "finger", finger, "an AnswerManagers to be dragged");
  levelkit::RequireList(problems, "numElements", numElements, 1);
  levelkit::Require(problems, "numText", numText.get() != nullptr);
}

// [SECTION] Two balls

void KorvelLevelScript_27::Update() {
  engine::GameObject* blue = blueBall.get();
  engine::GameObject* yellow = yellowBall.get();
  if (isOver || blue == nullptr || yellow == nullptr) return;
  auto* blueDrag = blue->GetComponent<AnswerManagers>();
  auto* yellowDrag = yellow->GetComponent<AnswerManagers>();
  if (blueDrag == nullptr || yellowDrag == nullptr) return;
  if (Vector3::Distance(blue->transform().position(), yellow->transform().position()) < kJoinDistance &&
      blueDrag->isTouchUp() && yellowDrag->isTouchUp()) {
    isOver = true;
    if (engine::GameObject* green = greenBall.get()) {
      green->SetActive(true);
      // Green takes blue's place and not the midpoint: with blue at x 0 and yellow at x 1.5, it
      // appears at 0.
      green->transform().SetPosition(blue->transform().position());
    }
    blue->SetActive(false);
    yellow->SetActive(false);
  }
}

void KorvelLevelScript_27::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  RequireWith<AnswerManagers>(problems, "blueBall", blueBall, "an AnswerManagers to be dragged");
  RequireWith<AnswerManagers>(problems, "yellowBall", yellowBall, "an AnswerManagers to be dragged");
  // Green needs no drag component for this script, which only shows and places it.
  levelkit::Require(problems, "greenBall", greenBall.get() != nullptr);
}

// [SECTION] Piggy bank

void KorvelLevelScript_30::Start() {
  // The pig that moves and the element that reports its release are separate references, and both
  // are needed. The height stored here is also where each fall ends.
  if (engine::GameObject* pig = dragPig.get()) initPosY = pig->transform().localPosition().y;
  if (AnswerManagers* mono = pigMono.get()) mono->mouseUpCallback = [this] { MouseUpCallBack(); };
}

// The fall's completion handler uses this, so the fall must not outlive the script.
void KorvelLevelScript_30::OnDestroy() { StopTweens(dragPig); }

void KorvelLevelScript_30::MouseUpCallBack() {
  engine::GameObject* pig = dragPig.get();
  if (pig == nullptr) return;
  // Dragging is off while the pig falls, so a second release cannot start another fall on top of
  // the first.
  if (AnswerManagers* mono = pigMono.get()) mono->_canDrag = false;
  // The height is measured from the start's local y to the current world y, as the level
  // was tuned: under the level's 0.9 scale the two differ by a tenth of the start height.
  const bool far = std::fabs(initPosY - pig->transform().position().y) > kBreakHeight;
  tween::Tween fall = tw::RunTween(&pig->transform(), tw::MoveToY(kFallTime, initPosY, tw::Ease::OutQuad));
  fall.OnComplete([this, far] {
    // Dragging comes back whatever the height was, so a drop that was too low can be tried again.
    if (AnswerManagers* mono = pigMono.get()) mono->_canDrag = true;
    engine::GameObject* p = dragPig.get();
    if (!far || p == nullptr) return;
    p->SetActive(false);
    if (engine::GameObject* broken = brokenPig.get()) {
      // The pieces are placed where the pig landed, before they are shown, and the verdict waits
      // for the end of the fall.
      broken->transform().SetPosition(p->transform().position());
      broken->SetActive(true);
    }
    Verdict(true);
  });
}

void KorvelLevelScript_30::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "dragPig", dragPig.get() != nullptr);
  levelkit::Require(problems, "brokenPig", brokenPig.get() != nullptr);
  levelkit::Require(problems, "pigMono", pigMono.get() != nullptr);
}
