/*
 * Shows the hint of the current level, taking one from the player's stock on the first view.
 * CheckState decides between spending a hint, showing one already paid for and offering the video;
 * ShowTip only draws. A watched video adds a hint and goes back through CheckState, so both ways
 * of paying share the same spending step. The level's WasShowTip flag is what keeps later views
 * free.
 */
#include "game/Dialog_Tip.h"

#include <string>

#include "framework/LanguageMgr.h"
#include "game/GamePresenter.h"
#include "game/LevelPresenter.h"
#include "game/RedeemGameType.h"
#include "sdk/AdSdkIdentify.h"
#include "sdk/AdSdkPresenter.h"
#include "sdk/Track.h"
#include "ui/Controller.h"
#include "ui/Text.h"

using Configure::Ad::SdkIdentify;
using GameSdk::AdSdkPresenter;

const SdkIdentify& Dialog_Tip::jiVideo() { return SdkIdentify::ji_1; }

void Dialog_Tip::OnInit() { SetContentWith("Main", "弹窗_提示", FixMode::Center); }

void Dialog_Tip::OnEnter() {
  ui::Component* content = contentPane();
  controller = content->GetController("State");
  textTip = dynamic_cast<ui::TextField*>(content->GetChild("textTip"));
  loaderTip = dynamic_cast<ui::Loader*>(content->GetChild("loaderTip"));
  btnVideo = dynamic_cast<ui::Button*>(content->GetChild("btnVideo"));
  // Needs the controls looked up above, since it may draw the hint at once.
  CheckState();
  // The event reports rewards of other placements too, so the name is compared first. With a stock
  // of 0 the reward makes it 1, and CheckState spends it back to 0 while showing the hint.
  AdSdkPresenter::Instance().listener().OnVideoAdReward(this, [this](const SdkIdentify& adkey) {
    if (adkey.Name != jiVideo().Name) return;
    GamePresenter& game = GamePresenter::Instance();
    game.SetTipCnt(game.TipCnt() + 1);
    game.SetWatchVideoCnt(game.WatchVideoCnt() + 1);
    CheckState();
  });
  Orvane::LanguageMgr::Instance().listener.OnLanguageChange(this, [this] { ShowTip(); });
}

void Dialog_Tip::InitTouchListener() {
  AddButtonClick("n0.btnClose", [this] { Close(); });
  // The click only asks for the video. The hint is added by the reward event, so a video that
  // earns no reward adds nothing.
  AddButtonClick("btnVideo", [] { AdSdkPresenter::Instance().CheckShowReward(jiVideo()); });
}

void Dialog_Tip::OnExit() { Orvane::LanguageMgr::Instance().listener.Remove(this); }

void Dialog_Tip::CheckState() {
  LevelPresenter& level = LevelPresenter::Instance();
  GamePresenter& game = GamePresenter::Instance();
  // With 3 hints the first view leaves 2 and sets the flag; opening the same level's hint again
  // skips this block and still leaves 2.
  if (!level.WasShowTip()) {
    // Only an empty stock offers the video: a stock below 0 still counts as hints.
    if (game.TipCnt() == 0) {
      if (controller != nullptr) controller->SetSelectedPage("None");
      PreShow(jiVideo());
      return;
    }
    level.SetWasShowTip(true);
    game.SetTipCnt(game.TipCnt() - 1);
    game.SetUseTipCnt(game.UseTipCnt() + 1);
    // Reached only when a hint is spent, so free repeat views are not tracked.
    sdk::SdkTrack::Track512Commit("tips_level", level.LevelNum(), level.isPrizeLevel() ? 1 : 0);
  }
  ShowTip();
}

void Dialog_Tip::ShowTip() {
  LevelPresenter& level = LevelPresenter::Instance();
  const int id = level.LevelID();
  // The text key uses the level's ID, while the tracking above uses LevelNum. The two are separate
  // values and must not be swapped.
  const std::string text = Orvane::LanguageMgr::GetLanguageText("KorvelTip_" + std::to_string(id));
  // Searching backwards from position 0 can match only at the start, so a sentence with "ui"
  // further on is still shown as words.
  if (text.rfind("ui", 0) == 0) {
    if (controller != nullptr) controller->SetSelectedPage("Image");
    ui::Loader* loader = loaderTip.get();
    if (loader == nullptr) return;
    loader->SetURL(text);
    // The picture is made after the dialog's texts were bound: its own texts join the
    // language table here, or they would show their keys.
    Orvane::LanguageMgr::AddObserver(loader->component());
    // The pictures of levels 15 and 99 show the player's main chosen game, once there is one.
    if ((id == 15 || id == 99) && FirstSelectGame() != static_cast<RedeemGameType>(0)) {
      const std::string game = RedeemGameTypeName(FirstSelectGame());
      ui::Component* picture = loader->component();
      ui::Controller* c = picture != nullptr ? picture->GetController("Game") : nullptr;
      // The page is chosen only if the picture has one for that game; otherwise it keeps the page
      // it came with.
      if (c != nullptr && !game.empty() && c->HasPage(game)) c->SetSelectedPage(game);
    }
    return;
  }
  if (controller != nullptr) controller->SetSelectedPage("Words");
  if (ui::TextField* t = textTip.get()) t->SetText(text);
}
