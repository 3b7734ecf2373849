#pragma once

// Polling level scripts whose puzzle is a gesture or a sensor: a tap on the question text,
// a race won by holding the rivals, a number spinner, shaking upright, pinching to full
// size, turning the phone over or sideways, a fast swipe, rubbing, and counted taps on two
// coloured pictures. Each watches the pointer and its objects in its frame step and answers
// through GameControllers::EffectCheck; nothing moves once the level is complete.
//
// Index
//   [SECTION] Question tap      LevelScript_14
//   [SECTION] Race              LevelScript_19
//   [SECTION] Spinner           LevelScript_25
//   [SECTION] Sensors           LevelScript_31, LevelScript_39, LevelScript_49
//   [SECTION] Pinch and swipe   LevelScript_35, LevelScript_42, LevelScript_52
//   [SECTION] Coloured taps     LevelScript_53

#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/LegacyUi.h"
#include "engine/LevelTemplate.h"
#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"
#include "engine/Vector2.h"

class AnswerManagers;

// The engine's named colours that these scripts paint and compare with.
namespace gesturecolors {
inline constexpr engine::Color yellow{1.f, 0.92156863f, 0.015686275f, 1.f};
inline constexpr engine::Color blue{0.f, 0.f, 1.f, 1.f};
inline constexpr engine::Color grey{0.5f, 0.5f, 0.5f, 1.f};
}  // namespace gesturecolors

// [SECTION] Question tap

// The question text itself is the answer until the level completes.
class LevelScript_14 : public engine::Behaviour {
 public:
  bool _checkComplete = false;

  void Start() override;
  void Update() override;
};

// [SECTION] Race

// The monkey and the pony outrun the bunny unless fingers hold them back; the bunny must
// cross the line first. Each press of the hop control after the start moves the bunny on.
class LevelScript_19 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kFinishX = 1.5f;
  static constexpr float kMonkeySpeed = 1.f;
  static constexpr float kPonySpeed = 1.5f;
  static constexpr float kBunnySpeed = 0.5f;
  static constexpr float kHop = 0.2f;
  static constexpr float kHoldReach = 0.5f;
  static constexpr float kRestartDelay = 1.f;
  static constexpr const char* kStartText = "Start";

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("_Monkey", &LevelScript_19::_Monkey)
        .Ref("_Pony", &LevelScript_19::_Pony)
        .Ref("_Bunny", &LevelScript_19::_Bunny)
        .Ref("_txtShowButton", &LevelScript_19::_txtShowButton)
        .Ref("_btn", &LevelScript_19::_btn);
  }
  static void DeclareMethods(engine::MethodTable& m) {
    m.Add("Init", &LevelScript_19::Init).Add("ClickButton", &LevelScript_19::ClickButton);
  }

  engine::Ref<engine::GameObject> _Monkey;
  engine::Ref<engine::GameObject> _Pony;
  engine::Ref<engine::GameObject> _Bunny;
  engine::Ref<engine::Text> _txtShowButton;
  engine::Ref<engine::Button> _btn;
  std::vector<engine::Vector3> _tempPos;
  bool _isStarted = false;
  bool _canMoveMonkey = true;
  bool _canMovePony = true;
  bool _canClick = false;
  int idMonkey = 0;
  int idPony = 0;

  void Start() override;
  void Update() override;
  void Init();
  void ClickButton();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;

 private:
  void PaintButton(engine::Color color, bool on);
  void HoldAnimals();
};

// [SECTION] Spinner

// One digit turned with the minus and plus buttons and confirmed with Enter; 1 is right.
class LevelScript_25 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr int kAnswer = 1;

  static void DeclareFields(engine::FieldTable& f) { f.Ref("numText", &LevelScript_25::numText); }
  static void DeclareMethods(engine::MethodTable& m) {
    m.Add("Dec", &LevelScript_25::Dec)
        .Add("Add", &LevelScript_25::Add)
        .Add("Enter", &LevelScript_25::Enter)
        .Add("Reset", &LevelScript_25::Reset);
  }

  engine::Ref<engine::Text> numText;
  int curNum = 0;

  void Start() override { Reset(); }
  void Reset();
  void Add();
  void Dec();
  void Enter();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;

 private:
  void Show();
};

