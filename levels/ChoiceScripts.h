#pragma once

// Callback level scripts built on taps, a board and number spinners. Each hooks its handler
// into the template's elements at start (or is bound to legacy-UI buttons), judges the
// player's action through the level controller and kills its tweens when it is destroyed.
//
// Index
//   [SECTION] Taps       KorvelLevelScript_18 (tap every item), KorvelLevelScript_23 (tap one)
//   [SECTION] Board      KorvelLevelScript_19 (tic-tac-toe against the machine)
//   [SECTION] Spinners   KorvelLevelScript_26, KorvelLevelScript_28, KorvelLevelScript_38

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/LegacyUi.h"
#include "engine/LevelTemplate.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "levels/TapElements.h"

void RegisterChoiceScripts();

// [SECTION] Taps

// Every item tapped once; a finger points at an untouched item after 10 s without a hint.
class KorvelLevelScript_18 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kHintDelay = 10.f;
  // The hint stops once this many items are done, whatever targetCnt says.
  static constexpr int kHintStopCount = 2;

  static void DeclareFields(engine::FieldTable& f) {
    f.Value("successCnt", &KorvelLevelScript_18::successCnt)
        .Value("targetCnt", &KorvelLevelScript_18::targetCnt)
        .Refs("elements", &KorvelLevelScript_18::elements)
        .Ref("finger", &KorvelLevelScript_18::finger)
        .Value("_levelHoldTime", &KorvelLevelScript_18::_levelHoldTime);
  }

  int successCnt = 0;
  int targetCnt = 0;
  std::vector<engine::Ref<SingleTouchElement>> elements;
  engine::Ref<engine::GameObject> finger;
  float _levelHoldTime = 0.f;

  void Start() override;
  void Update() override;
  void ShowFinger();
  void TouchFunction(engine::GameObject* touchObj);
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// One item to tap; a finger shows it after 20 s.
class KorvelLevelScript_23 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kHintDelay = 20.f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("element", &KorvelLevelScript_23::element)
        .Ref("finger", &KorvelLevelScript_23::finger)
        .Value("_success", &KorvelLevelScript_23::_success)
        .Value("_levelHoldTime", &KorvelLevelScript_23::_levelHoldTime);
  }

  engine::Ref<SingleTouchElement> element;
  engine::Ref<engine::GameObject> finger;
  bool _success = false;
  float _levelHoldTime = 0.f;

  void Start() override;
  void Update() override;
  void TouchFunction(engine::GameObject* touchObj);
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] Board

// Nine cells addressed by index (row by row from the top left). The player draws circles
// while the pointer is held; the machine answers each with a cross. Circles in both top
// corners win; a cross in the top left, crosses left and above of the centre, or a full
// board lose and clear the board after a second.
class KorvelLevelScript_19 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr int kCells = 9;
  static constexpr float kResetDelay = 1.f;
  static constexpr int kAiOrder[] = {4, 7, 5, 6, 8};

  static void DeclareFields(engine::FieldTable& f) {
    f.Refs("elements", &KorvelLevelScript_19::elements).Value("canTouch", &KorvelLevelScript_19::canTouch);
  }

  std::vector<engine::Ref<KorvelElementScript_19>> elements;
  bool canTouch = true;

  void Update() override;
  void OnDestroy() override;
  bool CheckSuccess();
  void PlayAI();
  void Reset();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;

 private:
  int Mark(int cell) const;
};

// [SECTION] Spinners
//
// A number shown in a legacy-UI text, stepped by Add and Dec between 0 and a top value and
// confirmed by Enter; templates bind the three to buttons. Dec turns 1 and 0 into the top.

// Answer 4; a wrong answer locks the buttons, pops the blocks and starts over after 1 s.
class KorvelLevelScript_26 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr int kTop = 9;
  static constexpr int kAnswer = 4;
  static constexpr float kResetDelay = 1.f;
  static constexpr float kPopTime = 0.5f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("numText", &KorvelLevelScript_26::numText)
        .Value("curNum", &KorvelLevelScript_26::curNum)
        .Refs("blocks", &KorvelLevelScript_26::blocks)
        .Refs("btns", &KorvelLevelScript_26::btns);
  }
  static void DeclareMethods(engine::MethodTable& m) {
    m.Add("Dec", &KorvelLevelScript_26::Dec)
        .Add("Add", &KorvelLevelScript_26::Add)
        .Add("Enter", &KorvelLevelScript_26::Enter);
  }

  engine::Ref<engine::Text> numText;
  int curNum = 0;
  std::vector<engine::Ref<engine::GameObject>> blocks;
  std::vector<engine::Ref<engine::Button>> btns;

  void Start() override { Reset(); }
  void OnDestroy() override;
  void Reset();
  void Add();
  void Dec();
  void Enter();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;

 private:
  void Show();
  void PopBlocks();
};

// Answer targetCnt; a wrong answer starts over at once.
class KorvelLevelScript_28 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr int kTop = 10;

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("numText", &KorvelLevelScript_28::numText)
        .Value("curNum", &KorvelLevelScript_28::curNum)
        .Value("targetCnt", &KorvelLevelScript_28::targetCnt);
  }
  static void DeclareMethods(engine::MethodTable& m) {
    m.Add("Dec", &KorvelLevelScript_28::Dec)
        .Add("Add", &KorvelLevelScript_28::Add)
        .Add("Enter", &KorvelLevelScript_28::Enter);
  }

  engine::Ref<engine::Text> numText;
  int curNum = 0;
  int targetCnt = 0;

  void Start() override { Reset(); }
  void Reset();
  void Add();
  void Dec();
  void Enter();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// Answer targetCnt; a right answer sends the tree off to the right, a second later when the
// player has not moved it, at once when they have.
class KorvelLevelScript_38 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr int kTop = 10;
  static constexpr float kTreeWait = 1.f;
  static constexpr float kTreeTravel = 6.f;
  static constexpr float kTreeTime = 0.5f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("numText", &KorvelLevelScript_38::numText)
        .Value("curNum", &KorvelLevelScript_38::curNum)
        .Value("targetCnt", &KorvelLevelScript_38::targetCnt)
        .Ref("treeObj", &KorvelLevelScript_38::treeObj)
        .Value("canTouch", &KorvelLevelScript_38::canTouch);
  }
  static void DeclareMethods(engine::MethodTable& m) {
    m.Add("Dec", &KorvelLevelScript_38::Dec)
        .Add("Add", &KorvelLevelScript_38::Add)
        .Add("Enter", &KorvelLevelScript_38::Enter);
  }

  engine::Ref<engine::Text> numText;
  int curNum = 0;
  int targetCnt = 0;
  engine::Ref<engine::GameObject> treeObj;
  bool canTouch = true;
  engine::Vector3 treePos;

  void Start() override;
  void OnDestroy() override;
  void Reset();
  void Add();
  void Dec();
  void Enter();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};
