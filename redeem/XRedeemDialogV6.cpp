/*
 * Builds the layout-6 redeem home, its item rows and the daily gift popup, and connects them to
 * the presenter. The home's OnEnter looks up its controls, then fills the balances, gift box and
 * rows and subscribes to changes; each row subscribes for itself and sends its apply tap through
 * the presenter's check. The popup's Claim pays the gift, flies coins to the home and counts a
 * balance up. Home and popup share the stopUpdateReward flag, which has to be set before the
 * payment and cleared after the count-up, or the counter would jump to the new balance early.
 */
#include "redeem/XRedeemDialogV6.h"

#include <cmath>
#include <stdexcept>

#include "engine/Log.h"
#include "framework/LanguageMgr.h"
#include "framework/STopUILayer.h"
#include "framework/SUiKitExtend.h"
#include "framework/TweenTool.h"
#include "framework/Util.h"
#include "framework/tw.h"
#include "game/BigTips.h"
#include "redeem/DoubleGuideDialog.h"
#include "redeem/RedeemEventTrack.h"
#include "redeem/RedeemGuideDialog.h"
#include "redeem/RedeemScreens.h"
#include "redeem/TestPanel.h"
#include "redeem/RunTextUtil.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemRewardUtil.h"
#include "redeem/XRedeemSubmitDialogs.h"
#include "sdk/AdSdkPresenter.h"
#include "ui/Controller.h"
#include "ui/List.h"
#include "ui/Text.h"

namespace {

constexpr const char* kPkg = "XRedeemV6";

// A missing component or controller is passed over without an error, so callers can hand in the
// result of a failed cast.
void SetPage(ui::Component* com, const char* controller, const std::string& page) {
  if (com == nullptr) return;
  if (ui::Controller* c = com->GetController(controller)) c->SetSelectedPage(page);
}

// Changes ASCII letters only, so "Gold" becomes "gold". The bar and popup \"type\" pages are
// selected in lower case, while the row's own \"type\" page takes the name unchanged.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Looks up a child that the screen can't work without. A null owner, a wrong path and a child of
// another class all end in the same exception, so a mismatch with the package shows up when the
// screen opens and not as a null pointer later.
template <class T>
T* Need(ui::Component* owner, const char* path, const char* who) {
  T* found = owner != nullptr ? dynamic_cast<T*>(owner->GetChildByPath(path)) : nullptr;
  if (found == nullptr) {
    throw std::logic_error(std::string(who) + ": no child \"" + path +
                           "\" of the expected kind (check the XRedeemV6 package item)");
  }
  return found;
}

// The coin of a game as the layout-6 rows draw it: small beside the reward, big as the
// row's picture. Both are pictures of this package.
std::string CoinIcon(RedeemGameType game) { return std::string("ui://") + kPkg + "/coin-" + RedeemGameTypeName(game); }
std::string CoinIconBig(RedeemGameType game) {
  return std::string("ui://") + kPkg + "/coin_big_" + RedeemGameTypeName(game);
}

// Does nothing without a current session, since the ad presenter is reached only when one exists.
void SetBannerVisible(bool on) {
  if (Orvane::Session::HasCurrent()) GameSdk::AdSdkPresenter::Instance().SetBannerVisible(on);
}

// Both variables are set before the single flush, so the title is rebuilt once with a matching
// pair of values.
void SetTitleVars(ui::TextField* title, const std::string& count, const std::string& maxCount) {
  if (title == nullptr) return;
  title->SetVar("count", count);
  title->SetVar("maxCount", maxCount);
  title->FlushVars();
}

}  // namespace

// [SECTION] Row

