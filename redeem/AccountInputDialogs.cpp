/*
 * Runs the dialog in which a player types a user name for the chosen game, in two page layouts
 * sharing one core. Each dialog takes the game from its arguments, creates its page, binds the
 * core to the page's children on entry and routes the button taps. A refused submit keeps the
 * dialog open; an accepted one, "later" and "back" close it. On closing, the back flag decides
 * whether the game choice dialog stays or is closed too. InstallSeams publishes functions through
 * which the dialogs are opened and revealed.
 */
#include "redeem/AccountInputDialogs.h"

#include <stdexcept>
#include <string>

#include "framework/tw.h"
#include "game/BigTips.h"
#include "game/ResultCode.h"
#include "redeem/RedeemDialogSeams.h"
#include "redeem/RedeemEventTrack.h"
#include "redeem/RedeemInitMgr.h"
#include "redeem/SelectGameDialogs.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem/XRedeemUserName.h"
#include "ui/Component.h"
#include "ui/Package.h"

using Orvane::tw;

namespace Redeem {

namespace {

// A missing page, a missing child and a child of the wrong kind all throw with the dialog's name
// and the path, so a changed package fails on entry rather than at a later tap. The result is not
// null.
template <class T>
T* Need(ui::Component* content, const char* path, const char* dialog) {
  T* found = content != nullptr ? dynamic_cast<T*>(content->GetChildByPath(path)) : nullptr;
  if (found == nullptr) {
    throw std::logic_error(std::string(dialog) + ": the page has no child \"" + path +
                           "\" of the expected kind (check the package component)");
  }
  return found;
}

void LoadCommon() { ui::Package::AddPackage(std::string("ui/") + XRedeemHelper::commonPkg); }

}  // namespace

// [SECTION] Shared steps

void AccountInputCore::Bind(ui::Component* content) {
  _btnSubmit = Need<ui::Object>(content, "btnSubmit", "AccountInputDialog");
  _inputBox = Need<ui::Component>(content, "inputBox", "AccountInputDialog");
  _inputText = Need<ui::TextInput>(content, "inputBox.inputText", "AccountInputDialog");
  ui::TextInput* in = _inputText.get();
  in->SetKeyboardType(0);
  in->SetRestrict("");
  in->SetMaxLength(XRedeemUserName::kMaxCodePoints);
  // The listener captures this, so the core must outlive the input's use of it.
  in->onChanged().Add([this] { UpdateSubmitBtn(); });
  // Run once by hand, because the listener has not fired for the text already in the box.
  UpdateSubmitBtn();
}

// Applies the same IsMatch test as Submit, so the grey state and the outcome of a tap agree.
void AccountInputCore::UpdateSubmitBtn() {
  ui::Object* btn = _btnSubmit.get();
  ui::TextInput* in = _inputText.get();
  // Greyed, not untouchable: a tap still runs the submit and shows its refusal.
  if (btn != nullptr && in != nullptr) btn->SetGrayed(!XRedeemUserName::IsMatch(in->text()));
}

// Returns true only when the name was accepted and stored; the dialogs close on that alone.
bool AccountInputCore::Submit() {
  ui::TextInput* in = _inputText.get();
  // If the input is gone, the text counts as empty and goes through the same check.
  const std::string typed = in != nullptr ? in->text() : std::string();
  if (!XRedeemUserName::IsMatch(typed)) {
    BigTips::ShowTips(ResultCode::PleaseCheckTheFormat);
    return false;
  }
  RedeemEventTrack::Track512("c_sumbit_game_id");
  // The check runs on the text as typed, but the cleaned form is what gets stored.
  XRedeemPresenter::Instance().SetUserName(curSelectGame, XRedeemUserName::Clean(typed));
  return true;
}

// [SECTION] Layout 3

void AccountInputDialogV3::InitData(const Orvane::Args& args) {
  _c.curSelectGame = TryGetArgs<RedeemGameType>(args, 0, RedeemGameType::Error);
}

void AccountInputDialogV3::OnInit() {
  LoadCommon();
  SetContentWith(XRedeemHelper::redeemPkgV3, AccountInputDialogs::kPageV3, FixMode::Center);
}

void AccountInputDialogV3::OnEnter() {
  ui::Component* content = contentPane();
  // The address is built from the game's name, so the package needs a matching "banner_" item for
  // each game. If iLabel is a Loader, a missing item only logs a warning and leaves the banner
  // empty.
  Need<ui::Object>(content, "banner.iLabel", "AccountInputDialogV3")
      ->SetIcon(std::string("ui://") + XRedeemHelper::redeemPkgV3 + "/banner_" + RedeemGameTypeName(_c.curSelectGame));
  _c.Bind(content);
  RedeemEventTrack::Track512("s_login_page");
}

void AccountInputDialogV3::InitTouchListener() {
  AddButtonClick("btnSubmit", [this] {
    if (_c.Submit()) Close();
  });
  AddButtonClick("btnSubmitLater", [this] {
    RedeemEventTrack::Track512("c_sumbit_late");
    Close();
  });
  AddButtonClick("btnBack", [this] {
    // Set before Close, because OnClose reads it to tell going back from finishing.
    _c.isClickBack = true;
    RedeemEventTrack::Track512("c_back_game_choose");
    Close();
  });
}

void AccountInputDialogV3::OnClose() {
  // Going back leaves the choice dialog open for another pick. Otherwise the flow is over, so that
  // dialog is closed too and the guide check follows.
  if (_c.isClickBack) return;
  Orvane::SDialogManager::instance().CloseDialog<SelectGameDialogV3>();
  RedeemInitMgr::CheckXRedeemGuide();
}

// [SECTION] Layout 6

void AccountInputDialogV6::InitData(const Orvane::Args& args) {
  _c.curSelectGame = TryGetArgs<RedeemGameType>(args, 0, RedeemGameType::Error);
}

void AccountInputDialogV6::OnInit() {
  LoadCommon();
  SetContentWith(XRedeemHelper::redeemPkgV6, AccountInputDialogs::kPageV6, FixMode::Center);
}

void AccountInputDialogV6::OnEnter() {
  ui::Component* content = contentPane();
  ui::Object* label = Need<ui::Object>(content, "banner.iLabel", "AccountInputDialogV6");
  label->SetIcon(RedeemInitMgr::GetGameIconV6(_c.curSelectGame));
  _iLabel = label;
  _iLabelMask = Need<ui::Object>(content, "banner.iLabel.mask", "AccountInputDialogV6");
  // Saved while the mask still has its authored height, since ShowMask flattens it.
  _maskScaleY = _iLabelMask->scaleY();
  _c.Bind(content);
  RedeemEventTrack::Track512("s_login_page");
}

// Reveals the label by flattening its mask to zero height and tweening it back, with the width
// scale unchanged. The target is the saved height, not the current one, so a repeat call in
// mid-tween still aims at full height.
void AccountInputDialogV6::ShowMask() {
  ui::Object* mask = _iLabelMask.get();
  if (mask == nullptr) return;
  const float sx = mask->scaleX();
  mask->SetScale(sx, 0.f);
  tw::RunTween(mask, tw::ScaleTo(0.5f, sx, _maskScaleY));
}

void AccountInputDialogV6::InitTouchListener() {
  AddButtonClick("btnSubmit", [this] {
    if (_c.Submit()) Close();
  });
  AddButtonClick("btnSubmitLater", [this] {
    RedeemEventTrack::Track512("c_sumbit_late");
    Close();
  });
  AddButtonClick("btnBack", [this] {
    _c.isClickBack = true;
    // The choice dialog is told of the return before this one closes; it may not be open, hence
    // the check.
    if (auto* choice = Orvane::SDialogManager::instance().GetDialog<SelectGameDialogV6>()) choice->AccountBack();
    RedeemEventTrack::Track512("c_back_game_choose");
    Close();
  });
}

void AccountInputDialogV6::OnClose() {
  if (_c.isClickBack) return;
  Orvane::SDialogManager::instance().CloseDialog<SelectGameDialogV6>();
  RedeemInitMgr::CheckXRedeemGuide();
}

// [SECTION] Seams

void AccountInputDialogs::InstallSeams() {
  // These slots must be filled before a caller opens either layout through them.
  RedeemDialogSeams::OpenAccountInputV3 =
      std::function<void(RedeemGameType)>([](RedeemGameType g) { AccountInputDialogV3::OpenDialogWith(g); });
  // Returns the dialog as a plain ui::Object, which the caller can later hand to
  // RevealAccountInputV6 without knowing its class.
  RedeemDialogSeams::OpenAccountInputV6 = std::function<ui::Object*(RedeemGameType)>(
      [](RedeemGameType g) -> ui::Object* { return AccountInputDialogV6::OpenDialogWith(g); });
  RedeemDialogSeams::RevealAccountInputV6 = std::function<void(ui::Object*)>([](ui::Object* obj) {
    // Null or an object of another class fails the cast and is ignored.
    if (auto* dialog = dynamic_cast<AccountInputDialogV6*>(obj)) dialog->ShowMask();
  });
}

}  // namespace Redeem
