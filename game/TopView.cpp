/*
 * Init binds the bar's children, hooks clicks and presenter events to them and fills in the first
 * state; afterwards the Update methods redraw one aspect each. They take no arguments and read the
 * presenters anew, so running one again shows the current state whichever event caused it. A skip
 * takes one of two paths: at once with a free skip, or later through the reward event of the video
 * slot. The subscriptions last until the bar's content is disposed.
 */
#include "game/TopView.h"

#include <string>

#include "economy/BadgeDialogs.h"
#include "economy/BadgePresenter.h"
#include "economy/RewardPresenter.h"
#include "engine/Log.h"
#include "framework/LanguageMgr.h"
#include "framework/SPlayer.h"
#include "framework/SUiKitExtend.h"
#include "game/CoreDataPresenter.h"
#include "game/Dialog_Tip.h"
#include "game/GameAbData.h"
#include "game/GamePresenter.h"
#include "game/LevelPresenter.h"
#include "game/MainScene.h"
#include "levels/GameControllers.h"
#include "levels/UiControllers.h"
#include "redeem/SettingDialogV6.h"
#include "redeem/XRedeemHelper.h"
#include "sdk/AdSdkPresenter.h"
#include "sdk/Track.h"
#include "ui/Controller.h"
#include "ui/Package.h"
#include "ui/Transition.h"

using GameSdk::AdSdkPresenter;
using Orvane::SPlayer;

namespace {

void TrackClick(int code) { sdk::SdkTrack::Track512Commit("c_index", code); }

// Gives null both for a missing child and for a child of another type, so callers test the result
// before use.
ui::Button* FindButton(ui::Component& bar, const char* name) {
  auto* btn = dynamic_cast<ui::Button*>(bar.GetChild(name));
  if (btn == nullptr) engine::Log::Warning(std::string("TopView: the bar has no button \"") + name + "\"");
  return btn;
}

}  // namespace

// The address of the returned object is the listener key in Init and RemoveListeners, so this has
// to yield the same object on every call.
const Configure::Ad::SdkIdentify& TopView::jiVideo() { return Configure::Ad::SdkIdentify::ji_4; }

