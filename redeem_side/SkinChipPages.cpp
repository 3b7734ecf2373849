/*
 * Builds the skin pages of layouts 1, 2, 3, 5 and 6 and the rows and cards inside them. Pages ask
 * SkinChipPresenter for show entries and create a row per entry; a count change makes the rows
 * read their entries again. Taps end in the shared rules DoRedeem and DoVideoClaim, which check
 * the presenter's current state before opening a dialog. Layout 1 takes its rows from a pool and
 * gives them back on exit, while layouts 2, 3 and 6 create theirs afresh. Layout 5 has no rows,
 * just one bar for the universal chips.
 */
#include "redeem_side/SkinChipPages.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/Log.h"
#include "framework/LanguageMgr.h"
#include "framework/SPlayer.h"
#include "framework/Util.h"
#include "framework/tw.h"
#include "game/BigTips.h"
#include "redeem/RedeemInitMgr.h"
#include "redeem/RedeemScreens.h"
#include "redeem/RunTextComp.h"
#include "redeem/TestPanel.h"
#include "redeem/UserInfoEditBoxes.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemDialogV5.h"
#include "redeem/XRedeemHelper.h"
#include "redeem/XRedeemHomes.h"
#include "redeem/XRedeemSubmitDialogs.h"
#include "redeem/XRedeemTestModeDialog.h"
#include "redeem/XRedeemUiObjPool.h"
#include "redeem_side/SkinRewardWidgets.h"
#include "redeem_side/SkinUtil.h"
#include "sdk/AdSdkPresenter.h"
#include "ui/Component.h"
#include "ui/Controller.h"
#include "ui/List.h"
#include "ui/Package.h"
#include "ui/Text.h"

using Orvane::tw;

namespace {

constexpr const char* kCommonPkg = "XCommon";
constexpr const char* kTestButton = "skin_测试按钮";

SkinChipPresenter& Chips() { return SkinChipPresenter::Instance(); }

void SetPage(ui::Component* com, const char* controller, const std::string& page) {
  if (com == nullptr) return;
  if (ui::Controller* c = com->GetController(controller)) c->SetSelectedPage(page);
}

// A null component, an unknown path or a child of another type all give null, so callers test the
// result instead of relying on the authored page.
template <class T>
T* Child(ui::Component* com, const std::string& path) {
  return com != nullptr ? dynamic_cast<T*>(com->GetChildByPath(path)) : nullptr;
}

void ShowText(ui::TextField* text, const std::string& key) {
  if (text != nullptr) Orvane::LanguageMgr::Instance().SetText(text, key);
}

// The skin collect icon of the configuration adapter.
// A package without that picture shows none.
std::string SkinIcon() {
  std::string url = XRedeemHelper::configAdapter().GetRewardTypeIcon(GameOutType::Skin);
  return ui::Package::GetItemByURL(url) != nullptr ? url : std::string();
}

void ShowBar(ui::ProgressBar* bar, ui::TextField* title, std::int64_t cur, std::int64_t max) {
  if (bar != nullptr) {
    // A negative size becomes an empty range for the bar, while the title below still prints the
    // amounts as they came.
    bar->SetMax(static_cast<double>(std::max<std::int64_t>(max, 0)));
    bar->SetValue(static_cast<double>(cur));
  }
  if (title != nullptr) title->SetText(SkinChipPages::BarText(cur, max));
}

// The claim button of a row: hidden once nothing is left to claim, and its state.
void ShowClaim(ui::Button* btn, const SkinChipShowEntry& e) {
  if (btn == nullptr) return;
  if (e.isClaimLimit) {
    btn->SetAlpha(0.f);
    btn->SetTouchable(false);
    btn->SetVisible(false);
  } else {
    // Every property hidden above is set back here, because a pooled row may have been hidden for
    // the skin it showed before.
    btn->SetAlpha(1.f);
    btn->SetTouchable(true);
    btn->SetVisible(true);
  }
}

void ShowClaimState(ui::Button* btn, ui::TextField* time, RedeemGameType game, const SkinChipShowEntry& e) {
  if (btn == nullptr || btn->isDisposed()) return;
  // ClaimState fills this with the seconds left, so the button's page and its time text come from
  // the same reading of the clock.
  std::int64_t left = 0;
  SetPage(btn, "tab", SkinChipPages::ClaimState(game, e, &left));
  if (time != nullptr) time->SetText(Orvane::Util::FormatSeconds(left, 3));
}

// Drops the presenter, player and language subscriptions keyed by `obj` when it is disposed.
void DropSubscriptionsOnDispose(ui::Object* obj) {
  // The key is the object's own address, which the rows also subscribe under. Without the removal,
  // a later count change, second tick or language change would call into a disposed row. Disposal
  // can also come when no session is current, and the removal is then skipped.
  obj->onDisposed().Add([key = static_cast<const void*>(obj)] {
    if (!Orvane::Session::HasCurrent()) return;
    SkinChipPresenter::Instance().listener.Remove(key);
    Orvane::SPlayer::RemoveAllListener(key);
    Orvane::LanguageMgr::Instance().listener.Remove(key);
  });
}

void AddPackage(const char* name) {
  // A failed load is logged and swallowed so that the page still opens. Code that depends on the
  // package has to check for it, as PreloadRowsV1 does.
  try {
    ui::Package::AddPackage(std::string("ui/") + name);
  } catch (const std::exception& ex) {
    engine::Log::Error(std::string("SkinChipPages: the UI package ") + name + " did not load: " + ex.what());
  }
}

void SetBannerAd(bool on) {
  if (Orvane::Session::HasCurrent()) GameSdk::AdSdkPresenter::Instance().SetBannerVisible(on);
}

// The main game of layouts 3 and 6: the first of the game list (FF without one).
RedeemGameType FirstListedGame() {
  const std::vector<RedeemGameType> games = XRedeemPresenter::Instance().GetGameList();
  return games.empty() ? RedeemGameType::FF : games.front();
}

}  // namespace

