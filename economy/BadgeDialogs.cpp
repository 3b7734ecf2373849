/*
 * Shows the badge collection and ends it once the player enters an account name. BadgeDialog
 * builds one BadgeView per entry of BadgePresenter and refreshes on the presenter's events; views
 * and presenter share the entry objects, so a view only reads state. The claim button opens
 * BadgeInputDialog, whose accepted name sets the presenter's over flag and leads to
 * BadgeSuccessDialog. BadgeTipView stands apart and animates itself on the main scene's top bar.
 * BadgeUi::Bind must run before badge objects are created from their URLs.
 */
#include "economy/BadgeDialogs.h"

#include <cmath>
#include <string>

#include "economy/EconomyTestDialogs.h"
#include "engine/Log.h"
#include "framework/LanguageMgr.h"
#include "framework/SUiKitExtend.h"
#include "framework/Util.h"
#include "framework/tw.h"
#include "game/BigTips.h"
#include "game/CoreDataPresenter.h"
#include "game/MainScene.h"
#include "game/TopView.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem/XRedeemUserName.h"
#include "ui/Controller.h"
#include "ui/Package.h"
#include "ui/Text.h"

namespace {

using Orvane::LanguageMgr;
using Orvane::tw;

// Null, a non-component or a missing controller is passed over, so callers may hand in a GetChild
// result unchecked.
void SetPage(ui::Object* obj, const char* controller, const std::string& page) {
  auto* com = dynamic_cast<ui::Component*>(obj);
  if (com == nullptr) return;
  if (ui::Controller* c = com->GetController(controller)) c->SetSelectedPage(page);
}

// A text of the shared account components that a badge shows in its own words: taken out of
// the authored key's binding so a language change cannot bring the redeem line back.
void OwnText(ui::Component* content, const char* path, const char* key) {
  // With its observer removed, a text set here no longer follows the language by itself, which is
  // why the account dialogs call SetTexts again on each language change.
  auto* text = content != nullptr ? dynamic_cast<ui::TextField*>(content->GetChildByPath(path)) : nullptr;
  if (text == nullptr) return;
  LanguageMgr::RemoveObserver(text);
  LanguageMgr::Instance().SetText(text, key);
}

template <class D>
void WireIfButton(D* dialog, const char* path, std::function<void()> cb) {
  ui::Component* content = dialog->contentPane();
  if (content != nullptr && dynamic_cast<ui::Button*>(content->GetChildByPath(path)) != nullptr)
    dialog->AddButtonClick(path, std::move(cb));
}

const char* UnlockKey(BadgeType type) {
  switch (type) {
    case BadgeType::Level: return "BadgeLevel";
    case BadgeType::Diamond: return "BadgeDiamond";
    case BadgeType::Gold: return "BadgeGold";
    case BadgeType::Time: return "BadgeTime";
  }
  return "BadgeLevel";
}

}  // namespace

// [SECTION] Shared

void BadgeUi::Bind() {
  ui::Package::AddPackage("ui/Badge");
  ui::Package::SetExtension<BadgeView>(kItemUrl);
  ui::Package::SetExtension<BadgeTipView>(kTipUrl);
}

RedeemGameType BadgeUi::ShownGame() {
  const std::vector<RedeemGameType> games = XRedeemPresenter::Instance().GetGameList();
  return games.empty() ? RedeemGameType::Error : games[0];
}

std::optional<long long> BadgeUi::PrizeAmount(RedeemGameType game) {
  const RedeemConfig* config = XRedeemPresenter::redeemConfig();
  const int g = static_cast<int>(game);
  // Games count from 1 and scales from 0: with three scales, games 1 to 3 read entries 0 to 2,
  // while 0 and 4 give no amount.
  if (config == nullptr || !config->scales || g < 1 || static_cast<size_t>(g) > config->scales->size())
    return std::nullopt;
  const double price = CoreDataPresenter::GameCoreConfig().badgePrice;
  // The 0.0001 makes up for binary rounding before floor cuts the fraction: 0.29 * 100 comes out
  // as 28.999999999999996 and would floor to 28, but with the addition it gives 29.
  return static_cast<long long>(std::floor((*config->scales)[static_cast<size_t>(g - 1)] * price + 0.0001));
}

// [SECTION] Badge item