void XRedeemItemV6::Init(RedeemGameType gameType, const RedeemShowEntry& entry) {
  // A second call would add another click handler to the apply button, and one tap would then run
  // DoRedeem twice.
  if (_inited) throw std::logic_error("XRedeemItemV6::Init: called twice on one row (the home calls it once)");
  _inited = true;
  _gameType = gameType;
  _redeemEntry = entry;
  _redeemId = entry.redeemId;
  constexpr const char* who = "XRedeemItemV6";
  _rewardText = Need<ui::Object>(this, "rewardText", who);
  _ico = Need<ui::Object>(this, "ico", who);
  _iconBig = Need<ui::Object>(this, "iconBig", who);
  // The two bar nodes come first because the progress bars and titles are searched for inside
  // them. Both nodes have to exist in the package item, even for a row that uses one bar.
  _barNode = Need<ui::Component>(this, "barNode", who);
  _barNode2 = Need<ui::Component>(this, "barNode2", who);
  _bar = Need<ui::ProgressBar>(_barNode.get(), "progressBar", who);
  _bar2 = Need<ui::ProgressBar>(_barNode2.get(), "progressBar", who);
  _barTitle = Need<ui::TextField>(_barNode.get(), "title", who);
  _barTitle2 = Need<ui::TextField>(_barNode2.get(), "title", who);
  _btnApply = Need<ui::Object>(this, "btnApply", who);
  _btnApply->onClick().Add(ui::EventListener::Callback([this] { DoRedeem(); }));

  Orvane::LanguageMgr::AddObserver(this);
  Orvane::LanguageMgr::Instance().listener.OnLanguageChange(this, [this] { UpdateDescText(); });
  XRedeemPresenter& presenter = XRedeemPresenter::Instance();
  presenter.listener.OnRewardValueUpdate(this, [this] { UpdateUi(); });
  presenter.listener.OnCashOutOk(this, [this] { UpdateUi(); });
  // A disposed row hears nothing more: every subscription keyed by it ends with it.
  onDisposed().Add(ui::EventListener::Callback([key = static_cast<const void*>(this)] {
    if (Orvane::Session::HasCurrent()) {
      XRedeemPresenter::Instance().listener.Remove(key);
      Orvane::LanguageMgr::Instance().listener.Remove(key);
    }
  }));
  // UpdateUi goes first because it refreshes _redeemEntry, whose target strings UpdateDescText
  // then puts into the descriptions.
  UpdateUi();
  UpdateDescText();
  Orvane::LanguageMgr::AddObserver(this);
}

// Redraws the row from the presenter's current entry for _redeemId. It runs at Init, after a
// balance change and after a cash-out, and returns early for a row that is disposed or not yet
// bound.
void XRedeemItemV6::UpdateUi() {
  if (isDisposed() || !_inited) return;
  XRedeemPresenter& presenter = XRedeemPresenter::Instance();
  // When the presenter has no entry for this id, the row keeps drawing the last one it had.
  if (auto fresh = presenter.GetRedeemShowEntry(_redeemId)) _redeemEntry = *fresh;
  const RedeemShowEntry& e = _redeemEntry;
  const GameOutType out = e.outType;
  SetPage(this, "type", GameOutTypeName(out));

  SetTitleVars(_barTitle.get(), e.curStr, e.targetStr);
  // Progress is a fraction and the bar counts to 100: 0.4 gives 40, and 1 gives the 100 that the
  // button check below looks for.
  _bar->SetValue(e.progress * 100);
  const bool dual = XRedeemAbUtil::openDoubleRedeem();
  if (dual) {
    SetTitleVars(_barTitle2.get(), e.curStr2, e.targetStr2);
    _bar2->SetValue(e.progress2 * 100);
  }
  _ico->SetIcon(CoinIcon(_gameType));
  _iconBig->SetIcon(CoinIconBig(_gameType));
  _rewardText->SetText(std::string("+").append(std::to_string(e.GetRewardValWithGameID(_gameType))));

  XRedeemConfigAdapterBase& adapter = XRedeemHelper::configAdapter();
  // A Double row shows diamonds on the first bar and gold on the second, so curStr and progress
  // belong to diamonds, curStr2 and progress2 to gold. Other rows pick the look of their first bar
  // by reward type.
  if (out == GameOutType::Double) {
    _barNode->SetIcon(adapter.GetRewardTypeIcon(GameOutType::Diamond));
    _barNode2->SetIcon(adapter.GetRewardTypeIcon(GameOutType::Gold));
  } else {
    SetPage(_barNode.get(), "type", Lower(GameOutTypeName(out)));
    _barNode->SetIcon(adapter.GetRewardTypeIcon(out));
  }
  // Has to follow the SetTitleVars call above, so that the task's own progress text is the last
  // one written to the title.
  if (out == GameOutType::Task) _barTitle->SetText(adapter.taskProgressStr());

  // A finished task that was already redeemed can't be applied for again. The early return
  // matters: its bar stands at 100, so the lines below would remove the grey.
  if (out == GameOutType::Task && e.progress >= 1 && presenter.HasRedeemOut(GameOutType::Task)) {
    _btnApply->SetTouchable(false);
    _btnApply->SetGrayed(true);
    return;
  }
  // Greyed, not untouchable: a tap still runs the check and shows its refusal.
  bool short1 = _bar->value() < 100;
  // A Double row needs both bars full: 100 and 60 still leaves the button grey.
  if (out == GameOutType::Double) short1 = short1 || _bar2->value() < 100;
  _btnApply->SetGrayed(short1);
}

