#pragma once

// Level scripts built on taps: they hook handlers into the template's tap elements (or the
// choice widget) at start and judge what the elements report. Delays and moves are tweens
// on transforms, all killed when the script is destroyed.
//
// Index
//   [SECTION] Sums         KorvelLevelScript_4 (three numbers), KorvelLevelScript_33 (two)
//   [SECTION] Choices      KorvelLevelScript_5 (the true one), KorvelLevelScript_7 (the wig),
//                          KorvelLevelScript_15 (the chosen game's card)
//   [SECTION] Shell game   KorvelLevelScript_10
//   [SECTION] Counting     KorvelLevelScript_11

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/LegacyUi.h"
#include "engine/LevelTemplate.h"
#include "engine/Ref.h"
#include "engine/TextMesh.h"
#include "engine/Vector2.h"
#include "game/RedeemGameType.h"
#include "levels/AnswerButtons.h"
#include "tween/Tween.h"

void RegisterTapScripts();

// [SECTION] Sums

// Tap three numbers that add up to 12; each number counts once. A wrong sum locks the numbers
// and starts over a second later.
class KorvelLevelScript_4 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr int kTaps = 3;
  static constexpr int kSum = 12;
  static constexpr float kResetDelay = 1.f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Refs("numberObjs", &KorvelLevelScript_4::numberObjs)
        .Refs("sortObjs", &KorvelLevelScript_4::sortObjs)
        .Value("touchCnt", &KorvelLevelScript_4::touchCnt)
        .Value("calcNum", &KorvelLevelScript_4::calcNum);
  }
  static void DeclareMethods(engine::MethodTable& m) { m.Add("Reset", &KorvelLevelScript_4::Reset); }

  std::vector<engine::Ref<engine::GameObject>> numberObjs;
  std::vector<engine::Ref<engine::GameObject>> sortObjs;
  int touchCnt = 0;
  int calcNum = 0;

  void Start() override;
  void OnDestroy() override;
  void TouchFunction(engine::GameObject* touchObj);
  void Reset();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// Tap two numbers that add up to 18, by their elements' index; the same number may be tapped
// twice, its second marker a unit below the first.
class KorvelLevelScript_33 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr int kTaps = 2;
  static constexpr int kSum = 18;
  static constexpr float kResetDelay = 1.f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Refs("numberObjs", &KorvelLevelScript_33::numberObjs)
        .Refs("sortObjs", &KorvelLevelScript_33::sortObjs)
        .Value("touchCnt", &KorvelLevelScript_33::touchCnt)
        .Value("calcNum", &KorvelLevelScript_33::calcNum);
  }
  static void DeclareMethods(engine::MethodTable& m) { m.Add("Reset", &KorvelLevelScript_33::Reset); }

  std::vector<engine::Ref<engine::GameObject>> numberObjs;
  std::vector<engine::Ref<engine::GameObject>> sortObjs;
  int touchCnt = 0;
  int calcNum = 0;

  void Start() override;
  void OnDestroy() override;
  void TouchFunction(engine::GameObject* touchObj);
  void Reset();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] Choices

// Tap the object named "True"; every tap is judged.
class KorvelLevelScript_5 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr const char* kAnswerName = "True";

  static void DeclareFields(engine::FieldTable& f) { f.Refs("elements", &KorvelLevelScript_5::elements); }

  std::vector<engine::Ref<engine::GameObject>> elements;

  void Start() override;
  void TouchFunction(engine::GameObject* touchObj);
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// A multiple choice; the right choice pins the draggable wig and, when it was not moved,
// lifts it.
class KorvelLevelScript_7 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kLift = 1.f;
  static constexpr float kLiftTime = 0.5f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("fakeHair", &KorvelLevelScript_7::fakeHair).Ref("btnProcess", &KorvelLevelScript_7::btnProcess);
  }

  engine::Ref<engine::GameObject> fakeHair;
  engine::Ref<BtnProcess_4> btnProcess;
  engine::Vector3 initPos;

  void Start() override;
  void OnDestroy() override;
  void SuccessCallback();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// Tap the card of the player's main game (with money mode off, always "BS"). The big card
