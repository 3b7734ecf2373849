/*
 * Runs the account boxes of layouts 3 and 5, which share the name rule, the storing step and the
 * re-choice of the main game through the helpers at the top. Each box is started once by Init,
 * which resolves its children and attaches its handlers. UpdateUi then copies the presenter's main
 * game and stored name into the controls. Neither box subscribes to main-game changes; they
 * refresh after an accepted name, after an input left empty and when the re-choice dialog closes.
 * Layout 3 switches between a name page and an input page, while layout 5 keeps the name in its
 * input.
 */
#include "redeem/UserInfoEditBoxes.h"

#include <stdexcept>

#include "framework/LanguageMgr.h"
#include "framework/Session.h"
#include "game/BigTips.h"
#include "game/ResultCode.h"
#include "redeem/RedeemEventTrack.h"
#include "redeem/RedeemInitMgr.h"
#include "redeem/SelectGameDialogs.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem/XRedeemUserName.h"
#include "ui/Controller.h"
#include "ui/Text.h"

namespace {

// `cls` names the box in the message, since both boxes use this lookup. The cast turns a missing
// child and one of the wrong kind into the same null, so both stop Init.
template <class T>
T* Need(ui::Component* box, const char* path, const char* cls) {
  T* found = dynamic_cast<T*>(box->GetChildByPath(path));
  if (found == nullptr) {
    throw std::logic_error(std::string(cls) + ": the box has no child \"" + path +
                           "\" of the expected kind (check the package item)");
  }
  return found;
}

// Takes the component separately because the controller may sit on a child: layout 5 looks for
// "select" on its input box, layout 3 for "state" on the box itself.
ui::Controller* NeedController(ui::Component* com, const char* name, const char* cls) {
  ui::Controller* c = com->GetController(name);
  if (c == nullptr) {
    throw std::logic_error(std::string(cls) + ": no controller \"" + name + "\" (check the package item)");
  }
  return c;
}

// The length limit comes from the same class as the name rule, so both boxes accept input of the
// same length.
void PrepareInput(ui::TextInput* in) {
  in->SetMaxLength(XRedeemUserName::kMaxCodePoints);
  in->SetKeyboardType(0);
  in->SetRestrict("");
}

// Stores the typed name when it follows the rule; toast 33 otherwise.
bool StoreTyped(RedeemGameType game, const std::string& typed) {
  if (!XRedeemUserName::IsMatch(typed)) {
    BigTips::ShowTips(ResultCode::PleaseCheckTheFormat);
    return false;
  }
  // Cleaning happens after the check, so the rule judges the text as typed while the presenter
  // receives the cleaned form.
  XRedeemPresenter::Instance().SetUserName(game, XRedeemUserName::Clean(typed));
  return true;
}

// Opens the layout's re-choice with the main game; the box refreshes when it closes, if it is
// still there.
template <class Dialog, class Box>
void Reselect(Box* box, RedeemGameType mainGame) {
  // Tracked before the dialog is requested, so a tap counts even if no dialog opens.
  RedeemEventTrack::OnClickReselectGameBtn();
  Dialog* d = Dialog::OpenDialogWith(mainGame);
  if (d == nullptr) return;
  // The dialog can outlive the box, so the handler holds a Ref and does nothing when it comes up
  // empty. The refresh runs on closing whether or not another game was chosen.
  d->onClose().Add([ref = ui::Ref<Box>(box)] {
    if (Box* b = ref.get()) b->UpdateUi();
  });
}

}  // namespace

// [SECTION] Layout 3

bool UserInfoEditBox::IsMatch(const std::string& inputStr) { return XRedeemUserName::IsMatch(inputStr); }
std::string UserInfoEditBox::GetShowName(const std::string& userName) { return XRedeemUserName::GetShowName(userName); }

void UserInfoEditBox::Init() {
  // Handlers are added, not replaced, so a second run would make one tap open the re-choice twice.
  if (_inited) throw std::logic_error("UserInfoEditBox::Init: called twice on one box (the host calls it once)");
  _inited = true;
  constexpr const char* cls = "UserInfoEditBox";
  _mainGame = XRedeemPresenter::Instance().firstSelectGame();
  _gameIcon = Need<ui::Object>(this, "gameTypeIcon.icon", cls);
  _userName = Need<ui::TextField>(this, "userName", cls);
  _inputText = Need<ui::TextInput>(this, "inputBox.inputText", cls);
  _btnSubmit = Need<ui::Object>(this, "btnSubmit", cls);
  _btnReselectGame = Need<ui::Object>(this, "btnReselectGame", cls);
  _btnReset = Need<ui::Object>(this, "btnReset", cls);
  _state = NeedController(this, "state", cls);
  PrepareInput(_inputText);

  _btnReselectGame->onClick().Add([this] { OnClickReselectGame(); });
  // Shows the input page without touching the stored name; the input still holds that name, ready
  // to edit.
  _btnReset->onClick().Add([this] { _state->SetSelectedPage("empty"); });
  _btnSubmit->onClick().Add([this] { CheckUpdateUserName(); });
  _inputText->onChanged().Add([this] { UpdateSubmitBtn(); });
  _inputText->onFocusOut().Add([this] { OnInputFocusOut(); });
  UpdateUi();
}

void UserInfoEditBox::UpdateUi() {
  // The host may call this before Init, when the child pointers are still null.
  if (isDisposed() || !_inited) return;
  XRedeemPresenter& p = XRedeemPresenter::Instance();
  // Read afresh on each update, since a closing re-choice dialog may have changed it; the name
  // below and the next submit both depend on it.
  _mainGame = p.firstSelectGame();
  RedeemInitMgr::ShowGameIcon(_gameIcon, _mainGame);
  const std::string name = p.GetUserInfo(_mainGame).userName;
  if (!name.empty()) {
    _userName->SetText(GetShowName(name));  // a plain text field: the name is never markup
    // The full name goes into the input and the cut form only into the label, so submitting
    // without edits does not shorten the account.
    _inputText->SetText(name);
    _state->SetSelectedPage("reset");
  } else {
    _inputText->SetText("");
    _state->SetSelectedPage("empty");
  }
  UpdateSubmitBtn();
}

