#pragma once

// The one in-level controller of the main scene: turns every press of the primary pointer
// into a picked level object, offers dragging, pinch scaling and finger speed to the level
// components, and gives the level's only answer verdict (EffectCheck). The first right
// verdict completes the level after a hold and raises the level presenter's Solved event.
//
// Index
//   [SECTION] Touch      EffectTouch, TouchDown, TouchUp, ChooseObject, Raycast2DWithOrder
//   [SECTION] Moving     DragObject, ScaleControl, Scale, GetSpeedMouseDrag
//   [SECTION] Verdict    EffectCheck, ProcessCompleteLv, ResetGameState
//   [SECTION] Older front end  Btn_*, InitLevel, GetKey (its play scene "GamePlay" only)

#include <string>
#include <vector>

#include "engine/Collider2D.h"
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/LegacyUi.h"
#include "engine/Physics2D.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "framework/Session.h"

class GameControllers : public engine::Behaviour {
 public:
  static constexpr int kPickLayerMask = -5;      // every layer but layer 2
  static constexpr float kTapTravel = 10.f;      // pixels a tap may travel
  static constexpr float kCompleteHold = 0.5f;   // added to every right verdict's hold
  static constexpr float kPinchFactor = -0.01f;  // scale per pixel of finger distance
  // The authored right and wrong marks the main scene gives as _effectRight and _effectWrong.
  static constexpr const char* kEffectRightPath = "KorvelLevel/EffectRight";
  static constexpr const char* kEffectWrongPath = "KorvelLevel/EffectWrong";

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("_effectTouch", &GameControllers::_effectTouch)
        .Ref("_effectRight", &GameControllers::_effectRight)
        .Ref("_effectWrong", &GameControllers::_effectWrong);
  }
  static void DeclareMethods(engine::MethodTable& m) {
    m.Add("ProcessCompleteLv", &GameControllers::ProcessCompleteLv)
        .Add("ButtonAnim", &GameControllers::ButtonAnim)
        .Add("Btn_Tips_Process", &GameControllers::Btn_Tips_Process);
  }

  // The scene's controller, set by the first one to wake.
  static inline Orvane::SessionPointer<GameControllers> Instance;

  bool _checkComplete = false;
  engine::Vector2 _tempPosMouse;
  engine::Vector2 _mOffset;
  engine::Ref<engine::GameObject> _effectTouch;
  engine::Ref<engine::GameObject> _effectRight;
  engine::Ref<engine::GameObject> _effectWrong;
  bool _checkCanDrag = false;
  bool _stopDrag = false;
  bool _checkDone = false;
  engine::Ref<engine::GameObject> _curentObject;
  bool _checkFalse = false;
  engine::Vector3 delta;
  engine::Vector3 lastPos;

  // The older front end's play scene: its level templates by index (resource paths), the
  // level on screen (shown as index + 1), its instance and the hint-key count text. The main
  // scene leaves _ArrLevel empty, and then none of this is used.
  engine::Ref<engine::Text> txtKey;
  std::vector<std::string> _ArrLevel;
  int _level = 0;
  engine::Ref<engine::GameObject> _objectLevel;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // [SECTION] Touch
  void EffectTouch();
  void TouchDown();
  void TouchUp(bool check, engine::Vector2 pos);
  void TouchUp(bool check);
  engine::GameObject* ChooseObject() const;
  static engine::RaycastHit2D Raycast2DWithOrder(engine::Vector2 origin, engine::Vector2 direction, float distance,
                                                 int layerMask);
  void ClearCurrentChoose() { _curentObject = nullptr; }
  bool IsMouseOverUi() const;

  // [SECTION] Moving
  void DragObject(engine::GameObject* obj);
  void ScaleControl(engine::GameObject* obj, float minSize, float maxSize);
  void Scale(engine::GameObject* obj, float size, float minSize, float maxSize);
  float GetSpeedMouseDrag();

  // [SECTION] Verdict
  void EffectCheck(bool check, engine::Vector2 Pos, bool toWorld, float holdTime);
  void ProcessCompleteLv();
  void ResetGameState();
  void ButtonAnim() {}

  // [SECTION] Older front end. Every Btn_ operation also plays the front end's click.
  bool IsOlderFrontEnd() const { return !_ArrLevel.empty(); }
  // Stores the next level to play (and the levels won) and reloads the play scene; after
  // the last level the menu opens instead.
  void Btn_OnPlay();
  void Btn_Reload();
  void Btn_BackHome();
  // The level on screen goes; the next one after a right verdict, else the same again.
  void Btn_OnPlay_Process();
  void InitLevel(int Lv);
  void Btn_Tips();
  void Btn_Tips_Process();
  void GetKey();
  void WatchVideosADS() {}

  // The level's verdict as code outside the level runtime reads it: Right from the first
  // right verdict until ResetGameState (the level is being completed), else Wrong while a
  // wrong verdict is not yet consumed, else None.
  enum class Verdict { None, Wrong, Right };
  Verdict verdict() const;

  // The pointer position through the main camera (z = 0); zero without a main camera.
  static engine::Vector2 FingerWorldPoint(engine::Vector2 screen);

 private:
  void ShowVerdictEffect(const engine::Ref<engine::GameObject>& effect);
};
