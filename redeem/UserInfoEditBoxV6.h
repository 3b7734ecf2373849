#pragma once

// The account box of the layout-6 settings page: the main game, its stored account name (cut
// for display, as plain text) with a reset button, or an input to type one. The host binds
// this class to kUrl before building its content and calls Init on its child "userBox".
//
// Its subscriptions (the language change, the presenter's main-game change) belong to the box
// and are all dropped when it is disposed, so no later event reaches a box that is gone.

#include <functional>
#include <string>

#include "framework/Session.h"
#include "game/RedeemGameType.h"
#include "ui/Component.h"

namespace ui {
class Button;
class Controller;
class TextField;
class TextInput;
}  // namespace ui

class UserInfoEditBoxV6 : public ui::Component {
 public:
  static constexpr const char* kUrl = "ui://XRedeemV6/用户信息V6";
  static constexpr const char* kPromptKey = "v6输入框1.inputText";

  // What the game button does: open the redeem home of the current layout. Unset until the
  // module's entry wiring provides it; the button then does nothing.
  static inline Orvane::SessionValue<std::function<void()>> OpenRedeemHome;

  void Init();
  void UpdateUi();
  // The name rule and the shown form (XRedeemUserName), as the box applies them.
  static bool IsMatch(const std::string& inputStr);
  static std::string GetShowName(const std::string& userName);

  RedeemGameType mainGame() const { return _mainGame; }

 private:
  void UpdateText();
  void UpdateSubmitBtn();
  void CheckUpdateUserName();
  void OnInputFocusOut();
  void SetSelect(bool on);

  RedeemGameType _mainGame = RedeemGameType::Error;
  ui::Object* _gameTypeBtn = nullptr;
  ui::Object* _gameTypeLabel = nullptr;
  ui::TextField* _userName = nullptr;
  ui::Component* _inputBox = nullptr;
  ui::TextInput* _inputText = nullptr;
  ui::Object* _btnSubmit = nullptr;
  ui::Object* _btnReset = nullptr;
  ui::Controller* _state = nullptr;
  ui::Controller* _select = nullptr;
  bool _inited = false;
};