// Writes the targets into the description texts, at Init and again on a language change. It uses
// the stored entry without asking the presenter, and skips text fields that the item lacks.
void XRedeemItemV6::UpdateDescText() {
  if (isDisposed() || !_inited) return;
  for (const char* name : {"goldText", "diamondText", "taskText"}) {
    if (auto* t = dynamic_cast<ui::TextField*>(GetChild(name))) {
      t->SetVar("count", _redeemEntry.targetStr);
      t->FlushVars();
    }
  }
  if (auto* t = dynamic_cast<ui::TextField*>(GetChild("doubleText"))) {
    t->SetVar("count1", _redeemEntry.targetStr);
    t->SetVar("count2", _redeemEntry.targetStr2);
    t->FlushVars();
  }
}

// Lets the presenter decide on the tap. FirstEnough opens the double dialog, any other refusal is
// tracked and shown as a tip, and Ok goes on to the input dialog. No balance is changed here.
void XRedeemItemV6::DoRedeem() {
  XRedeemPresenter& presenter = XRedeemPresenter::Instance();
  const GameOutType out = _redeemEntry.outType;
  const ResultCode code = presenter.AllowDoRedeem(_redeemId);
  if (code == ResultCode::FirstEnough) {
    DoubleRedeemDialog::OpenDialogWith(_redeemEntry);
    return;
  }
  if (code != ResultCode::Ok) {
    // The second argument tells the outcomes apart: 1 for a refused tap, 0 for one that passed the
    // check.
    RedeemEventTrack::ClickRedeem(static_cast<int>(out), 1);
    BigTips::ShowTips(code);
    return;
  }
  if (out != GameOutType::Double) {
    RedeemEventTrack::ClickRedeem(static_cast<int>(out), 0);
  } else if (!presenter.DoubleTrack()) {
    RedeemEventTrack::ClickDouble(2);
    presenter.set_DoubleTrack(true);
  }
  Redeem::XRedeemInputDialog::OpenDialogWith(_gameType, out, _redeemId);
}

// [SECTION] Home

void XRedeemDialogV6::set_stopUpdateReward(bool value) {
  // The flag is stored before the refresh because UpdateTopRewardUi returns at once while it is
  // still set.
  s_stopUpdateReward = value;
  if (!value) {
    if (XRedeemDialogV6* home = instance(); home != nullptr && !home->isDisposed()) home->UpdateTopRewardUi();
  }
}

// Maps the stored step to the one the home can start from. 0, 1001 and 3003 give 3002; 3001, 3002
// and 3004 stay as they are; others, such as 2001 or 3005, give 0. The 3003 test must come before
// the range test, which would return it unchanged; that step is opened by the gift popup.
int XRedeemDialogV6::GuideStepFor(int g) {
  if (g == 0 || g == 1001 || g == 3003) return 3002;
  if (g > 3000 && g < 3005) return g;
  return 0;
}

