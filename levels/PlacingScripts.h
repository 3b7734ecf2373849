#pragma once

// Level scripts whose puzzle is moving, placing or merging objects. Each watches the pointer
// and its own objects in its frame step; most give their verdict through the level
// controller, the rest prepare the puzzle and leave the verdict to the template's answer
// elements.
//
// Index
//   [SECTION] LevelScript_2   the right answer at a random spot
//   [SECTION] LevelScript_3   merge objects by dropping one on another
//   [SECTION] LevelScript_5   push the square off the board
//   [SECTION] LevelScript_8   move the sun away to wake the owl
//   [SECTION] LevelScript_11  a fast swipe lets the chick out
//   [SECTION] LevelScript_16  drop near the target, then slide aside
//   [SECTION] LevelScript_17  drop on the target, then settle

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/LevelTemplate.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "tween/Tween.h"

class AnswerManagers;

void RegisterPlacingScripts();

// [SECTION] LevelScript_2

// Moves the right answer onto one of the children of `_listobject`, chosen at random.
class LevelScript_2 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("_listobject", &LevelScript_2::_listobject).Ref("_objectRight", &LevelScript_2::_objectRight);
  }

  engine::Ref<engine::GameObject> _listobject;
  engine::Ref<engine::GameObject> _objectRight;
  int rd = 0;

  void Start() override;
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] LevelScript_3

// Dropping one child of `_listobject` on another merges them: the larger stays and grows by a
// third of the other's scale. When one is left, pressing it makes it the right answer.
class LevelScript_3 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kMergeDistance = 1.5f;
  static constexpr float kGrowFactor = 0.1f;
  static constexpr int kLiftOrder = 5;

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("_currentObject", &LevelScript_3::_currentObject)
        .Ref("_listobject", &LevelScript_3::_listobject)
        .Value("_isup", &LevelScript_3::_isup)
        .Value("_valueScale", &LevelScript_3::_valueScale);
  }

  engine::Ref<engine::GameObject> _currentObject;
  engine::Ref<engine::GameObject> _listobject;
  bool _isup = false;
  float _valueScale = 0.f;

  void Update() override;
  // Merges the two when they are different objects within minDistance of each other;
  // otherwise leaves `_valueScale` at 0.
  void UpdateScale(engine::GameObject* objectSelected, engine::GameObject* object_Target, float minDistance);
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] LevelScript_5

// Right at a release that leaves the square partly beyond the board's edges.
class LevelScript_5 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kEdgeX = 3.8f;
  static constexpr float kEdgeY = 6.3f;

  static void DeclareFields(engine::FieldTable& f) { f.Ref("_square", &LevelScript_5::_square); }

  engine::Ref<engine::GameObject> _square;
  float _sizeX = 0.f;
  float _sizeY = 0.f;

  void Start() override;
  void Update() override;
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] LevelScript_8

// Released beyond the lower, right or left limit, the sun slides away and the owl wakes.
// The x limits shrink and the y limit grows with the screen aspect factor, as the drag
// limits of the answer element do.
class LevelScript_8 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kLowY = -4.5f;
  static constexpr float kSideX = 3.2f;
  static constexpr float kAwayY = -7.f;
  static constexpr float kAwayX = 6.f;
  static constexpr float kMoveTime = 0.5f;
  static constexpr float kWakeHold = 0.5f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("_theSun", &LevelScript_8::_theSun)
        .Ref("_owl", &LevelScript_8::_owl)
        .Value("_spriteWake", &LevelScript_8::_spriteWake);
  }

  engine::Ref<engine::GameObject> _theSun;
  engine::Ref<engine::GameObject> _owl;
  std::string _spriteWake;  // a sprite name of the catalogue

  void Update() override;
  void OnDestroy() override;
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;

 private:
  void Wake();
  // A linear move of one world coordinate of the sun (x when `alongX`, else y).
  void MoveSun(bool alongX, float to);
  std::vector<tween::Tween> moves_;
};

// [SECTION] LevelScript_11

// A fast swipe over a picked object lets the chick out there; it then glides toward the
// mirror image in x of the chosen chicken, at height -1.
class LevelScript_11 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kSwipeSpeed = 1.f;  // screen sizes per second
  static constexpr float kGlide = 0.1f;
  static constexpr float kRestY = -1.f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Refs("_chickens", &LevelScript_11::_chickens).Ref("_chick", &LevelScript_11::_chick);
  }

  std::vector<engine::Ref<engine::GameObject>> _chickens;
  engine::Ref<engine::GameObject> _chick;
  int _idRight = 0;
  engine::Vector2 _tempPos;

  void Start() override;
  void Update() override;
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] LevelScript_16

// A release of the right answer within reach of the target (while its element would still
// snap it back) freezes every answer element; the answer then slides to a spot up and to the
// left of the target, and reaching it is right.
class LevelScript_16 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kDropReach = 1.f;
  static constexpr float kArriveReach = 0.5f;
  static constexpr float kOffsetX = -2.f;
  static constexpr float kOffsetY = 1.f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("_target", &LevelScript_16::_target).Ref("_objectRight", &LevelScript_16::_objectRight);
  }

  engine::Ref<engine::GameObject> _target;
  engine::Ref<engine::GameObject> _objectRight;
  engine::Vector2 _tempPos;
  engine::Ref<AnswerManagers> answerManagers;
  bool _checkDone = false;

  void Start() override;
  void Update() override;
  void OnMouseUpRight();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] LevelScript_17

// A release with the right answer within `_maxDistance` of the target locks it; it glides
// onto the target and is right once it is there.
class LevelScript_17 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kSettleSpeed = 5.f;
  static constexpr float kArrived = 0.001f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("_target", &LevelScript_17::_target)
        .Ref("_objectRight", &LevelScript_17::_objectRight)
        .Value("_isDone", &LevelScript_17::_isDone)
        .Value("_maxDistance", &LevelScript_17::_maxDistance);
  }

  engine::Ref<engine::GameObject> _target;
  engine::Ref<engine::GameObject> _objectRight;
  bool _isDone = false;
  float _maxDistance = 0.5f;
  engine::Ref<AnswerManagers> _answerManagers;

  void Start() override;
  void Update() override;
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};