// Greyed only as a hint: the click handler stays attached, and CheckUpdateUserName checks the text
// itself.
void UserInfoEditBox::UpdateSubmitBtn() { _btnSubmit->SetGrayed(!IsMatch(_inputText->text())); }

void UserInfoEditBox::OnInputFocusOut() {
  // An emptied input counts as a cancelled edit, and UpdateUi puts the stored name back. With no
  // stored name the box stays on its "empty" page.
  if (_inputText->text().empty()) UpdateUi();
}

void UserInfoEditBox::CheckUpdateUserName() {
  // A refused name skips the refresh, which would overwrite what the user typed with the stored
  // name.
  if (StoreTyped(_mainGame, _inputText->text())) UpdateUi();
}

// The box passes itself so that Reselect can refresh it later, and the current game so that the
// dialog starts from it.
void UserInfoEditBox::OnClickReselectGame() { Reselect<Redeem::SelectGameDialogV3>(this, _mainGame); }

// [SECTION] Layout 5

bool UserInfoEditBoxV5::IsMatch(const std::string& inputStr) { return XRedeemUserName::IsMatch(inputStr); }
std::string UserInfoEditBoxV5::GetShowName(const std::string& userName) {
  return XRedeemUserName::GetShowName(userName);
}

void UserInfoEditBoxV5::Init() {
  if (_inited) throw std::logic_error("UserInfoEditBoxV5::Init: called twice on one box (the host calls it once)");
  _inited = true;
  constexpr const char* cls = "UserInfoEditBoxV5";
  _mainGame = XRedeemPresenter::Instance().firstSelectGame();
  _btnReselectGame = Need<ui::Object>(this, "btnReselectGame", cls);
  _gameTypeLabel = Need<ui::Object>(this, "btnReselectGame.gameTypeIcon", cls);
  _inputBox = Need<ui::Component>(this, "inputBox", cls);
  _inputText = Need<ui::TextInput>(this, "inputBox.inputText", cls);
  _btnSubmit = Need<ui::Object>(this, "inputBox.btnSubmit", cls);
  // A second re-choice button, this one inside the input box; both lead to the same handler.
  _btnReselectGame2 = Need<ui::Object>(this, "inputBox.btnReselectGame", cls);
  _select = NeedController(_inputBox, "select", cls);
  PrepareInput(_inputText);

  _btnReselectGame->onClick().Add([this] { OnClickReselectGame(); });
  _btnReselectGame2->onClick().Add([this] { OnClickReselectGame(); });
  _btnSubmit->onClick().Add([this] { CheckUpdateUserName(); });
  _inputText->onChanged().Add([this] { UpdateSubmitBtn(); });
  _inputText->onFocusOut().Add([this] { OnInputFocusOut(); });
  _inputText->onFocusIn().Add([this] { SetSelect(true); });
  // The select page, the contents and the prompt are set once here, because the handlers above run
  // only on later events.
  SetSelect(false);
  UpdateUi();
  UpdateText();

  Orvane::LanguageMgr::Instance().listener.OnLanguageChange(this, [this] { UpdateText(); });
  // The language listener is keyed by the box and would otherwise call into a disposed one. Only
  // the address is captured, and the removal is skipped when no session is left to hold the
  // listener.
  onDisposed().Add([key = static_cast<const void*>(this)] {
    if (Orvane::Session::HasCurrent()) Orvane::LanguageMgr::Instance().listener.Remove(key);
  });
}

void UserInfoEditBoxV5::SetSelect(bool on) { _select->SetSelectedPage(on ? "True" : "False"); }

void UserInfoEditBoxV5::UpdateText() {
  if (isDisposed() || !_inited) return;
  // Only the prompt depends on the language, so a change leaves a half-typed name alone.
  _inputText->SetPromptText(Orvane::LanguageMgr::GetLanguageText(kPromptKey));
}

void UserInfoEditBoxV5::UpdateUi() {
  if (isDisposed() || !_inited) return;
  XRedeemPresenter& p = XRedeemPresenter::Instance();
  _mainGame = p.firstSelectGame();
  _gameTypeLabel->SetIcon(RedeemInitMgr::GetGameIcon(_mainGame));
  // There is no separate name label in this layout, so the input shows the stored name in full,
  // without the cut form of GetShowName; an empty name leaves the prompt showing.
  _inputText->SetText(p.GetUserInfo(_mainGame).userName);
  UpdateSubmitBtn();
}

void UserInfoEditBoxV5::UpdateSubmitBtn() { _btnSubmit->SetGrayed(!IsMatch(_inputText->text())); }

void UserInfoEditBoxV5::OnInputFocusOut() {
  // Restores the stored name after the text was cleared. The select page is left as it is, since
  // only gaining focus and submitting change it here.
  if (_inputText->text().empty()) UpdateUi();
}

void UserInfoEditBoxV5::CheckUpdateUserName() {
  // Runs before the name is checked, so the box drops its selected look on a refusal too, while
  // the typed text stays for correction.
  SetSelect(false);
  if (StoreTyped(_mainGame, _inputText->text())) UpdateUi();
}

// Same flow as layout 3 with that layout's own dialog; UpdateUi later picks up the new icon and
// the name stored for the new game.
void UserInfoEditBoxV5::OnClickReselectGame() { Reselect<Redeem::SelectGameDialogV5>(this, _mainGame); }
