/*
 * Takes an account name from the player, spends for the redeem on the device and then shows a
 * success page; a rules page stands apart from that flow. The input dialogs share AccountBoxState,
 * which owns the focus flag, colours the box and hands out the cleaned name. Submit checks the
 * name before it spends, and a success dialog opens only after the spend was accepted. The layout
 * version picks the package and page, except in the two V5 skin dialogs, which name theirs
 * outright. OnInit has to run before OnEnter in XRedeemInputDialog, because it stores the version
 * that the prompts and the spend depend on.
 */
#include "redeem/XRedeemSubmitDialogs.h"

#include <algorithm>

#include "framework/LanguageMgr.h"
#include "framework/Util.h"
#include "game/BigTips.h"
#include "redeem/RedeemDialogSeams.h"
#include "redeem/RedeemEventTrack.h"
#include "redeem/RedeemInitMgr.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem/XRedeemUserName.h"
#include "ui/Component.h"
#include "ui/Controller.h"
#include "ui/Package.h"
#include "ui/Widgets.h"

namespace Redeem {

namespace {

int Version() { return XRedeemPresenter::Instance().xRedeemVersion(); }

std::string Suffix(int version) {
  // Package and page names share this suffix, so layout 4 opens XRedeemV1 with 提交页面V1. A number
  // without a case of its own also lands on V1 instead of giving a name that has no page.
  switch (version) {
    case 2: return "V2";
    case 3: return "V3";
    case 5: return "V5";
    case 6: return "V6";
    default: return "V1";  // layouts 1 and 4
  }
}

void SetPage(ui::Component* com, const char* controller, const std::string& page) {
  // A missing component or controller is skipped, so a layout may leave out either state
  // controller of the box.
  if (com == nullptr) return;
  if (ui::Controller* c = com->GetController(controller)) c->SetSelectedPage(page);
}

// Wires a close button at `path` when the path holds a button.
template <class D>
void WireIfButton(D* dialog, const char* path, std::function<void()> cb) {
  ui::Component* content = dialog->contentPane();
  if (content == nullptr) return;
  // Layouts keep their buttons at different paths, so callers pass each candidate and the cast
  // drops those that hold no button. If two candidates exist, both get the callback.
  if (dynamic_cast<ui::Button*>(content->GetChildByPath(path)) != nullptr) dialog->AddButtonClick(path, cb);
}

}  // namespace

// [SECTION] Layout content

std::string RedeemLayoutContent::Package(int version) { return "XRedeem" + Suffix(version); }
std::string RedeemLayoutContent::InputPage(int version) { return "提交页面" + Suffix(version); }
std::string RedeemLayoutContent::SuccessPage(int version) { return "提交成功页面" + Suffix(version); }
std::string RedeemLayoutContent::RulePage(int version) { return "说明页面" + Suffix(version); }
std::string RedeemLayoutContent::CurrentPackage() { return Package(Version()); }
void RedeemLayoutContent::LoadCommon() { ui::Package::AddPackage("ui/XCommon"); }

std::string RedeemGameIcons::GetGameIcon(RedeemGameType game) { return RedeemInitMgr::GetGameIcon(game); }
std::string RedeemGameIcons::GetChooseGameIconV6(RedeemGameType game) {
  return RedeemInitMgr::GetChooseGameIconV6(game);
}
void RedeemGameIcons::Show(ui::Object* loader, RedeemGameType game) { RedeemInitMgr::ShowGameIcon(loader, game); }

// [SECTION] Input box

void AccountBoxState::Bind(ui::Object* inputBox, XRedeemSubmitBase* owner) {
  // The handlers below hold this state, the input and the owner as plain pointers, so all three
  // must still exist whenever the widget raises an event. Without an "input" child nothing is
  // wired, and Name() then answers with an empty text.
  _inputBox = inputBox;
  auto* com = dynamic_cast<ui::Component*>(inputBox);
  _input = com != nullptr ? dynamic_cast<ui::TextInput*>(com->GetChild("input")) : nullptr;
  ui::TextInput* in = _input.get();
  if (in == nullptr) return;
  in->SetKeyboardType(0);
  in->SetRestrict("");
  in->onFocusIn().Add([this, in] {
    // Clearing the prompt on focus keeps a hint or stored name from showing behind an empty box
    // while the player types.
    in->SetPromptText("");
    isFocusIn = true;
    Refresh("FocusInEv");
  });
  in->onChanged().Add([this] {
    // A text change counts as focus, so the box takes its focused look even if no focus event came
    // first.
    isFocusIn = true;
    Refresh("ChangedEv");
  });
  in->onFocusOut().Add([this] {
    isFocusIn = false;
    Refresh("FocusOutEv");
  });
  in->onSubmit().Add([this, owner] {
    isFocusIn = false;
    Refresh("SubmitEv");
    // The owner is called last because its Submit may close the dialog this state belongs to.
    owner->Submit();
  });
}

ui::Component* AccountBoxState::box() const { return dynamic_cast<ui::Component*>(_inputBox.get()); }

std::string AccountBoxState::Name() const {
  const ui::TextInput* in = _input.get();
  // The same cleaned text decides the box colour, passes the format check and goes into the order,
  // so the three cannot disagree.
  return in != nullptr ? XRedeemUserName::Clean(in->text()) : std::string();
}

void AccountBoxState::Refresh(const char* handler) {
  Orvane::Util::LogDebugValues("_inputs", std::string(handler));
  const std::string name = Name();
  // Focus wins over content: a focused box is pink whether or not it holds text. Without focus, a
  // text that cleans down to nothing is gray like an empty one.
  SetPage(box(), "tabColor", isFocusIn ? "pink" : name.empty() ? "gray" : "white");
  SetPage(box(), "status", isFocusIn ? "focus" : "blur");
}

// [SECTION] Submit dialog

void XRedeemInputDialog::InitData(const Orvane::Args& args) {
  // The positions are a contract with whoever opens the dialog: game, collect kind, item id, with
  // Error, Gold and 0 as the fallbacks.
  _gameType = TryGetArgs<RedeemGameType>(args, 0, RedeemGameType::Error);
  _outType = TryGetArgs<GameOutType>(args, 1, GameOutType::Gold);
  _redeemId = TryGetArgs<int>(args, 2, 0);
}

void XRedeemInputDialog::OnInit() {
  RedeemLayoutContent::LoadCommon();
  // Kept for the life of the dialog, so that page, prompt and spend follow one layout even if the
  // presenter's version is set anew meanwhile.
  _version = Version();
  _resName = RedeemLayoutContent::InputPage(_version);
  SetContentWith(RedeemLayoutContent::Package(_version), _resName, FixMode::Center);
}

void XRedeemInputDialog::OnEnter() {
  // Binding comes first, since the prefill and prompt below reach the input through _box.
  _box.Bind(names()["inputBox"].asObject(), this);
  // The prefill is the name stored for the main game, whichever game the dialog was opened for.
  const std::string account = XRedeemPresenter::Instance().mainGameUserName();
  if (ui::TextInput* in = _box.input(); in != nullptr && !account.empty()) {
    in->SetText(account);
    in->SetPromptText(XRedeemUserName::GetShowName(account));
  }
  if (ui::Component* content = contentPane())
    RedeemInitMgr::ShowGameIcon(content->GetChildByPath("gameTypeIcon.icon"), _gameType);
  // Runs after the prefill, so in layouts 5 and 6 the language text replaces the prompt made from
  // the account. In other layouts it changes nothing and that prompt stays.
  SetLayoutPrompt();
  if (_version == 5 || _version == 6)
    Orvane::LanguageMgr::Instance().listener.OnLanguageChange(this, [this] { SetLayoutPrompt(); });
  _box.Refresh("Enter");
}

void XRedeemInputDialog::SetLayoutPrompt() {
  ui::TextInput* in = _box.input();
  if (in == nullptr) return;
  // Layout 5 builds its key from the page name, giving 提交页面V5.inputBox.input, so renaming the page
  // also changes the key. Layout 6 uses a fixed key.
  if (_version == 5) in->SetPromptText(Orvane::LanguageMgr::GetLanguageText(_resName + ".inputBox.input"));
  if (_version == 6) in->SetPromptText(Orvane::LanguageMgr::GetLanguageText("兑换-输入框.input"));
}

void XRedeemInputDialog::InitTouchListener() {
  for (const char* path : {"node.btnOk", "btnOk"}) WireIfButton(this, path, [this] { Submit(); });
  for (const char* path : {"node.btnClose", "btnClose"}) WireIfButton(this, path, [this] { Close(); });
}

void XRedeemInputDialog::Submit() {
  _box.isFocusIn = false;
  _box.Refresh("SubmitEv");
  const std::string name = _box.Name();
  // Checked before any spend, so a badly formed name costs the player nothing and leaves the
  // dialog open for a correction.
  if (!XRedeemUserName::IsMatch(name)) {
    BigTips::ShowTips(ResultCode::PleaseCheckTheFormat);
    return;
  }
  bool ok = false;
  // Skins are spent through the seam, without the presenter and without the name. The other kinds
  // go to the presenter, where layout 5 has its own call and layout 6 shares DoRedeem with the
  // rest.
  if (_outType == GameOutType::Skin) {
    ok = RedeemDialogSeams::SpendSkin(_gameType, _redeemId);
  } else {
    XRedeemPresenter& p = XRedeemPresenter::Instance();
    const ResultCode r =
        _version == 5 ? p.DoRedeemV5(_redeemId, _gameType, name) : p.DoRedeem(_redeemId, _gameType, name);
    ok = r == ResultCode::Ok;
  }
  if (!ok) {
    // Every refusal reads the same to the player, a refused network included.
    BigTips::ShowTips(ResultCode::NotEnough);
    return;
  }
  // Copied before Close so that the success dialog is opened without reading members of a dialog
  // that has been closed.
  const RedeemGameType game = _gameType;
  const GameOutType kind = _outType;
  const int id = _redeemId;
  Close();
  XRedeemSuccessDialog::OpenDialogWith(game, kind, id);
}

// [SECTION] Layout-5 skin submit dialog

void XRedeemInputDialogV5::InitData(const Orvane::Args& args) {
  // No item id is read here: the layout-5 skin spend is identified by the game alone.
  _gameType = TryGetArgs<RedeemGameType>(args, 0, RedeemGameType::Error);
  _outType = TryGetArgs<GameOutType>(args, 1, GameOutType::Gold);
}

void XRedeemInputDialogV5::OnInit() {
  RedeemLayoutContent::LoadCommon();
  SetContentWith("XRedeemV5", "提交页面V5", FixMode::Full);
}

void XRedeemInputDialogV5::OnEnter() {
  _box.Bind(names()["inputBox"].asObject(), this);
  const std::string account = XRedeemPresenter::Instance().mainGameUserName();
  if (ui::TextInput* in = _box.input(); in != nullptr && !account.empty()) {
    in->SetText(account);
    in->SetPromptText(XRedeemUserName::GetShowName(account));
  }
  if (ui::Component* content = contentPane())
    RedeemInitMgr::ShowGameIcon(content->GetChildByPath("gameTypeIcon.icon"), _gameType);
  Orvane::LanguageMgr::Instance().listener.OnLanguageChange(this, [this] {
    if (ui::TextInput* in = _box.input())
      in->SetPromptText(Orvane::LanguageMgr::GetLanguageText("提交页面V5.inputBox.input"));
  });
  _box.Refresh("Enter");
}

void XRedeemInputDialogV5::InitTouchListener() {
  for (const char* path : {"node.btnOk", "btnOk"}) WireIfButton(this, path, [this] { Submit(); });
  for (const char* path : {"node.btnClose", "btnClose"}) WireIfButton(this, path, [this] { Close(); });
}

void XRedeemInputDialogV5::Submit() {
  _box.isFocusIn = false;
  _box.Refresh("SubmitEv");
  if (!XRedeemUserName::IsMatch(_box.Name())) {
    BigTips::ShowTips(ResultCode::PleaseCheckTheFormat);
    return;
  }
  // This dialog spends skins only. Another kind, including the Gold fallback for a missing
  // argument, ends here with nothing spent and the dialog still open.
  if (_outType != GameOutType::Skin) return;
  if (!RedeemDialogSeams::SpendSkinV5(_gameType)) {
    BigTips::ShowTips(ResultCode::NotEnough);
    return;
  }
  const RedeemGameType game = _gameType;
  const GameOutType kind = _outType;
  Close();
  XRedeemSuccessDialogV5::OpenDialogWith(game, kind);
}

// [SECTION] Success dialogs

void XRedeemSuccessDialog::InitData(const Orvane::Args& args) {
  _gameType = TryGetArgs<RedeemGameType>(args, 0, RedeemGameType::Error);
  _outType = TryGetArgs<GameOutType>(args, 1, GameOutType::Gold);
  _redeemId = TryGetArgs<int>(args, 2, 0);
}

void XRedeemSuccessDialog::OnInit() {
  RedeemLayoutContent::LoadCommon();
  // Read afresh when this dialog opens, not handed over by the input dialog.
  const int v = Version();
  SetContentWith(RedeemLayoutContent::Package(v), RedeemLayoutContent::SuccessPage(v), FixMode::Center);
}

void XRedeemSuccessDialog::OnEnter() {
  // A skin success is reported through a replaceable hook, which is skipped when unset; the other
  // kinds go to the event tracking, where layout 5 has its own event.
  if (_outType == GameOutType::Skin) {
    if (const auto& f = RedeemDialogSeams::ShowSkinSuccess.get()) f(_gameType);
  } else if (Version() == 5) {
    RedeemEventTrack::ShowRedeemOkV5(_gameType, _outType);
  } else {
    RedeemEventTrack::ShowRedeemOk(_gameType, _outType);
  }
  if (ui::Component* content = contentPane())
    RedeemInitMgr::ShowGameIcon(content->GetChildByPath("gameTypeIcon.icon"), _gameType);
}

void XRedeemSuccessDialog::InitTouchListener() {
  for (const char* path : {"node.btnOk", "btnOk", "node.btnClose", "btnClose"})
    WireIfButton(this, path, [this] { Close(); });
}

void XRedeemSuccessDialogV5::InitData(const Orvane::Args& args) {
  _gameType = TryGetArgs<RedeemGameType>(args, 0, RedeemGameType::Error);
  _outType = TryGetArgs<GameOutType>(args, 1, GameOutType::Gold);
}

void XRedeemSuccessDialogV5::OnInit() {
  RedeemLayoutContent::LoadCommon();
  SetContentWith("XRedeemV5", "提交成功页面V5", FixMode::Full);
}

void XRedeemSuccessDialogV5::OnEnter() {
  // For kinds other than Skin, both the hook and the game icon are skipped.
  if (_outType != GameOutType::Skin) return;
  if (const auto& f = RedeemDialogSeams::ShowSkinSuccess.get()) f(_gameType);
  if (ui::Component* content = contentPane())
    RedeemInitMgr::ShowGameIcon(content->GetChildByPath("gameTypeIcon.icon"), _gameType);
}

void XRedeemSuccessDialogV5::InitTouchListener() {
  // Confirm and close do the same, as the spend was finished before this page opened.
  for (const char* path : {"node.btnOk", "btnOk", "node.btnClose", "btnClose"})
    WireIfButton(this, path, [this] { Close(); });
}

// [SECTION] Rules dialog

void XRedeemRuleDialog::OnInit() {
  RedeemLayoutContent::LoadCommon();
  const int v = Version();
  SetContentWith(RedeemLayoutContent::Package(v), RedeemLayoutContent::RulePage(v), FixMode::Center);
}

void XRedeemRuleDialog::OnEnter() {
  RedeemEventTrack::ShowCashOutInfo();
  AdjustText();
  // Repeated after a language change, because a newly set text would bring the unadjusted wording
  // back.
  Orvane::LanguageMgr::Instance().listener.OnLanguageChange(this, [this] { AdjustText(); });
}

void XRedeemRuleDialog::AdjustText() {
  if (!Orvane::Util::IsIOS()) return;
  auto* list = names()["list"].asList();
  // Only the first list item is adjusted, and an empty list has none to fetch.
  if (list == nullptr || list->numChildren() == 0) return;
  auto* item = dynamic_cast<ui::Component*>(list->GetChildAt(0));
  ui::Object* title = item != nullptr ? item->GetChild("title") : nullptr;
  if (title == nullptr) return;
  std::string text = title->text();
  // Just these two spellings are matched; one in full capitals would stay as it is.
  for (const std::string from : {"Google", "google"}) {
    // The 5 is the length of "Apple", so the search resumes just past the replacement. In "Google,
    // Google" the first hit at 0 leaves "Apple, Google", and the search from 5 finds the next at
    // 7.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 5))
      text.replace(at, from.size(), "Apple");
  }
  title->SetText(text);
}

void XRedeemRuleDialog::InitTouchListener() {
  for (const char* path : {"node.btnOk", "btnOk", "node.btnClose", "btnClose"})
    WireIfButton(this, path, [this] { Close(); });
}

}  // namespace Redeem