// [SECTION] Shared rules

std::string SkinChipPages::ItemUrl(std::string_view package, std::string_view item) {
  // Looks the item up before making its URL, so a picture that a configuration names but the
  // package lacks becomes an empty icon and a log entry.
  const ui::Package* pkg = ui::Package::GetByName(package);
  if (pkg == nullptr || item.empty() || pkg->GetItem(item) == nullptr) {
    SkinUtil::LogTag({std::string("no picture"), std::string(package), std::string(item)});
    return std::string();
  }
  return ui::Package::MakeURL(package, item);
}

std::string SkinChipPages::BarText(std::int64_t cur, std::int64_t max) {
  // Both amounts are in units of 1/10000 chip: 25000 and 100000 stand for 2.5 of 10 chips.
  return SkinUtil::ToValueString(cur).append("/").append(SkinUtil::ToValueString(max));
}

void SkinChipPages::DoRedeem(RedeemGameType game, int skinId) {
  // Asks the presenter for the progress now rather than using the row's entry, which may be out of
  // date. This value is measured against kComplete, while an entry's progress counts as complete
  // from 1.
  if (Chips().GetCurProgress(game, skinId) < SkinChipPresenter::kComplete) {
    BigTips::ShowTips(ResultCode::NotEnoughSkinChip);
    return;
  }
  Redeem::XRedeemInputDialog::OpenDialogWith(game, GameOutType::Skin, skinId);
}

void SkinChipPages::DoVideoClaim(RedeemGameType game, const SkinChipShowEntry& entry, ui::Object* endNode) {
  const int id = entry.skinChipId;
  // The day's limit is tested before the cooldown, so a player who has used up the videos is told
  // to come back tomorrow rather than to wait a few seconds.
  if (Chips().IsVideoLimit(game, id, true)) {
    BigTips::ShowTips(ResultCode::ContinueTomorrowTps);
    return;
  }
  // Reads rewardTime from the presenter, not from the entry passed in. The bound is inclusive to
  // agree with ClaimState: with a rewardTime of 1000, a tap at 1000 is still told to wait and one
  // at 1001 goes on.
  if (Chips().GetCurRewardChipData(game, id).rewardTime >= Orvane::Util::localTimeStamp()) {
    BigTips::ShowTips(ResultCode::WaitInfo);
    return;
  }
  const auto& open = OpenVideoClaim.get();
  if (!open) {
    engine::Log::Warning("SkinChipPages: the skin chip reward dialog is not available; nothing claimed");
    return;
  }
  open(game, entry, endNode);
}

std::string SkinChipPages::ClaimState(RedeemGameType game, const SkinChipShowEntry& entry, std::int64_t* secondsLeft) {
  const std::int64_t now = Orvane::Util::localTimeStamp();
  // Clamped so that a cooldown already over reads as 0 instead of a negative time.
  const std::int64_t left = std::max<std::int64_t>(0, entry.rewardTime - now);
  if (secondsLeft != nullptr) *secondsLeft = left;
  // The limit wins over the cooldown, but secondsLeft has already been written by then, so a
  // limited row still gets a valid time.
  if (Chips().IsVideoLimit(game, entry.skinChipId)) return "limit";
  // With a rewardTime of 1000, the clock at 970 gives "cooling" with 30 seconds left, at 1000
  // still "cooling" with 0 left, and at 1001 "title".
  return entry.rewardTime < now ? "title" : "cooling";
}

// Takes a function instead of an entry, because the buttons outlive the entry the row showed when
// they were made.
void SkinChipPages::SetupRowTestButtons(ui::Component* row, std::function<SkinChipShowEntry()> entry) {
  auto* list = Child<ui::List>(row, "testList");
  if (list == nullptr) return;
  const bool show = Orvane::Util::IsTestMode && !XRedeemTestModeDialog::HideTestBtn;
  list->SetVisible(show);
  list->SetTouchable(show);
  // Visibility has been updated by this point, so calling again for a reused row follows test mode
  // without adding the buttons a second time.
  if (!show || list->numChildren() > 0) return;
  struct Op {
    std::string title;
    std::int64_t chips = 0;
    std::int64_t seconds = 0;
  };
  std::vector<Op> ops;
  // Amounts are in units, so the first button adds 0.1 chip and 500000 adds 50 chips.
  for (std::int64_t units : {1000, 10000, 50000, 100000, 500000, 0})
    ops.push_back({"+" + SkinUtil::ToValueString(units), units, 0});
  for (std::int64_t s : {60, 300}) ops.push_back({"-" + std::to_string(s) + "s", 0, s});
  for (const Op& op : ops) {
    // The item is looked up first, so a package without the test button yields null here and the
    // row simply gets no buttons.
    ui::Object* made = ui::Package::GetItemByURL(ui::Package::MakeURL(kCommonPkg, kTestButton)) != nullptr
                           ? ui::Package::CreateObject(kCommonPkg, kTestButton)
                           : nullptr;
    auto* btn = dynamic_cast<ui::Button*>(made);
    if (btn == nullptr) {
      // An object of another type is disposed, as nothing else would own it. The loop then ends,
      // since each button comes from the same item and would fail alike.
      if (made != nullptr) made->Dispose();
      return;
    }
    btn->SetTitle(op.title);
    btn->onClick().Add([entry, op] {
      // Read at the tap, so a pooled row now showing another skin changes that skin and not the
      // one it was built with.
      const SkinChipShowEntry e = entry();
      // A nonzero time marks a cooldown button: "-60s" carries 0 chips and 60 seconds, the chip
      // buttons carry 0 seconds.
      if (op.seconds > 0) {
        Chips().test_coolingTime(e.gameType, e.skinChipId, op.seconds);
      } else {
        Chips().test_AddRewardChipCount(e.gameType, e.skinChipId, op.chips);
      }
    });
    list->AddChild(btn);
  }
}