void BadgeView::Init(std::shared_ptr<BadgeEntry> entry) {
  // The entry must not be null, as the next line dereferences it. The shared object is kept rather
  // than a copy, so a state written by the presenter is visible here.
  _entry = std::move(entry);
  SetPage(this, "Type", BadgeTypeName(_entry->type));
  ApplyState();
  BadgePresenter::Listener& events = BadgePresenter::Instance().listener;
  // The event names only a type, so each view of that type repaints. The presenter writes the
  // state before raising it, so ApplyState reads the new one.
  events.OnBadgeComplete(this, [this](BadgeType type) {
    if (_entry && type == _entry->type) ApplyState();
  });
  events.OnChangePlayDay(this, [this] { ApplyState(); });
  Orvane::SUiKitExtend::AddButtonClick(this, [this] { BigTips::ShowTips(ClickText()); });
}

void BadgeView::ApplyState() {
  if (_entry) SetPage(this, "State", BadgeStateName(_entry->state));
}

std::string BadgeView::ClickText() const {
  if (!_entry) return {};
  switch (_entry->state) {
    case BadgeState::Complete: return LanguageMgr::GetLanguageText(ResultCodeName(ResultCode::BadgeComplete));
    case BadgeState::Lock: return LanguageMgr::GetLanguageText(ResultCodeName(ResultCode::BadgeLock));
    case BadgeState::UnLock: break;
  }
  // An unlocked badge tells its goal: "Reach {0}" with a target of 20 becomes "Reach 20". Only the
  // first {0} is replaced, and a missing key gives an empty string.
  std::string text;
  if (!LanguageMgr::Instance().GetTextByKey(UnlockKey(_entry->type), text)) return {};
  const auto at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(_entry->target));
  return text;
}

void BadgeView::DisposeContent() {
  // The callbacks capture this, so they must leave the listener before the view is gone. Without a
  // current session the presenter is not asked for.
  if (Orvane::Session::HasCurrent()) BadgePresenter::Instance().listener.RemoveGone(this);
  ui::Button::DisposeContent();
}

// [SECTION] Completion notice

void BadgeTipView::Init(BadgeType type) {
  SetPage(this, "Type", BadgeTypeName(type));
  MainScene* scene = MainScene::Instance;
  TopView* top = scene != nullptr ? scene->GetTopView() : nullptr;
  if (top == nullptr) {
    Dispose();  // no bar to show it in
    return;
  }
  top->AddChild(this);
  LanguageMgr::AddObserver(this);
  SetXY(TopView::badgeViewPos->x, TopView::badgeViewPos->y);
  // Both tweens start together: the slide takes 0.5 s of the 1.5 s delay, so the notice rests for
  // about 1 s before FlyOut.
  tw::RunTween(this, tw::MoveBy(0.5f, -kSlide, 0.f));
  tw::RunTween(this, tw::Sequence({tw::Delay(kFlyDelay), tw::Callback([this] { FlyOut(); })}));
}

void BadgeTipView::FlyOut() {
  SetPage(this, "State", "Fly");
  // _flying is never reset, so a second call cannot start another flight.
  if (parent() == nullptr || _flying) return;
  _flying = true;
  MainScene* scene = MainScene::Instance;
  TopView* top = scene != nullptr ? scene->GetTopView() : nullptr;
  ui::Button* button = top != nullptr ? top->btn_Badge.get() : nullptr;
  if (button == nullptr) {
    // Nowhere to fly: it goes, rather than staying on the bar.
    tw::RunTween(this, tw::RemoveSelf(0.3f));
    return;
  }
  SetPivot(0.5f, 0.5f, true);
  tw::RunTween(this, tw::Sequence({
                         tw::MoveTo(0.8f, button->x() - 50.f, button->y() - 50.f, tw::Ease::OutQuart),
                         tw::Callback([this] {
                           // These run side by side after the flight. RemoveSelf gets 0.3 s, as
                           // long as the growth and longer than the fade, so that both can play
                           // out.
                           tw::RunTween(this, tw::AlphaTo(0.2f, 0.f));
                           tw::RunTween(this, tw::ScaleTo(0.3f, 2.f));
                           tw::RunTween(this, tw::RemoveSelf(0.3f));
                         }),
                     }));
}

void BadgeTipView::DisposeContent() {
  // The tween callbacks hold a bare this, so they are stopped before the notice is torn down.
  tw::StopAllTween(this);
  ui::Component::DisposeContent();
}

// [SECTION] Collection dialog

void BadgeDialog::OnInit() {
  Redeem::RedeemLayoutContent::LoadCommon();
  ui::Package::AddPackage("ui/XRedeemV6");  // the games' coins of the prize line
  BadgeUi::Bind();
  SetContentWith(BadgeUi::kPackage, "弹窗_徽章", FixMode::Center);
}