void XRedeemDialogV6::OnInit() {
  Redeem::RedeemLayoutContent::LoadCommon();
  ui::Package::AddPackage("ui/Main");  // the counters' coin and gem
  SetContentWith(kPkg, "兑换首页V6", FixMode::Full);
  // A newer home replaces an older one here, so set_stopUpdateReward refreshes the latest.
  s_instance = ui::Ref<XRedeemDialogV6>(this);
}

// Collects the controls first, because the update calls below and InitTouchListener work on these
// refs. Parents are looked up before their children, for example the daily box before its button
// and bar.
void XRedeemDialogV6::OnEnter() {
  SetBannerVisible(false);
  XRedeemPresenter& presenter = XRedeemPresenter::Instance();
  const std::vector<RedeemGameType> games = presenter.GetGameList();
  // The first game in the list counts as the chosen one, with FF standing in when the list is
  // empty. OnSelectGameChanged applies the same rule, so the two have to stay alike.
  _mainGame = games.empty() ? RedeemGameType::FF : games.front();
  // The banner shows the game of the opening; a later change of game leaves it.
  names()["banner"]["iLabel"].SetIcon(Redeem::RedeemGameIcons::GetChooseGameIconV6(_mainGame));

  constexpr const char* who = "XRedeemDialogV6";
  ui::Component* content = contentPane();
  _dailyBox = Need<ui::Component>(content, "dailyBox", who);
  _btnDailyOpen = Need<ui::Object>(_dailyBox.get(), "btnOpen", who);
  _dailyBoxBarNode = Need<ui::Component>(_dailyBox.get(), "barNode", who);
  _dailyBoxBar = Need<ui::ProgressBar>(_dailyBoxBarNode.get(), "progressBar", who);
  _dailyBoxBarTitle = Need<ui::Object>(_dailyBoxBarNode.get(), "title", who);
  _btnBack = Need<ui::Object>(content, "node.btnClose", who);
  _btnRule = Need<ui::Object>(content, "node.btnRule", who);
  _goldLabel = Need<ui::Component>(content, "goldLabel", who);
  _diamondLabel = Need<ui::Component>(content, "diamondLabel", who);
  _goldIcon = Need<ui::Object>(_goldLabel.get(), "icon", who);
  _diamondIcon = Need<ui::Object>(_diamondLabel.get(), "icon", who);
  _goldText = Need<ui::Object>(_goldLabel.get(), "title", who);
  _diamondText = Need<ui::Object>(_diamondLabel.get(), "title", who);

  InitTopRewardUi();
  UpdateDailyBox();
  UpdateRedeemItems();
  CheckRedeemGuide();
  InitTest();
  presenter.listener.OnMainGameChanged(this, [this] { OnSelectGameChanged(); });
  presenter.listener.OnDailyDiamondChanged(this, [this] { UpdateDailyBox(); });
}

// Brings back the banner that OnEnter hid.
void XRedeemDialogV6::OnClose() {
  RedeemEventTrack::ClickRedeemClose();
  SetBannerVisible(true);
}

void XRedeemDialogV6::InitTouchListener() {
  AddButtonClick(_btnDailyOpen.get(), [this] { OpenDailyPopup(); });
  AddButtonClick(_btnBack.get(), [this] { Close(); });
  AddButtonClick(_btnRule.get(), [] { Redeem::XRedeemRuleDialog::OpenDialog(); });
}

void XRedeemDialogV6::InitTopRewardUi() {
  XRedeemConfigAdapterBase& adapter = XRedeemHelper::configAdapter();
  _goldLabel->SetIcon(adapter.GetRewardTypeIcon(GameOutType::Gold));
  _diamondLabel->SetIcon(adapter.GetRewardTypeIcon(GameOutType::Diamond));
  XRedeemPresenter& presenter = XRedeemPresenter::Instance();
  // Balances can move through a reward or a cash-out, so both events refresh the counters.
  presenter.listener.OnRewardValueUpdate(this, [this] { UpdateTopRewardUi(); });
  presenter.listener.OnCashOutOk(this, [this] { UpdateTopRewardUi(); });
  UpdateTopRewardUi();
}

