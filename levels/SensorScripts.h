#pragma once

// Polling level scripts whose puzzle is a gesture or a sensor: rubbing, holding, quick taps,
// shaking, turning the phone, timing a running light, rotating an arrow and steering with
// four buttons. Each watches the pointer and the picked object of the level controller in its
// frame step and answers through GameControllers::EffectCheck. ReachInvoke is the small goal
// a template uses to call a script's method by name when an object arrives.
//
// Index
//   [SECTION] Rub        LevelScript_54
//   [SECTION] Turn       LevelScript_57
//   [SECTION] Hold       LevelScript_58, LevelScript_74
//   [SECTION] Taps       LevelScript_59
//   [SECTION] Shake      LevelScript_68
//   [SECTION] Light      LevelScript_75
//   [SECTION] Arrow      LevelScript_78
//   [SECTION] Steer      LevelScript_79, ReachInvoke

#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/LevelTemplate.h"
#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"
#include "engine/Vector2.h"

// Registers the classes of this file with the template loader.
void RegisterSensorScripts();

// [SECTION] Rub

// Rubbing `_objectCanDrag` (finger moving faster than kRubSpeed) for a second in all shows
// `_objectDone`; picking it then is right.
class LevelScript_54 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kRubSpeed = 0.1f;  // screen fractions per second

  static void DeclareFields(engine::FieldTable& f) {
    f.Value("_checkDone", &LevelScript_54::_checkDone)
        .Ref("_objectCanDrag", &LevelScript_54::_objectCanDrag)
        .Ref("_objectDone", &LevelScript_54::_objectDone)
        .Value("_timeCount", &LevelScript_54::_timeCount);
  }

  bool _checkDone = false;
  engine::Ref<engine::GameObject> _objectCanDrag;
  engine::Ref<engine::GameObject> _objectDone;
  float _timeCount = 1.f;

  void Update() override;
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] Turn

// With the phone in landscape left, `_objectCanDrag` slides toward `_posTarget` unless it is
// held; reaching it is wrong (it is put back and judging pauses for a second). Held, it lets
// `_objectDone` out instead, and that one reaching the target is right.
class LevelScript_57 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kReach = 0.5f;
  static constexpr float kGlide = 0.2f;
  static constexpr float kPause = 1.f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Value("_checkDone", &LevelScript_57::_checkDone)
        .Ref("_objectCanDrag", &LevelScript_57::_objectCanDrag)
        .Ref("_objectDone", &LevelScript_57::_objectDone)
        .Value("_posTarget", &LevelScript_57::_posTarget);
  }
  static void DeclareMethods(engine::MethodTable& m) { m.Add("Ok", &LevelScript_57::Ok); }

  bool _checkDone = false;
  engine::Ref<engine::GameObject> _objectCanDrag;
  engine::Ref<engine::GameObject> _objectDone;
  engine::Vector2 _posTarget{-2.f, 0.f};

  void Update() override;
  void Ok() { _checkDone = false; }
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] Hold

// Holding `_objectDone` reddens it (the green and blue channels fall by a fifth per second);
// a release whitens it but keeps the progress. At kDoneValue it is right.
class LevelScript_58 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kFadeSeconds = 5.f;
  static constexpr float kDoneValue = 0.1f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Value("_checkDone", &LevelScript_58::_checkDone)
        .Ref("_objectDone", &LevelScript_58::_objectDone)
        .Ref("_spriteRenderer", &LevelScript_58::_spriteRenderer)
        .Value("_value", &LevelScript_58::_value);
  }

  bool _checkDone = false;
  engine::Ref<engine::GameObject> _objectDone;
  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
  float _value = 1.f;

  void Update() override;
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// Holding `_objectDone` for a second shows `_buttonShow` and makes a copy of the object under
// this script's object; picking the button then pulls the two apart, and once they are
// kSplitApart apart it is right. Sets the controller's _checkDone, which freezes the level.
class LevelScript_74 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kHold = 1.f;
  static constexpr float kSplitOffset = 1.f;
  static constexpr float kSplitApart = 1.8f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Value("_checkDone", &LevelScript_74::_checkDone)
        .Ref("_objectDone", &LevelScript_74::_objectDone)
        .Ref("_buttonShow", &LevelScript_74::_buttonShow)
        .Ref("_objectCopy", &LevelScript_74::_objectCopy)
        .Value("_time", &LevelScript_74::_time)
        .Value("_tempPos", &LevelScript_74::_tempPos);
  }
  static void DeclareMethods(engine::MethodTable& m) { m.Add("Done", &LevelScript_74::Done); }

  bool _checkDone = false;
  engine::Ref<engine::GameObject> _objectDone;
  engine::Ref<engine::GameObject> _buttonShow;
  engine::Ref<engine::GameObject> _objectCopy;
  float _time = 0.f;
  engine::Vector2 _tempPos;

  void Update() override;
  void Done();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] Taps