void BadgeDialog::OnEnter() {
  ui::Component* content = contentPane();
  _list = dynamic_cast<ui::List*>(content->GetChild("list"));
  _progress = dynamic_cast<ui::ProgressBar*>(content->GetChildByPath("bottomView.progress"));
  if (ui::Object* test = content->GetChild("test")) test->SetVisible(Orvane::Util::IsTestMode);
  FillPrize();
  if (ui::List* list = _list.get()) {
    for (const auto& entry : BadgePresenter::Instance().badgeEntries()) {
      auto* view = dynamic_cast<BadgeView*>(ui::Package::CreateObjectFromURL(BadgeUi::kItemUrl));
      // The cast fails when the URL was not bound to the class; the dialog then stops instead of
      // listing items without state or click text.
      if (view == nullptr) throw std::logic_error("BadgeDialog: \"ui://Badge/徽章\" is not bound to BadgeView");
      view->Init(entry);
      list->AddChild(view);
      LanguageMgr::AddObserver(view);  // made after the content's texts were bound
      list->ResizeToFit();
    }
  }
  BadgePresenter::Listener& events = BadgePresenter::Instance().listener;
  // These events report later changes only, so the first page comes from the Refresh call at the
  // end. OnExit removes all three by the same owner.
  events.OnBadgeComplete(this, [this](BadgeType) { Refresh(); });
  events.OnChangePlayDay(this, [this] { Refresh(); });
  events.OnOver(this, [this] { Refresh(); });
  Refresh();
}

void BadgeDialog::FillPrize() {
  ui::Component* content = contentPane();
  const RedeemGameType game = BadgeUi::ShownGame();
  const std::string code = RedeemGameTypeName(game);
  if (ui::Object* banner = content->GetChild("banner")) banner->SetIcon("ui://Badge/banner_" + code);
  if (ui::Object* label = content->GetChildByPath("bottomView.gameIcon.game"))
    label->SetIcon(Redeem::RedeemGameIcons::GetGameIcon(game));
  if (ui::Object* small = content->GetChildByPath("bottomView.smallMoney"))
    small->SetIcon("ui://XRedeemV6/coin-" + code);
  if (ui::Object* big = content->GetChildByPath("bottomView.bigMoney")) big->SetIcon("ui://XRedeemV6/coin_big_" + code);
  const std::optional<long long> amount = BadgeUi::PrizeAmount(game);
  // A missing amount does not stop the dialog: the amount text is emptied and the small coin and
  // notPaid are hidden. An amount of 29 shows as "+29".
  if (!amount) {
    engine::Log::Warning("BadgeDialog: the redeem configuration's scales has no entry for game " + code +
                         "; the prize shows no amount");
  }
  if (auto* text = dynamic_cast<ui::TextField*>(content->GetChildByPath("bottomView.moneyText")))
    text->SetText(amount ? std::string("+").append(std::to_string(*amount)) : std::string());
  // The amount is in another game's currency: it is shown, never paid.
  for (const char* path : {"bottomView.smallMoney", "bottomView.notPaid"}) {
    if (ui::Object* o = content->GetChildByPath(path)) o->SetVisible(amount.has_value());
  }
}

void BadgeDialog::Refresh() {
  BadgePresenter& badges = BadgePresenter::Instance();
  // The total counts entries and not stored badges, so a badge whose configuration row is gone
  // does not keep the bar from filling.
  const int total = static_cast<int>(badges.badgeEntries().size());
  if (ui::ProgressBar* bar = _progress.get()) {
    bar->SetMax(total);
    bar->SetValue(badges.CompleteCount());
  }
  const std::string page = Page();
  SetPage(contentPane(), "State", page);
  SetPage(contentPane()->GetChild("bottomView"), "State", page);
}

std::string BadgeDialog::Page() const {
  BadgePresenter& badges = BadgePresenter::Instance();
  // Over wins whatever the counts are. Otherwise, with four badges, three complete give "Collect"
  // and four give "Complete".
  if (badges.IsOver()) return "Over";
  return badges.CompleteCount() < static_cast<int>(badges.badgeEntries().size()) ? "Collect" : "Complete";
}

void BadgeDialog::InitTouchListener() {
  AddButtonClick("close", [this] { Close(); });
  // Shown in test mode only (OnEnter); outside it a click opens nothing.
  WireIfButton(this, "test", [] {
    if (Orvane::Util::IsTestMode) Dialog_BadgeTest::Open();
  });
  AddButtonClick("bottomView.claimBtn", [] { BadgeInputDialog::OpenDialog(); });
  // A click anywhere on the bottom area, the claim's included (it bubbles), reminds the
  // player to collect while badges are missing.
  if (ui::Object* bottom = contentPane()->GetChild("bottomView")) {
    // Page() is read at each click, so the reminder stops without rewiring once the last badge
    // completes.
    bottom->onClick().Add([this] {
      if (Page() == "Collect") BigTips::ShowTips(ResultCode::BadgeCollect);
    });
  }
}

