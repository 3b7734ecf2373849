/*
 * Runs the choice of games in two forms. RedeemSelectGameDialog has two steps in one dialog: the
 * presenter's choice count decides whether a tap sets the main game or fills one of two further
 * slots, and submitting the main game animates the cards into the second step. The V3, V5 and V6
 * dialogs each hold a GameChoice instead: Start reads the arguments, Pick moves the selection
 * among the buttons built on entry, and Confirm puts the choice to the presenter, whose refusal
 * leaves the dialog open.
 */
#include "redeem/SelectGameDialogs.h"

#include <algorithm>
#include <string>

#include "framework/LanguageMgr.h"
#include "framework/tw.h"
#include "game/BigTips.h"
#include "redeem/RedeemDialogSeams.h"
#include "redeem/RedeemEventTrack.h"
#include "redeem/RedeemInitMgr.h"
#include "redeem/XRedeemSubmitDialogs.h"
#include "ui/Component.h"
#include "ui/Controller.h"
#include "ui/List.h"
#include "ui/Package.h"

namespace Redeem {

using Orvane::tw;

namespace {

// Stands for no pick and for an empty slot in layouts 1 and 2. GameChoice uses
// RedeemGameType::Error for the same purpose, so the two markers belong to different dialogs.
constexpr RedeemGameType kNone = static_cast<RedeemGameType>(0);

// Accepts a null component and a missing controller, so callers can pass the result of a lookup or
// dynamic_cast straight in.
void SetPage(ui::Component* com, const char* controller, const std::string& page) {
  if (com == nullptr) return;
  if (ui::Controller* c = com->GetController(controller)) c->SetSelectedPage(page);
}

// Runs `fn` after `seconds` unless `owner` is gone by then.
void After(ui::Object* owner, float seconds, std::function<void()> fn) {
  tw::RunTween(owner, tw::Callback(seconds, std::move(fn)));
}

std::string GameTitle(const GameShowEntry& e) { return Orvane::LanguageMgr::GetLanguageText(e.gameName); }

void SetGameIcon(ui::Object* button, RedeemGameType game) {
  auto* com = dynamic_cast<ui::Component*>(button);
  if (com == nullptr) return;
  if (auto* label = dynamic_cast<ui::Component*>(com->GetChild("iLabel")))
    label->SetIcon(RedeemInitMgr::GetGameIcon(game));
}

// Greyed and untouchable, or plain.
void Enable(ui::Object* obj, bool on) {
  if (obj == nullptr) return;
  obj->SetGrayed(!on);
  obj->SetTouchable(on);
}

}  // namespace

// [SECTION] Layouts 1 and 2

void RedeemSelectGameDialog::OnInit() {
  RedeemLayoutContent::LoadCommon();
  SetContentWith("XCommon", "选择游戏页面", FixMode::Center);
}

void RedeemSelectGameDialog::OnEnter() {
  _btnSubmit = names()["btnSubmit"].asButton();
  _noThanks = names()["noThanks"].asObject();
  _tabBox = names()["tabBox"].asCom();
  _bg = names()["bg"].asObject();
  _title = names()["m_title"].asObject();
  _info = names()["m_info"].asObject();
  _info2 = names()["m_info2"].asObject();
  const std::vector<GameShowEntry> games = XRedeemPresenter::Instance().GetSelectableGames();
  _gameCount = static_cast<int>(games.size());
  ui::Component* box = _tabBox.get();
  // The two page names differ by one: five games select page "4" of tabPos and page "5" of
  // startPos. Both are set before the loop reads the marker positions.
  SetPage(box, "tabPos", std::to_string(_gameCount - 1));
  SetPage(box, "startPos", std::to_string(_gameCount));
  SetBgHeight(1350.f, 1160.f);
  for (int k = 1; k <= _gameCount && box != nullptr; ++k) {
    const GameShowEntry& e = games[static_cast<size_t>(k - 1)];
    auto* button = dynamic_cast<ui::Button*>(ui::Package::CreateObject("XCommon", "选择游戏按钮"));
    if (button == nullptr) continue;
    RedeemInitMgr::ShowGameIcon(button->GetChild("icon"), e.gameType);
    button->SetTitle(GameTitle(e));
    TabMeta meta;
    meta.button = button;
    meta.entry = e;
    // Markers are numbered from 1, so the first game uses "tab_1" and "start_1". A missing marker
    // leaves the position at its default.
    if (ui::Object* end = box->GetChild("tab_" + std::to_string(k))) meta.endPos = end->xy();
    if (ui::Object* start = box->GetChild("start_" + std::to_string(k))) meta.startPos = start->xy();
    button->SetXY(meta.startPos.x, meta.startPos.y);
    button->SetSelected(false);
    button->SetVisible(true);
    box->AddChild(button);
    // Kept in card order, apart from the cards themselves, because ShowNextAnim deals these places
    // out again without the main game.
    _endPosList.push_back(meta.endPos);
    const RedeemGameType game = e.gameType;
    AddButtonClick(button, [this, game] { OnTap(game); });
    tabList.push_back(std::move(meta));
  }
  UpdateSelectedUI(kNone);
  // When a main game is already chosen, the dialog opens directly in the second step, and the
  // cards rest at their start positions for 0.7 s before they move.
  if (!isSelectFirst()) After(this, 0.7f, [this] { ShowNextAnim(); });
  UpdateNoThanks();
  RedeemEventTrack::OnChooseFirstDialogShow();
}

void RedeemSelectGameDialog::InitTouchListener() {
  AddButtonClick("btnSubmit", [this] { OnSubmit(); });
  AddButtonClick("noThanks", [this] { Close(); });
}

// The two heights serve 7 to 9 and 3 to 6 games. Any other count keeps the height the background
// already has.
void RedeemSelectGameDialog::SetBgHeight(float sevenToNine, float threeToSix) {
  ui::Object* bg = _bg.get();
  if (bg == nullptr) return;
  if (_gameCount >= 7 && _gameCount <= 9) bg->SetHeight(sevenToNine);
  if (_gameCount >= 3 && _gameCount <= 6) bg->SetHeight(threeToSix);
}

// In the first step a second tap on the same game takes the pick back. In the second step a tap
// empties the slot that holds the game, or else fills the first empty slot.
void RedeemSelectGameDialog::OnTap(RedeemGameType g) {
  if (isSelectFirst()) {
    _firstSelectGame = _firstSelectGame == g ? kNone : g;
  } else {
    auto held = std::find(_selectGameList.begin(), _selectGameList.end(), g);
    auto empty = std::find(_selectGameList.begin(), _selectGameList.end(), kNone);
    if (held != _selectGameList.end()) {
      *held = kNone;
    } else if (empty != _selectGameList.end()) {
      *empty = g;
    } else {
      // With both slots taken, the tip is shown and the newest pick replaces the second one: slots
      // {A, B} and a tap on C give {A, C}.
      BigTips::ShowTips(ResultCode::RedeemSelectGameTps);
      _selectGameList[1] = g;
    }
  }
  UpdateSelectedUI(g);
}

// Recomputes every card from the picks. Games the presenter already counts as selected stay
// selected whatever was tapped; in the first step another card lights up only if it is both the
// pick and the game just tapped, so passing kNone shows no pending main game.
void RedeemSelectGameDialog::UpdateSelectedUI(RedeemGameType t) {
  XRedeemPresenter& p = XRedeemPresenter::Instance();
  const bool first = isSelectFirst();
  for (TabMeta& meta : tabList) {
    ui::Button* b = meta.button.get();
    if (b == nullptr) continue;
    const RedeemGameType g = meta.entry.gameType;
    bool on = p.HasSelectGame(g);
    if (!on && first) on = static_cast<int>(_firstSelectGame) > 0 && _firstSelectGame == g && g == t;
    if (!on && !first) on = std::find(_selectGameList.begin(), _selectGameList.end(), g) != _selectGameList.end();
    b->SetSelected(on);
  }
  // Only the first step demands a pick; in the second the button stays active even with both slots
  // empty.
  Enable(_btnSubmit.get(), !(first && _firstSelectGame == kNone));
}

void RedeemSelectGameDialog::UpdateNoThanks() {
  ui::Object* n = _noThanks.get();
  if (n == nullptr) return;
  // The main game cannot be declined, so the button is hidden and made transparent here. The alpha
  // of 0 is also what the later fade starts from.
  if (isSelectFirst()) {
    n->SetVisible(false);
    n->SetAlpha(0.f);
    n->SetTouchable(false);
    return;
  }
  n->SetVisible(true);
  // The button is the owner of the delay, which is why the callback may use the raw pointer.
  After(n, 0.3f, [n] {
    n->SetTouchable(true);
    tw::RunTween(n, tw::AlphaTo(0.2f, 1.f));
  });
}

void RedeemSelectGameDialog::OnSubmit() {
  XRedeemPresenter& p = XRedeemPresenter::Instance();
  if (isSelectFirst()) {
    if (_firstSelectGame == kNone) return;  // the greyed button
    // isSelectFirst reads the presenter's count each time, so once this submission raises the
    // count, the calls below already work in the second step. _firstSelectGame keeps its value for
    // the tracking call.
    p.SubmitSelection(_firstSelectGame);
    UpdateSelectedUI(kNone);
    ShowNextAnim();
    UpdateNoThanks();
    RedeemEventTrack::ChooseFirstGame(_firstSelectGame);
    p.OnChooseGameChanges();
    return;
  }
  // Slots are handed over in order, and an empty one is passed on as kNone.
  p.SubmitSelection(_selectGameList[0]);
  p.SubmitSelection(_selectGameList[1]);
  UpdateSelectedUI(kNone);
  p.OnChooseGameChanges();
  Close();
}

void RedeemSelectGameDialog::ShowNextAnim() {
  RedeemEventTrack::OnChooseNextDialogShow();
  SetBgHeight(1300.f, 1160.f);
  ui::Component* box = _tabBox.get();
  if (box == nullptr) return;
  // The main game's card ends centred on "bigIconPos" (a card is placed by its corner).
  ui::Vec2 centre{};
  // The marker's middle is used, and half the card's size is taken off again below, so the card is
  // centred whatever its size.
  if (ui::Object* big = box->GetChild("bigIconPos"))
    centre = {big->x() + big->width() / 2, big->y() + big->height() / 2};
  const RedeemGameType main = XRedeemPresenter::Instance().firstSelectGame();
  for (ui::Object* o : {_bg.get(), _title.get()})
    if (o != nullptr) tw::RunTween(o, tw::AlphaTo(0.1f, 0.3f));
  if (ui::Object* info = _info.get()) tw::RunTween(info, tw::AlphaTo(0.1f, 0.f));
  SetPage(contentPane(), "tab", "optional");
  int i = 0;
  for (TabMeta& meta : tabList) {
    ui::Button* b = meta.button.get();
    if (b == nullptr) continue;
    if (meta.entry.gameType == main) {
      b->SetTouchable(false);
      const ui::Vec2 target{centre.x - b->width() / 2, centre.y - b->height() / 2};
      // The sequence lasts 1.1 s. The separate scale tween grows the card to 1.2 during the first
      // move; the sequence brings it back to 1 before the last move, so the target computed from
      // the unscaled size fits.
      tw::RunTween(b, tw::Sequence({tw::MoveTo(0.3f, 395.f, 400.f), tw::Delay(0.3f), tw::ScaleTo(0.2f, 1.f),
                                    tw::MoveTo(0.3f, target.x, target.y)}));
      tw::RunTween(b, tw::ScaleTo(0.3f, 1.2f));
      continue;
    }
    // i counts only the cards other than the main game, so they close the gap: with A, B and C and
    // main game B, A takes place 0 and C takes place 1.
    const ui::Vec2 end = static_cast<size_t>(i) < _endPosList.size() ? _endPosList[static_cast<size_t>(i)] : ui::Vec2{};
    ++i;
    // The remaining cards gather at one point and fade out in 0.2 s, then after 0.7 s spread to
    // their places while fading in, which ends at 1.0 s.
    b->SetXY(397.f, 284.f);
    tw::RunTween(b, tw::AlphaTo(0.2f, 0.f));
    After(b, 0.7f, [b, end] {
      tw::RunTween(b, tw::MoveTo(0.3f, end.x, end.y));
      tw::RunTween(b, tw::ScaleTo(0.3f, 0.9f));
      tw::RunTween(b, tw::AlphaTo(0.3f, 1.f));
    });
  }
  // Background and title were dimmed to 0.3 at the start; they return as the cards begin to
  // spread.
  After(this, 0.7f, [this] {
    for (ui::Object* o : {_bg.get(), _title.get()})
      if (o != nullptr) tw::RunTween(o, tw::AlphaTo(0.1f, 1.f));
  });
}

void RedeemSelectGameDialog::OnClose() {
  if (const auto& f = RedeemDialogSeams::CheckXRedeemGuide.get()) f();
  RedeemEventTrack::ChooseNextGame(_selectGameList[0], _selectGameList[1]);
}

// [SECTION] Shared choice of layouts 3, 5 and 6

void GameChoice::Start(const Orvane::Args& args) {
  // No argument, one that cannot be read as a game, and an explicit Error all count as a first
  // choice. Only a real game makes this a reselect, with that game already picked.
  const auto game = Orvane::Util::TryGetArgs<RedeemGameType>(args, 0, RedeemGameType::Error);
  isReselect = !args.empty() && game != RedeemGameType::Error;
  curSelectGame = isReselect ? game : RedeemGameType::Error;
}

void GameChoice::UpdateConfirmBtn() {
  const bool on = curSelectGame != RedeemGameType::Error;
  Enable(btnConfirm.get(), on);
  Enable(btnReconfirm.get(), on);
}

bool GameChoice::Pick(RedeemGameType game) {
  // A tap on the picked game changes nothing, so unlike in layouts 1 and 2 a pick can be replaced
  // but not taken back.
  if (game == curSelectGame) return false;
  curSelectGame = game;
  for (auto& [g, ref] : gameBtns) SetPage(dynamic_cast<ui::Component*>(ref.get()), "select", g == game ? "yes" : "no");
  return true;
}

bool GameChoice::Confirm() {
  // The presenter has the last word; callers must not close or move on when this returns false.
  const ResultCode r = XRedeemPresenter::Instance().SetFirstSelectGame(curSelectGame);
  if (r != ResultCode::Ok) {
    BigTips::ShowTips(r);
    return false;
  }
  RedeemEventTrack::SubmitReselectMainGame(curSelectGame);
  return true;
}

void GameChoice::TrackOpen() {
  if (isReselect) RedeemEventTrack::OnReselectGameDialogShow();
  RedeemEventTrack::OnChooseFirstDialogShow();
}

void GameChoice::TrackClose() {
  // A first choice is reported at closing with the game picked by then, or Error if there was
  // none.
  if (!isReselect) RedeemEventTrack::ChooseFirstGame(curSelectGame);
}

namespace {

// V3 and V5: a new button per offered game in `list`, the list lowered for few games and
// scrolled by touch only for many.
template <class D>
void BuildButtons(D* dialog, GameChoice& c, ui::List* list, const char* pkg, const char* button) {
  // A template because OnClickGameBtn belongs to each dialog class and has no shared base
  // declaration. GameChoice must already hold its starting game, since the select pages are set
  // from it here.
  if (list == nullptr) return;
  c.gameBtns.clear();
  const std::vector<GameShowEntry> games = XRedeemPresenter::Instance().GetSelectableGames();
  for (const GameShowEntry& e : games) {
    ui::Object* b = ui::Package::CreateObject(pkg, button);
    if (b == nullptr) continue;
    b->SetText(GameTitle(e));
    SetGameIcon(b, e.gameType);
    SetPage(dynamic_cast<ui::Component*>(b), "select", e.gameType == c.curSelectGame ? "yes" : "no");
    const RedeemGameType g = e.gameType;
    list->AddChild(b);
    dialog->AddButtonClick(b, [dialog, g] { dialog->OnClickGameBtn(g); });
    c.gameBtns[g] = b;
  }
  // The shift is added to the current y, so building twice on the same list would lower it twice.
  // Three games are lowered by 250, four are not, and scrolling begins at seven.
  if (games.size() < 4) list->SetY(list->y() + 250.f);
  list->SetScrollType(games.size() > 6 ? ui::ScrollType::Vertical : ui::ScrollType::None);
}

}  // namespace

// [SECTION] Layout 3

void SelectGameDialogV3::OnInit() {
  RedeemLayoutContent::LoadCommon();
  SetContentWith("XRedeemV3", "选择游戏页面V3", FixMode::Center);
}

void SelectGameDialogV3::OnEnter() {
  _c.btnConfirm = names()["btnConfirm"].asObject();
  _c.btnReconfirm = names()["btnReconfirm"].asObject();
  _c.UpdateConfirmBtn();
  SetPage(contentPane(), "isReselect", _c.isReselect ? "yes" : "no");
  BuildButtons(this, _c, names()["list"].asList(), "XRedeemV3", "选择游戏按钮V3");
  _c.TrackOpen();
}

void SelectGameDialogV3::InitTouchListener() {
  for (const char* path : {"btnConfirm", "btnReconfirm"}) AddButtonClick(path, [this] { OnConfirm(); });
  AddButtonClick("btnCancel", [this] { OnCancel(); });
}

void SelectGameDialogV3::OnConfirm() {
  if (!_c.Confirm()) return;
  if (_c.isReselect) {
    Close();
    return;
  }
  // On a first choice the dialog stays open under the account input.
  if (const auto& open = RedeemDialogSeams::OpenAccountInputV3.get()) open(_c.curSelectGame);
}

void SelectGameDialogV3::OnCancel() {
  if (_c.isReselect) RedeemEventTrack::CancelReselectMainGame();
  Close();
}

// [SECTION] Layout 5

void SelectGameDialogV5::OnInit() {
  RedeemLayoutContent::LoadCommon();
  SetContentWith("XRedeemV5", "选择游戏页面V5", FixMode::Full);
  // The sheet's parts are looked up and their clicks bound here, because OnEnter already relies on
  // _com and this class leaves InitTouchListener empty.
  _com = names()["com"].asCom();
  if (ui::Component* com = _com.get()) {
    _c.btnConfirm = com->GetChild("btnConfirm");
    _c.btnReconfirm = com->GetChild("btnReconfirm");
    AddButtonClick(com->GetChild("btnConfirm"), [this] { OnConfirm(); });
    AddButtonClick(com->GetChild("btnReconfirm"), [this] { OnConfirm(); });
  }
  AddButtonClick("btnCancel", [this] { OnCancel(); });
}

void SelectGameDialogV5::OnEnter() {
  _c.UpdateConfirmBtn();
  const std::string page = _c.isReselect ? "yes" : "no";
  SetPage(contentPane(), "isReselect", page);
  SetPage(_com.get(), "isReselect", page);
  ui::Component* com = _com.get();
  BuildButtons(this, _c, com != nullptr ? dynamic_cast<ui::List*>(com->GetChild("list")) : nullptr, "XRedeemV5",
               "选择游戏按钮V5");
  _c.TrackOpen();
  // Leaving before touches are switched off matters: without the sheet no slide would run to
  // switch them on again.
  if (com == nullptr) return;
  SetTouchable(false);
  const float restY = com->y();
  // The sheet starts one height below its resting place: with rest y 600 and height 800 it begins
  // at 1400 and slides up to 600. Touches wait for the end, so no button is hit on the way.
  com->SetY(restY + com->height());
  tw::RunTween(com, tw::Sequence({tw::MoveToY(0.3f, restY, tw::Ease::OutCubic),
                                  tw::SeqCallback([this] { SetTouchable(true); })}));
}

void SelectGameDialogV5::OnConfirm() {
  // First choice and reselect end alike in this layout: the sheet slides out and the dialog
  // closes.
  if (_c.Confirm()) OnCloseCliclk();
}

void SelectGameDialogV5::OnCancel() {
  if (_c.isReselect) RedeemEventTrack::CancelReselectMainGame();
  OnCloseCliclk();
}

float SelectGameDialogV5::OnCloseCliclk() {
  constexpr float kSlide = 0.3f;
  // Confirm and cancel can both arrive here, and a second call must not start another slide or
  // Close. The flag is not reset, so one instance slides out once.
  if (_closing) return kSlide;
  _closing = true;
  SetTouchable(false);
  ui::Component* com = _com.get();
  if (com == nullptr) {
    Close();
    return kSlide;
  }
  // The dialog takes touches again 0.1 s after the slide ends, and then closes.
  tw::RunTween(com, tw::Sequence({tw::MoveByY(kSlide, com->height(), tw::Ease::InCubic), tw::Delay(0.1f),
                                  tw::SeqCallback([this] {
                                    SetTouchable(true);
                                    Close();
                                  })}));
  return kSlide;
}

// [SECTION] Layout 6

void SelectGameDialogV6::OnInit() {
  RedeemLayoutContent::LoadCommon();
  SetContentWith("XRedeemV6", "选择游戏页面V6", FixMode::Center);
}

void SelectGameDialogV6::OnEnter() {
  _node = names()["node"].asCom();
  _bannerCom = names()["banner"].asCom();
  _maskCom = names()["mask"].asCom();
  ui::Component* node = _node.get();
  _list = node != nullptr ? dynamic_cast<ui::List*>(node->GetChild("list")) : nullptr;
  if (node != nullptr) {
    _c.btnConfirm = node->GetChild("btnConfirm");
    _c.btnReconfirm = node->GetChild("btnReconfirm");
  }
  _c.UpdateConfirmBtn();
  SetPage(node, "isReselect", _c.isReselect ? "yes" : "no");
  if (ui::Component* banner = _bannerCom.get()) banner->SetVisible(false);
  if (ui::Component* mask = _maskCom.get()) mask->SetVisible(false);
  if (ui::List* list = _list.get()) {
    _c.gameBtns.clear();
    // Items come from the list's pool and may have served before, so text, icon and select page
    // are set on every one below.
    list->RemoveChildrenToPool();
    const std::vector<GameShowEntry> games = XRedeemPresenter::Instance().GetSelectableGames();
    for (size_t i = 0; i < games.size(); ++i) {
      const GameShowEntry& e = games[i];
      ui::Object* b = list->AddItemFromPool();
      if (b == nullptr) continue;
      b->SetText(GameTitle(e));
      b->SetIcon(RedeemInitMgr::GetChooseGameIconV6(e.gameType));
      SetPage(dynamic_cast<ui::Component*>(b), "select", e.gameType == _c.curSelectGame ? "yes" : "no");
      const RedeemGameType g = e.gameType;
      const int index = static_cast<int>(i);
      AddButtonClick(b, [this, g, index] { OnClickGameBtn(g, index); });
      _c.gameBtns[g] = b;
      if (g == _c.curSelectGame) _curSelectIndex = index;
    }
    // A first choice starts with the first game picked, which also enables the confirm button
    // through OnClickGameBtn. A reselect keeps the game it was given.
    if (!_c.isReselect && !games.empty()) OnClickGameBtn(games.front().gameType, 0);
    // A reselected game that is not on offer has no button, and the index stays -1, so there is
    // nothing to scroll to.
    if (_c.gameBtns.count(_c.curSelectGame) != 0 && _curSelectIndex >= 0) list->ScrollToView(_curSelectIndex);
  }
  _c.TrackOpen();
}

void SelectGameDialogV6::InitTouchListener() {
  AddButtonClick("node.btnConfirm", [this] { OnConfirm(); });
  AddButtonClick("node.btnReconfirm", [this] { OnConfirm(); });
}

void SelectGameDialogV6::OnClickGameBtn(RedeemGameType game, int index) {
  // Stopping on a repeated tap keeps _curSelectIndex in step with curSelectGame.
  if (!_c.Pick(game)) return;
  _curSelectIndex = index;
  _c.UpdateConfirmBtn();
}

void SelectGameDialogV6::OnConfirm() {
  if (!_c.Confirm()) return;
  if (_c.isReselect) {
    Close();
    return;
  }
  BannerFlight();
}

void SelectGameDialogV6::BannerFlight() {
  // Touches stay off through the flight and afterwards; AccountBack switches them on again when
  // the player returns.
  SetTouchable(false);
  if (ui::List* list = _list.get(); list != nullptr && _curSelectIndex >= 0) list->ScrollToView(_curSelectIndex);
  // The half second lets the scroll settle, so the button's position is read where it comes to
  // rest.
  After(this, 0.5f, [this] {
    ui::Component* mask = _maskCom.get();
    ui::Component* banner = _bannerCom.get();
    auto picked = _c.gameBtns.find(_c.curSelectGame);
    ui::Object* button = picked != _c.gameBtns.end() ? picked->second.get() : nullptr;
    // If a piece of the animation is missing, the account input opens without it, so the choice
    // still leads on.
    if (mask == nullptr || banner == nullptr || button == nullptr || contentPane() == nullptr) {
      if (const auto& open = RedeemDialogSeams::OpenAccountInputV6.get()) open(_c.curSelectGame);
      return;
    }
    mask->SetAlpha(0.f);
    // The button lies inside the list, so its middle is converted to the content pane's
    // coordinates before the banner is centred on it.
    const ui::Vec2 centre = button->TransformPoint({button->width() / 2, button->height() / 2}, contentPane());
    banner->SetXY(centre.x - banner->width() / 2, centre.y - banner->height() / 2);
    banner->SetIcon(RedeemInitMgr::GetChooseGameIconV6(_c.curSelectGame));
    ui::Object* maskSprite = mask->GetChild("maskSprite");
    if (maskSprite != nullptr) {
      // The mask's sprite gets the banner's exact place and size, and later the same move, time
      // and ease, so the two travel as one.
      maskSprite->SetSize(banner->width(), banner->height());
      maskSprite->SetXY(banner->x(), banner->y());
    }
    mask->SetVisible(true);
    tw::RunTween(mask, tw::Sequence({tw::AlphaTo(0.2f, 1.f), tw::SeqCallback([this, mask, banner, maskSprite] {
                                       if (isDisposed()) return;
                                       banner->SetVisible(true);
                                       ui::Object* pos = mask->GetChild("bannerPos");
                                       const ui::Vec2 to = pos != nullptr ? pos->xy() : banner->xy();
                                       // The flight takes 0.2 s per 100 pixels of the
                                       // destination's y, not of the distance covered: y = 600
                                       // gives 1.2 s. Without "bannerPos" it takes no time and the
                                       // banner stays where it is.
                                       const float d = (pos != nullptr ? pos->y() : 0.f) / 100.f * 0.2f;
                                       ui::Object* account = nullptr;
                                       if (const auto& open = RedeemDialogSeams::OpenAccountInputV6.get())
                                         account = open(_c.curSelectGame);
                                       ui::Ref<ui::Object> accountRef = account;
                                       // The account input is opened before the flight but kept
                                       // hidden, then shown 0.2 s after the banner lands. The ref
                                       // covers the case that it is closed in the meantime.
                                       if (account != nullptr) account->SetVisible(false);
                                       if (ui::Component* node = _node.get())
                                         tw::RunTween(node, tw::AlphaTo(std::max(0.f, d - 0.3f), 0.f));
                                       if (maskSprite != nullptr)
                                         tw::RunTween(maskSprite, tw::MoveTo(d, to.x, to.y, tw::Ease::OutBack));
                                       tw::RunTween(
                                           banner,
                                           tw::Sequence({tw::MoveTo(d, to.x, to.y, tw::Ease::OutBack), tw::Delay(0.2f),
                                                         tw::SeqCallback([this, accountRef] {
                                                           if (isDisposed()) return;
                                                           ui::Object* a = accountRef.get();
                                                           if (a == nullptr) return;
                                                           a->SetVisible(true);
                                                           if (const auto& reveal =
                                                                   RedeemDialogSeams::RevealAccountInputV6.get())
                                                             reveal(a);
                                                         })}));
                                     })}));
  });
}

void SelectGameDialogV6::AccountBack() {
  // Undoes what BannerFlight left behind: the faded node, the visible mask and banner, and the
  // blocked touches. The pick itself is kept, and a dialog closed in the meantime is left alone.
  if (!isOpen() || isDisposed()) return;
  if (ui::Component* node = _node.get()) node->SetAlpha(1.f);
  if (ui::Component* mask = _maskCom.get()) mask->SetVisible(false);
  if (ui::Component* banner = _bannerCom.get()) banner->SetVisible(false);
  SetTouchable(true);
}

}  // namespace Redeem
