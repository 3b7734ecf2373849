/*
 * Fills and switches the in-level overlay. Each screen change first picks the visible panel, then
 * writes the texts from one of two sources: the language table, keyed by the presenter's level ID,
 * or the question file when the older front end runs the scene. Level components borrow the
 * counter labels and the question text, and starting or completing a level puts them back. Presses
 * and drags on the question text go to the game controllers, while a per-frame check shuts off
 * input under dialogs.
 */
#include "levels/UiControllers.h"

#include "engine/Camera.h"
#include "framework/LanguageMgr.h"
#include "framework/SDialogManager.h"
#include "game/FileControl.h"
#include "game/LevelPresenter.h"
#include "levels/GameControllers.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// The key is the prefix followed by the level ID, so ID 12 with "KorvelTip_" looks up
// "KorvelTip_12".
std::string LevelText(const char* prefix) {
  std::string text;
  Orvane::LanguageMgr::Instance().GetTextByKey(prefix + std::to_string(LevelPresenter::Instance().LevelID()), text);
  return text;
}

void Show(engine::GameObject* go, bool on) {
  if (go != nullptr) go->SetActive(on);
}

// The older front end's play scene: its controller plays its own level list and its texts
// come from the question file, by the level shown (index + 1).
const GameControllers* OlderFrontEnd() {
  // A non-null result also guarantees that FileControl::Instance is set, so callers use it without
  // a test of their own.
  const GameControllers* gc = GameControllers::Instance;
  return gc != nullptr && gc->IsOlderFrontEnd() && FileControl::Instance != nullptr ? gc : nullptr;
}

}  // namespace

void UiControllers::Awake() {
  if (Instance == nullptr) Instance = this;
}

void UiControllers::OnDestroy() {
  // Only the registered overlay clears the pointer; destroying a later one leaves the first in
  // place.
  if (Instance == this) Instance = nullptr;
}

void UiControllers::Panels(bool play, bool tips, bool complete) {
  Show(_panelGamePlay.get(), play);
  Show(_panelTips.get(), tips);
  Show(_panelCompleteLv.get(), complete);
}

void UiControllers::UI_OnGamePlay() {
  Panels(true, false, false);
  if (const GameControllers* older = OlderFrontEnd()) {
    if (engine::Text* t = txt_Level.get()) {
      // _level counts from zero: 4 shows "Lv:5" and asks the file for question 5.
      t->text = "Lv:" + std::to_string(older->_level + 1);
      t->gameObject()->SetActive(true);
    }
    if (engine::Text* t = txt_Question.get())
      t->text = FileControl::Instance->GetQuestion(older->_level + 1).value_or("");
    // Both paths hide the counters, or labels shown in the previous level would stay on screen.
    HideTextShowCountNum();
    return;
  }
  if (engine::Text* t = txt_Level.get()) t->text = "Lv:" + std::to_string(LevelPresenter::Instance().LevelNum());
  if (engine::Text* t = txt_Question.get()) t->text = LevelText("KorvelQuestion_");
  HideTextShowCountNum();
}

void UiControllers::RefreshTexts() {
  if (engine::Text* t = txt_Question.get()) t->text = LevelText("KorvelQuestion_");
  if (engine::Text* t = txt_Tips.get()) t->text = LevelText("KorvelTip_");
}

void UiControllers::UI_OnShowTips() {
  Panels(false, true, false);
  if (const GameControllers* older = OlderFrontEnd()) {
    if (engine::Text* t = txt_Tips.get()) t->text = FileControl::Instance->GetTips(older->_level + 1).value_or("");
    return;
  }
  if (engine::Text* t = txt_Tips.get()) t->text = LevelText("KorvelTip_");
}

void UiControllers::UI_OnCompleteLv() {
  Panels(false, false, true);
  CanDrag_TxtQuestion(false);
}

void UiControllers::HideTextShowCountNum() {
  for (const auto& label : _arrTextShowCountNum) {
    if (label.get() != nullptr) label->gameObject()->SetActive(false);
  }
}

bool UiControllers::ShowCountLabel(int index, Vector2 screen) {
  if (index < 0 || static_cast<size_t>(index) >= _arrTextShowCountNum.size()) return false;
  engine::Text* label = _arrTextShowCountNum[static_cast<size_t>(index)].get();
  if (label == nullptr) return false;
  const engine::Canvas* canvas = label->canvas();
  // Screen points are divided by the canvas scale: with a factor of 2, (800, 400) becomes (400,
  // 200). Without a canvas they are used as they are.
  const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.f;
  label->transform()->SetPosition(Vector3(screen.x / scale, screen.y / scale, 0.f));
  label->gameObject()->SetActive(true);
  return true;
}

// Turning dragging off also undoes any scaling, rotation or hiding a level applied to the text;
// its position is not touched. Turning it on changes only the raycast flag.
void UiControllers::CanDrag_TxtQuestion(bool can) {
  engine::Text* q = txt_Question.get();
  if (q == nullptr) return;
  q->raycastTarget = can;
  if (can) return;
  q->transform()->SetLocalScale(Vector3(1.f, 1.f, 1.f));
  q->transform()->SetLocalEulerAngles(Vector3::zero());
  q->gameObject()->SetActive(true);
}

void UiControllers::CheckClickUiRight(bool bo) {
  engine::Text* q = txt_Question.get();
  if (q == nullptr) return;
  // The text must be a raycast target for the press to reach QuestionManagers, so both flags
  // change together.
  q->raycastTarget = bo;
  if (auto* m = q->gameObject()->GetComponent<QuestionManagers>()) m->_isRight = bo;
}

void QuestionManagers::OnPointerDown(const engine::PointerEventData& data) {
  const Vector3 p = transform()->position();
  // Keeps the grip point, so the text doesn't jump to the finger: text at (100, 50) pressed at
  // (90, 45) gives (10, 5), and a drag to (190, 145) puts it at (200, 150).
  _offset = Vector2(p.x - data.position.x, p.y - data.position.y);
  if (_isRight && GameControllers::Instance != nullptr) {
    GameControllers::Instance->EffectCheck(true, Vector2(p), false, 0.f);
  }
}

void QuestionManagers::OnDrag(const engine::PointerEventData& data) {
  if (GameControllers::Instance != nullptr && GameControllers::Instance->_stopDrag) return;
  transform()->SetPosition(Vector3(data.position.x + _offset.x, data.position.y + _offset.y, 0.f));
}

void QuestionCamera::Start() {
  caster = gameObject()->GetComponent<engine::GraphicRaycaster>();
  engine::Canvas* own = gameObject()->GetComponent<engine::Canvas>();
  engine::Camera* ui = engine::Camera::FindNamed("UICamera");
  if (own != nullptr && ui != nullptr) {
    own->renderMode = engine::RenderMode::ScreenSpaceCamera;
    own->worldCamera = ui;
  }
}

void QuestionCamera::Update() {
  // Polled each frame, so input returns by itself once the last dialog has closed.
  if (engine::GraphicRaycaster* c = caster.get()) c->SetEnabled(!Orvane::SDialogManager::instance().hasAnyDialog());
}
