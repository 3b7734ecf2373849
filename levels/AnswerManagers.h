#pragma once

// The reusable answer element of the level templates: a sprite with a 2D collider that the
// player presses, drags within the play area, pinch-scales and releases. What a release does
// (tap verdict, snap back with a wrong verdict, nudge toward a target) is authored per object;
// the level script always hears of it through the two callbacks. It acts only while the
// controller has picked an object of the same name and the level is neither solved nor frozen.

#include <functional>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Vector2.h"

class AnswerManagers : public engine::Behaviour {
 public:
  static void DeclareFields(engine::FieldTable& f) {
    f.Value("_canDrag", &AnswerManagers::_canDrag)
        .Value("_isRight", &AnswerManagers::_isRight)
        .Value("_canScale", &AnswerManagers::_canScale)
        .Value("_canCheck", &AnswerManagers::_canCheck)
        .Value("_limitDrag", &AnswerManagers::_limitDrag)
        .Value("_isSavePos", &AnswerManagers::_isSavePos)
        .Value("_minScale", &AnswerManagers::_minScale)
        .Value("_maxScale", &AnswerManagers::_maxScale)
        .Value("_isDragToTarget", &AnswerManagers::_isDragToTarget)
        .Value("_posTarget", &AnswerManagers::_posTarget);
  }

  static constexpr int kDragSortingOrder = 100;
  static constexpr float kTargetReach = 2.f;   // world units within which a release nudges
  static constexpr float kTargetNudge = 0.1f;  // fraction of the way moved per nudge

  bool _canDrag = false;
  bool _isRight = false;
  bool _canScale = false;
  bool _canCheck = false;
  bool _limitDrag = true;
  bool _isSavePos = false;
  float _minScale = 1.f;
  float _maxScale = 3.f;
  engine::Vector2 _tempPos;
  bool _isDragToTarget = false;
  engine::Vector2 _posTarget;
  bool _isTouchUp = true;
  std::function<void()> mouseUpCallback;
  std::function<void(engine::GameObject*)> mouseUpPerCallback;
  int initSort = 0;

  bool isTouchUp() const { return _isTouchUp; }

  void Start() override;
  void Update() override;

  void MouseDrag();
  void MouseUp();
  void LimitDrag(float minX, float maxX, float minY, float maxY);
};
