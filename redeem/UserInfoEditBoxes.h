#pragma once

// The account boxes of layouts 3 and 5: the main game's icon, its stored account name (kept
// on this device only) and an input to change it, and the button that reopens the game
// choice. The host binds the class to kUrl before building its content and calls Init on its
// child "userBox". The layout-6 box is UserInfoEditBoxV6.
//
// Whatever a box subscribes to (the language change, the re-choice dialog's close) ends with
// the box: the language subscription is dropped when it is disposed, and the close of a
// re-choice reaches it only while it is alive.

#include <string>

#include "game/RedeemGameType.h"
#include "ui/Component.h"
#include "ui/Ref.h"

namespace ui {
class Controller;
class TextField;
class TextInput;
}  // namespace ui

// Layout 3 (on the home and on the skin-chip page).
class UserInfoEditBox : public ui::Component {
 public:
  static constexpr const char* kUrl = "ui://XRedeemV3/用户信息";

  void Init();
  void UpdateUi();
  static bool IsMatch(const std::string& inputStr);
  static std::string GetShowName(const std::string& userName);
  RedeemGameType mainGame() const { return _mainGame; }

 private:
  void UpdateSubmitBtn();
  void CheckUpdateUserName();
  void OnInputFocusOut();
  void OnClickReselectGame();

  RedeemGameType _mainGame = RedeemGameType::Error;
  ui::Object* _gameIcon = nullptr;
  ui::TextField* _userName = nullptr;
  ui::TextInput* _inputText = nullptr;
  ui::Object* _btnSubmit = nullptr;
  ui::Object* _btnReselectGame = nullptr;
  ui::Object* _btnReset = nullptr;
  ui::Controller* _state = nullptr;
  bool _inited = false;
};

// Layout 5 (on the home).
class UserInfoEditBoxV5 : public ui::Component {
 public:
  static constexpr const char* kUrl = "ui://XRedeemV5/用户信息";
  static constexpr const char* kPromptKey = "v5输入框.inputText";

  void Init();
  void UpdateUi();
  static bool IsMatch(const std::string& inputStr);
  static std::string GetShowName(const std::string& userName);
  RedeemGameType mainGame() const { return _mainGame; }

 private:
  void UpdateText();
  void UpdateSubmitBtn();
  void CheckUpdateUserName();
  void OnInputFocusOut();
  void OnClickReselectGame();
  void SetSelect(bool on);

  RedeemGameType _mainGame = RedeemGameType::Error;
  ui::Object* _gameTypeLabel = nullptr;
  ui::Component* _inputBox = nullptr;
  ui::TextInput* _inputText = nullptr;
  ui::Object* _btnSubmit = nullptr;
  ui::Object* _btnReselectGame = nullptr;
  ui::Object* _btnReselectGame2 = nullptr;
  ui::Controller* _select = nullptr;
  bool _inited = false;
};