void XRedeemDialogV6::UpdateTopRewardUi() {
  // The null test covers a home that is already registered by OnInit but has not been through
  // OnEnter, which the static setter can reach.
  if (stopUpdateReward() || _goldText.get() == nullptr) return;
  _goldText->SetText(XRedeemRewardUtil::goldStr());
  _diamondText->SetText(XRedeemRewardUtil::diamondStr());
}

// Shows an unclaimed gift as 0/1 with the button active and its point showing, and a claimed one
// as 1/1 with the button grey and untouchable.
void XRedeemDialogV6::UpdateDailyBox() {
  if (isDisposed() || _dailyBox.get() == nullptr) return;
  const bool available = !XRedeemPresenter::Instance().hasGetDailyDiamond();
  SetPage(_dailyBox.get(), "allowOpen", available ? "yes" : "no");
  _dailyBoxBar->SetValue(available ? 0 : 1);
  _dailyBoxBarTitle->SetText(std::string(available ? "0" : "1") + "/1");
  ui::Object* open = _btnDailyOpen.get();
  open->SetGrayed(!available);
  open->SetTouchable(available);
  // If the button is not a component the cast gives null, which SetPage ignores.
  SetPage(dynamic_cast<ui::Component*>(open), "showPoint", available ? "True" : "False");
}

ui::List* XRedeemDialogV6::list() const {
  ui::Component* content = contentPane();
  return content != nullptr ? dynamic_cast<ui::List*>(content->GetChild("list")) : nullptr;
}

// Returns null for an index outside the list as well as for a child that is not a row of this
// type.
XRedeemItemV6* XRedeemDialogV6::Row(int index) const {
  ui::List* l = list();
  if (l == nullptr || index < 0 || index >= l->numChildren()) return nullptr;
  return dynamic_cast<XRedeemItemV6*>(l->GetChildAt(index));
}

// Rebuilds the list from scratch, so row pointers obtained earlier through Row are no longer valid
// after this call.
void XRedeemDialogV6::UpdateRedeemItems() {
  ui::List* l = list();
  if (l == nullptr) throw std::logic_error("XRedeemDialogV6: the home has no list \"list\" (check the package item)");
  l->RemoveChildren(0, -1, true);  // disposing a row drops its subscriptions
  const bool dual = XRedeemAbUtil::openDoubleRedeem();
  const bool task = XRedeemAbUtil::openTaskRedeem();
  for (const RedeemShowEntry& entry : XRedeemPresenter::Instance().GetRedeemShowList()) {
    // Entry 601 appears only while the double redeem switch is on. With the task switch on,
    // entries with an index above 3 are left out: index 3 stays, index 4 goes.
    if (entry.redeemId == 601 && !dual) continue;
    if (entry.index > 3 && task) continue;
    auto* row = dynamic_cast<XRedeemItemV6*>(
        Orvane::SUiKitExtend::AddChildWithURL(l, XRedeemItemV6::ITEMURL, [] { return ui::Create<XRedeemItemV6>(); }));
    // Guards against the item being created as another class, in which case Init could not be
    // called on it.
    if (row == nullptr) throw std::logic_error("XRedeemDialogV6: the row item did not make an XRedeemItemV6");
    row->Init(_mainGame, entry);
  }
}

void XRedeemDialogV6::OnSelectGameChanged() {
  const std::vector<RedeemGameType> games = XRedeemPresenter::Instance().GetGameList();
  const RedeemGameType g = games.empty() ? RedeemGameType::FF : games.front();
  // A notification that leaves the first game the same keeps the present rows. A real change needs
  // new rows, because a row takes its game once, in Init.
  if (g == _mainGame) return;
  _mainGame = g;
  UpdateRedeemItems();
}

