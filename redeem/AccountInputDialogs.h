#pragma once

// The account dialogs that follow a first game choice in layouts 3 and 6: the player types
// the account name kept for the chosen game (on this device only), or leaves it for later,
// or goes back to the choice. Submitting or "later" closes the choice dialog too and runs the
// guide check at once; "back" leaves the choice open and the check waits for its timer.

#include "framework/SDialogManager.h"
#include "game/RedeemGameType.h"
#include "ui/Ref.h"
#include "ui/Text.h"

namespace Redeem {

// What both dialogs share: the input, its submit button and the steps of the buttons.
class AccountInputCore {
 public:
  RedeemGameType curSelectGame = RedeemGameType::Error;
  bool isClickBack = false;

  // Looks the input up in `content` and wires its rule to the submit button.
  void Bind(ui::Component* content);
  void UpdateSubmitBtn();
  // The typed name, stored when it follows the rule; false (after toast 33) otherwise.
  bool Submit();
  ui::TextInput* input() const { return _inputText.get(); }
  ui::Object* submitButton() const { return _btnSubmit.get(); }

 private:
  ui::Ref<ui::Component> _inputBox;
  ui::Ref<ui::TextInput> _inputText;
  ui::Ref<ui::Object> _btnSubmit;
};

class AccountInputDialogV3 : public Orvane::SDialogX<AccountInputDialogV3> {
 public:
  const AccountInputCore& core() const { return _c; }

 protected:
  float modalLayerAlpha() const override { return 0.9f; }
  void InitData(const Orvane::Args& args) override;
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;
  void OnClose() override;

 private:
  AccountInputCore _c;
};

class AccountInputDialogV6 : public Orvane::SDialogXRedeemV6<AccountInputDialogV6> {
 public:
  const AccountInputCore& core() const { return _c; }
  // The banner's mask opens downward: its vertical scale grows from 0 to the authored one
  // in 0.5 s; the horizontal scale stays as authored.
  void ShowMask();
  float maskScaleY() const { return _maskScaleY; }

 protected:
  int useContentAnimationType() const override { return 2; }
  // The choice dialog underneath keeps its own shade.
  void ShowModelLayer() override {}
  void InitData(const Orvane::Args& args) override;
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;
  void OnClose() override;

 private:
  AccountInputCore _c;
  ui::Ref<ui::Object> _iLabel;
  ui::Ref<ui::Object> _iLabelMask;
  float _maskScaleY = 1.f;
};

struct AccountInputDialogs {
  static constexpr const char* kPageV3 = "账号输入页面V3";
  static constexpr const char* kPageV6 = "账号输入页面V6";
  // Fills the choice dialogs' calls into the account dialogs for the session.
  static void InstallSeams();
};

}  // namespace Redeem