// Four presses on `_objectDone` within a second of the first are right; slower ones start the
// count again at the fourth.
class LevelScript_59 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr int kTaps = 4;
  static constexpr float kWithin = 1.f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Value("_checkDone", &LevelScript_59::_checkDone)
        .Ref("_objectDone", &LevelScript_59::_objectDone)
        .Value("_time", &LevelScript_59::_time)
        .Value("_count", &LevelScript_59::_count);
  }

  bool _checkDone = false;
  engine::Ref<engine::GameObject> _objectDone;
  float _time = 0.f;
  int _count = 0;

  void Update() override;
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] Shake

// A shake seen by the level's ShakeControl shows the stars; right half a second later.
class LevelScript_68 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kDoneDelay = 0.5f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Value("_checkDone", &LevelScript_68::_checkDone).Ref("_listStars", &LevelScript_68::_listStars);
  }
  static void DeclareMethods(engine::MethodTable& m) { m.Add("Done", &LevelScript_68::Done); }

  bool _checkDone = false;
  engine::Ref<engine::GameObject> _listStars;

  void Update() override;
  void Done();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] Light

// A press on `_buttonStart` starts or stops a light running over the bulbs (half a second on
// each, a tenth of a second on bulb 2). Stopping it on bulb 2 is right; anywhere else nothing.
class LevelScript_75 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kStay = 0.5f;
  static constexpr float kShortStay = 0.1f;
  static constexpr int kShortBulb = 2;

  static void DeclareFields(engine::FieldTable& f) {
    f.Refs("_arrBulb", &LevelScript_75::_arrBulb)
        .Ref("_bulbDone", &LevelScript_75::_bulbDone)
        .Ref("_buttonStart", &LevelScript_75::_buttonStart)
        .Value("_count", &LevelScript_75::_count)
        .Value("_time", &LevelScript_75::_time)
        .Value("_start", &LevelScript_75::_start);
  }
  static void DeclareMethods(engine::MethodTable& m) { m.Add("Done", &LevelScript_75::Done); }

  std::vector<engine::Ref<engine::GameObject>> _arrBulb;
  engine::Ref<engine::GameObject> _bulbDone;
  engine::Ref<engine::GameObject> _buttonStart;
  int _count = 0;
  float _time = 0.f;
  bool _start = false;

  void Start() override;
  void Update() override;
  void Done();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;

 private:
  void Flicker();
};

// [SECTION] Arrow

// Held, `_objectDone` turns to face the finger; released pointing left (strictly between 175
// and 185 degrees) it is right.
class LevelScript_78 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kLeftFrom = 175.f;
  static constexpr float kLeftTo = 185.f;

  static void DeclareFields(engine::FieldTable& f) { f.Ref("_objectDone", &LevelScript_78::_objectDone); }
  static void DeclareMethods(engine::MethodTable& m) { m.Add("Done", &LevelScript_78::Done); }

  engine::Ref<engine::GameObject> _objectDone;

  void Update() override;
  void Done();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] Steer

// This script's object moves at kSpeed units per second in the direction of the button held
// ("Btn_Next", "Btn_Prev", "Btn_Up", "Btn_Down"), and stops at the release. The template
// calls Done by name when the object reaches its goal.
class LevelScript_79 : public engine::Behaviour {
 public:
  enum class Object_State { Left = 0, Right = 1, Up = 2, Down = 3, Idle = 4 };
  static constexpr float kSpeed = 2.f;

  static void DeclareFields(engine::FieldTable& f) { f.Value("_State", &LevelScript_79::_State); }
  static void DeclareMethods(engine::MethodTable& m) {
    m.Add("ButtonDown", &LevelScript_79::ButtonDown).Add("Done", &LevelScript_79::Done);
  }

  Object_State _State = Object_State::Idle;

  void Update() override;
  void ButtonDown();
  void Done();
};

// Calls `_method` (a method without arguments that one of `_mover`'s behaviours declares) once,
// the first frame `_mover` is within `_reach` of this object.
class ReachInvoke : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("_mover", &ReachInvoke::_mover).Value("_method", &ReachInvoke::_method).Value("_reach", &ReachInvoke::_reach);
  }

  engine::Ref<engine::GameObject> _mover;
  std::string _method;
  float _reach = 0.5f;
  bool _fired = false;

  void Update() override;
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;

 private:
  // The behaviour of `_mover` declaring `_method` and that method; nulls when there is none.
  std::pair<engine::Behaviour*, const engine::MethodInfo*> Target() const;
};
