#pragma once

// Level scripts whose puzzles are solved by dragging: fitting jigsaw blocks into slots,
// moving an object far enough, joining two objects, dropping one from a height. Each hooks
// its handlers into the template's elements at start and answers through the level
// controller's EffectCheck; the tweens it starts end when it is destroyed.
//
// Index
//   [SECTION] Four blocks          KorvelLevelScript_14
//   [SECTION] One block            KorvelLevelScript_20
//   [SECTION] Cloud and flower     KorvelLevelScript_21
//   [SECTION] Keypad and finger    KorvelLevelScript_25
//   [SECTION] Two balls            KorvelLevelScript_27
//   [SECTION] Piggy bank           KorvelLevelScript_30

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/LevelTemplate.h"
#include "engine/Ref.h"
#include "engine/TextMesh.h"
#include "engine/Vector2.h"
#include "levels/AnswerManagers.h"
#include "levels/TapElements.h"

// Registers the scripts of this file with the level template loader.
void RegisterDragScripts();

// [SECTION] Four blocks

// Every slot reports a fitted block; the fourth fit is right, later fits only count.
class KorvelLevelScript_14 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr int kFitsBeforeRight = 3;

  static void DeclareFields(engine::FieldTable& f) {
    f.Value("successCnt", &KorvelLevelScript_14::successCnt).Refs("elements", &KorvelLevelScript_14::elements);
  }

  int successCnt = 0;
  std::vector<engine::Ref<JigsawPuzzleElement>> elements;

  void Start() override;
  void CheckSuccess();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] One block

// The one block fitted swaps the normal picture for the solved one and is right.
class KorvelLevelScript_20 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("element", &KorvelLevelScript_20::element)
        .Ref("bugObj", &KorvelLevelScript_20::bugObj)
        .Ref("successObj", &KorvelLevelScript_20::successObj)
        .Ref("normalObj", &KorvelLevelScript_20::normalObj);
  }

  engine::Ref<JigsawPuzzleElement> element;
  engine::Ref<engine::GameObject> bugObj;
  engine::Ref<engine::GameObject> successObj;
  engine::Ref<engine::GameObject> normalObj;

  void Start() override;
  void CheckSuccess();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] Cloud and flower

// Right as soon as the cloud is more than kReach from where it started, held or not.
class KorvelLevelScript_21 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kReach = 1.5f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("cloud", &KorvelLevelScript_21::cloud)
        .Ref("openFlower", &KorvelLevelScript_21::openFlower)
        .Ref("closeFlower", &KorvelLevelScript_21::closeFlower)
        .Value("isOver", &KorvelLevelScript_21::isOver);
  }

  engine::Ref<engine::GameObject> cloud;
  engine::Ref<engine::GameObject> openFlower;
  engine::Ref<engine::GameObject> closeFlower;
  engine::Vector2 cloudInitPos;
  bool isOver = false;

  void Start() override;
  void Update() override;
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] Keypad and finger

// A keypad that rejects every code of kCodeLength digits; the lock opens when the wiggling
// hint finger itself is dragged into the lock's slot.
class KorvelLevelScript_25 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr size_t kCodeLength = 4;
  static constexpr float kResetDelay = 1.f;
  static constexpr float kWiggleDelay = 3.f;
  static constexpr float kWiggleStep = 0.3f;
  static constexpr float kWiggleAngle = 8.f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("lockObj", &KorvelLevelScript_25::lockObj)
        .Ref("openObj", &KorvelLevelScript_25::openObj)
        .Ref("element", &KorvelLevelScript_25::element)
        .Ref("finger", &KorvelLevelScript_25::finger)
        .Refs("numElements", &KorvelLevelScript_25::numElements)
        .Ref("numText", &KorvelLevelScript_25::numText)
        .Value("canTouch", &KorvelLevelScript_25::canTouch);
  }

  engine::Ref<engine::GameObject> lockObj;
  engine::Ref<engine::GameObject> openObj;
  engine::Ref<JigsawPuzzleElement> element;
  engine::Ref<engine::GameObject> finger;
  std::vector<engine::Ref<SingleTouchElement>> numElements;
  engine::Ref<engine::TextMesh> numText;
  bool canTouch = true;

  void Start() override;
  void OnDestroy() override;
  void Reset();
  void ShakeFinger();
  void TouchFunction(engine::GameObject* touchObj);
  void CheckSuccess();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;

 private:
  void StopFinger();
};

// [SECTION] Two balls

// Blue and yellow released within kJoinDistance of each other become the green ball, in the
// blue one's place. The verdict belongs to the green ball's own answer element.
class KorvelLevelScript_27 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kJoinDistance = 2.f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("blueBall", &KorvelLevelScript_27::blueBall)
        .Ref("yellowBall", &KorvelLevelScript_27::yellowBall)
        .Ref("greenBall", &KorvelLevelScript_27::greenBall)
        .Value("isOver", &KorvelLevelScript_27::isOver);
  }

  engine::Ref<engine::GameObject> blueBall;
  engine::Ref<engine::GameObject> yellowBall;
  engine::Ref<engine::GameObject> greenBall;
  bool isOver = false;

  void Update() override;
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] Piggy bank

// Every release drops the pig back to its starting height; dropped from more than kBreakHeight
// it breaks, which is right.
class KorvelLevelScript_30 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kBreakHeight = 3.f;
  static constexpr float kFallTime = 0.2f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("dragPig", &KorvelLevelScript_30::dragPig)
        .Ref("brokenPig", &KorvelLevelScript_30::brokenPig)
        .Value("initPosY", &KorvelLevelScript_30::initPosY)
        .Ref("pigMono", &KorvelLevelScript_30::pigMono);
  }

  engine::Ref<engine::GameObject> dragPig;
  engine::Ref<engine::GameObject> brokenPig;
  float initPosY = 0.f;
  engine::Ref<AnswerManagers> pigMono;

  void Start() override;
  void OnDestroy() override;
  void MouseUpCallBack();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};
