/*
 * Turns drags and strokes into results for six puzzles. Five scripts hand a callback to a
 * draggable element or puzzle slot in Start, while KorvelLevelScript_90 polls the pointer itself.
 * The callbacks check a reference to their script first, so a release after its destruction does
 * nothing. Movements are tweens tied to the moved transform: _35 and _93 give their verdict when
 * tweens end, _90 gives it at once while its parts still slide, and _37 gives none but shows the
 * joined object. Scripts that start tweens kill them in OnDestroy.
 */
#include "levels/FitScripts.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/LevelTemplate.h"
#include "engine/Physics2D.h"
#include "framework/SDialogManager.h"
#include "levels/GameControllers.h"
#include "levels/LevelKit.h"
#include "tween/Manager.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

void Right() { levelkit::Verdict(true); }

void Show(const engine::Ref<GameObject>& obj, bool on) {
  if (GameObject* go = obj.get()) go->SetActive(on);
}

// Tweens made here belong to the moved transform, so killing that transform's tweens (or
// destroying it) stops them, pending completions included.
tween::Tween& Own(tween::Tween& t, engine::Transform& tf) {
  engine::Ref<engine::Transform> ref(&tf);
  t.SetTarget(ref.key(), [ref] { return ref.alive(); });
  return t;
}

void KillTweens(const engine::Ref<GameObject>& obj) {
  if (GameObject* go = obj.get()) {
    // The fresh reference is made just for its key, which has to equal the one Own stored for the
    // same transform.
    tween::Manager::Default().KillTarget(engine::Ref<engine::Transform>(&go->transform()).key());
  }
}

// Turns the local z angle to `angle` the short way round: the angle reads back in [0, 360),
// so a turn from -8 (read as 352) to 0 must not spin a whole circle.
tween::Tween TurnZ(engine::Transform& tf, float angle, float duration, tween::Ease ease = tween::Ease::Unset) {
  engine::Ref<engine::Transform> ref(&tf);
  tween::Tween t = tween::Manager::Default().To<float>(
      [ref, angle] {
        engine::Transform* x = ref.get();
        if (x == nullptr) return angle;
        const float z = x->localEulerAngles().z;
        // Rewrites the start as the equal angle nearest the target. From 352 to 0 the remainder is
        // 8, so the turn starts at -8 and covers 8 degrees; from 10 to 350 it is -20, so the turn
        // runs from 370 down to 350.
        return angle - std::remainder(angle - z, 360.f);
      },
      [ref](float v) {
        if (engine::Transform* x = ref.get()) {
          // x and y are read afresh at each step, so changes made to them during the turn are
          // kept.
          Vector3 e = x->localEulerAngles();
          e.z = v;
          x->SetLocalEulerAngles(e);
        }
      },
      angle, duration);
  if (ease != tween::Ease::Unset) t.SetEase(ease);
  return Own(t, tf);
}

tween::Tween MoveWorld(engine::Transform& tf, Vector3 to, float duration) {
  engine::Ref<engine::Transform> ref(&tf);
  tween::Tween t = tween::Manager::Default().To<tween::Vec3>(
      [ref]() -> tween::Vec3 {
        engine::Transform* x = ref.get();
        if (x == nullptr) return {};
        Vector3 p = x->position();
        return {p.x, p.y, p.z};
      },
      [ref](tween::Vec3 v) {
        if (engine::Transform* x = ref.get()) x->SetPosition(Vector3(v.x, v.y, v.z));
      },
      tween::Vec3{to.x, to.y, to.z}, duration);
  return Own(t, tf);
}

tween::Tween MoveLocalXBy(engine::Transform& tf, float dx, float duration) {
  engine::Ref<engine::Transform> ref(&tf);
  // The end is fixed from the place at the time of the call, so calling again during a move would
  // add the distance to a halfway point.
  const float end = tf.localPosition().x + dx;
  tween::Tween t = tween::Manager::Default().To<float>(
      [ref] {
        engine::Transform* x = ref.get();
        return x != nullptr ? x->localPosition().x : 0.f;
      },
      [ref](float v) {
        if (engine::Transform* x = ref.get()) {
          Vector3 p = x->localPosition();
          p.x = v;
          x->SetLocalPosition(p);
        }
      },
      end, duration);
  return Own(t, tf);
}

void RequireAnswer(std::vector<std::string>& problems, const char* field, const engine::Ref<GameObject>& obj) {
  // A null object is passed over, since the callers already ask for it through Require.
  if (GameObject* go = obj.get(); go != nullptr && go->GetComponent<AnswerManagers>() == nullptr) {
    problems.push_back(std::string(field) + ": the object needs an AnswerManagers to be dragged");
  }
}

}  // namespace

