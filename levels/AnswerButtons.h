#pragma once

// The answer-button kit that level templates bind to their legacy-UI buttons: a counter with
// plus and minus (BtnProcess_1), a typed answer (BtnProcess_2), a number keypad
// (BtnProcess_3) and a multiple choice (BtnProcess_4). Each ends in one verdict through the
// level controller. RandomAnswers records a group of answers' places and can shuffle them.
//
// Index
//   [SECTION] Counter      BtnProcess_1
//   [SECTION] Typed        BtnProcess_2
//   [SECTION] Keypad       BtnProcess_3
//   [SECTION] Choice       BtnProcess_4
//   [SECTION] Positions    RandomAnswers

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/LegacyUi.h"
#include "engine/LevelTemplate.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

// [SECTION] Counter

class BtnProcess_1 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static void DeclareFields(engine::FieldTable& f) {
    f.Value("_numAnswer", &BtnProcess_1::_numAnswer)
        .Ref("_txtShowNum", &BtnProcess_1::_txtShowNum)
        .Value("_num", &BtnProcess_1::_num);
  }
  static void DeclareMethods(engine::MethodTable& m) {
    m.Add("Btn_Clear", &BtnProcess_1::Btn_Clear)
        .Add("Btn_ClearProcess", &BtnProcess_1::Btn_ClearProcess)
        .Add("Btn_NextAndPrev", &BtnProcess_1::Btn_NextAndPrev)
        .Add("Btn_NextAndPrevProcess", &BtnProcess_1::Btn_NextAndPrevProcess)
        .Add("Btn_Ok", &BtnProcess_1::Btn_Ok)
        .Add("Btn_OkProcess", &BtnProcess_1::Btn_OkProcess);
  }

  int _numAnswer = 0;
  engine::Ref<engine::Text> _txtShowNum;
  int _num = 0;

  void Start() override { Btn_Clear(); }
  void Btn_Clear();
  void Btn_ClearProcess();
  void Btn_NextAndPrev(int num);
  void Btn_NextAndPrevProcess();
  void Btn_Ok();
  void Btn_OkProcess();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;

 private:
  // Steps pressed but not yet applied (each press applies one frame later).
  std::vector<int> _pendingSteps;
};

// [SECTION] Typed

class BtnProcess_2 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static void DeclareFields(engine::FieldTable& f) {
    f.Value("_strAnswer", &BtnProcess_2::_strAnswer)
        .Ref("_editText", &BtnProcess_2::_editText)
        .Value("_strTextInput", &BtnProcess_2::_strTextInput)
        .Value("_timeShowEffectCheck", &BtnProcess_2::_timeShowEffectCheck);
  }
  static void DeclareMethods(engine::MethodTable& m) {
    m.Add("Btn_Ok", &BtnProcess_2::Btn_Ok).Add("Btn_OkProcess", &BtnProcess_2::Btn_OkProcess);
  }

  std::string _strAnswer;
  engine::Ref<engine::InputField> _editText;
  std::string _strTextInput;
  float _timeShowEffectCheck = 0.2f;

  // The typed text is right when it is the answer exactly or the answer in lower case.
  static bool IsRight(const std::string& input, const std::string& answer);

  void Btn_Ok();
  void Btn_OkProcess();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] Keypad

class BtnProcess_3 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr size_t kMaxDigits = 9;

  static void DeclareFields(engine::FieldTable& f) {
    f.Value("_numAnswer", &BtnProcess_3::_numAnswer)
        .Ref("_txtShowNum", &BtnProcess_3::_txtShowNum)
        .Value("_num", &BtnProcess_3::_num)
        .Ref("_question", &BtnProcess_3::_question)
        .Ref("_answer", &BtnProcess_3::_answer);
  }
  static void DeclareMethods(engine::MethodTable& m) {
    m.Add("Btn_Number", &BtnProcess_3::Btn_Number)
        .Add("Btn_NumProcess", &BtnProcess_3::Btn_NumProcess)
        .Add("Btn_Clear", &BtnProcess_3::Btn_Clear)
        .Add("Btn_ClearProcess", &BtnProcess_3::Btn_ClearProcess)
        .Add("Btn_Ok", &BtnProcess_3::Btn_Ok)
        .Add("Btn_OkProcess", &BtnProcess_3::Btn_OkProcess);
  }

  int _numAnswer = 0;
  engine::Ref<engine::Text> _txtShowNum;
  int _num = 0;
  engine::Ref<engine::GameObject> _question;
  engine::Ref<engine::GameObject> _answer;

  void Btn_Number();
  void Btn_NumProcess();
  void Btn_Clear();
  void Btn_ClearProcess();
  void Btn_Ok();
  void Btn_OkProcess();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;

 private:
  long long DisplayValue() const;
};

// [SECTION] Choice

class BtnProcess_4 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static void DeclareFields(engine::FieldTable& f) {
    f.Value("_strAnswer", &BtnProcess_4::_strAnswer)
        .Value("_answer", &BtnProcess_4::_answer)
        .Refs("_txtShow", &BtnProcess_4::_txtShow);
  }
  static void DeclareMethods(engine::MethodTable& m) {
    m.Add("Btn_Ok", &BtnProcess_4::Btn_Ok).Add("Btn_OkProcess", &BtnProcess_4::Btn_OkProcess);
  }

  std::string _strAnswer;
  std::vector<std::string> _answer;
  std::vector<engine::Ref<engine::Text>> _txtShow;
  // Set by level scripts; runs after a right choice's verdict.
  std::function<void()> callback;

  void Start() override;
  void Btn_Ok(int idButton);
  void Btn_OkProcess();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;

 private:
  int _pressed = -1;
};

// [SECTION] Positions

class RandomAnswers : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static void DeclareFields(engine::FieldTable& f) { f.Ref("_listAnswer", &RandomAnswers::_listAnswer); }
  static void DeclareMethods(engine::MethodTable& m) {
    m.Add("InIt", &RandomAnswers::InIt).Add("RandomPos", &RandomAnswers::RandomPos).Add("RandomNum", &RandomAnswers::RandomNum);
  }

  engine::Ref<engine::GameObject> _listAnswer;
  std::vector<int> _tempRd;
  std::vector<engine::Vector2> _arrPos;
  int d = 0;

  void Start() override { InIt(); }
  // After a wrong verdict the answers' current places become the recorded ones.
  void Update() override;

  void InIt();
  void RandomNum();
  // Children 1 .. n-1 in random order on the first n-1 recorded places, child 0 on the last.
  // Every run starts from a fresh table, so it may run any number of times.
  void RandomPos();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;

 protected:
  int ChildCount() const;
};
