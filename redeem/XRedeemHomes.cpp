/*
 * Builds and runs the redeem homes of layouts 1 to 3, their rows, and the daily reward popup of
 * layout 3. A home loads its content in OnInit; OnEnter then finds the controls, fills the lists
 * from XRedeemPresenter and subscribes to reward and cash-out events, which refresh the counters
 * and rows. A tap on a row asks the presenter for a result code, which leads to a toast or a
 * further dialog. Presenter subscriptions are keyed by object address, so homes drop theirs in
 * OnClose, and the rows of layouts 2 and 3 when they are disposed.
 */
#include "redeem/XRedeemHomes.h"

#include <algorithm>
#include <cmath>
#include <string>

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
#include "redeem/RedeemScreens.h"
#include "redeem/RunTextComp.h"
#include "redeem/RunTextUtil.h"
#include "redeem/TestPanel.h"
#include "redeem/UserInfoEditBoxes.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemRewardUtil.h"
#include "redeem/XRedeemSubmitDialogs.h"
#include "redeem/XRedeemUiObjPool.h"
#include "sdk/AdSdkPresenter.h"
#include "ui/Component.h"
#include "ui/Controller.h"
#include "ui/List.h"
#include "ui/Package.h"
#include "ui/Text.h"

namespace Redeem {

using Orvane::tw;

namespace {

constexpr float kGuideUnlockSeconds = 0.75f;

XRedeemPresenter& Presenter() { return XRedeemPresenter::Instance(); }

void SetPage(ui::Component* com, const char* controller, const std::string& page) {
  if (com == nullptr) return;
  if (ui::Controller* c = com->GetController(controller)) c->SetSelectedPage(page);
}

// The delay runs as a tween on the owner. Without an owner fn is dropped and not run, so a caller
// that depends on it has to handle that case itself, as Claim does.
void After(ui::Object* owner, float seconds, std::function<void()> fn) {
  if (owner != nullptr) tw::RunTween(owner, tw::Callback(seconds, std::move(fn)));
}

std::string Lower(std::string s) {
  // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
  // char can hold for bytes above 127.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string Icon(GameOutType kind) { return XRedeemHelper::configAdapter().GetRewardTypeIcon(kind); }

// The item is fully spent for good: a finished task after a task redeem was recorded.
bool TaskDone(const RedeemShowEntry& e) {
  return e.outType == GameOutType::Task && e.progress >= 1 && Presenter().HasRedeemOut(GameOutType::Task);
}

void Disable(ui::Object* obj) {
  if (obj == nullptr) return;
  obj->SetTouchable(false);
  obj->SetGrayed(true);
}

// The title is a template with two variables. Both are set before the single flush, so the text is
// not rebuilt with one new and one old value.
void SetTitleVars(ui::Object* title, const std::string& count, const std::string& maxCount) {
  auto* text = dynamic_cast<ui::TextField*>(title);
  if (text == nullptr) return;
  text->SetVar("count", count);
  text->SetVar("maxCount", maxCount);
  text->FlushVars();
}

// The test button: shown only in test mode, until the test panel hides the test buttons;
// it opens the redeem test panel.
template <class D>
void WireTestButton(D* dialog) {
  ui::Object* btn = dialog->names()["btnTest"].asObject();
  if (btn == nullptr) return;
  TestPanelOpener::Bind(*dialog, btn, RedeemScreens::OpenXRedeemTestModeDialog, TestPanelOpener::Rule::Hideable);
}

// The common code path of the rows' taps in layouts 1 and 2: a refusal, code 2 included,
// is a toast; code 0 opens the submit dialog.
void RedeemOrRefuse(RedeemGameType game, const RedeemShowEntry& e) {
  // The presenter decides at the moment of the tap; the row's entry supplies just the id and the
  // type, so an outdated progress value cannot let a redeem through. The second tracking argument
  // is 1 for a refusal and 0 for an accepted tap.
  const ResultCode code = Presenter().AllowDoRedeem(e.redeemId);
  if (code != ResultCode::Ok) {
    RedeemEventTrack::ClickRedeem(static_cast<int>(e.outType), 1);
    BigTips::ShowTips(code);
    return;
  }
  RedeemEventTrack::ClickRedeem(static_cast<int>(e.outType), 0);
  XRedeemInputDialog::OpenDialogWith(game, e.outType, e.redeemId);
}

// Drops every presenter and language subscription keyed by `obj` when it is disposed.
void DropSubscriptionsOnDispose(ui::Object* obj) {
  // Without this, a later event would call into a disposed row. The handler captures the address
  // only as a key and does not read through it. The session test is there because an object can be
  // disposed when no session is current, and then the singletons must not be asked for.
  obj->onDisposed().Add([key = static_cast<const void*>(obj)] {
    if (Orvane::Session::HasCurrent()) {
      XRedeemPresenter::Instance().listener.Remove(key);
      Orvane::LanguageMgr::Instance().listener.Remove(key);
    }
  });
}

void ShowCounters(ui::Label* gold, ui::Label* diamond) {
  if (gold != nullptr) gold->SetTitle(XRedeemRewardUtil::goldStr());
  if (diamond != nullptr) diamond->SetTitle(XRedeemRewardUtil::diamondStr());
}

void SetCounterIcons(ui::Label* gold, ui::Label* diamond) {
  if (gold != nullptr) gold->SetIcon(Icon(GameOutType::Gold));
  if (diamond != nullptr) diamond->SetIcon(Icon(GameOutType::Diamond));
}

}  // namespace

// [SECTION] Layout 1: rows

void XRedeemItem::OnConstruct() {
  ui::Label::OnConstruct();
  _btnRedeem = dynamic_cast<ui::Button*>(GetChild("btnRedeem"));
  _bar = dynamic_cast<ui::ProgressBar*>(GetChild("bar"));
  if (_bar != nullptr) {
    _barTitle = dynamic_cast<ui::TextField*>(_bar->GetChild("m_title"));
    // The authored width is taken once, before UpdateUi resizes the icon. Measuring again on each
    // update would compound the scale: at width 50 and scale 1.2 the icon would go to 60, then 72,
    // instead of staying at 60.
    if (ui::Object* icon = _bar->GetChild("icon")) _iconWidth = icon->width();
  }
  // Bound at construction and not in Init, because a pooled row can pass through Init again for a
  // later home and would then gain a second handler, redeeming twice on one tap.
  if (_btnRedeem != nullptr) _btnRedeem->onClick().Add([this] { DoRedeem(); });
  Orvane::LanguageMgr::AddObserver(this);
}

void XRedeemItem::Init(const RedeemShowEntry& showEntry, RedeemGameType game) {
  _showEntry = showEntry;
  _gameType = game;
  UpdateUi();
}

void XRedeemItem::UpdateAllData() {
  // If the presenter no longer knows the id, the row keeps the entry it last showed.
  if (auto fresh = Presenter().GetRedeemShowEntry(_showEntry.redeemId)) _showEntry = *fresh;
  UpdateUi();
}

void XRedeemItem::UpdateUi() {
  // A row without a parent is left undrawn, for example one resting outside a list.
  if (parent() == nullptr) return;
  const RedeemShowEntry& e = _showEntry;
  if (_bar != nullptr) {
    SetTitleVars(_barTitle, e.curStr, e.targetStr);
    // progress is a fraction and the bar counts in hundredths, so 0.25 puts it at 25.
    _bar->SetValue(e.progress * 100);
    if (ui::Object* icon = _bar->GetChild("icon")) {
      icon->SetIcon(Icon(e.outType));
      // Re-anchored at its right-middle point, which stays where it is.
      const float ax = icon->pivotAsAnchor() ? icon->pivotX() : 0.f;
      const float ay = icon->pivotAsAnchor() ? icon->pivotY() : 0.f;
      // Worked out before SetPivot changes what x and y mean. At x 10, width 40 and no anchor, ax
      // is 0 and right is 50; on the next update x is 50 and ax is 1, so right is 50 again. That
      // keeps repeated updates from moving the icon.
      const float right = icon->x() + icon->width() * (1.f - ax);
      const float middle = icon->y() + icon->height() * (0.5f - ay);
      const float side =
          _iconWidth * (e.outType == GameOutType::Task ? XRedeemHelper::configAdapter().taskIconScale() : 1.f);
      icon->SetPivot(1.f, 0.5f, true);
      icon->SetSize(side, side);
      icon->SetPosition(right, middle);
    }
  }
  if (auto* add = dynamic_cast<ui::TextField*>(GetChild("addText")))
    add->SetText(std::string("+").append(std::to_string(e.GetRewardValWithGameID(_gameType))));
  if (TaskDone(e)) Disable(_btnRedeem);
}

void XRedeemItem::DoRedeem() { RedeemOrRefuse(_gameType, _showEntry); }

// [SECTION] Layout 1: home

void XRedeemDialog::OnInit() {
  RedeemLayoutContent::LoadCommon();
  // One snapshot of the games serves both the tabs and the rows, so the two cannot disagree while
  // the home is open.
  _gameList = Presenter().GetGameShowList();
  SetContentWith("XRedeemV1", "兑换首页V1", FixMode::Full);
}

ui::List* XRedeemDialog::topList() const { return _topList.get(); }

void XRedeemDialog::OnEnter() {
  _topList = dynamic_cast<ui::List*>(names()["gameList"].asObject());
  _goldLabel = names()["goldLabel"].asLabel();
  _diamondLabel = names()["diamondLabel"].asLabel();
  _btnBack = names()["btnBack"].asButton();
  if (ui::List* list = _topList.get()) list->onScroll().Add([this] { DoSpecialEffect(); });
  // Has to run before the choice below, which searches the tabs made here, and before
  // InitRedeemList, which needs the row class registered for each game.
  InitGameList();
  // The middle tab is the main game; a home with fewer tabs opens on the first, and one
  // without any shows no box.
  if (_topItemList.size() >= 2) {
    SetTopItemGameId(_topItemList[1].game);
  } else if (!_topItemList.empty()) {
    SetTopItemGameId(_topItemList[0].game);
  } else {
    SetPage(contentPane(), "tabGame", kNoGamePage);
  }
  DoSpecialEffect();
  UpdateTopListItem();
  InitRedeemList();
  const int g = Presenter().guideId();
  // The same range for which CheckRedeemGuide opens a step and later unlocks both buttons.
  // Widening it here alone would leave them locked with no guide to release them.
  if (g >= 0 && g <= 2003) {
    if (ui::Object* b = _btnBack.get()) b->SetTouchable(false);
    if (ui::Object* info = names()["redeemInfoBtn"].asObject()) info->SetTouchable(false);
  }
  After(contentPane(), kGuideUnlockSeconds, [this] { CheckRedeemGuide(); });
  InitTopRewardUi();
  InitTest();
}

void XRedeemDialog::InitTouchListener() {
  AddButtonClick("btnBack", [this] { Close(); });
  AddButtonClick("redeemInfoBtn", [] { XRedeemRuleDialog::OpenDialog(); });
}

void XRedeemDialog::InitGameList() {
  ui::List* list = _topList.get();
  for (const GameShowEntry& entry : _gameList) {
    const RedeemGameType game = entry.gameType;
    // Ties the row class to this game's URL before InitRedeemList creates objects from it. Without
    // it the cast there would give null and the game would show no rows.
    ui::Package::SetExtension<XRedeemItem>(XRedeemItem::UI_URL + RedeemGameTypeName(game));
    auto* tab = dynamic_cast<ui::Button*>(ui::Package::CreateObject("XRedeemV1", "兑换厂家-item"));
    if (tab == nullptr) continue;
    tab->SetIcon("ui://XRedeemV1/game-" + RedeemGameTypeName(game));
    if (list != nullptr) list->AddChild(tab);
    TopItem item;
    item.game = game;
    // Counts the tabs made so far, not the place in _gameList. If the second of three tabs cannot
    // be created, the third gets index 1, which matches its place in the list.
    item.index = static_cast<int>(_topItemList.size());
    item.obj = tab;
    _topItemList.push_back(item);
    AddButtonClick(tab, [this, game] { SetTopItemGameId(game); });
  }
}

void XRedeemDialog::SetTopItemGameId(RedeemGameType game) {
  _selectedRedeemGameId = game;
  // Cleared first, so that a game without a tab leaves nothing selected instead of keeping the
  // former choice. UpdateTopListItem then skips the scroll.
  _selectedItem = -1;
  for (std::size_t i = 0; i < _topItemList.size(); ++i)
    if (_topItemList[i].game == game) _selectedItem = static_cast<int>(i);
  SetPage(contentPane(), "tabGame", RedeemGameTypeName(game));
  UpdateTopListItem();
}

void XRedeemDialog::UpdateTopListItem() {
  for (const TopItem& item : _topItemList) {
    ui::Button* tab = item.obj.get();
    if (tab == nullptr) continue;
    const bool on = item.game == _selectedRedeemGameId;
    SetPage(tab, "tabActive", on ? "show" : "hide");
    tw::RunTween(tab, tw::ScaleTo(0.2f, on ? 1.2f : 1.f));
  }
  ui::List* list = _topList.get();
  if (list == nullptr || _selectedItem < 0) return;
  const int index = _topItemList[static_cast<std::size_t>(_selectedItem)].index;
  // Scrolls one step less than the index, so the tab before the selected one comes first in view:
  // index 2 scrolls by one kTabScroll, while indexes 0 and 1 both stay at 0.
  list->SetScrollPos(index == 0 ? 0.f : static_cast<float>(index - 1) * kTabScroll, list->scrollY());
}

// Enlarges the selected tab by its distance from the middle of the visible part. With a width of
// 100, it has scale 1.3 at the centre, 1.15 at a distance of 50, and 1 from 100 on. Other tabs are
// set to 1. The test for a positive width guards the division.
void XRedeemDialog::DoSpecialEffect() {
  ui::List* list = _topList.get();
  if (list == nullptr) return;
  const float centre = list->scrollX() + list->viewSize().x / 2.f;
  for (std::size_t i = 0; i < _topItemList.size(); ++i) {
    ui::Button* tab = _topItemList[i].obj.get();
    if (tab == nullptr) continue;
    const float w = tab->width();
    const float d = std::fabs(centre - (tab->x() + w / 2.f));
    float scale = 1.f;
    if (static_cast<int>(i) == _selectedItem && w > 0.f && d <= w) scale = 1.f + 0.3f * (1.f - d / w);
    tab->SetScale(scale, scale);
  }
}

void XRedeemDialog::InitRedeemList() {
  const bool taskOn = XRedeemAbUtil::openTaskRedeem();
  for (const RedeemShowEntry& entry : Presenter().GetRedeemShowList()) {
    // With task redeem on, entries whose index is above 3 are left out, so index 3 still shows and
    // index 4 does not.
    if (taskOn && entry.index > 3) continue;
    for (const GameShowEntry& g : _gameList) {
      const std::string code = RedeemGameTypeName(g.gameType);
      // Every remaining entry asks for one row per game, each for that game's own box: three
      // entries and two games ask for six rows. Switching tabs therefore just turns a page and
      // builds nothing.
      ui::Object* obj = XRedeemUiObjPool::instance().GetObject(XRedeemItem::UI_URL + code);
      auto* row = dynamic_cast<XRedeemItem*>(obj);
      auto* list = dynamic_cast<ui::List*>(contentPane()->GetChildByPath("listBox-" + code + ".list"));
      if (row == nullptr || list == nullptr) {
        // No authored row (or box) for this game: it shows no row rather than a broken one.
        engine::Log::Warning("XRedeemDialog: no row or box for game " + code);
        if (obj != nullptr) XRedeemUiObjPool::instance().ReturnObject(obj);
        continue;
      }
      // The order matters: UpdateUi returns early for a row without a parent, so calling Init
      // first would leave the row blank until the next reward event.
      list->AddChild(row);
      row->Init(entry, g.gameType);
      _itemList.emplace_back(row);
    }
  }
}

void XRedeemDialog::InitTopRewardUi() {
  SetCounterIcons(_goldLabel.get(), _diamondLabel.get());
  // One refresh of counters and rows per event: a redeem raises OnCashOutOk once.
  auto refresh = [this] {
    UpdateTopRewardUi();
    UpdateAllItem();
  };
  // Both events are keyed by the home, so the one Remove in OnClose drops them together. The rows
  // of this layout do not subscribe to the presenter themselves, which lets them return to the
  // pool with nothing to undo there.
  Presenter().listener.OnRewardValueUpdate(this, refresh);
  Presenter().listener.OnCashOutOk(this, refresh);
  UpdateTopRewardUi();
}

void XRedeemDialog::UpdateTopRewardUi() { ShowCounters(_goldLabel.get(), _diamondLabel.get()); }

void XRedeemDialog::UpdateAllItem() {
  for (const ui::Ref<XRedeemItem>& row : _itemList)
    if (XRedeemItem* r = row.get()) r->UpdateAllData();
}

void XRedeemDialog::CheckRedeemGuide() {
  const int g = Presenter().guideId();
  // A player at guide 0 starts at step 2001, and one who left at 2002 resumes there. Negative ids
  // and ids from 2004 on open nothing.
  const int step = g == 0 ? 2001 : g;
  if (g >= 2004 || step <= 0) return;
  if (ui::Object* guide = names()["guide2"].asObject()) guide->SetVisible(true);
  RedeemScreens::OpenRedeemGuideDialog(step);
  After(contentPane(), kGuideUnlockSeconds, [this] {
    if (ui::Object* b = _btnBack.get()) b->SetTouchable(true);
    if (ui::Object* info = names()["redeemInfoBtn"].asObject()) info->SetTouchable(true);
  });
}

void XRedeemDialog::InitTest() { WireTestButton(this); }

void XRedeemDialog::OnClose() {
  Presenter().listener.Remove(this);
  RedeemEventTrack::ClickRedeemClose();
}

// The rows came from the pool, so they go back to it. Clearing the list as well stops this home
// from updating rows that a later home may have taken.
void XRedeemDialog::OnExit() {
  for (const ui::Ref<XRedeemItem>& row : _itemList)
    if (XRedeemItem* r = row.get()) XRedeemUiObjPool::instance().ReturnObject(r);
  _itemList.clear();
}

// [SECTION] Layout 2

void GameSelectItemV2::Init(const GameShowEntry& entry) {
  _entry = entry;
  _nameText = dynamic_cast<ui::TextField*>(GetChild("nameText"));
  _iconLabel = dynamic_cast<ui::Label*>(GetChild("iconLabel"));
  if (_iconLabel != nullptr) _iconLabel->SetIcon("ui://XRedeemV2/ico_" + RedeemGameTypeName(entry.gameType));
  ShowName();
  Orvane::LanguageMgr::AddObserver(this);
  // The name is set by hand and so has to be set again on a language change. The subscription is
  // keyed by this tab and ends when the tab is disposed.
  Orvane::LanguageMgr::Instance().listener.OnLanguageChange(this, [this] { ShowName(); });
  DropSubscriptionsOnDispose(this);
}

void GameSelectItemV2::ShowName() {
  if (_nameText != nullptr) Orvane::LanguageMgr::Instance().SetText(_nameText, _entry.gameName);
}

// Meant to run once per row, since it adds a click handler and two subscriptions. That holds
// because this layout creates new rows on each tab switch and does not pool them.
void XRedeemItemV2::Init(RedeemGameType gameType, const RedeemShowEntry& redeemEntry) {
  _iconBig = GetChild("iconBig");
  _rewardText = dynamic_cast<ui::TextField*>(GetChild("rewardText"));
  _ico = GetChild("ico");
  _collectTarget = dynamic_cast<ui::Label*>(GetChild("collectTarget"));
  _btnRedeem = dynamic_cast<ui::Button*>(GetChild("btnRedeem"));
  _gameType = gameType;
  _redeemEntry = redeemEntry;
  _redeemId = redeemEntry.redeemId;
  Presenter().listener.OnRewardValueUpdate(this, [this] { UpdateUi(); });
  Presenter().listener.OnCashOutOk(this, [this] { UpdateUi(); });
  DropSubscriptionsOnDispose(this);
  if (_btnRedeem != nullptr) _btnRedeem->onClick().Add([this] { DoRedeem(); });
  UpdateUi();
  Orvane::LanguageMgr::AddObserver(this);
}

void XRedeemItemV2::UpdateUi() {
  // Read again by id on each event, so the row follows the presenter; if the id is gone, the last
  // entry stays.
  if (auto fresh = Presenter().GetRedeemShowEntry(_redeemId)) _redeemEntry = *fresh;
  const RedeemShowEntry& e = _redeemEntry;
  if (_ico != nullptr) RedeemGameIcons::Show(_ico, _gameType);
  if (_iconBig != nullptr) RedeemGameIcons::Show(_iconBig, _gameType);
  if (_rewardText != nullptr) _rewardText->SetText(std::string("+").append(std::to_string(e.GetRewardValWithGameID(_gameType))));
  if (ui::Label* target = _collectTarget) {
    // The pages of this controller have lower-case names, unlike those of the layout 3 row, which
    // takes the type name unchanged.
    SetPage(target, "type", Lower(GameOutTypeName(e.outType)));
    target->SetIcon(Icon(e.outType));
    target->SetTitle(e.outType == GameOutType::Task ? XRedeemHelper::configAdapter().taskProgressStr() : e.targetStr);
  }
  if (TaskDone(e)) Disable(_btnRedeem);
}

void XRedeemItemV2::DoRedeem() { RedeemOrRefuse(_gameType, _redeemEntry); }

void XRedeemDialogV2::OnInit() {
  RedeemLayoutContent::LoadCommon();
  // Registered before the content is created, because the class of an object is chosen when it is
  // built. Otherwise the cast in OnEnter would give null and the marquee would not start.
  ui::Package::SetExtension<RunTextComp>(kMarqueeUrl);
  SetContentWith("XRedeemV2", "兑换首页V2", FixMode::Full);
}

ui::List* XRedeemDialogV2::itemList() const {
  return contentPane() != nullptr ? dynamic_cast<ui::List*>(contentPane()->GetChild("itemList")) : nullptr;
}

ui::Object* XRedeemDialogV2::firstGameBtn() const {
  ui::List* list = _gameList.get();
  return list != nullptr && list->numChildren() > 0 ? list->GetChildAt(0) : nullptr;
}

void XRedeemDialogV2::OnEnter() {
  _btnBack = names()["btnBack"].asButton();
  _btnRule = names()["btnRule"].asButton();
  _goldLabel = names()["goldLabel"].asLabel();
  _diamondLabel = names()["diamondLabel"].asLabel();
  if (auto* marquee = dynamic_cast<RunTextComp*>(names()["bottomText"].asObject()))
    marquee->Init(RunTextComp::fromId_Redeem);
  InitGameEntries();
  InitTopRewardUi();
  CheckRedeemGuide();
  InitTest();
}

void XRedeemDialogV2::InitTouchListener() {
  AddButtonClick("btnBack", [this] { Close(); });
  AddButtonClick("btnRule", [] { XRedeemRuleDialog::OpenDialog(); });
}

void XRedeemDialogV2::InitGameEntries() {
  _gameList = dynamic_cast<ui::List*>(names()["gameList"].asObject());
  ui::List* list = _gameList.get();
  if (list == nullptr) return;
  const std::vector<GameShowEntry> games = Presenter().GetGameShowList();
  for (const GameShowEntry& entry : games) {
    auto* tab = ui::Package::CreateObjectFromURL<GameSelectItemV2>(GameSelectItemV2::ITEMURL);
    if (tab == nullptr) continue;
    tab->Init(entry);
    // The entry is copied into the handler, since the vector it comes from is local and gone when
    // the tab is tapped.
    AddButtonClick(tab, [this, entry] { OnSwitchGameTab(entry); });
    list->AddChild(tab);
  }
  // Without a game the home stays empty.
  if (games.empty()) return;
  // There is at least one game here, as front() requires. The index marks the tab, and the call
  // after it fills the rows.
  list->SetSelectedIndex(0);
  OnSwitchGameTab(games.front());
}

void XRedeemDialogV2::OnSwitchGameTab(const GameShowEntry& gameEntry) {
  ui::List* items = itemList();
  if (items == nullptr) return;
  _shownGame = gameEntry.gameType;
  // Removes the old rows and disposes them, which also ends their subscriptions. If they were
  // merely detached, each tab switch would leave another set of rows reacting to reward events.
  items->RemoveChildren(0, -1, true);
  const bool taskOn = XRedeemAbUtil::openTaskRedeem();
  for (const RedeemShowEntry& entry : Presenter().GetRedeemShowList()) {
    if (taskOn && entry.index > 3) continue;
    auto* row = ui::Package::CreateObjectFromURL<XRedeemItemV2>(XRedeemItemV2::ITEMURL);
    if (row == nullptr) continue;
    items->AddChild(row);
    row->Init(gameEntry.gameType, entry);
  }
}

void XRedeemDialogV2::InitTopRewardUi() {
  SetCounterIcons(_goldLabel.get(), _diamondLabel.get());
  // Just the counters are refreshed here, because the rows of this layout listen for the same
  // events themselves.
  Presenter().listener.OnRewardValueUpdate(this, [this] { UpdateTopRewardUi(); });
  Presenter().listener.OnCashOutOk(this, [this] { UpdateTopRewardUi(); });
  UpdateTopRewardUi();
}

void XRedeemDialogV2::UpdateTopRewardUi() { ShowCounters(_goldLabel.get(), _diamondLabel.get()); }

// Chooses the step as layout 1 does, with 0 becoming 2001 and 2004 or more opening nothing, but
// runs directly from OnEnter instead of after a delay.
void XRedeemDialogV2::CheckRedeemGuide() {
  const int g = Presenter().guideId();
  const int step = g == 0 ? 2001 : g;
  if (g >= 2004 || step <= 0) return;
  if (ui::Object* guide = names()["guide2"].asObject()) guide->SetVisible(true);
  RedeemScreens::OpenRedeemGuideDialog(step);
  After(contentPane(), kGuideUnlockSeconds, [this] {
    if (ui::Object* b = _btnBack.get()) b->SetTouchable(true);
  });
}

void XRedeemDialogV2::InitTest() { WireTestButton(this); }

void XRedeemDialogV2::OnClose() {
  Presenter().listener.Remove(this);
  RedeemEventTrack::ClickRedeemClose();
}

// [SECTION] Layout 3: rows

void XRedeemItemV3::Init(RedeemGameType gameType, const RedeemShowEntry& redeemEntry) {
  _gameType = gameType;
  _redeemEntry = redeemEntry;
  _redeemId = redeemEntry.redeemId;
  // The whole row is the button in this layout, so a finished task disables the row itself in
  // UpdateUi.
  onClick().Add([this] { DoRedeem(); });
  Orvane::LanguageMgr::AddObserver(this);
  Orvane::LanguageMgr::Instance().listener.OnLanguageChange(this, [this] { UpdateDescText(); });
  Presenter().listener.OnRewardValueUpdate(this, [this] { UpdateUi(); });
  Presenter().listener.OnCashOutOk(this, [this] { UpdateUi(); });
  DropSubscriptionsOnDispose(this);
  UpdateUi();
  UpdateDescText();
}

void XRedeemItemV3::UpdateUi() {
  if (auto fresh = Presenter().GetRedeemShowEntry(_redeemId)) _redeemEntry = *fresh;
  const RedeemShowEntry& e = _redeemEntry;
  SetPage(this, "type", GameOutTypeName(e.outType));
  auto* barNode = dynamic_cast<ui::Label*>(GetChild("barNode"));
  auto* barNode2 = dynamic_cast<ui::Label*>(GetChild("barNode2"));
  if (barNode != nullptr) {
    SetTitleVars(barNode->GetChild("title"), e.curStr, e.targetStr);
    if (auto* bar = dynamic_cast<ui::ProgressBar*>(barNode->GetChild("progressBar"))) bar->SetValue(e.progress * 100);
  }
  // The second bar is filled only with the double switch on; with it off, its title and value stay
  // as they were.
  if (barNode2 != nullptr && XRedeemAbUtil::openDoubleRedeem()) {
    SetTitleVars(barNode2->GetChild("title"), e.curStr2, e.targetStr2);
    if (auto* bar = dynamic_cast<ui::ProgressBar*>(barNode2->GetChild("progressBar"))) bar->SetValue(e.progress2 * 100);
  }
  RedeemGameIcons::Show(GetChild("ico"), _gameType);
  RedeemGameIcons::Show(GetChild("iconBig"), _gameType);
  if (auto* reward = dynamic_cast<ui::TextField*>(GetChild("rewardText")))
    reward->SetText(std::string("+").append(std::to_string(e.GetRewardValWithGameID(_gameType))));
  // A double item needs both currencies: the first bar carries diamonds from curStr and progress,
  // the second gold from curStr2 and progress2. Other types use the first bar alone and set its
  // look by type.
  if (e.outType == GameOutType::Double) {
    if (barNode != nullptr) barNode->SetIcon(Icon(GameOutType::Diamond));
    if (barNode2 != nullptr) barNode2->SetIcon(Icon(GameOutType::Gold));
  } else if (barNode != nullptr) {
    SetPage(barNode, "type", Lower(GameOutTypeName(e.outType)));
    barNode->SetIcon(Icon(e.outType));
  }
  if (TaskDone(e)) Disable(this);
}

// Fills the description texts with the targets, whatever the row's type. It runs from Init and on
// a language change but not on reward events, since the current amounts do not appear in these
// texts.
void XRedeemItemV3::UpdateDescText() {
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

void XRedeemItemV3::DoRedeem() {
  XRedeemPresenter& p = Presenter();
  const RedeemShowEntry& e = _redeemEntry;
  const ResultCode code = p.AllowDoRedeem(_redeemId);
  // Tested before the general refusal: this code is not Ok either, and would otherwise end as a
  // toast, as it does in layouts 1 and 2. Here it opens the double dialog with the row's entry.
  if (code == ResultCode::FirstEnough) {
    DoubleRedeemDialog::OpenDialogWith(e);
    return;
  }
  if (code != ResultCode::Ok) {
    RedeemEventTrack::ClickRedeem(static_cast<int>(e.outType), 1);
    BigTips::ShowTips(code);
    return;
  }
  if (e.outType != GameOutType::Double) {
    RedeemEventTrack::ClickRedeem(static_cast<int>(e.outType), 0);
  } else if (!p.DoubleTrack()) {
    RedeemEventTrack::ClickDouble(2);
    p.set_DoubleTrack(true);
  }
  XRedeemInputDialog::OpenDialogWith(_gameType, e.outType, _redeemId);
}

// [SECTION] Layout 3: home

void XRedeemDialogV3::set_stopUpdateReward(bool value) {
  // The flag is static, so it outlasts a single home. Switching it off refreshes an open home at
  // once, because updates that came in while it was on were skipped and would otherwise not show
  // until the next event.
  _stopUpdateReward = value;
  if (value) return;
  if (XRedeemDialogV3* home = Orvane::SDialogManager::instance().GetDialog<XRedeemDialogV3>())
    home->UpdateTopRewardUi();
}

void XRedeemDialogV3::OnInit() {
  RedeemLayoutContent::LoadCommon();
  ui::Package::SetExtension<UserInfoEditBox>(UserInfoEditBox::kUrl);
  SetContentWith("XRedeemV3", "兑换首页V3", FixMode::Full);
}

ui::List* XRedeemDialogV3::list() const {
  return contentPane() != nullptr ? dynamic_cast<ui::List*>(contentPane()->GetChild("list")) : nullptr;
}

void XRedeemDialogV3::OnEnter() {
  // Paired with OnClose, which shows the banner again.
  GameSdk::AdSdkPresenter::Instance().SetBannerVisible(false);
  const std::vector<RedeemGameType> games = Presenter().GetGameList();
  // FF stands in when the presenter lists no game, so the rows still have a game to be built with.
  _mainGame = games.empty() ? RedeemGameType::FF : games.front();
  dailyBox = names()["dailyBox"].asCom();
  btnDailyOpen = names()["dailyBox"]["btnOpen"].asButton();
  _btnBack = names()["btnBack"].asButton();
  _btnRule = names()["btnRule"].asButton();
  _goldLabel = names()["goldLabel"].asLabel();
  _diamondLabel = names()["diamondLabel"].asLabel();
  if (auto* box = dynamic_cast<UserInfoEditBox*>(names()["userBox"].asObject())) box->Init();
  InitTopRewardUi();
  UpdateDailyBox();
  UpdateRedeemItems();
  CheckRedeemGuide();
  InitTest();
  Presenter().listener.OnMainGameChanged(this, [this] { OnSelectGameChanged(); });
  Presenter().listener.OnDailyDiamondChanged(this, [this] { UpdateDailyBox(); });
}

void XRedeemDialogV3::InitTouchListener() {
  // The button is looked up in OnEnter, so it gets its handler only if that has already run.
  if (btnDailyOpen.get() != nullptr) AddButtonClick(btnDailyOpen.get(), [this] { OpenDaily(); });
  AddButtonClick("btnBack", [this] { Close(); });
  AddButtonClick("btnRule", [] { XRedeemRuleDialog::OpenDialog(); });
}

void XRedeemDialogV3::OpenDaily() {
  RedeemEventTrack::ClickDailyDiamondOpen();
  DailyRewardDialogV3* popup = DailyRewardDialogV3::OpenDialog();
  if (popup != nullptr) popup->onClose().Add([this] { UpdateDailyBox(); });
}

void XRedeemDialogV3::InitTopRewardUi() {
  SetCounterIcons(_goldLabel.get(), _diamondLabel.get());
  Presenter().listener.OnRewardValueUpdate(this, [this] { UpdateTopRewardUi(); });
  Presenter().listener.OnCashOutOk(this, [this] { UpdateTopRewardUi(); });
  UpdateTopRewardUi();
}

void XRedeemDialogV3::UpdateTopRewardUi() {
  if (stopUpdateReward()) return;
  ShowCounters(_goldLabel.get(), _diamondLabel.get());
}

void XRedeemDialogV3::UpdateDailyBox() {
  // Both the page and the button follow the same flag, so once today's gift is taken the box looks
  // closed and takes no taps.
  const bool available = !Presenter().hasGetDailyDiamond();
  SetPage(dailyBox.get(), "allowOpen", available ? "yes" : "no");
  if (ui::Button* open = btnDailyOpen.get()) {
    open->SetGrayed(!available);
    open->SetTouchable(available);
  }
}

void XRedeemDialogV3::UpdateRedeemItems() {
  ui::List* rows = list();
  if (rows == nullptr) return;
  rows->RemoveChildren(0, -1, true);
  const bool doubleOn = XRedeemAbUtil::openDoubleRedeem();
  const bool taskOn = XRedeemAbUtil::openTaskRedeem();
  for (const RedeemShowEntry& entry : Presenter().GetRedeemShowList()) {
    // Entry 601 needs the double switch. The next test is separate, so with both switches on 601
    // must still have an index of 3 or less to be shown.
    if (entry.redeemId == 601 && !doubleOn) continue;
    if (taskOn && entry.index > 3) continue;
    auto* row = ui::Package::CreateObjectFromURL<XRedeemItemV3>(XRedeemItemV3::ITEMURL);
    if (row == nullptr) continue;
    rows->AddChild(row);
    row->Init(_mainGame, entry);
  }
}

void XRedeemDialogV3::OnSelectGameChanged() {
  const std::vector<RedeemGameType> games = Presenter().GetGameList();
  // Rebuilds only if the first game really changed. A row keeps the game it got in Init, so a new
  // main game needs new rows, while an event that leaves it the same keeps the present ones.
  if (games.empty() || games.front() == _mainGame) return;
  _mainGame = games.front();
  UpdateRedeemItems();
}

void XRedeemDialogV3::CheckRedeemGuide() {
  const int g = Presenter().guideId();
  int step = 0;
  // Ids 0, 1001 and 3003 begin at 3002, while 3001, 3002 and 3004 open as they are and others open
  // nothing. Step 3003 is the popup's own, opened in DailyRewardDialogV3::CheckGuide, so a player
  // who left there is led back to the step before it.
  if (g == 0 || g == 1001 || g == 3003) {
    step = 3002;
  } else if (g > 3000 && g < 3005) {
    step = g;
  }
  if (step == 0) return;
  if (ui::Object* guide = names()["guide"].asObject()) guide->SetVisible(true);
  RedeemScreens::OpenRedeemGuideDialog(step);
  After(contentPane(), kGuideUnlockSeconds, [this] {
    if (ui::Object* b = _btnBack.get()) b->SetTouchable(true);
    if (ui::Object* r = _btnRule.get()) r->SetTouchable(true);
  });
}

void XRedeemDialogV3::InitTest() { WireTestButton(this); }

void XRedeemDialogV3::OnClose() {
  Presenter().listener.Remove(this);
  RedeemEventTrack::ClickRedeemClose();
  GameSdk::AdSdkPresenter::Instance().SetBannerVisible(true);
}

// [SECTION] Layout 3: daily popup

void DailyRewardDialogV3::OnInit() { SetContentWith("XRedeemV3", "每日奖励弹窗V3", FixMode::Center); }

void DailyRewardDialogV3::OnEnter() {
  // Read once and kept, so Claim pays the same reward that the popup shows. A type other than
  // diamond is shown as gold, and Claim follows the same rule.
  _reward = Presenter().GetDailyRewardDiamondV3();
  const bool diamond = _reward.type == GameOutType::Diamond;
  SetPage(contentPane(), "type", diamond ? "diamond" : "gold");
  if (diamond) {
    if (auto* t = dynamic_cast<ui::TextField*>(names()["diamondText"].asObject()))
      t->SetText(std::string("+").append(XRedeemRewardUtil::ToDiamondString(_reward.reward)));
  } else if (auto* t = dynamic_cast<ui::TextField*>(names()["goldText"].asObject())) {
    t->SetText(std::string("+").append(XRedeemRewardUtil::ToGoldString(_reward.reward)));
  }
  if (ui::Object* kind = names()["kindIcon"].asObject())
    kind->SetIcon(Icon(diamond ? GameOutType::Diamond : GameOutType::Gold));
  btnClaim = names()["btnClaim"].asButton();
  CheckGuide();
  RedeemEventTrack::OnDailyDiamondDialogShow();
}

void DailyRewardDialogV3::CheckGuide() {
  if (Presenter().isReceiveGuideVal()) return;
  // Remembered for Claim, which then marks the guide as received and moves it on to 3004. Closing
  // without a claim leaves it unmarked, so it comes up again next time.
  _isGuide = true;
  RedeemScreens::OpenRedeemGuideDialog(3003);
}

void DailyRewardDialogV3::InitTouchListener() {
  AddButtonClick(
      "btnClaim", [this] { Claim(); }, kClaimInterval);
}

void DailyRewardDialogV3::Claim() {
  XRedeemPresenter& p = Presenter();
  // Today's gift is paid once: a claim after it was taken (another popup, a stale one)
  // only closes.
  if (p.hasGetDailyDiamond()) {
    Close();
    return;
  }
  RedeemEventTrack::ClickDailyDiamondClaim();
  // Marked as taken before anything is paid, so a second claim ends at the check above and cannot
  // pay twice.
  p.set_hasGetDailyDiamond(true);
  if (_isGuide) {
    p.set_isReceiveGuideVal(true);
    p.set_guideId(3004);
  }
  // Held before AddReward, so that a reward event cannot jump the counter to its new value ahead
  // of the flying icons.
  XRedeemDialogV3::set_stopUpdateReward(true);
  Orvane::STopUILayer* top = Orvane::STopUILayer::instance();
  ui::Vec2 start{};
  // Measured while the popup is still open, in the coordinates of the top layer where the icons
  // fly. If the icon or the layer is missing, start stays at 0, 0.
  if (ui::Object* icon = names()["icon"].asObject(); icon != nullptr && top != nullptr)
    start = Orvane::SUiKitExtend::ConvertToTargetXY(icon, top, 0.5f, 0.5f);
  XRedeemDialogV3* home = Orvane::SDialogManager::instance().GetDialog<XRedeemDialogV3>();
  const GameOutType kind = _reward.type == GameOutType::Diamond ? GameOutType::Diamond : GameOutType::Gold;
  const bool diamond = kind == GameOutType::Diamond;
  // The old balance has to be read before AddReward and the new one after it. If diamonds go from
  // 30000 to 35000 atoms, the counter runs between exactly these two values.
  const std::int64_t from = diamond ? XRedeemRewardUtil::diamondAtom() : XRedeemRewardUtil::goldAtom();
  XRedeemRewardUtil::AddReward(kind, _reward.reward, false);
  ui::Label* label = home != nullptr ? (diamond ? home->diamondLabel() : home->goldLabel()) : nullptr;
  if (label != nullptr && top != nullptr) {
    const std::int64_t to = diamond ? XRedeemRewardUtil::diamondAtom() : XRedeemRewardUtil::goldAtom();
    ui::Object* target = label->iconObject();
    RunTextUtil::ShowFlyAni(Icon(kind), top, target, 20, start.x, start.y, target != nullptr ? target->width() : 0.f,
                            nullptr);
    // The count-up starts 0.8 seconds later, when the home may have closed, so the title is held
    // through a Ref and tested again inside the callback.
    ui::Ref<ui::Object> text(label->titleObject());
    After(top, 0.8f, [text, from, to] {
      if (ui::Object* t = text.get())
        Orvane::TweenTool::RunNumber(t, from, to, tw::NumberMode::ThousandAtom, "", "", 1.f);
    });
  }
  if (top != nullptr) {
    // The count-up begins at 0.8 seconds and takes one second, so it ends at 1.8, just before
    // updates resume at 1.9. Resuming earlier could overwrite the running number. The timer sits
    // on the top layer because this popup closes right away.
    After(top, 1.9f, [] { XRedeemDialogV3::set_stopUpdateReward(false); });
  } else {
    // Without a top layer the timer would not run and the counters would stay frozen, so updates
    // resume at once.
    XRedeemDialogV3::set_stopUpdateReward(false);
  }
  Close();
}

}  // namespace Redeem

// [SECTION] Opening by name

void RedeemScreens::OpenXRedeemDialog() { Redeem::XRedeemDialog::OpenDialog(); }
void RedeemScreens::OpenXRedeemDialogV2() { Redeem::XRedeemDialogV2::OpenDialog(); }
void RedeemScreens::OpenXRedeemDialogV3() { Redeem::XRedeemDialogV3::OpenDialog(); }
