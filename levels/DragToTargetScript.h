#pragma once

// A level script for "put it there": the authored draggable element is right when it is
// released within `_reach` world units of the target object.

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

class AnswerManagers;

class DragToTargetScript : public engine::Behaviour {
 public:
  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("_item", &DragToTargetScript::_item)
        .Ref("_target", &DragToTargetScript::_target)
        .Value("_reach", &DragToTargetScript::_reach);
  }

  engine::Ref<AnswerManagers> _item;
  engine::Ref<engine::GameObject> _target;
  float _reach = 1.f;

  void Start() override;

 private:
  void OnItemReleased();
};