void RegisterFitScripts() {
  engine::ComponentRegistry::Register<KorvelLevelScript_35>("KorvelLevelScript_35");
  engine::ComponentRegistry::Register<KorvelLevelScript_36>("KorvelLevelScript_36");
  engine::ComponentRegistry::Register<KorvelLevelScript_37>("KorvelLevelScript_37");
  engine::ComponentRegistry::Register<KorvelLevelScript_39>("KorvelLevelScript_39");
  engine::ComponentRegistry::Register<KorvelLevelScript_90>("KorvelLevelScript_90");
  engine::ComponentRegistry::Register<KorvelLevelScript_93>("KorvelLevelScript_93");
}

// [SECTION] KorvelLevelScript_35

void KorvelLevelScript_35::Start() {
  if (GameObject* b = ball.get()) initPos = b->transform().position();
  if (AnswerManagers* mono = ballMono.get()) {
    engine::Ref<KorvelLevelScript_35> self(this);
    mono->mouseUpCallback = [self] {
      if (KorvelLevelScript_35* s = self.get()) s->MouseUpFunction();
    };
  }
}

// The turn belongs to the stick, which may outlive this script, and its completion would still
// give the verdict.
void KorvelLevelScript_35::OnDestroy() { KillTweens(stick); }

void KorvelLevelScript_35::MouseUpFunction() {
  GameObject* b = ball.get();
  GameObject* s = stick.get();
  if (b == nullptr || s == nullptr) return;
  // Measured from the ball's place in Start, in x and y alone. A release at kPullReach or nearer
  // changes nothing, and the ball can be pulled again.
  if (Vector2::Distance(Vector2(b->transform().position()), Vector2(initPos)) <= kPullReach) return;
  // Dragging is locked before the turn starts, so that another pull does not start a second turn
  // and a second verdict.
  if (AnswerManagers* mono = ballMono.get()) mono->_canDrag = false;
  TurnZ(s->transform(), kStickAngle, kStickTurn).OnComplete(Right);
}

void KorvelLevelScript_35::LinkTemplatePaths(GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "stick", stick.get() != nullptr);
  levelkit::Require(problems, "ball", ball.get() != nullptr);
  levelkit::Require(problems, "ballMono", ballMono.get() != nullptr);
}

// [SECTION] KorvelLevelScript_36

void KorvelLevelScript_36::Start() {
  engine::Ref<KorvelLevelScript_36> self(this);
  // `init` refers to the script's own field, so one hook stores the starting place of either
  // stick, which a missed drop returns to.
  auto hook = [self](const engine::Ref<GameObject>& stick, Vector3& init) {
    GameObject* go = stick.get();
    if (go == nullptr) return;
    init = go->transform().position();
    if (auto* mono = go->GetComponent<AnswerManagers>()) {
      mono->mouseUpPerCallback = [self](GameObject* touchObj) {
        if (KorvelLevelScript_36* s = self.get()) s->MouseUpFunction(touchObj);
      };
    }
  };
  hook(stick1, initPos1);
  hook(stick2, initPos2);
}

void KorvelLevelScript_36::MouseUpFunction(GameObject* touchObj) {
  if (touchObj == nullptr) return;
  engine::Transform& tf = touchObj->transform();
  // Each step tests the stick where it is now, so the second slot sees it after the first.
  auto tryPlace = [&](bool& isOver, const engine::Ref<GameObject>& slot) {
    GameObject* s = slot.get();
    // A filled slot takes no second stick, and either stick may go into either slot.
    if (isOver || s == nullptr) return false;
    // Uses the 3D distance, so a difference in z counts too. The slots must lie at least
    // kSlotReach apart: a stick snapped to the first is then tested against the second from there,
    // and would otherwise fill both.
    if (Vector3::Distance(tf.position(), s->transform().position()) >= kSlotReach) return false;
    isOver = true;
    tf.SetPosition(s->transform().position());
    if (auto* mono = touchObj->GetComponent<AnswerManagers>()) mono->_canDrag = false;
    if (auto* box = touchObj->GetComponent<engine::BoxCollider2D>()) box->enabled = false;
    return true;
  };
  const bool placed1 = tryPlace(isOver1, slot1);
  const bool placed2 = tryPlace(isOver2, slot2);
  if (!placed1 && !placed2) {
    if (touchObj == stick1.get()) tf.SetPosition(initPos1);
    if (touchObj == stick2.get()) tf.SetPosition(initPos2);
  }
  if (isOver1 && isOver2) Right();
}

void KorvelLevelScript_36::LinkTemplatePaths(GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "slot1", slot1.get() != nullptr);
  levelkit::Require(problems, "slot2", slot2.get() != nullptr);
  levelkit::Require(problems, "stick1", stick1.get() != nullptr);
  levelkit::Require(problems, "stick2", stick2.get() != nullptr);
  RequireAnswer(problems, "stick1", stick1);
  RequireAnswer(problems, "stick2", stick2);
}