void SkinChipPages::SetupPageTestButton(Orvane::SDialog& page) {
  ui::Object* btn = page.names()["btnTest"].asObject();
  if (btn == nullptr) return;
  TestPanelOpener::Bind(page, btn, RedeemScreens::OpenXRedeemTestModeDialog, TestPanelOpener::Rule::Hideable);
}

void SkinChipPages::Install() {
  // Filled only while empty, so Install may run again without replacing a function already set.
  if (!XRedeemSkinSeams::PreloadSkinRowsV1.get())
    XRedeemSkinSeams::PreloadSkinRowsV1 = std::function<void()>(PreloadRowsV1);
  // A stand-in a test put in place first stays.
  if (!OpenVideoClaim.get()) {
    OpenVideoClaim = std::function<void(RedeemGameType, const SkinChipShowEntry&, ui::Object*)>(
        [](RedeemGameType game, const SkinChipShowEntry& entry, ui::Object* endNode) {
          // Repacks the arguments into the reward dialog's info, marked as coming from the skin
          // shop's video. The endNode travels along as the place for the chips to fly to; for a
          // layout 1 or 2 row that is its progress bar.
          SkinChipRewardInfo info;
          info.gameType = game;
          info.fromId = SkinFromId::skinShop_video;
          info.showEntry = entry;
          info.endNode = endNode;
          SkinChipRewardDialog::OpenDialogWith(info, 1);
        });
  }
}

void SkinChipPages::PreloadRowsV1() {
  AddPackage(kPkgV1);
  if (ui::Package::GetByName(kPkgV1) == nullptr) return;
  // Must come before the preload: rows built before the class is bound would be plain objects, and
  // InitRedeemList refuses those.
  ui::Package::SetExtension<SkinChipItem>(SkinChipItem::UI_URL);
  XRedeemUiObjPool::instance().PreloadObject(SkinChipItem::UI_URL, kPreloadRows);
}

// [SECTION] Layout 1: rows

void SkinChipItem::OnConstruct() {
  // Runs once for a row object, while Init runs again for each use from the pool. Handlers and
  // subscriptions are therefore added here; in Init they would pile up, and one tap would act
  // several times.
  ui::Label::OnConstruct();
  _gameIcon = GetChild("gameIcon");
  _nameText = dynamic_cast<ui::TextField*>(GetChild("nameText"));
  _infoText = dynamic_cast<ui::TextField*>(GetChild("infoText"));
  _progressBar = dynamic_cast<ui::ProgressBar*>(GetChild("progressBar"));
  if (_progressBar != nullptr) _progressTitle = dynamic_cast<ui::TextField*>(_progressBar->GetChild("m_title"));
  _btnRedeem = dynamic_cast<ui::Button*>(GetChild("btnRedeem"));
  _btnClaim = dynamic_cast<ui::Button*>(GetChild("btnClaim"));
  if (_btnClaim != nullptr) _btnClaimTime = dynamic_cast<ui::TextField*>(_btnClaim->GetChild("time"));
  // Held by the row, so they stay while it waits in the pool; dropped when it is disposed.
  Orvane::SPlayer::listener().OnSecondTick(this, [this] { OnSecondTick(); });
  if (_btnRedeem != nullptr) _btnRedeem->onClick().Add([this] { DoRedeem(); });
  if (_btnClaim != nullptr) _btnClaim->onClick().Add([this] { DoClaim(); });
  Orvane::LanguageMgr::AddObserver(this);
  Orvane::LanguageMgr::Instance().listener.OnLanguageChange(this, [this] {
    // A row that was preloaded but not yet used has no entry to show, so a language change must
    // pass it by.
    if (_hasInit) UpdateUI();
  });
  DropSubscriptionsOnDispose(this);
  SkinChipPages::SetupRowTestButtons(this, [this] { return _showEntry; });
}

void SkinChipItem::Init(const SkinChipShowEntry& entry) {
  _hasInit = true;
  _showEntry = entry;
  // The pool hands rows back fully shown: the test list follows test mode again.
  SkinChipPages::SetupRowTestButtons(this, [this] { return _showEntry; });
  UpdateUI();
}

