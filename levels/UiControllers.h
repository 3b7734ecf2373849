#pragma once

// The in-level legacy-UI overlay: play, hint and level-complete panels, the level, question
// and hint texts, and a row of counter labels that level components show. The first overlay
// to wake is UiControllers::Instance.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/LegacyUi.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "framework/Session.h"

class UiControllers : public engine::Behaviour {
 public:
  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("_panelGamePlay", &UiControllers::_panelGamePlay)
        .Ref("_panelTips", &UiControllers::_panelTips)
        .Ref("_panelCompleteLv", &UiControllers::_panelCompleteLv)
        .Ref("txt_Level", &UiControllers::txt_Level)
        .Ref("txt_Question", &UiControllers::txt_Question)
        .Ref("txt_Tips", &UiControllers::txt_Tips)
        .Refs("_arrTextShowCountNum", &UiControllers::_arrTextShowCountNum);
  }
  static inline Orvane::SessionPointer<UiControllers> Instance;

  engine::Ref<engine::GameObject> _panelGamePlay;
  engine::Ref<engine::GameObject> _panelTips;
  engine::Ref<engine::GameObject> _panelCompleteLv;
  engine::Ref<engine::Text> txt_Level;
  engine::Ref<engine::Text> txt_Question;
  engine::Ref<engine::Text> txt_Tips;
  std::vector<engine::Ref<engine::Text>> _arrTextShowCountNum;

  void Awake() override;
  void OnDestroy() override;

  void UI_OnGamePlay();
  void UI_OnShowTips();
  void UI_OnCompleteLv();
  // The question and hint texts of the level on screen, in the current language; panels and
  // everything else stay as they are.
  void RefreshTexts();
  void HideTextShowCountNum();
  // Shows counter label `index` at a screen point; false when there is no such label.
  bool ShowCountLabel(int index, engine::Vector2 screen);
  void CanDrag_TxtQuestion(bool can);
  void CheckClickUiRight(bool bo);

 private:
  void Panels(bool play, bool tips, bool complete);
};

// On the question text: a press may be the right answer, and the text follows the finger.
class QuestionManagers : public engine::Behaviour, public engine::PointerHandler {
 public:
  static void DeclareFields(engine::FieldTable& f) { f.Value("_isRight", &QuestionManagers::_isRight); }
  bool _isRight = false;
  engine::Vector2 _offset;

  void OnPointerDown(const engine::PointerEventData& data) override;
  void OnDrag(const engine::PointerEventData& data) override;
};

// On the overlay canvas: renders through the "UICamera" and takes no input under a dialog.
class QuestionCamera : public engine::Behaviour {
 public:
  engine::Ref<engine::Canvas> canvas;  // kept for templates that set it; the canvas is found on this object
  engine::Ref<engine::GraphicRaycaster> caster;

  void Start() override;
  void Update() override;
};
