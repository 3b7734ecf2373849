#pragma once

// Polling level scripts whose puzzle is dropping things somewhere: on a target with nothing
// else near (LevelScript_24), coins into a piggy bank (_23), the question text under a
// butterfly (_28), clouds off the sun before the car drives (_33), everything into a box
// (_37), and a blind moved off a hidden answer (_44). Each watches the pointer in its frame
// step and stops once the level is solved.
//
// A template puts its script on the root, ahead of the answer elements: a release then
// reaches the script before the element clears the controller's pick.
//
// Index
//   [SECTION] LevelScript_24   drop on the target while nothing else is near
//   [SECTION] LevelScript_23   coins into the piggy bank
//   [SECTION] LevelScript_28   the question text under the butterfly
//   [SECTION] LevelScript_33   clouds, ice and the car
//   [SECTION] LevelScript_37   everything into the box
//   [SECTION] LevelScript_44   the blind over the hidden answer

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/LevelTemplate.h"
#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"
#include "engine/Vector2.h"
#include "levels/AnswerButtons.h"

class AnswerManagers;

// Registers the classes of this file with the template loader.
void RegisterDroppingScripts();

// [SECTION] LevelScript_24

class LevelScript_24 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kBlockDistance = 1.f;  // another object this close spoils the drop
  static constexpr float kArrived = 0.001f;     // the glide is over this close to the target
  static constexpr float kGlideRate = 5.f;      // glide factor per second of frame time

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("_target", &LevelScript_24::_target)
        .Ref("_objectRight", &LevelScript_24::_objectRight)
        .Value("_maxDistance", &LevelScript_24::_maxDistance)
        .Refs("_listAnswer", &LevelScript_24::_listAnswer);
  }

  engine::Ref<engine::GameObject> _target;
  engine::Ref<engine::GameObject> _objectRight;
  bool _isDone = false;
  float _maxDistance = 0.5f;
  std::vector<engine::Ref<engine::GameObject>> _listAnswer;

  void Update() override;
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] LevelScript_23

class LevelScript_23 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kSlotReach = 0.5f;  // a drop this close to the slot is swallowed
  static constexpr int kCoinsToOpen = 2;     // more swallowed than this lets the piggy be picked

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("_piggy", &LevelScript_23::_piggy).Value("_piggyBroken", &LevelScript_23::_piggyBroken);
  }

  engine::Ref<engine::GameObject> _piggy;
  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
  float _sizeY = 0.f;
  engine::Ref<engine::GameObject> _objectSelected;
  int _countCoin = 0;
  std::string _piggyBroken;  // sprite name

  void Start() override;
  void Update() override;
  // The slot on top of the piggy, in world units.
  engine::Vector2 SlotPoint() const;
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] LevelScript_28

class LevelScript_28 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kBelow = 0.5f;  // how far under the butterfly the text must be

  static void DeclareFields(engine::FieldTable& f) { f.Ref("_butterfly", &LevelScript_28::_butterfly); }

  engine::Ref<engine::GameObject> _butterfly;

  void Start() override;
  void Update() override;
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] LevelScript_33

class LevelScript_33 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kCloudClear = 1.f;  // every cloud farther than this from the sun
  static constexpr float kIceReach = 1.f;    // the car at most this far from shown ice slips
  static constexpr float kGoalX = 2.f;       // the car drives until its x reaches this
  static constexpr float kRetryDelay = 0.5f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("_theSun", &LevelScript_33::_theSun)
        .Refs("_arrCloud", &LevelScript_33::_arrCloud)
        .Ref("_ice", &LevelScript_33::_ice)
        .Ref("_Car", &LevelScript_33::_Car);
  }
  static void DeclareMethods(engine::MethodTable& m) { m.Add("InitLevel", &LevelScript_33::InitLevel); }

  engine::Ref<engine::GameObject> _theSun;
  std::vector<engine::Ref<engine::GameObject>> _arrCloud;
  engine::Ref<engine::GameObject> _ice;
  engine::Ref<engine::GameObject> _Car;
  bool _checkDone = false;
  bool _canMove = false;
  engine::Vector2 _tempPosCar;
  std::vector<engine::Vector2> _arrPosCloud;
  float _alpha = 0.f;
  engine::Ref<engine::SpriteRenderer> _iceSpriteRenderer;

  void Start() override;
  void Update() override;
  void InitLevel();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;

 private:
  bool CloudsClear() const;
  void Melt();
  void Drive();
};

// [SECTION] LevelScript_37

// Its own start and frame step replace the base's; the base supplies the answer list.
class LevelScript_37 : public RandomAnswers {
 public:
  static constexpr float kBoxReach = 1.f;     // closer than this to the box is swallowed
  static constexpr float kSpinPerFrame = 10.f;  // degrees
  static constexpr float kGone = 0.2f;        // x scale at which a swallowed object vanishes

  static void DeclareFields(engine::FieldTable& f) {
    RandomAnswers::DeclareFields(f);
    f.Ref("_theBox", &LevelScript_37::_theBox);
  }

  engine::Ref<engine::GameObject> _theBox;
  engine::Ref<engine::GameObject> _objectSelected;
  int _count = 0;

  void Start() override;
  void Update() override;
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;

 private:
  void PickSwallowed();
  void Swallow(engine::GameObject& obj);
};

// [SECTION] LevelScript_44

class LevelScript_44 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kMoved = 0.5f;  // the blind counts as moved beyond this

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("_objectDone", &LevelScript_44::_objectDone).Ref("_objectBlind", &LevelScript_44::_objectBlind);
  }

  engine::Ref<engine::GameObject> _objectDone;
  engine::Ref<engine::GameObject> _objectBlind;
  engine::Ref<AnswerManagers> _answerManagers;
  engine::Vector2 _tempPos;

  void Start() override;
  void Update() override;
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};