// [SECTION] KorvelLevelScript_37

void KorvelLevelScript_37::Start() {
  engine::Ref<KorvelLevelScript_37> self(this);
  auto hook = [self](const engine::Ref<AnswerManagers>& mono) {
    if (AnswerManagers* m = mono.get()) {
      m->mouseUpCallback = [self] {
        if (KorvelLevelScript_37* s = self.get()) s->MouseUpFunction();
      };
    }
  };
  hook(halfLoveMono1);
  hook(halfLoveMono2);
}

void KorvelLevelScript_37::MouseUpFunction() {
  GameObject* h1 = halfLove1.get();
  GameObject* h2 = halfLove2.get();
  GameObject* full = fullLove.get();
  if (h1 == nullptr || h2 == nullptr || full == nullptr) return;
  // Both halves share this handler, as the distance is the same from either side. It is measured
  // in 3D, so halves at different depths may fail to meet.
  if (Vector3::Distance(h1->transform().position(), h2->transform().position()) >= kJoinReach) return;
  h1->SetActive(false);
  h2->SetActive(false);
  // The joined object appears where the first half is, whichever half was dragged; hiding that
  // half does not change its position.
  full->transform().SetPosition(h1->transform().position());
  full->SetActive(true);
}

void KorvelLevelScript_37::LinkTemplatePaths(GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "fullLove", fullLove.get() != nullptr);
  levelkit::Require(problems, "halfLove1", halfLove1.get() != nullptr);
  levelkit::Require(problems, "halfLove2", halfLove2.get() != nullptr);
  levelkit::Require(problems, "halfLoveMono1", halfLoveMono1.get() != nullptr);
  levelkit::Require(problems, "halfLoveMono2", halfLoveMono2.get() != nullptr);
}

// [SECTION] KorvelLevelScript_39

void KorvelLevelScript_39::Start() {
  if (auto* mono = gameObject()->GetComponent<AnswerManagers>()) {
    engine::Ref<KorvelLevelScript_39> self(this);
    mono->mouseUpCallback = [self] {
      if (KorvelLevelScript_39* s = self.get()) s->MouseUpFunction();
    };
  }
}

void KorvelLevelScript_39::MouseUpFunction() {
  // x must be strictly left of the edge; a release on it gives no verdict and the object can be
  // dragged on.
  if (!(transform()->position().x < kLeftEdge)) return;
  auto freeze = [](GameObject* go) {
    if (go == nullptr) return;
    if (auto* mono = go->GetComponent<AnswerManagers>()) mono->SetEnabled(false);
    for (engine::Collider2D* c : go->GetComponents<engine::Collider2D>()) c->enabled = false;
  };
  // All three objects are locked before the verdict is given. The script's own object loses just a
  // BoxCollider2D, the other two all their 2D colliders.
  freeze(shortObj.get());
  freeze(longObj.get());
  if (auto* mono = gameObject()->GetComponent<AnswerManagers>()) mono->SetEnabled(false);
  if (auto* box = gameObject()->GetComponent<engine::BoxCollider2D>()) box->enabled = false;
  Right();
}

void KorvelLevelScript_39::LinkTemplatePaths(GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "shortObj", shortObj.get() != nullptr);
  levelkit::Require(problems, "longObj", longObj.get() != nullptr);
  if (gameObject()->GetComponent<AnswerManagers>() == nullptr) {
    problems.push_back("AnswerManagers: the script's own object needs one to be dragged");
  }
}

// [SECTION] KorvelLevelScript_90

void KorvelLevelScript_90::Update() {
  // Stops after the cut and while a dialog is open, so strokes over a dialog do not cut the
  // object.
  if (isSuccess || Orvane::SDialogManager::instance().hasAnyDialog()) return;
  const engine::Input& in = levelkit::In();
  if (in.GetMouseButtonDown(0)) {
    isTouchUp = false;
    // kNoStart in x means that the stroke has no first point yet. It is set on press and release
    // alike, so two short strokes do not add up to a long one.
    startPos.x = kNoStart;
    return;
  }
  if (in.GetMouseButtonUp(0)) {
    isTouchUp = true;
    startPos.x = kNoStart;
    return;
  }
  if (!in.GetMouseButton(0)) return;
  engine::Camera* cam = engine::Camera::main();
  if (cam == nullptr) return;
  const Vector2 screen = levelkit::PointerScreen();
  const engine::Ray ray = cam->ScreenPointToRay(Vector3(screen.x, screen.y, 0.f));
  // Only x and y of the ray are used: for an orthographic camera looking along z the direction
  // becomes zero, and the cast tests the point under the pointer.
  const engine::RaycastHit2D hit = engine::Physics2D::Raycast(Vector2(ray.origin), Vector2(ray.direction));
  // A frame without a hit keeps the start, so a stroke may leave the collider and come back.
  if (hit.collider.get() == nullptr) return;
  const Vector3 point(hit.point.x, hit.point.y, 0.f);
  if (startPos.x == kNoStart) startPos = point;
  // Straight distance from the first hit, not the length of the path: going 1 unit right and back
  // again gives 0.
  if (Vector3::Distance(point, startPos) > kCutLength) SuccessFunction();
}