void TopView::Init() {
  text_Level = dynamic_cast<ui::TextField*>(GetChildByPath("Com_level.text_level"));
  text_Question = dynamic_cast<ui::TextField*>(GetChild("text_Question"));
  levelCom = dynamic_cast<ui::Component*>(GetChild("Com_level"));
  btn_Tip = FindButton(*this, "btn_Tip");
  btn_Setting = FindButton(*this, "btn_Setting");
  btn_Skip = FindButton(*this, "btn_Skip");
  btn_Gold = FindButton(*this, "btn_Gold");
  btn_Diamond = FindButton(*this, "btn_Diamond");
  btn_Redeem = FindButton(*this, "btn_Redeem");
  // Looked up without FindButton, so a bar that lacks this child logs no warning.
  btn_Skin = dynamic_cast<ui::Button*>(GetChild("btn_Skin"));
  blindCom = dynamic_cast<ui::Component*>(GetChild("Progress_Blind"));
  ico_Gold = GetChildByPath("btn_Gold.n4");
  ico_Diamond = GetChildByPath("btn_Diamond.n4");
  text_Gold = dynamic_cast<ui::TextField*>(GetChildByPath("btn_Gold.n5"));
  text_Diamond = dynamic_cast<ui::TextField*>(GetChildByPath("btn_Diamond.n5"));

  // The position is static and thus shared between bars; without the point child it is left as it
  // was.
  if (ui::Object* point = GetChild("BadgeTipPoint")) *badgeViewPos = ui::Vec2{point->x(), point->y()};
  btn_Badge = dynamic_cast<ui::Button*>(GetChild("btn_Badge"));
  if (ui::Button* b = btn_Badge.get()) Orvane::SUiKitExtend::AddButtonClick(b, [] { BadgeDialog::OpenDialog(); });
  BadgeUi::Bind();
  BadgePresenter::Instance().listener.OnBadgeComplete(this, [](BadgeType type) {
    if (auto* tip = dynamic_cast<BadgeTipView*>(ui::Package::CreateObjectFromURL(BadgeUi::kTipUrl))) tip->Init(type);
  });

  GamePresenter& game = GamePresenter::Instance();
  AdSdkPresenter& ads = AdSdkPresenter::Instance();
  // While free skips remain, a press needs no video, so the ad is requested ahead only when none
  // are left.
  if (game.FreeSkipCnt() == 0) ads.PreShow(jiVideo());
  ads.listener().OnVideoAdReward(&jiVideo(), [](const Configure::Ad::SdkIdentify& adkey) {
    // Without this test the reward of another slot would count as a skip video and pass the level.
    if (adkey.Name != jiVideo().Name) return;
    GamePresenter& g = GamePresenter::Instance();
    g.SetWatchVideoCnt(g.WatchVideoCnt() + 1);
    AdSdkPresenter::Instance().PreShow(jiVideo());
    // The reward can arrive while there is no main scene; the video is then counted, but no level
    // is skipped.
    if (MainScene::Instance != nullptr) MainScene::Instance->SkipLevel();
  });

  LevelPresenter::Instance().listener.OnLoadLevel(this, [this] { UpdateLevel(); });
  // Keyed by the text field rather than the bar, so the field must still be reachable when
  // RemoveListeners undoes it.
  if (ui::TextField* q = text_Question.get()) {
    Orvane::LanguageMgr::Instance().listener.OnLanguageChange(q, [this] { UpdateLevel(); });
  }

  if (ui::Button* b = btn_Tip.get()) {
    Orvane::SUiKitExtend::AddButtonClick(b, [] {
      TrackClick(kClickTip);
      Dialog_Tip::OpenDialog();
    });
  }
  if (ui::Button* b = btn_Setting.get()) {
    Orvane::SUiKitExtend::AddButtonClick(b, [] {
      TrackClick(kClickSetting);
      SettingDialogV6::OpenForLayout();
    });
  }
  if (ui::Button* b = btn_Gold.get()) {
    Orvane::SUiKitExtend::AddButtonClick(b, [] {
      TrackClick(kClickGold);
      XRedeemHelper::OpenRedeemDialog();
    });
  }
  if (ui::Button* b = btn_Diamond.get()) {
    Orvane::SUiKitExtend::AddButtonClick(b, [] {
      TrackClick(kClickDiamond);
      XRedeemHelper::OpenRedeemDialog();
    });
  }
  if (ui::Button* b = btn_Skip.get()) {
    Orvane::SUiKitExtend::AddButtonClick(b, [this] { OnSkipClick(); });
  }

  // The direct calls from here on draw the state that already exists; the listeners beside them
  // cover later changes.
  UpdateOpenMoney();
  game.listener.OnTipCntChange(this, [this] { UpdateBtnTip(); });
  UpdateBtnTip();
  UpdateSkipState();
  game.listener.OnUseSkip(this, [this] { UpdateSkipState(); });
  UpdateVersion();
  // CheckBtnTipAnim counts each call as one second, so this interval and its increments have to
  // change together.
  SPlayer::timer().SetTimer(
      1.f, [this] { CheckBtnTipAnim(); }, std::string(kTipAnimTimer), 0);
  // An A/B update can come after the bar is built, so these three are evaluated again. UpdateLevel
  // is left out, which keeps the nudge counters running.
  CoreDataPresenter::Instance().listener.OnAbUpdate(this, [this] {
    UpdateOpenMoney();
    UpdateVersion();
    UpdateBadge();
  });
  UpdateBadge();
  UpdateLevel();
}

// Runs on a level load, on a language change and at the end of Init. The counters at the bottom
// restart in all three cases, so a language change also puts the nudge off by the full delay.
void TopView::UpdateLevel() {
  LevelPresenter& level = LevelPresenter::Instance();
  SetPage(levelCom.get(), "IsPrize", level.isPrizeLevel() ? "true" : "false");
  if (ui::TextField* t = text_Level.get()) {
    t->SetVar("level", std::to_string(level.ShownNumber()));
    t->FlushVars();
  }
  if (ui::TextField* q = text_Question.get()) {
    // The label above shows ShownNumber, while the text is looked up by LevelID: ID 12 gives
    // "KorvelQuestion_12" whatever number the bar displays.
    const std::string key = "KorvelQuestion_" + std::to_string(level.LevelID());
    std::string text;
    // A missing text was reported when the level loaded; the bar shows none.
    if (!Orvane::LanguageMgr::Instance().GetTextByKey(key, text)) text.clear();
    q->SetText(text);
  }
  // The overlay shows the question in play; it follows a language change too.
  if (UiControllers::Instance != nullptr) UiControllers::Instance->RefreshTexts();
  UpdateBtnTip();
  levelHoldTime = 0.f;
  tipAnimTime = 0.f;
}