void SkinChipItem::UpdateAllDataUI() {
  if (!_hasInit) return;
  // The old entry supplies the game and skin id, and the rest is read anew, so this picks up new
  // counts, cooldown and limit together.
  _showEntry = Chips().GetSkinChipShowEntry(_showEntry.gameType, _showEntry.skinChipId);
  UpdateUI();
}

void SkinChipItem::UpdateUI() {
  const SkinChipShowEntry& e = _showEntry;
  if (_gameIcon != nullptr) _gameIcon->SetIcon(SkinChipPages::ItemUrl(SkinChipPages::kPkgV1, e.iconUrl));
  ShowText(_nameText, e.name);
  ShowText(_infoText, e.info);
  // Without a description the name moves to the middle of the row.
  SetPage(this, "tabNamePos", e.info.empty() ? "center" : "top");
  ShowBar(_progressBar, _progressTitle, e.curCount, e.maxCount);
  SetPage(this, "tabBtn", e.progress >= 1 ? "redeem" : "claim");
  ShowClaim(_btnClaim, e);
  // Sets the claim button's page and time at once; otherwise they would stay those of the previous
  // entry until the next second.
  OnSecondTick();
}

void SkinChipItem::OnSecondTick() {
  // Rows waiting in the pool are still ticked, so this can run before the first Init.
  if (!_hasInit || isDisposed()) return;
  ShowClaimState(_btnClaim, _btnClaimTime, _showEntry.gameType, _showEntry);
}

void SkinChipItem::DoRedeem() { SkinChipPages::DoRedeem(_showEntry.gameType, _showEntry.skinChipId); }

void SkinChipItem::DoClaim() { SkinChipPages::DoVideoClaim(_showEntry.gameType, _showEntry, _progressBar); }

// [SECTION] Layout 1: page

void SkinChipDialog::OnInit() {
  Redeem::RedeemLayoutContent::LoadCommon();
  AddPackage(RedeemInitMgr::redeemPkgV1);  // the tab pictures and the banners
  AddPackage(SkinChipPages::kPkgV1);
  // Bound before InitRedeemList asks the pool for rows, so the page also works when nothing was
  // preloaded.
  ui::Package::SetExtension<SkinChipItem>(SkinChipItem::UI_URL);
  SetContentWith(SkinChipPages::kPkgV1, "皮肤碎片-首页", FixMode::Full);
}

void SkinChipDialog::OnEnter() {
  _allGameTypes = Chips().AllGameTypes();
  _topList = names()["topList"].asList();
  _banner = names()["banner"].asObject();
  for (std::size_t i = 0; i < _allGameTypes.size(); ++i) {
    auto* tab = dynamic_cast<ui::Button*>(ui::Package::CreateObject(SkinChipPages::kPkgV1, "皮肤兑换厂家-item"));
    if (tab == nullptr) continue;
    tab->SetIcon(RedeemInitMgr::GetGameTopIcon(_allGameTypes[i]));
    if (ui::List* list = _topList.get()) list->AddChild(tab);
    _topItemList.emplace_back(tab);
    const int index = static_cast<int>(i);
    // Captures the position, not the game, because the page controller, the lists and the banner
    // are chosen by index.
    AddButtonClick(tab, [this, index] { SetTopItemIndex(index); });
  }
  // The middle tab is the main game; with fewer games the first is shown.
  SetTopItemIndex(_allGameTypes.size() >= 2 ? 1 : 0);
  InitRedeemList();
  // Opening this page counts as completing the finger guide: CheckSkinChipGuide stops at any
  // nonzero id.
  Chips().set_guideId(1);
  // One subscription serves the whole page and refreshes its rows. The pooled rows do not listen
  // for counts themselves, or they would keep reacting while in the pool.
  Chips().listener.OnSkinChipCountChange(this, [this] { UpdateItemUi(); });
  SkinChipPages::SetupPageTestButton(*this);
}

void SkinChipDialog::InitTouchListener() {
  AddButtonClick("btnClose", [this] { Close(); });
  AddButtonClick("btnInfo", [] { Redeem::XRedeemRuleDialog::OpenDialog(); });
}

void SkinChipDialog::SetTopItemIndex(int index) {
  _gameIndex = index;
  // Index 1 selects the page "game_1"; the rows in "game_list_1" come from the list at that same
  // index.
  SetPage(contentPane(), "tabGame", "game_" + std::to_string(index));
  UpdateTopListItem();
  // The bounds matter with no games at all: OnEnter still selects index 0, which then has no
  // banner to show.
  if (ui::Object* banner = _banner.get();
      banner != nullptr && index >= 0 && static_cast<std::size_t>(index) < _allGameTypes.size())
    banner->SetIcon(RedeemInitMgr::GetSkinBannerIcon(_allGameTypes[static_cast<std::size_t>(index)]));
}

void SkinChipDialog::UpdateTopListItem() {
  for (std::size_t i = 0; i < _topItemList.size(); ++i) {
    ui::Button* tab = _topItemList[i].get();
    if (tab == nullptr) continue;
    const bool on = static_cast<int>(i) == _gameIndex;
    SetPage(tab, "tabActive", on ? "show" : "hide");
    // The chosen tab grows to 1.2 times its size and the others shrink back to 1.
    tw::RunTween(tab, tw::ScaleTo(0.2f, on ? 1.2f : 1.f));
  }
}

