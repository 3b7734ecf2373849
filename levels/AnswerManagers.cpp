/*
 * Drives one pressable answer from frame to frame. Update first checks with the level controller
 * that this element is the picked one, then routes a held button to MouseDrag and a release to
 * MouseUp, which hands the result back to the controller and the callbacks. The authored flags
 * choose the steps taken on the way.
 */
#include "levels/AnswerManagers.h"

#include "engine/Engine.h"
#include "engine/SpriteRenderer.h"
#include "levels/GameControllers.h"
#include "levels/LevelConst.h"

using engine::Vector2;
using engine::Vector3;

void AnswerManagers::Start() {
  if (_isSavePos) _tempPos = Vector2(transform()->position());
  // Kept so that MouseUp can undo the raised order of a drag.
  if (auto* sr = gameObject()->GetComponent<engine::SpriteRenderer>()) initSort = sr->sortingOrder;
}

void AnswerManagers::Update() {
  GameControllers* gc = GameControllers::Instance;
  if (gc == nullptr || gc->_checkComplete || gc->_checkDone) return;
  engine::GameObject* picked = gc->_curentObject.get();
  // Matched by name, so every element with the picked name reacts together.
  if (picked == nullptr || picked->name() != gameObject()->name()) return;
  const engine::Input& input = engine::Engine::Current().GetInput();
  if (input.GetMouseButton(0)) {
    _isTouchUp = false;
    MouseDrag();
  }
  if (input.GetMouseButtonUp(0)) {
    _isTouchUp = true;
    MouseUp();
    // Comes after MouseUp, so the callbacks still see the place of release. The return skips the
    // nudge.
    if (_isSavePos) {
      gc->EffectCheck(false, Vector2::zero(), true, 0.f);
      transform()->SetPosition(Vector3(_tempPos.x, _tempPos.y, 0.f));
      return;
    }
  }
  // _isTouchUp stays true after the release, so the nudge repeats on later frames while the
  // element remains picked: a distance of 1 shrinks to 0.9, then 0.81.
  if (_isTouchUp && _isDragToTarget) {
    Vector2 pos(transform()->position());
    if (Vector2::Distance(pos, _posTarget) < kTargetReach) {
      Vector2 to = Vector2::Lerp(pos, _posTarget, kTargetNudge);
      transform()->SetPosition(Vector3(to.x, to.y, 0.f));
    }
  }
}

void AnswerManagers::MouseDrag() {
  GameControllers* gc = GameControllers::Instance;
  if (_canDrag && !gc->_stopDrag) {
    if (auto* sr = gameObject()->GetComponent<engine::SpriteRenderer>()) sr->sortingOrder = kDragSortingOrder;
    gc->DragObject(gameObject());
    if (_limitDrag) {
      const float per = LevelConst::SCREEN_PER();
      // Corrects the position DragObject just set. A ratio of 1.25 narrows x to ±2.8 and widens y
      // to -8.125 .. 6.25.
      LimitDrag(-3.5f / per, 3.5f / per, -6.5f * per, 5.f * per);
    }
  }
  if (_canScale) gc->ScaleControl(gameObject(), _minScale, _maxScale);
}

void AnswerManagers::LimitDrag(float minX, float maxX, float minY, float maxY) {
  auto clampOne = [this](bool below, bool isX, float bound) {
    if (!below) return;
    Vector3 p = transform()->position();
    if (isX)
      p.x = bound;
    else
      p.y = bound;
    p.z = 0.f;
    transform()->SetPosition(p);
  };
  clampOne(transform()->position().x < minX, true, minX);
  clampOne(transform()->position().x > maxX, true, maxX);
  clampOne(transform()->position().y < minY, false, minY);
  clampOne(transform()->position().y > maxY, false, maxY);
}

void AnswerManagers::MouseUp() {
  GameControllers* gc = GameControllers::Instance;
  const engine::Input& input = engine::Engine::Current().GetInput();
  // With two or more fingers down the release is not an answer and the pick stays.
  if (input.TouchCount() <= 1) {
    if (_canCheck) {
      gc->TouchUp(_isRight, Vector2(transform()->position()));
    } else {
      gc->ClearCurrentChoose();
    }
  }
  // From here on the steps run for any release, whatever the finger count or _canCheck.
  if (auto* sr = gameObject()->GetComponent<engine::SpriteRenderer>()) sr->sortingOrder = initSort;
  if (mouseUpCallback) mouseUpCallback();
  if (mouseUpPerCallback) mouseUpPerCallback(gameObject());
}
