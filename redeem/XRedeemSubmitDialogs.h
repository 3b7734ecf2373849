#pragma once

// The dialogs every redeem ends in, whatever the layout: the submit dialog (the account name
// is confirmed and the redeem, or a skin's chip spend, is carried out), the success dialog
// that follows, and the rules dialog of the homes and side features. Layout 5 has its own
// submit and success dialogs for the skin of its universal chips.
//
// Nothing here pays anyone: a redeem spends gold, diamonds or chips on this device and, for
// currency items, writes a local order record. The typed name reaches only that record; it
// never becomes the game's stored account name.

#include <string>
#include <string_view>

#include "framework/SDialogManager.h"
#include "game/RedeemGameType.h"
#include "redeem/RedeemConfig.h"
#include "ui/Ref.h"
#include "ui/Text.h"

namespace Redeem {

// The layout's package and the dialogs' components in it (layout 4 shares layout 1's).
struct RedeemLayoutContent {
  static std::string Package(int version);
  static std::string InputPage(int version);
  static std::string SuccessPage(int version);
  static std::string RulePage(int version);
  static std::string CurrentPackage();
  // The layout packages draw the game pictures of XCommon: it is loaded first.
  static void LoadCommon();
};

// Addresses of the game pictures, kept for callers written before the entry's icon helpers:
// each forwards to RedeemInitMgr, which new code calls.
struct RedeemGameIcons {
  static constexpr const char* kIconLabelUrl = "ui://XCommon/gameIcon";
  static std::string GetGameIcon(RedeemGameType game);
  static std::string GetChooseGameIconV6(RedeemGameType game);
  // Points the loader at the icon label and the label at the game's badge.
  static void Show(ui::Object* loader, RedeemGameType game);
};

// The account name rule (line feeds, validity, the cap and the short form) is
// XRedeemUserName's, shared with the account boxes.

// The input box and its controllers, shared by both submit dialogs.
class AccountBoxState {
 public:
  void Bind(ui::Object* inputBox, class XRedeemSubmitBase* owner);
  ui::TextInput* input() const { return _input.get(); }
  ui::Component* box() const;
  std::string Name() const;
  bool isFocusIn = false;
  void Refresh(const char* handler);

 private:
  ui::Ref<ui::Object> _inputBox;
  ui::Ref<ui::TextInput> _input;
};

class XRedeemSubmitBase {
 public:
  virtual ~XRedeemSubmitBase() = default;
  virtual void Submit() = 0;
};

class XRedeemInputDialog : public Orvane::SDialogXRedeemV6<XRedeemInputDialog>, public XRedeemSubmitBase {
 public:
  RedeemGameType gameType() const { return _gameType; }
  GameOutType outType() const { return _outType; }
  int redeemId() const { return _redeemId; }
  ui::TextInput* input() const { return _box.input(); }
  bool isFocusIn() const { return _box.isFocusIn; }
  void Submit() override;

 protected:
  int useContentAnimationType() const override { return 2; }
  void InitData(const Orvane::Args& args) override;
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;

 private:
  void SetLayoutPrompt();
  AccountBoxState _box;
  RedeemGameType _gameType = RedeemGameType::Error;
  GameOutType _outType = GameOutType::Gold;
  int _redeemId = 0;
  int _version = 0;
  std::string _resName;
};

class XRedeemInputDialogV5 : public Orvane::SDialogX<XRedeemInputDialogV5>, public XRedeemSubmitBase {
 public:
  ui::TextInput* input() const { return _box.input(); }
  void Submit() override;

 protected:
  void InitData(const Orvane::Args& args) override;
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;

 private:
  AccountBoxState _box;
  RedeemGameType _gameType = RedeemGameType::Error;
  GameOutType _outType = GameOutType::Gold;
};

class XRedeemSuccessDialog : public Orvane::SDialogXRedeemV6<XRedeemSuccessDialog> {
 public:
  RedeemGameType gameType() const { return _gameType; }
  GameOutType outType() const { return _outType; }
  int redeemId() const { return _redeemId; }

 protected:
  int useContentAnimationType() const override { return 2; }
  void InitData(const Orvane::Args& args) override;
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;

 private:
  RedeemGameType _gameType = RedeemGameType::Error;
  GameOutType _outType = GameOutType::Gold;
  int _redeemId = 0;
};

class XRedeemSuccessDialogV5 : public Orvane::SDialogX<XRedeemSuccessDialogV5> {
 protected:
  void InitData(const Orvane::Args& args) override;
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;

 private:
  RedeemGameType _gameType = RedeemGameType::Error;
  GameOutType _outType = GameOutType::Gold;
};

class XRedeemRuleDialog : public Orvane::SDialogXRedeemV6<XRedeemRuleDialog> {
 protected:
  int useContentAnimationType() const override { return 2; }
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;

 private:
  void AdjustText();
};

}  // namespace Redeem