void SkinChipDialog::InitRedeemList() {
  const std::vector<std::vector<SkinChipShowEntry>> lists = Chips().GetAllSkinChipShowList();
  for (std::size_t i = 0; i < lists.size(); ++i) {
    auto* list = Child<ui::List>(contentPane(), "game_list_" + std::to_string(i));
    if (list == nullptr) {
      engine::Log::Warning("SkinChipDialog: no list for game index " + std::to_string(i));
      continue;
    }
    for (const SkinChipShowEntry& entry : lists[i]) {
      // The pool answers nothing, or a plain object, when the row is not authored or its
      // class is not bound: such an answer is never added.
      ui::Object* obj = XRedeemUiObjPool::instance().GetObject(SkinChipItem::UI_URL);
      auto* row = dynamic_cast<SkinChipItem*>(obj);
      if (row == nullptr) {
        engine::Log::Warning("SkinChipDialog: no skin row at " + std::string(SkinChipItem::UI_URL));
        // Goes back to the pool it came from, so the refused object is not leaked.
        if (obj != nullptr) XRedeemUiObjPool::instance().ReturnObject(obj);
        // Ends the whole fill and not just this row, because the remaining rows use the same URL
        // and would fail in the same way.
        return;
      }
      list->AddChild(row);
      // Replaces whatever entry the pooled row showed last, and must precede any refresh through
      // UpdateAllDataUI.
      row->Init(entry);
      _skinItemList.emplace_back(row);
    }
  }
}

void SkinChipDialog::UpdateItemUi() {
  for (const ui::Ref<SkinChipItem>& row : _skinItemList)
    if (SkinChipItem* r = row.get()) r->UpdateAllDataUI();
}

void SkinChipDialog::OnExit() {
  // Rows belong to the pool, so they are handed back instead of being left to the closing page. A
  // row disposed in the meantime reads as null through its Ref and is skipped.
  for (const ui::Ref<SkinChipItem>& row : _skinItemList)
    if (SkinChipItem* r = row.get()) XRedeemUiObjPool::instance().ReturnObject(r);
  _skinItemList.clear();
  // The count subscription captures this page and calls UpdateItemUi on it, so it must not outlive
  // the page.
  Chips().listener.Remove(this);
  Orvane::SPlayer::RemoveAllListener(this);
}

// [SECTION] Layout 2: rows

void SkinChipItemV2::Init(const SkinChipShowEntry& entry) {
  // Meant to run once per row: it adds click handlers and subscriptions as well as filling the
  // row. That suits layout 2, where OnSwitchGameTab creates new rows for every switch instead of
  // reusing them.
  _skinChipId = entry.skinChipId;
  _skinEntry = entry;
  _iconLabel = GetChildByPath("iconLoader.icon");
  _nameText = dynamic_cast<ui::TextField*>(GetChild("nameText"));
  _progressBar = dynamic_cast<ui::ProgressBar*>(GetChild("bar"));
  if (_progressBar != nullptr) _progressTitle = dynamic_cast<ui::TextField*>(_progressBar->GetChild("m_title"));
  _btnRedeem = dynamic_cast<ui::Button*>(GetChild("btnRedeem"));
  _btnClaim = dynamic_cast<ui::Button*>(GetChild("btnClaim"));
  if (_btnClaim != nullptr) _btnClaimTime = dynamic_cast<ui::TextField*>(_btnClaim->GetChild("time"));
  if (_btnRedeem != nullptr)
    _btnRedeem->onClick().Add([this] { SkinChipPages::DoRedeem(_skinEntry.gameType, _skinChipId); });
  if (_btnClaim != nullptr)
    _btnClaim->onClick().Add([this] { SkinChipPages::DoVideoClaim(_skinEntry.gameType, _skinEntry, _progressBar); });
  UpdateUi();
  // Unlike a layout 1 row, this one listens for counts itself, so the page needs no list of its
  // rows.
  Chips().listener.OnSkinChipCountChange(this, [this] { UpdateShowEntry(); });
  Orvane::SPlayer::listener().OnSecondTick(this, [this] { OnSecondTick(); });
  Orvane::LanguageMgr::AddObserver(this);
  Orvane::LanguageMgr::Instance().listener.OnLanguageChange(this, [this] { ShowText(_nameText, _skinEntry.name); });
  DropSubscriptionsOnDispose(this);
  SkinChipPages::SetupRowTestButtons(this, [this] { return _skinEntry; });
}

void SkinChipItemV2::UpdateShowEntry() {
  // The game comes from the entry about to be replaced, the skin from the id kept at Init.
  _skinEntry = Chips().GetSkinChipShowEntry(_skinEntry.gameType, _skinChipId);
  UpdateUi();
}

void SkinChipItemV2::UpdateUi() {
  const SkinChipShowEntry& e = _skinEntry;
  if (_iconLabel != nullptr) _iconLabel->SetIcon(SkinChipPages::ItemUrl("XRedeemV2", e.iconUrl));
  ShowText(_nameText, e.name);
  if (_progressBar != nullptr) {
    // The bar carries its own icon, taken from the configuration adapter and left empty when no
    // package has the picture.
    if (ui::Object* icon = _progressBar->GetChild("icon")) icon->SetIcon(SkinIcon());
  }
  ShowBar(_progressBar, _progressTitle, e.curCount, e.maxCount);
  SetPage(this, "tabBtn", e.progress >= 1 ? "redeem" : "claim");
  ShowClaim(_btnClaim, e);
  OnSecondTick();
}