// Opens the guide at the step that GuideStepFor derives from the stored one, and leaves the home
// untouched when that is 0.
void XRedeemDialogV6::CheckRedeemGuide() {
  const int step = GuideStepFor(XRedeemPresenter::Instance().guideId());
  if (step == 0) return;
  names()["guide"].SetVisible(true);
  RedeemGuideDialog::OpenDialogWith(step);
  // The delayed callback holds refs and tests them, since the home may be gone when the 0.75
  // seconds are over.
  ui::Ref<ui::Object> back = _btnBack, rule = _btnRule;
  if (ui::Component* content = contentPane()) {
    Orvane::tw::RunTween(content, Orvane::tw::Callback(0.75f, [back, rule] {
                           if (ui::Object* b = back.get()) b->SetTouchable(true);
                           if (ui::Object* r = rule.get()) r->SetTouchable(true);
                         }));
  }
}

void XRedeemDialogV6::InitTest() {
  ui::Object* btn = names()["btnTest"].asObject();
  // A package item without the test button simply gets no test panel.
  if (btn == nullptr) return;
  TestPanelOpener::Bind(*this, btn, RedeemScreens::OpenXRedeemTestModeDialog, TestPanelOpener::Rule::Hideable);
}

void XRedeemDialogV6::OpenDailyPopup() {
  RedeemEventTrack::ClickDailyDiamondOpen();
  DailyRewardDialogV6* popup = DailyRewardDialogV6::OpenDialog();
  if (popup == nullptr) return;
  // The popup can outlive the home, so its close handler holds a ref and checks it before
  // refreshing the gift box.
  ui::Ref<XRedeemDialogV6> self(this);
  popup->onClose().Add(ui::EventListener::Callback([self] {
    if (XRedeemDialogV6* home = self.get(); home != nullptr && !home->isDisposed()) home->UpdateDailyBox();
  }));
}

// [SECTION] Daily gift popup

void DailyRewardDialogV6::OnInit() {
  ui::Package::AddPackage("ui/Main");
  SetContentWith(kPkg, "每日奖励弹窗V6", FixMode::Center);
}

void DailyRewardDialogV6::OnEnter() {
  // The gift is read once and kept, so Claim pays the same amount that the popup displayed.
  _reward = XRedeemPresenter::Instance().GetDailyRewardDiamondV3();
  _node = Need<ui::Component>(contentPane(), "node", "DailyRewardDialogV6");
  SetPage(_node.get(), "type", Lower(GameOutTypeName(_reward.type)));
  if (_reward.type == GameOutType::Diamond) {
    Need<ui::Object>(_node.get(), "diamondText", "DailyRewardDialogV6")
        ->SetText(std::string("+").append(XRedeemRewardUtil::ToDiamondString(_reward.reward)));
  } else {
    Need<ui::Object>(_node.get(), "goldText", "DailyRewardDialogV6")
        ->SetText(std::string("+").append(XRedeemRewardUtil::ToGoldString(_reward.reward)));
  }
  XRedeemConfigAdapterBase& adapter = XRedeemHelper::configAdapter();
  // Both icons are set whatever the gift is, as the \"type\" page chosen above governs the node's
  // look; an icon missing from the item is skipped.
  for (GameOutType kind : {GameOutType::Diamond, GameOutType::Gold}) {
    const char* name = kind == GameOutType::Diamond ? "diamondIcon" : "goldIcon";
    if (ui::Object* icon = _node->GetChild(name)) icon->SetIcon(adapter.GetRewardTypeIcon(kind));
  }
  _btnClaim = Need<ui::Object>(_node.get(), "btnClaim", "DailyRewardDialogV6");
  CheckGuide();
  RedeemEventTrack::OnDailyDiamondDialogShow();
}

// Opens step 3003 for a player who has not yet finished the receive guide. _isGuide remembers
// this, so that Claim can record the guide's progress.
void DailyRewardDialogV6::CheckGuide() {
  if (XRedeemPresenter::Instance().isReceiveGuideVal()) return;
  _isGuide = true;
  RedeemGuideDialog::OpenDialogWith(3003);
}

void DailyRewardDialogV6::InitTouchListener() {
  AddButtonClick(
      _btnClaim.get(), [this] { Claim(); }, 1.f);
}

