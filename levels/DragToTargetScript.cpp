/*
 * Listens for the release of the item and reports a right verdict if it then lies near enough to
 * the target; a miss reports nothing, so the player can try again.
 */
#include "levels/DragToTargetScript.h"

#include "engine/Vector2.h"
#include "levels/AnswerManagers.h"
#include "levels/GameControllers.h"

void DragToTargetScript::Start() {
  if (AnswerManagers* item = _item.get()) item->mouseUpCallback = [this] { OnItemReleased(); };
}

void DragToTargetScript::OnItemReleased() {
  AnswerManagers* item = _item.get();
  engine::GameObject* target = _target.get();
  if (item == nullptr || target == nullptr || GameControllers::Instance == nullptr) return;
  engine::Vector2 at(item->transform()->position());
  // A distance of exactly `_reach` still counts.
  if (engine::Vector2::Distance(at, engine::Vector2(target->transform().position())) <= _reach) {
    GameControllers::Instance->EffectCheck(true, at, false, 0.f);
  }
}