// [SECTION] Sensors

// A shake counts only while the phone is held upright. Needs a ShakeControl in the template.
class LevelScript_31 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  void Update() override;
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// Turning the phone upside down reveals the key; brought within reach of the lock it glides in.
class LevelScript_39 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kPullReach = 1.f;
  static constexpr float kLockedReach = 0.1f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("_key", &LevelScript_39::_key).Ref("_lock", &LevelScript_39::_lock);
  }

  engine::Ref<engine::GameObject> _key;
  bool _checkShowKey = false;
  bool _checkdone = false;
  engine::Ref<engine::GameObject> _lock;

  void Update() override;
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// Turning the phone to landscape (left) is the answer.
class LevelScript_49 : public engine::Behaviour {
 public:
  bool _checkDone = false;

  void Update() override;
};

// [SECTION] Pinch and swipe

// The boat must be pinched up to its answer element's largest scale.
class LevelScript_35 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static void DeclareFields(engine::FieldTable& f) { f.Ref("_Boat", &LevelScript_35::_Boat); }

  engine::Ref<engine::GameObject> _Boat;
  engine::Ref<AnswerManagers> answerManagers;
  bool _checkDone = false;

  void Start() override;
  void Update() override;
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// A fast swipe that starts on the answer object.
class LevelScript_42 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kSwipeSpeed = 1.f;  // screen sizes per second

  static void DeclareFields(engine::FieldTable& f) { f.Ref("_objectDone", &LevelScript_42::_objectDone); }

  engine::Ref<engine::GameObject> _objectDone;

  void Update() override;
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// Rubbing the dirt fades it a fifth of its opacity per half second of moving finger.
class LevelScript_52 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kRubSpeed = 0.1f;  // screen sizes per second
  static constexpr float kRubStep = 0.5f;   // seconds of rubbing per fade step
  static constexpr float kFade = 0.2f;
  static constexpr float kCleanBelow = 0.2f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("_objectCanCleanUp", &LevelScript_52::_objectCanCleanUp)
        .Ref("_spriteRenderer", &LevelScript_52::_spriteRenderer);
  }

  bool _checkDone = false;
  engine::Ref<engine::GameObject> _objectCanCleanUp;
  engine::Ref<engine::SpriteRenderer> _spriteRenderer;  // the dirt's own when not authored
  float _valueA = 1.f;
  float _timeCount = kRubStep;

  void Start() override;
  void Update() override;
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] Coloured taps

// Picture one (yellow) tapped exactly its count, then picture two (blue) its count. Picture
// two flashes yellow for a second once its count is down to two: a tap then is wrong.
class LevelScript_53 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kFlash = 1.f;
  static constexpr float kLabelLinger = 0.5f;
  static constexpr int kFlashAt = 2;
  static constexpr size_t kLabel = 1;  // the overlay counter label these taps show in

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("_image_One", &LevelScript_53::_image_One)
        .Ref("_image_Two", &LevelScript_53::_image_Two)
        .Value("_numOne", &LevelScript_53::_numOne)
        .Value("_numTwo", &LevelScript_53::_numTwo);
  }
  static void DeclareMethods(engine::MethodTable& m) {
    m.Add("SetColorImage", &LevelScript_53::SetColorImage).Add("ResetLv", &LevelScript_53::ResetLv);
  }

  bool _checkDone = false;
  engine::Ref<engine::GameObject> _image_One;
  engine::Ref<engine::GameObject> _image_Two;
  int _numOne = 0;
  int _numTwo = 0;
  int _count_1 = 0;
  int _count_2 = 0;
  engine::Ref<engine::Text> _txt_2;
  int tempNumOne = 0;
  int tempNumTwo = 0;
  engine::Ref<engine::SpriteRenderer> spriteRenderer_One;
  engine::Ref<engine::SpriteRenderer> spriteRenderer_Two;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void SetColorImage();
  void ResetLv();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;

 private:
  void TapOne();
  void TapTwo();
  engine::Text* CounterLabel() const;
};

void RegisterGestureScripts();