// Marks the gift as taken, pays it, starts the animation and closes. The order of reading and
// writing the flag and the balances matters throughout.
void DailyRewardDialogV6::Claim() {
  if (!isOpen()) return;
  RedeemEventTrack::ClickDailyDiamondClaim();
  XRedeemPresenter& presenter = XRedeemPresenter::Instance();
  // Today's gift is paid once: a claim after it was taken (a second popup, a tap that
  // slipped through) closes the popup and pays nothing.
  const bool alreadyClaimed = presenter.hasGetDailyDiamond();
  if (alreadyClaimed) engine::Log::Warning("DailyRewardDialogV6: today's gift was claimed already; nothing is paid");
  // Set after the old value was read into alreadyClaimed and before the payment, so a further
  // claim finds the gift taken.
  presenter.set_hasGetDailyDiamond(true);
  if (_isGuide) {
    presenter.set_isReceiveGuideVal(true);
    // GuideStepFor keeps 3004, so a home opened with this step stored continues the guide there.
    presenter.set_guideId(3004);
  }
  if (!alreadyClaimed) {
    // Freezes the counters before AddReward, so that a balance update can't show the final amount
    // ahead of the count-up.
    XRedeemDialogV6::set_stopUpdateReward(true);
    Orvane::STopUILayer* top = Orvane::STopUILayer::instance();
    ui::Object* icon = _node->GetChild("icon");
    // The icon's centre in the top layer's coordinates, where the coins start; without an icon or
    // a top layer it falls back to the origin.
    const ui::Vec2 start = icon != nullptr && top != nullptr
                               ? Orvane::SUiKitExtend::ConvertToTargetXY(icon, top, 0.5f, 0.5f)
                               : ui::Vec2{0, 0};
    XRedeemDialogV6* home = Orvane::SDialogManager::instance().GetDialog<XRedeemDialogV6>();
    const GameOutType kind = _reward.type == GameOutType::Gold ? GameOutType::Gold : GameOutType::Diamond;
    // Has to be read before AddReward, just as the end value is read after it. If 300 is added to
    // 5000, the counter runs from 5000 to 5300.
    const std::int64_t from =
        kind == GameOutType::Gold ? XRedeemRewardUtil::goldAtom() : XRedeemRewardUtil::diamondAtom();
    XRedeemRewardUtil::AddReward(kind, _reward.reward, false);
    // The animation needs both a home to fly to and a layer to draw on. The payment above has
    // happened either way.
    if (home != nullptr && top != nullptr) {
      const std::int64_t to =
          kind == GameOutType::Gold ? XRedeemRewardUtil::goldAtom() : XRedeemRewardUtil::diamondAtom();
      ui::Object* target = home->IconOf(kind);
      RunTextUtil::ShowFlyAni(XRedeemHelper::configAdapter().GetRewardTypeIcon(kind), top, target, 20, start.x, start.y,
                              target != nullptr ? target->width() : 0.f, nullptr);
      ui::Ref<ui::Object> text(home->TextOf(kind));
      // Runs on the top layer and not on the popup, which closes at the end of this method. The
      // ref covers a home that closes during the 0.8 second wait.
      Orvane::tw::RunTween(top, Orvane::tw::Callback(0.8f, [text, from, to] {
                             if (ui::Object* t = text.get())
                               Orvane::TweenTool::RunNumber(t, from, to, Orvane::tw::NumberMode::ThousandAtom, "", "",
                                                            1.f);
                           }));
    }
    if (top != nullptr) {
      // The count-up starts at 0.8 seconds and lasts 1, ending at 1.8, so clearing the flag at 1.9
      // lets it finish before the live balance is written.
      Orvane::tw::RunTween(top, Orvane::tw::Callback(1.9f, [] { XRedeemDialogV6::set_stopUpdateReward(false); }));
    } else {
      // With no layer to run a timer on, the flag is cleared at once; otherwise the counters would
      // stay frozen.
      XRedeemDialogV6::set_stopUpdateReward(false);
    }
  }
  // Reached on a repeated claim too. Closing also triggers the handler from OpenDailyPopup, which
  // refreshes the home's gift box.
  Close();
}

// [SECTION] Opening by name

void RedeemScreens::OpenXRedeemDialogV6() { XRedeemDialogV6::OpenDialog(); }