// shows the chosen game's picture when one of cardSprite carries its name.
class KorvelLevelScript_15 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr RedeemGameType kMoneyOffAnswer = RedeemGameType::BS;

  static void DeclareFields(engine::FieldTable& f) {
    f.Refs("elements", &KorvelLevelScript_15::elements)
        .Ref("cardObj", &KorvelLevelScript_15::cardObj)
        .Value("cardSprite", &KorvelLevelScript_15::cardSprite);
  }

  std::vector<engine::Ref<engine::GameObject>> elements;
  engine::Ref<engine::GameObject> cardObj;
  std::vector<std::string> cardSprite;  // sprite names

  void Start() override;
  void TouchFunction(engine::GameObject* touchObj);
  // The name the tapped card must carry.
  static std::string AnswerName();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;

 private:
  static bool MoneyMode();
  static RedeemGameType MainGame();
};

// [SECTION] Shell game

// Three cups, one hiding the lemon, swapped three or four times; tap the lemon's cup. A
// wrong cup shows where the lemon was, drops the cups and shuffles again.
class KorvelLevelScript_10 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kStartRaise = 3.f;
  static constexpr float kStartDelay = 1.f;
  static constexpr float kDownY = -1.6f;
  static constexpr float kMoveTime = 0.5f;
  static constexpr float kLiftY = 2.f;
  static constexpr float kArc = 1.5f;
  static constexpr int kPathResolution = 30;
  static constexpr float kRevealDelay = 0.5f;
  static constexpr float kDropDelay = 1.5f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Refs("cups", &KorvelLevelScript_10::cups)
        .Ref("lemon", &KorvelLevelScript_10::lemon)
        .Value("lemonIndex", &KorvelLevelScript_10::lemonIndex);
  }
  static void DeclareMethods(engine::MethodTable& m) {
    m.Add("GoToStart", &KorvelLevelScript_10::GoToStart)
        .Add("GoToPlay", &KorvelLevelScript_10::GoToPlay)
        .Add("GoToGuess", &KorvelLevelScript_10::GoToGuess)
        .Add("GoToResult", &KorvelLevelScript_10::GoToResult);
  }

  std::vector<engine::Ref<engine::GameObject>> cups;
  engine::Ref<engine::GameObject> lemon;
  int State = 0;  // 0 starting, 1 swapping, 2 guessing, 3 showing the result
  int _playCnt = 0;
  int lemonIndex = 1;  // the index of the cup's tap element that hides the lemon
  engine::Ref<engine::GameObject> _touchObj;
  bool isRight = false;
  tween::Sequence sq;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void TouchFunction(engine::GameObject* touchObj);
  void GoToStart() { StartFunction(); }
  void GoToPlay() { PlayFunction(); }
  void GoToGuess() { State = 2; }
  void GoToResult() { ResultFunction(); }
  void ChangeState(int state);
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;

 private:
  void StartFunction();
  void PlayFunction();
  void PlayAnim();
  void GuessFunction() { State = 2; }
  void ResultFunction();
  engine::GameObject* LemonCup() const;
  void ShowLemonUnder(engine::GameObject* cup);
};

// [SECTION] Counting

// Tap picture one exactly _numOne times, then picture two _numTwo times. Each picture counts
// its taps on its own text mesh and on an overlay counter label.
class KorvelLevelScript_11 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr int kCountLabel = 1;
  static constexpr float kLabelOffsetX = -1.f;
  static constexpr float kCopyLifetime = 0.5f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Value("_checkDone", &KorvelLevelScript_11::_checkDone)
        .Ref("_image_One", &KorvelLevelScript_11::_image_One)
        .Ref("_image_Two", &KorvelLevelScript_11::_image_Two)
        .Ref("_text_One", &KorvelLevelScript_11::_text_One)
        .Ref("_text_Two", &KorvelLevelScript_11::_text_Two)
        .Value("_numOne", &KorvelLevelScript_11::_numOne)
        .Value("_numTwo", &KorvelLevelScript_11::_numTwo);
  }

  bool _checkDone = false;
  engine::Ref<engine::GameObject> _image_One;
  engine::Ref<engine::GameObject> _image_Two;
  engine::Ref<engine::TextMesh> _text_One;
  engine::Ref<engine::TextMesh> _text_Two;
  int _numOne = 0;
  int _numTwo = 0;
  int _count_1 = 0;
  int _count_2 = 0;
  engine::Ref<engine::Text> _txt_2;
  int tempNumOne = 0;
  int tempNumTwo = 0;
  engine::Vector3 initPos_1;
  engine::Vector3 initPos_2;

  void Start() override;
  void Update() override;
  void ResetLv();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;

 private:
  void TapOne();
  void TapTwo();
  void SetColorImage();
};
