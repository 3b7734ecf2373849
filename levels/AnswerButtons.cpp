/*
 * Turns presses on a level's answer buttons into verdicts. A press method plays the button
 * animation and schedules its Process counterpart by name through Invoke, so the work happens
 * after a delay and reads the state of that later moment unless the press stored it. Those names
 * are also registered in the DeclareMethods tables, and a rename has to touch both. Verdicts leave
 * through one helper to the level controller. RandomAnswers stands apart: it watches the
 * controller for a wrong verdict and keeps the places that its shuffle deals out.
 */
#include "levels/AnswerButtons.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "framework/SDialogManager.h"
#include "levels/GameControllers.h"
#include "levels/LevelKit.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Delays in seconds, handed to Invoke.
constexpr float kKeypadDigitDelay = 0.1f;
constexpr float kKeypadDelay = 0.2f;
constexpr float kChoiceDelay = 0.2f;
constexpr float kRecordAfterWrong = 0.5f;

// Without a level controller the verdict is dropped.
void Verdict(bool right, Vector2 pos, bool toWorld) {
  if (GameControllers::Instance != nullptr) GameControllers::Instance->EffectCheck(right, pos, toWorld, 0.f);
}

void ButtonAnim() {
  if (GameControllers::Instance != nullptr) GameControllers::Instance->ButtonAnim();
}

void SetText(engine::Text* text, const std::string& value) {
  if (text != nullptr) text->text = value;
}

}  // namespace

// [SECTION] Counter

void BtnProcess_1::Btn_Clear() {
  ButtonAnim();
  // Start comes through here too, so an authored _num is replaced by 0 once the level runs.
  Invoke("Btn_ClearProcess", 0.f);
}

void BtnProcess_1::Btn_ClearProcess() {
  _num = 0;
  SetText(_txtShowNum.get(), "0");
}

void BtnProcess_1::Btn_NextAndPrev(int num) {
  ButtonAnim();
  // Invoke carries no argument, so the signed step waits in the queue; a single field would lose
  // the first of two quick presses.
  _pendingSteps.push_back(num);
  Invoke("Btn_NextAndPrevProcess", 0.f);
}

void BtnProcess_1::Btn_NextAndPrevProcess() {
  if (_pendingSteps.empty()) return;
  int step = _pendingSteps.front();
  _pendingSteps.erase(_pendingSteps.begin());
  // The floor applies per step, so order matters: from 0, the steps -1 then +1 end at 1, while +1
  // then -1 end at 0. That is why the queue is emptied from the front.
  _num = std::max(0, _num + step);
  SetText(_txtShowNum.get(), std::to_string(_num));
}

void BtnProcess_1::Btn_Ok() {
  ButtonAnim();
  Invoke("Btn_OkProcess", 0.f);
}

void BtnProcess_1::Btn_OkProcess() { Verdict(_num == _numAnswer, Vector2::zero(), true); }

void BtnProcess_1::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_txtShowNum", _txtShowNum.get() != nullptr);
}

// [SECTION] Typed

bool BtnProcess_2::IsRight(const std::string& input, const std::string& answer) {
  std::string lower = answer;
  // The cast to unsigned char matters: tolower has undefined behaviour for negative values, which
  // a plain char can hold for non-ASCII bytes.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // For the answer "Paris" both "paris" and "Paris" pass, but "PARIS" and "paris " with a trailing
  // space fail: the input itself is neither lowered nor trimmed.
  return input == lower || input == answer;
}

void BtnProcess_2::Btn_Ok() {
  ButtonAnim();
  Invoke("Btn_OkProcess", _timeShowEffectCheck);
}

void BtnProcess_2::Btn_OkProcess() {
  engine::InputField* field = _editText.get();
  // Read after the delay, so an edit made between the press and this moment still counts. A
  // missing field reads as empty text.
  _strTextInput = field != nullptr ? field->text : std::string();
  Verdict(IsRight(_strTextInput, _strAnswer), Vector2::zero(), true);
}