void SkinChipItemV2::OnSecondTick() {
  if (isDisposed()) return;
  ShowClaimState(_btnClaim, _btnClaimTime, _skinEntry.gameType, _skinEntry);
}

// [SECTION] Layout 2: page

void SkinChipDialogV2::OnInit() {
  Redeem::RedeemLayoutContent::LoadCommon();
  // Bound before the content is created, so that the marquee is built as a RunTextComp; otherwise
  // the cast in OnEnter gives null and the text is not started.
  ui::Package::SetExtension<RunTextComp>(kMarqueeUrl);
  SetContentWith("XRedeemV2", "皮肤首页V2", FixMode::Full);
}

ui::List* SkinChipDialogV2::itemList() const { return Child<ui::List>(contentPane(), "itemList"); }

void SkinChipDialogV2::OnEnter() {
  _btnBack = names()["btnBack"].asButton();
  _btnRule = names()["btnRule"].asButton();
  if (auto* marquee = dynamic_cast<RunTextComp*>(names()["bottomText"].asObject()))
    marquee->Init(RunTextComp::fromId_Skin);
  InitGameEntries();
  SkinChipPages::SetupPageTestButton(*this);
}

void SkinChipDialogV2::InitTouchListener() {
  AddButtonClick("btnBack", [this] { Close(); });
  AddButtonClick("btnRule", [] { Redeem::XRedeemRuleDialog::OpenDialog(); });
}

void SkinChipDialogV2::InitGameEntries() {
  _gameList = names()["gameList"].asList();
  ui::List* list = _gameList.get();
  if (list == nullptr) return;
  const std::vector<GameShowEntry> games = XRedeemPresenter::Instance().GetGameShowList();
  for (const GameShowEntry& entry : games) {
    auto* tab = ui::Package::CreateObjectFromURL<Redeem::GameSelectItemV2>(Redeem::GameSelectItemV2::ITEMURL);
    if (tab == nullptr) continue;
    tab->Init(entry);
    // The handler keeps its own copy of the entry, since the list it came from is gone once this
    // method returns.
    AddButtonClick(tab, [this, entry] { OnSwitchGameTab(entry); });
    list->AddChild(tab);
  }
  if (games.empty()) return;
  list->SetSelectedIndex(0);
  // The rows are filled by this direct call, because the tab handler above waits for a click.
  OnSwitchGameTab(games.front());
}

void SkinChipDialogV2::OnSwitchGameTab(const GameShowEntry& entry) {
  ui::List* items = itemList();
  if (items == nullptr) return;
  _shownGame = entry.gameType;
  // Disposing the old rows also drops their subscriptions; rows merely taken off the list would go
  // on answering count changes and ticks.
  items->RemoveChildren(0, -1, true);
  for (const SkinChipShowEntry& skin : Chips().GetSkinChipShowList(entry.gameType)) {
    auto* row = ui::Package::CreateObjectFromURL<SkinChipItemV2>(SkinChipItemV2::ITEMURL);
    if (row == nullptr) continue;
    items->AddChild(row);
    row->Init(skin);
  }
}

// [SECTION] Layouts 3 and 6: cards

void SkinCardItem::Init(RedeemGameType game, const SkinChipShowEntry& entry) {
  // Runs once per card, since it adds a click handler and subscriptions. The game is kept apart
  // from the entry because UpdateUi replaces the entry.
  _gameType = game;
  _skinChipId = entry.skinChipId;
  _skinEntry = entry;
  _iconLabel = GetChildByPath("iconLoader.icon");
  _nameText = dynamic_cast<ui::TextField*>(GetChild("nameText"));
  _barNode = dynamic_cast<ui::Component*>(GetChild("barNode"));
  if (_barNode != nullptr) {
    _progressBar = dynamic_cast<ui::ProgressBar*>(_barNode->GetChild("bar"));
    _progressTitle = dynamic_cast<ui::TextField*>(_barNode->GetChild("title"));
  }
  // The whole card is the redeem button. It has no claim button, so it needs no second tick
  // either.
  onClick().Add([this] { SkinChipPages::DoRedeem(_gameType, _skinChipId); });
  UpdateUi();
  // UpdateUi reads the entry anew by itself, so no separate step has to fetch it first.
  Chips().listener.OnSkinChipCountChange(this, [this] { UpdateUi(); });
  Orvane::LanguageMgr::AddObserver(this);
  Orvane::LanguageMgr::Instance().listener.OnLanguageChange(this, [this] { ShowName(); });
  DropSubscriptionsOnDispose(this);
  SkinChipPages::SetupRowTestButtons(this, [this] { return _skinEntry; });
}

void SkinCardItem::ShowName() { ShowText(_nameText, _skinEntry.name); }

void SkinCardItem::UpdateUi() {
  // The card's own game, the page's main game: with no game chosen the stored main game is
  // no game at all, and its entry would name no skin.
  _skinEntry = Chips().GetSkinChipShowEntry(_gameType, _skinChipId);
  const SkinChipShowEntry& e = _skinEntry;
  // Cards take their larger picture, cardUrl, from the common package, while rows take iconUrl
  // from their layout's package.
  if (_iconLabel != nullptr) _iconLabel->SetIcon(SkinChipPages::ItemUrl(kCommonPkg, e.cardUrl));
  ShowName();
  if (_barNode != nullptr) _barNode->SetIcon(SkinIcon());
  ShowBar(_progressBar, _progressTitle, e.curCount, e.maxCount);
}

