/*
 * Plays a scratch from the tap to the payout, and guides a player to the button that opens the
 * dialog. A key tap or a granted video ends in DoScrape, where the presenter decides the result;
 * the dialog then lays out the card, locks its buttons and starts _scratchTime at 0. From there
 * OnUpdate runs sound, payout, interstitial and end on the frame clock. UpdateList prepares hidden
 * copies of the mystery icons, which Payout later sends flying to the bottom bar, so each new card
 * must be listed before it is paid.
 */
#include "redeem_side/ScrapeDialog.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "economy/RewardPresenter.h"
#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "framework/LanguageMgr.h"
#include "framework/SAudioManager.h"
#include "framework/SPlayer.h"
#include "framework/SUiKitExtend.h"
#include "framework/TweenTool.h"
#include "framework/Util.h"
#include "game/BigTips.h"
#include "game/BottomView.h"
#include "game/GamePresenter.h"
#include "game/MainScene.h"
#include "redeem/DoubleGuideDialog.h"
#include "redeem/TestPanel.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem_side/ScrapeHelper.h"
#include "redeem_side/ScrapePresenter.h"
#include "redeem_side/ScrapeTestModeDialog.h"
#include "sdk/AdSdkIdentify.h"
#include "sdk/AdSdkPresenter.h"
#include "ui/Controller.h"
#include "ui/Event.h"
#include "ui/List.h"
#include "ui/Stage.h"
#include "ui/Text.h"
#include "ui/Transition.h"

namespace {

using Configure::Ad::SdkIdentify;
constexpr const char* kCardSound = "audio/V6/card";
constexpr const char* kMysteryFallbackIcon = "ui://Main/funcMyster";

// Does nothing when the object is null, is no component or lacks the controller, so callers may
// pass parts that are already gone. Need, in contrast, throws.
void SetPage(ui::Object* obj, const char* controller, const char* page) {
  auto* com = dynamic_cast<ui::Component*>(obj);
  if (com == nullptr) return;
  if (ui::Controller* c = com->GetController(controller)) c->SetSelectedPage(page);
}

// A null parent, a missing child and a child of another type all throw the same error naming the
// path, so a changed page layout shows up on entry and not in the middle of a scratch.
template <class T>
T* Need(ui::Component* parent, const char* path) {
  T* found = parent == nullptr ? nullptr : dynamic_cast<T*>(parent->GetChildByPath(path));
  if (found == nullptr) {
    throw std::logic_error(std::string("ScrapeDialog: the page needs \"") + path +
                           "\" of the right kind (check the XRedeemV6 package item 刮卡界面V6)");
  }
  return found;
}

ui::Object* MysteryButton() {
  if (MainScene::Instance == nullptr) return nullptr;
  BottomView* bar = MainScene::Instance->GetBottomView();
  return bar == nullptr ? nullptr : bar->btn_Myster.get();
}

}  // namespace

// [SECTION] Scratch dialog

std::string ScrapeDialog::CDText(int seconds) {
  // A negative rest counts as 0. Minutes are not split into hours: 125 gives "02 : 05" and 3725
  // gives "62 : 05".
  const int s = seconds < 0 ? 0 : seconds;
  const int minutes = s / 60;
  char buf[48];
  if (s < 6000) {
    std::snprintf(buf, sizeof buf, "%02d : %02d", minutes, s % 60);
  } else {
    std::snprintf(buf, sizeof buf, "%d : %02d", minutes, s % 60);
  }
  return buf;
}

// Without arguments both fields keep their values, and a single argument sets only the key count.
// OnEnter reads both again from the presenter.
void ScrapeDialog::InitData(const Orvane::Args& args) {
  if (args.empty()) return;
  _keyNum = TryGetArgs<int>(args, 0, _keyNum);
  _cd = args.size() > 1 ? TryGetArgs<int>(args, 1, _cd) : _cd;
}

void ScrapeDialog::OnInit() {
  ui::Package::AddPackage("ui/Main");  // the gold, the gem and the mystery button's pictures
  SetContentWith(kPkg, kComponent, FixMode::Full);
  SetFrameUpdate(true);  // the scratch runs on the frame clock
}