void BtnProcess_2::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_editText", _editText.get() != nullptr);
}

// [SECTION] Keypad

long long BtnProcess_3::DisplayValue() const {
  const engine::Text* t = _txtShowNum.get();
  if (t == nullptr) return 0;
  long long v = 0;
  // from_chars does not throw; v stays 0 when the text does not begin with a number or the number
  // does not fit.
  std::from_chars(t->text.data(), t->text.data() + t->text.size(), v);
  return v;
}

void BtnProcess_3::Btn_Number() {
  ButtonAnim();
  Invoke("Btn_NumProcess", kKeypadDigitDelay);
}

// One handler serves the digit keys: the digit comes from the name of the object selected when the
// delay ends. A name without a number changes nothing.
void BtnProcess_3::Btn_NumProcess() {
  engine::EventSystem* es = engine::EventSystem::current();
  engine::GameObject* selected = es != nullptr ? es->currentSelectedGameObject() : nullptr;
  engine::Text* display = _txtShowNum.get();
  // With single-digit keys, nine digits give at most 999999999, which fits the int that Btn_Ok
  // casts to. Further digits are ignored.
  if (selected == nullptr || display == nullptr || display->text.size() >= kMaxDigits) return;
  std::optional<int> digit = levelkit::ParseNameNumber(selected->name(), "BtnProcess_3");
  if (!digit) return;
  _num = *digit;
  // Through the integer value, so leading zeros vanish.
  long long value = 0;
  // "12" and 3 join to "123"; "0" and 7 join to "07", which is shown as "7".
  const std::string joined = display->text + std::to_string(_num);
  std::from_chars(joined.data(), joined.data() + joined.size(), value);
  display->text = std::to_string(value);
}

void BtnProcess_3::Btn_Clear() {
  ButtonAnim();
  Invoke("Btn_ClearProcess", kKeypadDelay);
}

void BtnProcess_3::Btn_ClearProcess() {
  _num = 0;
  SetText(_txtShowNum.get(), "0");
}

void BtnProcess_3::Btn_Ok() {
  ButtonAnim();
  // While typing, _num holds just the last digit. Here it becomes the whole displayed number,
  // which Btn_OkProcess then judges.
  _num = static_cast<int>(DisplayValue());
  if (_num == _numAnswer) {
    // The swap from question to answer happens at the press, ahead of the verdict; both objects
    // are optional.
    if (engine::GameObject* q = _question.get()) q->SetActive(false);
    if (engine::GameObject* a = _answer.get()) a->SetActive(true);
  }
  Invoke("Btn_OkProcess", kKeypadDelay);
}

void BtnProcess_3::Btn_OkProcess() {
  if (_num == _numAnswer) {
    Verdict(true, Vector2::zero(), true);
    return;
  }
  Verdict(false, Vector2::zero(), true);
  // Called directly, so the display returns to "0" with the wrong verdict, without another
  // animation or delay.
  Btn_ClearProcess();
}

void BtnProcess_3::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_txtShowNum", _txtShowNum.get() != nullptr);
}

// [SECTION] Choice

void BtnProcess_4::Start() {
  // Stops at the shorter list, so surplus labels keep their authored text.
  for (size_t i = 0; i < _txtShow.size() && i < _answer.size(); ++i) SetText(_txtShow[i].get(), _answer[i]);
  engine::Canvas* canvas = gameObject()->GetComponentInParent<engine::Canvas>();
  engine::Camera* uiCamera = engine::Camera::FindNamed("UICamera");
  // Both are needed: the canvas keeps its authored mode when the camera or the canvas is not
  // found.
  if (canvas != nullptr && uiCamera != nullptr) {
    canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = uiCamera;
  }
}

