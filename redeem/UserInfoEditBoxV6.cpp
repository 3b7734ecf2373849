/*
 * Runs the layout-6 account box, which shows either the stored name with a reset button or an
 * input for a new one. Init resolves the children, attaches the handlers and subscribes to the
 * language and main-game changes. UpdateUi is the one place that reads the presenter and picks the
 * "reset" or "empty" page, and a main-game change, an accepted name and an input left empty all go
 * through it. A submit stores the name for `_mainGame`, the game UpdateUi last read.
 */
#include "redeem/UserInfoEditBoxV6.h"

#include <stdexcept>

#include "framework/LanguageMgr.h"
#include "game/BigTips.h"
#include "game/ResultCode.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem/XRedeemUserName.h"
#include "ui/Controller.h"
#include "ui/Text.h"

namespace {

// A missing child and one of another kind both end as null after the cast, so either stops Init
// with the path in the message instead of leaving a null pointer for later.
template <class T>
T* Need(ui::Component* box, const char* path) {
  T* found = dynamic_cast<T*>(box->GetChildByPath(path));
  if (found == nullptr) {
    throw std::logic_error(std::string("UserInfoEditBoxV6: the box has no child \"") + path +
                           "\" of the expected kind (check the package item)");
  }
  return found;
}

}  // namespace

bool UserInfoEditBoxV6::IsMatch(const std::string& inputStr) { return XRedeemUserName::IsMatch(inputStr); }

std::string UserInfoEditBoxV6::GetShowName(const std::string& userName) {
  return XRedeemUserName::GetShowName(userName);
}

void UserInfoEditBoxV6::Init() {
  // A second run would attach the click handlers again, and one tap on submit would then store the
  // name twice.
  if (_inited) throw std::logic_error("UserInfoEditBoxV6::Init: called twice on one box (the host calls it once)");
  _inited = true;
  XRedeemPresenter& presenter = XRedeemPresenter::Instance();
  _mainGame = presenter.firstSelectGame();
  _gameTypeBtn = Need<ui::Object>(this, "gameTypeIcon");
  _gameTypeLabel = Need<ui::Object>(this, "gameTypeIcon.gameTypeIcon");
  _userName = Need<ui::TextField>(this, "userName.userName");
  _inputBox = Need<ui::Component>(this, "inputBox");
  _inputText = Need<ui::TextInput>(this, "inputBox.inputText");
  _btnSubmit = Need<ui::Object>(this, "btnSubmit");
  _btnReset = Need<ui::Object>(this, "btnReset");
  _state = GetController("state");
  _select = _inputBox->GetController("select");
  if (_state == nullptr || _select == nullptr) {
    throw std::logic_error(
        "UserInfoEditBoxV6::Init: the box needs a controller \"state\" and its input box one named "
        "\"select\" (check the package item)");
  }
  _inputText->SetMaxLength(XRedeemUserName::kMaxCodePoints);
  _inputText->SetKeyboardType(0);
  _inputText->SetRestrict("");

  // Only turns the page: the stored name stays until a new one is submitted, and the input still
  // holds the old name for editing.
  _btnReset->onClick().Add([this] { _state->SetSelectedPage("empty"); });
  _gameTypeBtn->onClick().Add([] {
    if (const auto& open = OpenRedeemHome.get()) open();
  });
  _btnSubmit->onClick().Add([this] { CheckUpdateUserName(); });
  _inputText->onChanged().Add([this] { UpdateSubmitBtn(); });
  _inputText->onFocusOut().Add([this] { OnInputFocusOut(); });
  _inputText->onFocusIn().Add([this] { SetSelect(true); });
  SetSelect(false);
  UpdateUi();
  UpdateText();

  Orvane::LanguageMgr::Instance().listener.OnLanguageChange(this, [this] { UpdateText(); });
  presenter.listener.OnMainGameChanged(this, [this] { UpdateUi(); });
  // Every subscription keyed by the box ends with it.
  onDisposed().Add([key = static_cast<const void*>(this)] {
    // The handler holds the box's address only as a key and never follows it. Without a current
    // session there are no session objects to ask, so the removal is skipped.
    if (Orvane::Session::HasCurrent()) {
      XRedeemPresenter::Instance().listener.Remove(key);
      Orvane::LanguageMgr::Instance().listener.Remove(key);
    }
  });
}

void UserInfoEditBoxV6::SetSelect(bool on) {
  if (_select != nullptr) _select->SetSelectedPage(on ? "True" : "False");
}

void UserInfoEditBoxV6::UpdateText() {
  if (isDisposed() || _inputText == nullptr) return;
  _inputText->SetPromptText(Orvane::LanguageMgr::GetLanguageText(kPromptKey));
}

void UserInfoEditBoxV6::UpdateUi() {
  // This method is public, and before Init the child pointers it uses are still null.
  if (isDisposed() || !_inited) return;
  XRedeemPresenter& presenter = XRedeemPresenter::Instance();
  _mainGame = presenter.firstSelectGame();
  _gameTypeLabel->SetIcon(std::string("ui://") + XRedeemHelper::commonPkg + "/gameIcon-" +
                          RedeemGameTypeName(_mainGame));
  const std::string name = presenter.GetUserInfo(_mainGame).userName;
  if (!name.empty()) {
    _userName->SetText(GetShowName(name));  // a plain text field: the name is never markup
    // The input gets the full name, not the cut one, so that submitting it unchanged stores the
    // same account.
    _inputText->SetText(name);
    _state->SetSelectedPage("reset");
  } else {
    _inputText->SetText("");
    _state->SetSelectedPage("empty");
  }
  // Run explicitly so that the grey state fits the text just set, whether or not setting it from
  // code raises the change event.
  UpdateSubmitBtn();
}

void UserInfoEditBoxV6::UpdateSubmitBtn() {
  // Greyed, not untouchable: a tap on it still runs the submit and its refusal.
  _btnSubmit->SetGrayed(!IsMatch(_inputText->text()));
}

void UserInfoEditBoxV6::OnInputFocusOut() {
  // Clearing the input and leaving it cancels the edit: a stored name comes back with its "reset"
  // page. Text that is not empty is kept as typed.
  if (_inputText->text().empty()) UpdateUi();
}

void UserInfoEditBoxV6::CheckUpdateUserName() {
  // Comes before the check, so a refused name also ends the selected look.
  SetSelect(false);
  const std::string typed = _inputText->text();
  if (!IsMatch(typed)) {
    BigTips::ShowTips(ResultCode::PleaseCheckTheFormat);
    return;
  }
  // The rule is tested on the text as typed, but the cleaned form is what gets stored; UpdateUi
  // then reads it back for display.
  XRedeemPresenter::Instance().SetUserName(_mainGame, XRedeemUserName::Clean(typed));
  UpdateUi();
}