void ScrapeDialog::OnEnter() {
  ScrapePresenter& p = ScrapePresenter::Instance();
  // Brings the presenter's timing up to date before the countdown and the key count are read from
  // it.
  p.CheckTime();
  _cd = p.CDTime();
  _keyNum = p.KeyNum();
  ui::Component* content = contentPane();
  _btnKey = Need<ui::Object>(content, "btnKey");
  _btnAD = Need<ui::Object>(content, "btnAD");
  _btnBack = Need<ui::Object>(content, "node.btnClose");
  _maskCom = Need<ui::Component>(content, "mask");
  _list = Need<ui::List>(content, "list");
  _finger = Need<ui::Object>(content, "finger");
  // The button is looked up again as a component because its number is a child, while _btnKey
  // itself is only held as an object.
  _keyNumTitle = Need<ui::TextField>(Need<ui::Component>(content, "btnKey"), "num");
  _cdTitle = Need<ui::TextField>(Need<ui::Component>(content, "btnAD"), "time");
  SetFreePage();
  SetScrapePage(false);
  _keyNumTitle->SetText(std::to_string(_keyNum));

  p.listener.OnRefreshCD(this, [this] { UpdateCD(); });
  p.listener.OnCountChange(this, [this] { UpdateUi(); });
  // Grants for other ad slots are ignored; ji_3 is the slot OnClickVideo asks for.
  GameSdk::AdSdkPresenter::Instance().listener().OnVideoAdReward(this, [this](const SdkIdentify& slot) {
    if (slot == SdkIdentify::ji_3) OnVideoGranted();
  });

  UpdateCD();
  TestPanelOpener::Bind(
      *this, content->GetChild("btnTest"), [] { ScrapeTestModeDialog::OpenDialog(); }, TestPanelOpener::Rule::Hideable);
  UpdateUi();
  // The first visit with keys: the finger points at the key button and the dialog cannot be
  // left before the first scratch.
  const bool firstVisit = !p.IsFirstOpen() && p.KeyNum() > 0;
  // With 0 keys the finger stays hidden and the close button visible, so a player who has no key
  // to use is not held in the dialog.
  _finger->SetVisible(firstVisit);
  _btnBack->SetVisible(!firstVisit);
  // The last card shows under the cover until a new scratch replaces it.
  UpdateList();
}

void ScrapeDialog::OnExit() {}

void ScrapeDialog::DisposeContent() {
  // The callbacks hold a plain pointer to this dialog, so they must go before it does. Without a
  // current session the presenter is not asked for.
  if (Orvane::Session::HasCurrent()) ScrapePresenter::Instance().listener.Remove(this);
  Orvane::SDialogXRedeemV6<ScrapeDialog>::DisposeContent();
}

void ScrapeDialog::InitTouchListener() {
  AddButtonClick(
      "btnKey", [this] { OnClickKey(); }, 0.5f);
  AddButtonClick(
      "btnAD", [this] { OnClickVideo(); }, 0.5f);
  AddButtonClick(
      "node.btnClose", [this] { Close(); }, 0.5f);
}

void ScrapeDialog::OnClickKey() {
  if (ui::Object* f = _finger.get()) f->SetVisible(false);
  ScrapeEventTrack::ScratchTrack();
  DoScrape();
}

void ScrapeDialog::OnClickVideo() {
  if (ui::Object* f = _finger.get()) f->SetVisible(false);
  // During the countdown no video is requested. The button is grey but still takes taps, and
  // DoScrape either scratches or shows the presenter's reason as a toast.
  if (_cd > 0) {
    DoScrape();
    return;
  }
  // A video scratch is never followed by the interstitial.
  _isFull = false;
  GameSdk::AdSdkPresenter::Instance().CheckShowReward(SdkIdentify::ji_3);
}

void ScrapeDialog::OnVideoGranted() {
  GamePresenter& game = GamePresenter::Instance();
  // The watched video is counted before the scratch, so it counts even if DoScrape is then
  // refused.
  game.SetWatchVideoCnt(game.WatchVideoCnt() + 1);
  DoScrape();
}