void KorvelLevelScript_90::OnDestroy() {
  KillTweens(leftObj);
  KillTweens(rightObj);
}

void KorvelLevelScript_90::SuccessFunction() {
  // Set first, as it is what stops Update from cutting again in the next frame.
  isSuccess = true;
  Show(leftObj, true);
  Show(rightObj, true);
  Show(wholeObj, false);
  Show(line, false);
  // Each part moves by kPartGap, so the opening grows by twice that. The tweens run on after the
  // verdict below.
  if (GameObject* l = leftObj.get()) MoveLocalXBy(l->transform(), -kPartGap, kPartMove);
  if (GameObject* r = rightObj.get()) MoveLocalXBy(r->transform(), kPartGap, kPartMove);
  Right();
}

void KorvelLevelScript_90::LinkTemplatePaths(GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "leftObj", leftObj.get() != nullptr);
  levelkit::Require(problems, "rightObj", rightObj.get() != nullptr);
  levelkit::Require(problems, "wholeObj", wholeObj.get() != nullptr);
  levelkit::Require(problems, "line", line.get() != nullptr);
}

// [SECTION] KorvelLevelScript_93

void KorvelLevelScript_93::Start() {
  if (JigsawPuzzleElement* slot = element.get()) {
    engine::Ref<KorvelLevelScript_93> self(this);
    slot->callBack = [self] {
      if (KorvelLevelScript_93* s = self.get()) s->MouseUpFunction();
    };
  }
}

// The tweens of the sequence all belong to the dragged transform, so this one kill stops it at
// whichever stage it is, verdict included.
void KorvelLevelScript_93::OnDestroy() { KillTweens(dragObj); }

void KorvelLevelScript_93::MouseUpFunction() {
  // The flag lets the sequence and its verdict run a single time, however often the slot calls
  // back.
  if (isSuccess) return;
  isSuccess = true;
  GameObject* obj = dragObj.get();
  if (obj == nullptr) return;
  if (auto* mono = obj->GetComponent<AnswerManagers>()) mono->_canDrag = false;
  if (auto* box = obj->GetComponent<engine::BoxCollider2D>()) box->enabled = false;
  // Without animPos the object travels to where it already is, so the later stages still follow
  // after kTravel.
  const Vector3 end = animPos.get() != nullptr ? animPos->position() : obj->transform().position();
  engine::Ref<KorvelLevelScript_93> self(this);
  MoveWorld(obj->transform(), end, kTravel).OnComplete([self] {
    KorvelLevelScript_93* s = self.get();
    GameObject* o = s != nullptr ? s->dragObj.get() : nullptr;
    if (o == nullptr) return;
    // The tilt and the wait start together; the wait alone decides when the verdict comes, whether
    // or not the tilt has ended.
    TurnZ(o->transform(), kTiltAngle, kTilt);
    if (engine::Animator* a = s->anim.get()) a->SetEnabled(true);
    Show(s->animObj2, true);
    tween::Tween wait = tween::Manager::Default().Empty(kWait);
    // An empty tween moves nothing and has no transform of its own. Own ties it to the dragged
    // object, so that OnDestroy can cancel the verdict waiting on it.
    Own(wait, o->transform()).OnComplete([self] {
      KorvelLevelScript_93* t = self.get();
      if (t == nullptr) return;
      Show(t->animObj, true);
      Show(t->targetObj, false);
      Right();
    });
  });
}

void KorvelLevelScript_93::LinkTemplatePaths(GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "targetObj", targetObj.get() != nullptr);
  levelkit::Require(problems, "dragObj", dragObj.get() != nullptr);
  levelkit::Require(problems, "animPos", animPos.get() != nullptr);
  levelkit::Require(problems, "animObj", animObj.get() != nullptr);
  levelkit::Require(problems, "animObj2", animObj2.get() != nullptr);
  levelkit::Require(problems, "anim", anim.get() != nullptr);
  levelkit::Require(problems, "element", element.get() != nullptr);
  RequireAnswer(problems, "dragObj", dragObj);
}