// [SECTION] Layout 3: page

void SkinChipDialogV3::OnInit() {
  Redeem::RedeemLayoutContent::LoadCommon();
  // Must precede SetContentWith, or the user box is not built as a UserInfoEditBox and the cast in
  // OnEnter skips its Init.
  ui::Package::SetExtension<UserInfoEditBox>(UserInfoEditBox::kUrl);
  SetContentWith("XRedeemV3", "皮肤首页V3", FixMode::Full);
}

ui::List* SkinChipDialogV3::list() const { return Child<ui::List>(contentPane(), "list"); }

void SkinChipDialogV3::OnEnter() {
  if (auto* box = dynamic_cast<UserInfoEditBox*>(names()["userBox"].asObject())) box->Init();
  UpdateSkinItems();
  SkinChipPages::SetupPageTestButton(*this);
  // The banner ad is off while this page is open; OnClose turns it on again.
  SetBannerAd(false);
  XRedeemPresenter::Instance().listener.OnMainGameChanged(this, [this] { OnSelectGameChanged(); });
}

void SkinChipDialogV3::InitTouchListener() {
  AddButtonClick("btnBack", [this] { Close(); });
  AddButtonClick("btnRule", [] { Redeem::XRedeemRuleDialog::OpenDialog(); });
}

void SkinChipDialogV3::UpdateSkinItems() {
  // Recorded before the list is looked up, so that OnSelectGameChanged compares against the
  // current game even when the page has no list.
  _mainGame = FirstListedGame();
  ui::List* cards = list();
  if (cards == nullptr) return;
  cards->RemoveChildren(0, -1, true);
  for (const SkinChipShowEntry& skin : Chips().GetSkinChipShowList(_mainGame)) {
    auto* card = ui::Package::CreateObjectFromURL<SkinChipItemV3>(SkinChipItemV3::ITEMURL);
    if (card == nullptr) continue;
    cards->AddChild(card);
    card->Init(_mainGame, skin);
  }
}

void SkinChipDialogV3::OnSelectGameChanged() {
  // The notice can arrive without the first listed game having changed. Stopping here spares the
  // cards from being disposed and rebuilt for nothing.
  if (FirstListedGame() == _mainGame) return;
  UpdateSkinItems();
}

void SkinChipDialogV3::OnClose() {
  // The subscription calls into this page, so it ends with the page.
  XRedeemPresenter::Instance().listener.Remove(this);
  SetBannerAd(true);
}

// [SECTION] Layout 6: page

void SkinChipDialogV6::OnInit() {
  Redeem::RedeemLayoutContent::LoadCommon();
  SetContentWith("XRedeemV6", "皮肤首页V6", FixMode::Full);
}

ui::List* SkinChipDialogV6::list() const { return Child<ui::List>(contentPane(), "list"); }

void SkinChipDialogV6::OnEnter() {
  SetBannerAd(false);
  // These buttons sit inside "node", so they are found by path and kept for InitTouchListener.
  _btnBack = Child<ui::Object>(contentPane(), "node.btnClose");
  _btnRule = Child<ui::Object>(contentPane(), "node.btnRule");
  UpdateSkinItems();
  SkinChipPages::SetupPageTestButton(*this);
  ShowBanner();
  XRedeemPresenter::Instance().listener.OnMainGameChanged(this, [this] { OnSelectGameChanged(); });
}

void SkinChipDialogV6::ShowBanner() {
  // Reads _mainGame, so it has to follow UpdateSkinItems both on entering and on a game change;
  // the other way round, the banner would show the previous game.
  if (ui::Object* label = Child<ui::Object>(contentPane(), "banner.iLabel"))
    label->SetIcon(RedeemInitMgr::GetGameIconV6(_mainGame));
}

void SkinChipDialogV6::InitTouchListener() {
  // Looked up here if OnEnter has not done it yet, so the two methods work in either order. A
  // button the page lacks is simply not wired.
  if (_btnBack.get() == nullptr) _btnBack = Child<ui::Object>(contentPane(), "node.btnClose");
  if (_btnRule.get() == nullptr) _btnRule = Child<ui::Object>(contentPane(), "node.btnRule");
  if (_btnBack.get() != nullptr) AddButtonClick(_btnBack.get(), [this] { Close(); });
  if (_btnRule.get() != nullptr) AddButtonClick(_btnRule.get(), [] { Redeem::XRedeemRuleDialog::OpenDialog(); });
}

void SkinChipDialogV6::UpdateSkinItems() {
  _mainGame = FirstListedGame();
  ui::List* cards = list();
  if (cards == nullptr) return;
  cards->RemoveChildren(0, -1, true);
  for (const SkinChipShowEntry& skin : Chips().GetSkinChipShowList(_mainGame)) {
    auto* card = ui::Package::CreateObjectFromURL<SkinChipItemV6>(SkinChipItemV6::ITEMURL);
    if (card == nullptr) continue;
    cards->AddChild(card);
    card->Init(_mainGame, skin);
  }
}

