#pragma once

// The blind box on the main screen: the top bar's control (a bar filled by play seconds, its
// title "cur/target" and a box button that pulses while the box is full), the openers of the
// blind-box dialog (a tap, and the automatic opening after some levels with a full box), and
// the short show of the skin-chip button while chips fly to it. Held by the session.

#include <string>

#include "framework/Session.h"
#include "game/RedeemGameType.h"
#include "ui/Component.h"
#include "ui/Ref.h"
#include "ui/Text.h"
#include "ui/Widgets.h"

class BlindboxHelper {
 public:
  // The box and the light shown in the blind-box dialog, and the opening's sound.
  static constexpr const char* kBoxTemplate = "KorvelLevel/BlindBox";
  static constexpr const char* kLightTemplate = "KorvelLevel/BlindBoxLight";
  static constexpr const char* kBoxAudio = "Audio/V6/box";
  // Levels started with a full box before it opens by itself.
  static constexpr int kAutoOpenLevels = 3;
  // The button's pulse while full: three squeezes, then a pause.
  static constexpr float kPulseScale = 0.8f;
  static constexpr float kPulseIn = 0.7f, kPulseOut = 0.3f, kPulsePause = 0.1f;

  static BlindboxHelper& instance();

  // The top bar's control with its children "bar" (a progress bar), "btn" (the box button)
  // and "title"; once a session. Nothing for a missing control.
  static void Init(ui::Object* totalBtn);
  void Init(ui::Component* totalBtn, ui::ProgressBar* bar, ui::Component* btn);
  bool hasInit() const { return _hasInit; }

  // Opens the blind-box dialog now, unless skin chips are off.
  static void OpenBlindbox();
  // Queues the automatic opening on the dialog wait list; when it runs it opens the dialog
  // only while the box is full, the levels counted, skin chips on and the scratch cards did
  // not open themselves at the level before.
  static void OpenBlindboxDelay();
  // Whether the automatic opening opens the dialog now.
  static bool AutoOpenAllowed();
  // The main screen's skin-chip button shows for one second (while chips fly to it).
  static void ShowSkinBtn();
  static void HideSkinBtn();
  static RedeemGameType MainGame();
  static bool OpenMoney();

  // A tap on the control.
  void OnClick();
  void UpdateBar();
  void UpdateBtn();
  void UpdateVisible();
  void UpdateOpenMoney();

  ui::Component* totalBtn() const { return _totalBtn.get(); }
  ui::ProgressBar* bar() const { return _bar.get(); }
  ui::Component* btn() const { return _btn.get(); }

 private:
  void Pulse(int step);

  ui::Ref<ui::Component> _totalBtn;
  ui::Ref<ui::ProgressBar> _bar;
  ui::Ref<ui::TextField> _title;
  ui::Ref<ui::Component> _btn;
  float _btnScaleX = 1.f, _btnScaleY = 1.f;
  bool _hasInit = false;
  bool _isFirst = true;
};