void BtnProcess_4::Btn_Ok(int idButton) {
  if (Orvane::SDialogManager::instance().hasAnyDialog()) return;
  if (idButton < 0 || static_cast<size_t>(idButton) >= _answer.size()) {
    engine::Log::Warning("BtnProcess_4: choice " + std::to_string(idButton) + " is not authored; the press is ignored");
    return;
  }
  ButtonAnim();
  // A single slot: a second press within the delay replaces the first choice.
  _pressed = idButton;
  Invoke("Btn_OkProcess", kChoiceDelay);
}

void BtnProcess_4::Btn_OkProcess() {
  if (_pressed < 0) return;
  const size_t id = static_cast<size_t>(_pressed);
  // Taking the choice out makes two quick presses end in one verdict, as the later call finds -1
  // and returns.
  _pressed = -1;
  // Compared by text, not by index, so two choices with the same wording are judged alike.
  const bool right = _answer[id] == _strAnswer;
  Vector2 pos;
  if (id < _txtShow.size() && _txtShow[id].get() != nullptr) pos = Vector2(_txtShow[id]->transform()->position());
  Verdict(right, pos, false);
  if (right && callback) callback();
}

void BtnProcess_4::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::RequireList(problems, "_txtShow", _txtShow, 1);
  // More choices than labels are accepted, since Btn_OkProcess copes with a choice that has no
  // label.
  if (_answer.size() < _txtShow.size()) {
    problems.push_back("_answer: " + std::to_string(_answer.size()) + " choices for " +
                       std::to_string(_txtShow.size()) + " labels");
  }
}

// [SECTION] Positions

int RandomAnswers::ChildCount() const {
  engine::GameObject* list = _listAnswer.get();
  return list != nullptr ? list->childCount() : 0;
}

void RandomAnswers::Update() {
  GameControllers* gc = GameControllers::Instance;
  if (gc == nullptr || !gc->_checkFalse) return;
  // Left set, the flag would schedule another recording on every frame.
  gc->_checkFalse = false;
  Invoke("InIt", kRecordAfterWrong);
}

void RandomAnswers::InIt() {
  _arrPos.clear();
  if (engine::GameObject* list = _listAnswer.get()) {
    for (engine::GameObject* child : list->children()) _arrPos.emplace_back(child->transform().position());
  }
  _tempRd.assign(_arrPos.size(), 0);
}

// Makes one attempt and may change nothing: a value already in the table is rejected. Unfilled
// entries are 0, so 0 always counts as taken and child 0 is left for the last place. With four
// children the draws 2, 0, 3, 3, 1 give the table 2, 3, 1, 0.
void RandomAnswers::RandomNum() {
  const int n = ChildCount();
  if (d >= n - 1) return;
  if (_tempRd.size() < static_cast<size_t>(n)) _tempRd.resize(static_cast<size_t>(n), 0);
  int b = engine::Engine::Current().GetRandom().Range(0, n);
  if (std::find(_tempRd.begin(), _tempRd.end(), b) != _tempRd.end()) return;
  _tempRd[static_cast<size_t>(d)] = b;
  d += 1;
}

void RandomAnswers::RandomPos() {
  engine::GameObject* list = _listAnswer.get();
  const int n = ChildCount();
  // Children added since the last InIt have no recorded place, so the shuffle is skipped.
  if (list == nullptr || _arrPos.size() < static_cast<size_t>(n)) return;
  // A used table holds every value already, so the draw below would never end.
  _tempRd.assign(static_cast<size_t>(n), 0);
  d = 0;
  while (d < n - 1) RandomNum();
  std::vector<engine::GameObject*> children = list->children();
  for (size_t i = 0; i < children.size(); ++i) {
    // Entry i names the child that moves to place i: the table 2, 3, 1, 0 puts child 2 on place 0
    // and child 0 on place 3. Targets come from the record, so children already moved do not
    // disturb the rest, and each keeps its own z.
    engine::Transform& t = children[static_cast<size_t>(_tempRd[i])]->transform();
    t.SetPosition(Vector3(_arrPos[i].x, _arrPos[i].y, t.position().z));
  }
}

void RandomAnswers::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_listAnswer", _listAnswer.get() != nullptr);
}