void SkinChipDialogV6::OnSelectGameChanged() {
  if (FirstListedGame() == _mainGame) return;
  UpdateSkinItems();
  // Layout 3 has no such step; here the banner names the game and must change along with the
  // cards.
  ShowBanner();
}

void SkinChipDialogV6::OnClose() {
  XRedeemPresenter::Instance().listener.Remove(this);
  // Undoes the hiding in OnEnter; without it, the banner ad would stay off after the page closes.
  SetBannerAd(true);
}

// [SECTION] Layout 5: page

void SkinChipDialogV5::OnInit() {
  Redeem::RedeemLayoutContent::LoadCommon();
  SetContentWith("XRedeemV5", "皮肤首页V5", FixMode::Full);
}

void SkinChipDialogV5::OnEnter() {
  _tipsText = names()["tipsText"].asRichTextField();
  _barNode = names()["barNode"].asLabel();
  if (ui::Label* node = _barNode.get()) {
    node->SetIcon(SkinIcon());
    _progressBar = dynamic_cast<ui::ProgressBar*>(node->GetChild("bar"));
    _progressTitle = dynamic_cast<ui::TextField*>(node->GetChild("title"));
  }
  _btnApply = names()["btnApply"].asObject();
  // Starts grayed; UpdateBarNode right below lifts that if the chips already suffice.
  if (ui::Object* apply = _btnApply.get()) apply->SetGrayed(true);
  UpdateBarNode();
  UpdateSkinItems();
  SkinChipPages::SetupPageTestButton(*this);
  if (ui::RichTextField* tips = _tipsText.get()) {
    // The target goes into the text's "count" variable, formatted like the bar's title so that
    // both show the same number.
    tips->SetVar("count", SkinUtil::ToValueString(Chips().skinChipTargetAtom()));
    tips->FlushVars();
  }
  XRedeemPresenter::Instance().listener.OnMainGameChanged(this, [this] { OnSelectGameChanged(); });
  // The bar and the apply button follow the chip total; the game picture has its own subscription
  // above.
  Chips().listener.OnSkinChipCountChange(this, [this] { UpdateBarNode(); });
}

void SkinChipDialogV5::InitTouchListener() {
  AddButtonClick("btnApply", [this] { DoRedeem(); });
  AddButtonClick("btnBack", [this] { Close(); });
  AddButtonClick("btnReturn", [this] { Close(); });
  AddButtonClick("btnRecord", [] { Redeem::RecordDialogV5::OpenDialog(); });
}

void SkinChipDialogV5::UpdateBarNode() {
  SkinChipPresenter& p = Chips();
  const std::int64_t target = p.skinChipTargetAtom();
  if (ui::ProgressBar* bar = _progressBar.get()) {
    // The bar runs in whole chips and the title in units: a target of 500000 units makes a maximum
    // of 50.
    bar->SetMax(static_cast<double>(target / SkinChipPresenter::kUnitsPerChip));
    bar->SetValue(static_cast<double>(p.curSkinChipNum()));
  }
  if (ui::TextField* title = _progressTitle.get())
    title->SetText(SkinChipPages::BarText(p.curSkinChipNumAtom(), target));
  if (ui::Object* apply = _btnApply.get()) {
    // Grayed while the chips fall short or after the cash-out. Only the cash-out also blocks
    // touches, so a tap made too early still reaches DoRedeem and gets its tip.
    apply->SetGrayed(p.IsCashOutV5() || p.CurProgressV5() < SkinChipPresenter::kComplete);
    if (p.IsCashOutV5()) apply->SetTouchable(false);
  }
}

void SkinChipDialogV5::UpdateSkinItems() {
  // Uses the first selected game, not the first listed one as layouts 3 and 6 do;
  // OnSelectGameChanged has to compare with the same source.
  _mainGame = XRedeemPresenter::Instance().firstSelectGame();
  ui::Component* content = contentPane();
  ui::Controller* c = content != nullptr ? content->GetController("game_type") : nullptr;
  const std::string page = RedeemGameTypeName(_mainGame);
  // Pages are matched by the game's name. A game without a page leaves the current picture in
  // place.
  if (c != nullptr && c->HasPage(page)) c->SetSelectedPage(page);
}

void SkinChipDialogV5::OnSelectGameChanged() {
  if (XRedeemPresenter::Instance().firstSelectGame() == _mainGame) return;
  UpdateSkinItems();
}

void SkinChipDialogV5::DoRedeem() {
  // The check is repeated here because a grayed button can still be tapped.
  if (Chips().CurProgressV5() < SkinChipPresenter::kComplete) {
    BigTips::ShowTips(ResultCode::NotEnough);
    return;
  }
  // Passes the game recorded by the last UpdateSkinItems and, unlike the other layouts, no skin
  // id.
  Redeem::XRedeemInputDialogV5::OpenDialogWith(_mainGame, GameOutType::Skin);
}

// [SECTION] Opening by name

void RedeemScreens::OpenSkinChipDialog(int layoutVersion) {
  switch (layoutVersion) {
    case 2: SkinChipDialogV2::OpenDialog(); break;
    case 3: SkinChipDialogV3::OpenDialog(); break;
    case 5: SkinChipDialogV5::OpenDialog(); break;
    case 6: SkinChipDialogV6::OpenDialog(); break;
    // Layout 1 and every number without a case of its own, such as 4, open the layout 1 page.
    default: SkinChipDialog::OpenDialog(); break;
  }
}
