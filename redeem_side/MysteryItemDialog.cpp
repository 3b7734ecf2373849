/*
 * Shows one game's mystery-item collection as a progress bar and a list of tiles, and keeps both
 * current while the page is open. InitData fixes the game, OnInit loads the packages and content,
 * and OnEnter finds the widgets, takes a snapshot entry from MysteryItemPresenter and subscribes
 * to its events. Each event leads to UpdateUi, which takes a new snapshot before redrawing. The
 * bar, the tiles and the claim toast all read that one snapshot.
 */
#include "redeem_side/MysteryItemDialog.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "framework/LanguageMgr.h"
#include "framework/Util.h"
#include "game/BigTips.h"
#include "redeem/RedeemInitMgr.h"
#include "redeem/TestPanel.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemSubmitDialogs.h"
#include "redeem_side/MysteryTestModeDialog.h"
#include "ui/Controller.h"
#include "ui/Package.h"

namespace {

// A missing owner, a missing child and a child of another type all end in the same exception, so a
// layout mismatch stops the page on entry with the path named instead of surfacing later as a null
// widget.
template <class T>
T* Need(ui::Component* owner, const char* path) {
  T* found = owner != nullptr ? dynamic_cast<T*>(owner->GetChildByPath(path)) : nullptr;
  if (found == nullptr) {
    throw std::logic_error(std::string("MysteryItemDialog: no child \"") + path +
                           "\" of the expected kind (check the XRedeemV6 item 神秘物品收集页面)");
  }
  return found;
}

// The page draws the currency pictures of its own package, as the layout-6 home does.
std::string CoinIcon(RedeemGameType game) {
  return std::string("ui://") + MysteryItemDialog::kPkg + "/coin-" + RedeemGameTypeName(game);
}
std::string CoinIconBig(RedeemGameType game) {
  return std::string("ui://") + MysteryItemDialog::kPkg + "/coin_big_" + RedeemGameTypeName(game);
}

}  // namespace

void MysteryItemDialog::InitData(const Orvane::Args& args) {
  // The game is chosen once per opening; a later change of the main game does not switch a page
  // that is already open. A missing argument falls back to the current main game.
  _mainGame = args.empty() ? MysteryItemPresenter::Instance().mainGame()
                           : TryGetArgs<RedeemGameType>(args, 0, MysteryItemPresenter::Instance().mainGame());
}

void MysteryItemDialog::OnInit() {
  // The game pictures of XCommon first: the page's labels draw them.
  ui::Package::AddPackage("ui/XCommon");
  // The page's own package has to be registered before SetContentWith creates the content from it.
  ui::Package::AddPackage(std::string("ui/") + kPkg);
  SetContentWith(kPkg, kPage, FixMode::Full);
}

void MysteryItemDialog::OnEnter() {
  ui::Component* content = contentPane();
  names()["banner"]["iLabel"].SetIcon(RedeemInitMgr::GetGameIconV6(_mainGame));
  // Fetched before the title, the bar and the list are filled, since all three read this entry.
  _gameEntry = MysteryItemPresenter::Instance().GetRedeemShowEntry(_mainGame);
  _btnRule = Need<ui::Object>(content, "node.btnRule");
  _btnClose = Need<ui::Object>(content, "node.btnClose");
  _claimBtn = Need<ui::Object>(content, "claimBtn");
  _ico = Need<ui::Object>(content, "ico");
  _iconBig = Need<ui::Object>(content, "iconBig");
  _bar = Need<ui::ProgressBar>(content, "bar");
  _redeemTitle = Need<ui::TextField>(content, "redeemTitle");
  _list = Need<ui::List>(content, "game_list");
  _ico->SetIcon(CoinIcon(_mainGame));
  _iconBig->SetIcon(CoinIconBig(_mainGame));
  _redeemTitle->SetVar("count", Orvane::Util::ToThousandsString(_gameEntry.rewardVal));
  _redeemTitle->FlushVars();
  RedeemInitMgr::ShowGameIcon(Need<ui::Object>(content, "gameTypeIcon.gameTypeIcon.icon"), _mainGame);
  UpdateBar();
  InitRedeemList();
  // The collection page shows its test button in test mode whatever the redeem panel hid.
  TestPanelOpener::Bind(
      *this, content->GetChild("btnTest"), [] { MysteryTestModeDialog::OpenDialog(); },
      TestPanelOpener::Rule::TestModeOnly);
  MysteryItemPresenter& p = MysteryItemPresenter::Instance();
  // Subscribed last, when the widgets that UpdateUi touches are in place. `this` is the owner key
  // that OnExit uses for removal.
  p.listener.OnReward(this, [this] { UpdateUi(); });
  p.listener.OnCountChange(this, [this] { UpdateUi(); });
}

