#pragma once

// Level scripts solved by dragging things into place, fitting a block or swiping across an
// object. Each hooks its handlers into the template's answer elements and jigsaw slots at
// start; the elements call them at a release or a fit. Moves and turns run as tweens on the
// moved transform, and every script kills the tweens it started when it is destroyed.
//
// Index
//   KorvelLevelScript_35   pull the ball out from under the stick
//   KorvelLevelScript_36   put two sticks into two slots
//   KorvelLevelScript_37   join the two heart halves
//   KorvelLevelScript_39   drag the hidden object far to the left
//   KorvelLevelScript_90   cut the object with one long swipe
//   KorvelLevelScript_93   fit the object, then watch it act

#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/LevelTemplate.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "levels/AnswerManagers.h"
#include "levels/TapElements.h"

void RegisterFitScripts();

// [SECTION] KorvelLevelScript_35

// Right once the ball is released more than kPullReach from where it started: the stick then
// drops onto the empty place and the verdict follows when it lands.
class KorvelLevelScript_35 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kPullReach = 1.f;
  static constexpr float kStickAngle = -13.f;
  static constexpr float kStickTurn = 0.5f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("stick", &KorvelLevelScript_35::stick)
        .Ref("ball", &KorvelLevelScript_35::ball)
        .Value("initPos", &KorvelLevelScript_35::initPos)
        .Ref("ballMono", &KorvelLevelScript_35::ballMono);
  }

  engine::Ref<engine::GameObject> stick;
  engine::Ref<engine::GameObject> ball;
  engine::Vector3 initPos;
  engine::Ref<AnswerManagers> ballMono;

  void Start() override;
  void OnDestroy() override;
  void MouseUpFunction();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] KorvelLevelScript_36

// Each stick released within kSlotReach of a free slot stays there for good; both slots
// filled is right. A stick released anywhere else jumps back to its start.
class KorvelLevelScript_36 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kSlotReach = 1.f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Value("isOver1", &KorvelLevelScript_36::isOver1)
        .Value("isOver2", &KorvelLevelScript_36::isOver2)
        .Ref("slot1", &KorvelLevelScript_36::slot1)
        .Ref("slot2", &KorvelLevelScript_36::slot2)
        .Ref("stick1", &KorvelLevelScript_36::stick1)
        .Ref("stick2", &KorvelLevelScript_36::stick2)
        .Value("initPos1", &KorvelLevelScript_36::initPos1)
        .Value("initPos2", &KorvelLevelScript_36::initPos2);
  }

  bool isOver1 = false;
  bool isOver2 = false;
  engine::Ref<engine::GameObject> slot1;
  engine::Ref<engine::GameObject> slot2;
  engine::Ref<engine::GameObject> stick1;
  engine::Ref<engine::GameObject> stick2;
  engine::Vector3 initPos1;
  engine::Vector3 initPos2;

  void Start() override;
  void MouseUpFunction(engine::GameObject* touchObj);
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] KorvelLevelScript_37

// Halves released within kJoinReach of each other become the whole heart, which carries the
// template's own answer element; the script gives no verdict.
class KorvelLevelScript_37 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kJoinReach = 1.5f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("fullLove", &KorvelLevelScript_37::fullLove)
        .Ref("halfLove1", &KorvelLevelScript_37::halfLove1)
        .Ref("halfLove2", &KorvelLevelScript_37::halfLove2)
        .Ref("halfLoveMono1", &KorvelLevelScript_37::halfLoveMono1)
        .Ref("halfLoveMono2", &KorvelLevelScript_37::halfLoveMono2);
  }

  engine::Ref<engine::GameObject> fullLove;
  engine::Ref<engine::GameObject> halfLove1;
  engine::Ref<engine::GameObject> halfLove2;
  engine::Ref<AnswerManagers> halfLoveMono1;
  engine::Ref<AnswerManagers> halfLoveMono2;

  void Start() override;
  void MouseUpFunction();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] KorvelLevelScript_39

// Sits on the draggable object. Released left of kLeftEdge (world x) it is right, and every
// answer element and collider of the puzzle goes dead so nothing moves or answers again.
class KorvelLevelScript_39 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kLeftEdge = -2.3f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("shortObj", &KorvelLevelScript_39::shortObj).Ref("longObj", &KorvelLevelScript_39::longObj);
  }

  engine::Ref<engine::GameObject> shortObj;
  engine::Ref<engine::GameObject> longObj;

  void Start() override;
  void MouseUpFunction();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] KorvelLevelScript_90

// Measures one stroke over colliders: the first collider point under the held pointer starts
// it, and a later point more than kCutLength from that start cuts the object. Each press and
// each release starts a new measurement.
class KorvelLevelScript_90 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kNoStart = -9999.f;
  static constexpr float kCutLength = 3.f;
  static constexpr float kPartGap = 1.1f;
  static constexpr float kPartMove = 0.5f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Value("startPos", &KorvelLevelScript_90::startPos)
        .Value("isTouchUp", &KorvelLevelScript_90::isTouchUp)
        .Value("isSuccess", &KorvelLevelScript_90::isSuccess)
        .Ref("leftObj", &KorvelLevelScript_90::leftObj)
        .Ref("rightObj", &KorvelLevelScript_90::rightObj)
        .Ref("wholeObj", &KorvelLevelScript_90::wholeObj)
        .Ref("line", &KorvelLevelScript_90::line);
  }

  engine::Vector3 startPos{kNoStart, 0.f, 0.f};
  bool isTouchUp = true;
  bool isSuccess = false;
  engine::Ref<engine::GameObject> leftObj;
  engine::Ref<engine::GameObject> rightObj;
  engine::Ref<engine::GameObject> wholeObj;
  engine::Ref<engine::GameObject> line;

  void Update() override;
  void OnDestroy() override;
  void SuccessFunction();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] KorvelLevelScript_93

// Once the block fits its slot it travels to animPos (kTravel s), tilts (kTilt s) while the
// animator starts, and after a further kWait s the result shows and the level is right.
class KorvelLevelScript_93 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kTravel = 3.f;
  static constexpr float kTiltAngle = 25.f;
  static constexpr float kTilt = 0.5f;
  static constexpr float kWait = 1.5f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("targetObj", &KorvelLevelScript_93::targetObj)
        .Ref("dragObj", &KorvelLevelScript_93::dragObj)
        .Ref("animPos", &KorvelLevelScript_93::animPos)
        .Ref("animObj", &KorvelLevelScript_93::animObj)
        .Ref("animObj2", &KorvelLevelScript_93::animObj2)
        .Ref("anim", &KorvelLevelScript_93::anim)
        .Value("isSuccess", &KorvelLevelScript_93::isSuccess)
        .Ref("element", &KorvelLevelScript_93::element);
  }

  engine::Ref<engine::GameObject> targetObj;
  engine::Ref<engine::GameObject> dragObj;
  engine::Ref<engine::Transform> animPos;
  engine::Ref<engine::GameObject> animObj;
  engine::Ref<engine::GameObject> animObj2;
  engine::Ref<engine::Animator> anim;
  bool isSuccess = false;
  engine::Ref<JigsawPuzzleElement> element;

  void Start() override;
  void OnDestroy() override;
  void MouseUpFunction();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};
