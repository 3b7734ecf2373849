#pragma once

// The full-screen settings page: music, sound and vibration switches, the language, the
// native contact, privacy and terms pages, and in test builds the blind-box test panel.

#include <functional>

#include "framework/SDialog.h"
#include "framework/Session.h"
#include "redeem/XRedeemTestModeDialog.h"
#include "ui/Ref.h"
#include "ui/Text.h"
#include "ui/Widgets.h"

namespace ui {
class Controller;
}

class SettingDialog : public Orvane::SDialog {
 public:
  static SettingDialog* OpenDialog();

  // The redeem test panel's switch that keeps the test buttons hidden.
  static inline Orvane::SessionValue<bool>& HideTestBtn = XRedeemTestModeDialog::HideTestBtn;
  // Opens the blind-box test panel; the test button does nothing until it is provided.
  static inline Orvane::SessionValue<std::function<void()>> OpenBlindboxTestMode;

  // The link texts together stay under this width by shrinking both alike.
  static constexpr float kLinkTextsWidth = 600.f;

  void ShowToggleState();
  void RefitLinkTexts();

  // Owned by the content, which the dialog owns.
  ui::Controller* musicController = nullptr;
  ui::Controller* audioController = nullptr;
  ui::Controller* vibrationController = nullptr;
  ui::Ref<ui::TextField> privacyText;
  ui::Ref<ui::TextField> termsText;
  ui::Ref<ui::ComboBox> languageComboBox;
  int basicFontSize = 0;
  // The language box's drop-down while it is open (over the page, in the content), else
  // empty. A click on the box opens it; choosing a language or a tap beside it closes it.
  ui::Ref<ui::Component> languageList;
  void OpenLanguageList();
  void CloseLanguageList();

 protected:
  bool useContentAnimation() const override { return true; }
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override;
  void InitTouchListener() override;
  // The child that opens the blind-box test panel (a page of another layout names it
  // otherwise).
  virtual const char* testButtonName() const { return "testBtn"; }

 private:
  void SelectCurrentLanguage();
  void SetUpTestButton();
};