void MysteryItemDialog::OnExit() {
  // Both callbacks capture this page, so they have to go when it closes. The presenter is reached
  // only while a session is current.
  if (Orvane::Session::HasCurrent()) MysteryItemPresenter::Instance().listener.Remove(this);
}

void MysteryItemDialog::InitTouchListener() {
  AddButtonClick(_btnClose.get(), [this] { Close(); });
  AddButtonClick(_claimBtn.get(), [this] { BigTips::ShowTips(ClaimTipsText()); });
  AddButtonClick(_btnRule.get(), [] { Redeem::XRedeemRuleDialog::OpenDialog(); });
}

std::string MysteryItemDialog::ClaimTipsText() const {
  // With a target of 12 and 9 held, the toast says 3.
  const long missing = _gameEntry.collectTarget - _gameEntry.curCount;
  std::string text = Orvane::LanguageMgr::GetLanguageText(kTipsKey);
  const std::string placeholder = "{count}";
  for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at)) {
    const std::string value = std::to_string(missing);
    text.replace(at, placeholder.size(), value);
    // Continuing behind the inserted number lets the loop replace every placeholder without
    // scanning its own output.
    at += value.size();
  }
  return text;
}

void MysteryItemDialog::UpdateUi() {
  // An event can still arrive once the page is disposed, and the widgets must not be touched then.
  if (isDisposed()) return;
  _gameEntry = MysteryItemPresenter::Instance().GetRedeemShowEntry(_mainGame);
  UpdateBar();
  UpdateRedeemList();
}

void MysteryItemDialog::UpdateBar() {
  ui::ProgressBar* bar = _bar.get();
  if (bar == nullptr) return;
  bar->SetMax(_gameEntry.collectTarget);
  bar->SetValue(static_cast<double>(_gameEntry.curCount));
}

void MysteryItemDialog::InitRedeemList() {
  ui::List* list = _list.get();
  if (list == nullptr) return;
  // Old tiles go back to the pool first; otherwise a second call would append to them.
  list->RemoveChildrenToPool();
  // The number of tiles is fixed here, for as long as the page is open.
  _tiles = std::max(0, _gameEntry.collectTarget);
  for (int i = 0; i < _tiles; ++i) list->AddItemFromPool(kTileUrl);
  UpdateRedeemList();
}

void MysteryItemDialog::UpdateRedeemList() {
  ui::List* list = _list.get();
  if (list == nullptr || _gameEntry.collectTarget <= 0) return;
  MysteryItemPresenter& p = MysteryItemPresenter::Instance();
  // Bounded by both the tiles made at opening and the children really present, so a target that
  // changed since cannot index past the list.
  const int count = std::min(_tiles, list->numChildren());
  for (int id = 1; id <= count; ++id) {
    // Item ids start at 1 and list positions at 0, so item 1 is drawn on child 0.
    auto* tile = dynamic_cast<ui::Component*>(list->GetChildAt(id - 1));
    if (tile == nullptr) continue;
    if (ui::Controller* c = tile->GetController("tabShow"))
      c->SetSelectedPage(p.HasGameTypeIndex(_mainGame, id) ? "show" : "hide");
    tile->SetIcon(MysteryItemHelper::GetRewardUrl(_mainGame, id));
    // This second picture is optional in the tile layout, unlike the widgets fetched through Need.
    if (ui::Object* jy = tile->GetChild("jyIcon")) jy->SetIcon(MysteryItemHelper::GetRewardJYUrl(_mainGame, id));
  }
}
