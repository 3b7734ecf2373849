#pragma once

// The settings page of layout 6 with money mode on: the switches, the language and the links
// of the general settings page, the layout-6 account box with the main game and its account
// name (kept on this device only), and a button that reopens the main-game choice. Its test
// button opens the blind-box test panel, shown only in test mode.

#include "game/SettingDialog.h"

class SettingDialogV6 : public SettingDialog {
 public:
  static constexpr const char* kPage = "设置界面";
  static SettingDialogV6* OpenDialog();
  // The settings page the top bar opens: this one in layout 6 with money mode on, else the
  // general one.
  static SettingDialog* OpenForLayout();
  static bool UsedFor(int layout, bool money) { return layout == 6 && money; }

  void OnReselectGameClick();

 protected:
  void OnInit() override;
  void OnEnter() override;
  void InitTouchListener() override;
  const char* testButtonName() const override { return "btnTest"; }
  // The pop of the layout-6 screens: grows from 0.6, shrinks to 0.3.
  void DoShowAnimation() override;
  void DoHideAnimation() override;
};