void ScrapeDialog::DoScrape() {
  // A second start during a running scratch would draw a new card before the current one is paid.
  if (scratching()) return;
  ScrapePresenter& p = ScrapePresenter::Instance();
  _lastResult = p.DoScrape();
  // On a first visit OnEnter hid the close button and EndScrape would bring it back. A refused
  // scratch never reaches EndScrape, so the button is shown here.
  if (_lastResult != ResultCode::Ok) {
    // Nothing was spent; the toast says why.
    if (ui::Object* close = _btnBack.get()) close->SetVisible(true);
    BigTips::ShowTips(_lastResult);
    return;
  }
  UpdateList();
  _keyNum = p.KeyNum();
  SetFreePage();
  // Spending the last key brings the video button into use; clearing the flag lets the UpdateCD
  // below preload a video if no countdown runs.
  if (_keyNum <= 0) _showJi = false;
  if (ui::TextField* t = _keyNumTitle.get()) t->SetText(std::to_string(_keyNum));
  UpdateCD();
  // Must follow UpdateCD, which may take the grey off the video button again.
  for (ui::Object* b : {_btnKey.get(), _btnAD.get()}) {
    if (b == nullptr) continue;
    b->SetGrayed(true);
    b->SetTouchable(false);
  }
  SetTouchable(false);
  // Stays set until EndScrape clears it, so it spans the whole animation, including the time
  // before the payout.
  p.SetReadyReward(true);
  SetScrapePage(true);
  if (ui::Component* mask = _maskCom.get()) {
    if (auto* clip = dynamic_cast<ui::MovieClip*>(mask->GetChild("n4"))) clip->SetPlaySettings(0, -1, 1, -1);
    if (ui::Transition* come = mask->GetTransition("come")) come->Play({}, 1);
  }
  // A time of 0 or more makes OnUpdate run the steps. The two flags are reset with it, so payout
  // and interstitial happen once per scratch.
  _scratchTime = 0.f;
  _paid = false;
  _fullChecked = false;
}

void ScrapeDialog::OnUpdate(float dt) {
  Orvane::SDialogXRedeemV6<ScrapeDialog>::OnUpdate(dt);
  if (_scratchTime < 0.f) return;
  const float before = _scratchTime;
  _scratchTime += dt;
  // True only in the frame that crosses 0.3 s, for example from 0.29 to 0.31, so the sound starts
  // once without a flag of its own.
  if (before < 0.3f && _scratchTime >= 0.3f) {
    // A build without the sound scratches in silence.
    if (engine::AudioClipRef clip = engine::AudioClips::Load(kCardSound))
      SAudioManager::PlayUISoundLimit(clip, 0.9f, 1);
  }
  // Tests use "at least", not equality, so a long frame that jumps past several marks still runs
  // each step, in the order written here.
  if (!_paid && _scratchTime >= kPayoutAt) {
    _paid = true;
    Payout();
  }
  if (!_fullChecked && _scratchTime >= kFullAt) {
    _fullChecked = true;
    if (_isFull) GameSdk::AdSdkPresenter::Instance().CheckShowFull(SdkIdentify::fl_3);
    // Raised again after the check, so a video scratch skips the interstitial only for itself.
    _isFull = true;
  }
  if (_scratchTime >= kEndAt) EndScrape();
}

void ScrapeDialog::Payout() {
  ScrapePresenter::Instance().Reward(1);
  if (MainScene::Instance != nullptr) {
    if (BottomView* bar = MainScene::Instance->GetBottomView()) bar->BackList();
  }
  // May be null when there is no main scene, bottom bar or button. The reward is already paid by
  // then; only the flight is left out and the copies are disposed of.
  ui::Object* target = MysteryButton();
  for (auto& [icon, loader] : _mysteryIcon) {
    if (ui::Object* i = icon.get()) i->SetVisible(false);
    ui::Loader* l = loader.get();
    if (l == nullptr) continue;
    // The copy lies exactly over the cell's icon, which was just hidden, so the icon itself seems
    // to leave the card.
    l->SetVisible(true);
    if (target != nullptr) {
      Orvane::TweenTool::ShowIconFlyToEffect(l, target, 0.5f, nullptr);
    } else {
      l->Dispose();
    }
  }
  // Forgets the copies without disposing of them. If they stayed listed, the next UpdateList would
  // dispose of icons still in flight.
  _mysteryIcon.clear();
}