// A hint already shown wins over the count: the page becomes "used" and the title keeps its last
// number. Otherwise 2 hints give "have" with title "2", and 0 give "none" with title "0".
void TopView::UpdateBtnTip() {
  ui::Button* b = btn_Tip.get();
  if (b == nullptr) return;
  if (LevelPresenter::Instance().WasShowTip()) {
    SetPage(b, "State", "used");
    return;
  }
  const int count = GamePresenter::Instance().TipCnt();
  SetPage(b, "State", count > 0 ? "have" : "none");
  b->SetTitle(std::to_string(count));
}

void TopView::UpdateVersion() { SetPage(this, "Version", MainScene::redeemLayoutVersion == 6 ? "V6" : "V3"); }

void TopView::UpdateOpenMoney() {
  // The A/B data may be null; that selects "false", the same page as a closed flag.
  const auto ab = CoreDataPresenter::GameAbData();
  SetPage(this, "OpenMoney", ab != nullptr && ab->openMoney() ? "true" : "false");
}

void TopView::UpdateBadge() {
  if (ui::Button* b = btn_Badge.get()) b->SetVisible(BadgePresenter::OpenBadge());
}

// Mirrors the test in OnSkipClick: a count above 0 means the press spends a free skip, otherwise
// it leads to the video. Keep the two in step.
void TopView::UpdateSkipState() {
  SetPage(btn_Skip.get(), "State", GamePresenter::Instance().FreeSkipCnt() > 0 ? "free" : "normal");
}

// With a delay of 20 and an interval of 3, call 20 is the first to raise tipAnimTime, so the
// animation plays on call 22 and then on 25, 28 and so on. Once the hint was shown, levelHoldTime
// still grows but nothing plays.
void TopView::CheckBtnTipAnim() {
  levelHoldTime += 1.f;
  if (levelHoldTime < static_cast<float>(kTipAnimDelay) || LevelPresenter::Instance().WasShowTip()) return;
  tipAnimTime += 1.f;
  if (tipAnimTime < static_cast<float>(kTipAnimInterval)) return;
  tipAnimTime = 0.f;
  ui::Button* b = btn_Tip.get();
  if (b == nullptr) return;
  if (ui::Transition* t = b->GetTransition("tips")) {
    t->Play();
  }
}

void TopView::OnSkipClick() {
  // Tracked first, so presses that are ignored below count as clicks too.
  TrackClick(kClickSkip);
  // The solved level is already on its way out; a skip now would pass two levels.
  if (GameControllers::Instance != nullptr && GameControllers::Instance->verdict() == GameControllers::Verdict::Right) {
    return;
  }
  GamePresenter& game = GamePresenter::Instance();
  if (game.FreeSkipCnt() <= 0) {
    // The reward event skips (see Init), so every paid video skips exactly once.
    AdSdkPresenter::Instance().CheckShowReward(jiVideo());
    return;
  }
  // This path leaves WatchVideoCnt alone; that count rises in the reward callback.
  game.SetFreeSkipCnt(game.FreeSkipCnt() - 1);
  if (MainScene::Instance != nullptr) MainScene::Instance->SkipLevel();
}

void TopView::SetPage(ui::Component* com, const char* controller, const char* page) {
  // A null component is accepted silently, which lets callers pass Ref::get() unchecked.
  if (com == nullptr) return;
  if (ui::Controller* c = com->GetController(controller)) {
    c->SetSelectedPage(page);
  } else {
    engine::Log::Warning("TopView: \"" + com->name() + "\" has no controller \"" + controller + "\"");
  }
}

// Called only while the bar goes away (its content disposed, its scene destroyed), so an emit
// under way skips what is left of its callbacks.
void TopView::RemoveListeners() {
  // These keys must match the ones used in Init. A listener added there under a new key needs its
  // own removal here, or its captured bar pointer would dangle.
  LevelPresenter::Instance().listener.RemoveGone(this);
  GamePresenter::Instance().listener.RemoveGone(this);
  CoreDataPresenter::Instance().listener.RemoveGone(this);
  Reward::RewardPresenter::Instance().listener.RemoveGone(this);
  BadgePresenter::Instance().listener.RemoveGone(this);
  AdSdkPresenter::Instance().listener().RemoveGone(&jiVideo());
  if (ui::TextField* q = text_Question.get()) Orvane::LanguageMgr::Instance().listener.RemoveGone(q);
  SPlayer::timer().RemoveTimer(kTipAnimTimer);
}

void TopView::DisposeContent() {
  // Runs before the base class disposes the children, because the language listener is found
  // through text_Question.
  RemoveListeners();
  ui::Component::DisposeContent();
}