void BadgeDialog::OnExit() {
  if (Orvane::Session::HasCurrent()) BadgePresenter::Instance().listener.RemoveGone(this);
}

// [SECTION] Account dialogs

void BadgeInputDialog::OnInit() {
  Redeem::RedeemLayoutContent::LoadCommon();
  SetContentWith("XRedeemV6", "提交页面V6", FixMode::Center);
}

void BadgeInputDialog::OnEnter() {
  _box.Bind(names()["inputBox"].asObject(), this);
  const std::string account = XRedeemPresenter::Instance().mainGameUserName();
  // This comes before SetTexts, which writes the general prompt only while the input is empty and
  // so leaves the one set here alone.
  if (ui::TextInput* in = _box.input(); in != nullptr && !account.empty()) {
    in->SetText(account);
    in->SetPromptText(XRedeemUserName::GetShowName(account));
  }
  Redeem::RedeemGameIcons::Show(contentPane()->GetChildByPath("gameTypeIcon.icon"), BadgeUi::ShownGame());
  SetTexts();
  // The listener is owned by the node.info object and not by the dialog, so OnExit has to look up
  // that same object to remove it.
  if (ui::Object* anchor = contentPane()->GetChildByPath("node.info"))
    LanguageMgr::Instance().listener.OnLanguageChange(anchor, [this] { SetTexts(); });
  _box.Refresh("Enter");
}

void BadgeInputDialog::SetTexts() {
  ui::Component* content = contentPane();
  OwnText(content, "node.title", "badge_submit_title");
  OwnText(content, "node.info", "badge_submit_info");
  OwnText(content, "node.btnOk.title", "badge_submit_ok");
  // The redeem prompts say the name is kept on the device; a badge keeps it nowhere.
  ui::TextInput* in = _box.input();
  if (in != nullptr && in->text().empty()) in->SetPromptText(LanguageMgr::GetLanguageText("badge_input_prompt"));
}

void BadgeInputDialog::InitTouchListener() {
  for (const char* path : {"node.btnOk", "btnOk"}) WireIfButton(this, path, [this] { Submit(); });
  for (const char* path : {"node.btnClose", "btnClose"}) WireIfButton(this, path, [this] { Close(); });
}

void BadgeInputDialog::Submit() {
  _box.isFocusIn = false;
  _box.Refresh("SubmitEv");
  // A name that fails the check leaves the dialog open and the collection unchanged, so the player
  // can correct it.
  if (!XRedeemUserName::IsMatch(_box.Name())) {
    BigTips::ShowTips(ResultCode::PleaseCheckTheFormat);
    return;
  }
  // The name only ends the collection: it is not stored and goes nowhere.
  BadgePresenter::Instance().SetIsOver(true);
  // SetIsOver has raised Over by now, on which a collection dialog that is still open turns to its
  // "Over" page.
  Close();
  BadgeSuccessDialog::OpenDialog();
}

void BadgeInputDialog::OnExit() {
  if (ui::Object* anchor = contentPane()->GetChildByPath("node.info"))
    LanguageMgr::Instance().listener.RemoveGone(anchor);
}

void BadgeSuccessDialog::OnInit() {
  Redeem::RedeemLayoutContent::LoadCommon();
  SetContentWith("XRedeemV6", "提交成功页面V6", FixMode::Center);
}

void BadgeSuccessDialog::OnEnter() {
  const RedeemGameType game = BadgeUi::ShownGame();
  if (const auto& track = BadgeUi::TrackSuccess.get()) track(game);
  Redeem::RedeemGameIcons::Show(contentPane()->GetChildByPath("gameTypeIcon.icon"), game);
  SetTexts();
  if (ui::Object* anchor = contentPane()->GetChildByPath("node.info"))
    LanguageMgr::Instance().listener.OnLanguageChange(anchor, [this] { SetTexts(); });
}

void BadgeSuccessDialog::SetTexts() {
  OwnText(contentPane(), "node.title", "badge_success_title");
  OwnText(contentPane(), "node.info", "badge_success_text");
}

void BadgeSuccessDialog::InitTouchListener() {
  for (const char* path : {"node.btnClose", "node.btnOk", "btnClose", "btnOk"})
    WireIfButton(this, path, [this] { Close(); });
}

void BadgeSuccessDialog::OnExit() {
  if (ui::Object* anchor = contentPane()->GetChildByPath("node.info"))
    LanguageMgr::Instance().listener.RemoveGone(anchor);
}