void ScrapeDialog::EndScrape() {
  // A negative time stops the steps in OnUpdate until the next DoScrape.
  _scratchTime = -1.f;
  ScrapePresenter::Instance().SetReadyReward(false);
  SetTouchable(true);
  if (ui::Object* b = _btnKey.get()) {
    b->SetTouchable(true);
    b->SetGrayed(false);
  }
  // Only touch is given back here. The grey depends on the countdown and is left to UpdateCD,
  // which acts once no keys remain.
  if (ui::Object* b = _btnAD.get()) b->SetTouchable(true);
  if (ui::Object* close = _btnBack.get()) close->SetVisible(true);
  UpdateCD();
  SetScrapePage(false);
}

void ScrapeDialog::SetFreePage() { SetPage(contentPane(), "IsFree", _keyNum > 0 ? "True" : "False"); }

void ScrapeDialog::SetScrapePage(bool on) { SetPage(_maskCom.get(), "IsScrape", on ? "True" : "False"); }

void ScrapeDialog::UpdateCD() {
  // While keys remain the countdown is not shown, so nothing is refreshed and no video is
  // preloaded.
  if (isDisposed() || _keyNum > 0) return;
  ui::Object* ad = _btnAD.get();
  if (ad == nullptr) return;
  _cd = ScrapePresenter::Instance().CDTime();
  if (_cd > 0) {
    _showJi = false;
    ad->SetGrayed(true);
    if (ui::TextField* t = _cdTitle.get()) t->SetText(CDText(_cd));
  }
  SetPage(ad, "IsCD", _cd > 0 ? "True" : "False");
  if (_cd <= 0) {
    ad->SetGrayed(false);
    // Preloads once per free stretch: a tick with 1 second left clears _showJi, the tick at 0 sets
    // it and calls PreShow, and later ticks at 0 do nothing.
    if (!_showJi) {
      _showJi = true;
      GameSdk::AdSdkPresenter::Instance().PreShow(SdkIdentify::ji_3);
    }
  }
}

void ScrapeDialog::UpdateUi() {
  // The count is read first because SetFreePage and UpdateCD both decide by _keyNum.
  _keyNum = ScrapePresenter::Instance().KeyNum();
  if (ui::TextField* t = _keyNumTitle.get()) t->SetText(std::to_string(_keyNum));
  SetFreePage();
  UpdateCD();
}

void ScrapeDialog::UpdateList() {
  ui::List* list = _list.get();
  ui::Component* content = contentPane();
  if (list == nullptr || content == nullptr) return;
  const std::vector<ScrapeRward>& cells = ScrapePresenter::Instance().RewardList();
  // Before the first card the cover shows over nine empty cells.
  const int count = cells.empty() ? ScrapeData::kCells : static_cast<int>(cells.size());
  while (list->numChildren() > count) list->RemoveChildToPoolAt(list->numChildren() - 1);
  while (list->numChildren() < count) list->AddItemFromPool();
  // Copies still listed belong to a card whose payout did not run in this dialog, such as the last
  // card shown on entry. They are removed before new ones are made.
  for (auto& [icon, loader] : _mysteryIcon) {
    if (ui::Loader* l = loader.get()) l->Dispose();
  }
  _mysteryIcon.clear();
  auto& wallet = Reward::RewardPresenter::Instance();
  const RedeemGameType game = XRedeemPresenter::Instance().firstSelectGame();
  const ScrapeMysterySource& source = ScrapePresenter::MysterySource.get();
  for (int i = 0; i < count; ++i) {
    auto* item = dynamic_cast<ui::Component*>(list->GetChildAt(i));
    if (item == nullptr) continue;
    // With no card yet, each cell is drawn from a default ScrapeRward, so the loop needs no
    // separate path for the empty cover.
    const ScrapeRward cell = cells.empty() ? ScrapeRward{} : cells[static_cast<std::size_t>(i)];
    const auto type = static_cast<ScrapeType>(cell.type);
    SetPage(item, "type", ScrapeTypeName(type));
    ui::Object* icon = item->GetChild("icon");
    switch (type) {
      case ScrapeType::Mystery: {
        // List items are reused from the pool, so a text from an earlier gold or gem cell has to
        // be cleared.
        item->SetText("");
        // The icon address comes from the registered mystery source; without one the general
        // mystery picture stands in.
        const std::string url = source.iconUrl ? source.iconUrl(game, cell.mysteryId) : kMysteryFallbackIcon;
        if (icon == nullptr) break;
        icon->SetIcon(url);
        icon->SetVisible(true);
        // A hidden copy is placed on the dialog's content, outside the list, so that it can fly
        // across the page. A cell without an icon gets no copy.
        auto* loader = ui::Create<ui::Loader>();
        loader->SetPivot(0.5f, 0.5f, true);
        loader->SetSize(icon->width(), icon->height());
        // Takes the icon's middle in content coordinates, matching the loader's pivot of 0.5. An
        // 80 wide icon centred at x 200 thus gives a copy from 160 to 240.
        const ui::Vec2 centre = Orvane::SUiKitExtend::ConvertToTargetXY(icon, content, 0.5f, 0.5f);
        loader->SetXY(centre.x, centre.y);
        loader->SetFill(ui::FillType::Scale);
        loader->SetURL(url);
        loader->SetVisible(false);
        loader->SetTouchable(false);
        content->AddChild(loader);
        // Kept as a pair for Payout, which hides the first and shows the second. References are
        // used because either object may be gone by then.
        _mysteryIcon.emplace_back(ui::Ref<ui::Object>(icon), ui::Ref<ui::Loader>(loader));
        break;
      }
      case ScrapeType::Diamond: item->SetText("+" + wallet.ToDiamondString(cell.val)); break;
      case ScrapeType::Gold: item->SetText("+" + wallet.ToGoldString(cell.val)); break;
      case ScrapeType::Empty:
      case ScrapeType::Count: item->SetText(""); break;
    }
  }
}

// [SECTION] Guide

void ScrapeGuideDialog::OnInit() {
  SetSortingOrder(100);
  SetContentWith("XCommon", "指引页面", FixMode::Full);
}

void ScrapeGuideDialog::OnEnter() {
  RemoveModalLayer();
  _finger = names()["finger"].asObject();
  _maskSprite = names()["maskLayer"]["maskSprite"].asObject();
  // Checked before anything is shown, since the lines below use both objects without a further
  // test.
  if (!_finger.alive() || !_maskSprite.alive()) {
    throw std::logic_error(
        "ScrapeGuideDialog: the guide page needs \"finger\" and \"maskLayer.maskSprite\" (check the XCommon "
        "package item)");
  }
  names()["tips"].SetVisible(false);
  names()["maskLayer"].SetVisible(true);
  _finger->SetVisible(true);
  ui::Object* btn = ScrapeHelper::scrapeBtn();
  // Closes before a handler is added, so _handler stays 0 and OnExit has nothing to remove.
  if (btn == nullptr) {
    engine::Log::Warning("ScrapeGuideDialog: no scratch button to point at; the guide closes");
    Close();
    return;
  }
  SetFingerMask(btn, -100.f);
  // The tap reaches the button, which opens the scratch dialog; the guide only closes.
  _target = btn;
  // The button can outlive the guide, so its handler holds a reference that turns null instead of
  // a plain this, and closes only a guide that is still open.
  ui::Ref<ScrapeGuideDialog> self(this);
  _handler = btn->onClick().Add(ui::EventListener::Handler([self](ui::EventContext&) {
    if (ScrapeGuideDialog* d = self.get(); d != nullptr && d->isOpen()) d->Close();
  }));
}

void ScrapeGuideDialog::OnExit() {
  // Removes the handler only if the button still exists and one was added. Otherwise each showing
  // of the guide would leave another handler on the button.
  if (ui::Object* btn = _target.get(); btn != nullptr && _handler != 0) btn->onClick().Remove(_handler);
  _handler = 0;
}

void ScrapeGuideDialog::SetFingerMask(ui::Object* target, float offset) {
  PlaceGuideMaskAndFinger(target, _maskSprite.get(), _finger.get(), offset, true);
}
