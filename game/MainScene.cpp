#include "game/MainScene.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "economy/AwardHelper.h"
#include "economy/BadgePresenter.h"
#include "economy/CalcPresenter.h"
#include "economy/LotteryPresenter.h"
#include "economy/LotteryUfo.h"
#include "economy/NewbieTaskPresenter.h"
#include "economy/RewardPresenter.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/LevelTemplate.h"
#include "engine/Log.h"
#include "framework/LanguageMgr.h"
#include "framework/SAudioManager.h"
#include "framework/SDialogManager.h"
#include "framework/SPlayer.h"
#include "framework/TweenTool.h"
#include "framework/Util.h"
#include "framework/tw.h"
#include "game/BigTips.h"
#include "game/BottomView.h"
#include "game/CoreDataPresenter.h"
#include "game/Dialog_LevelReward.h"
#include "game/GameConst.h"
#include "game/GamePresenter.h"
#include "game/LevelPresenter.h"
#include "game/PendingLevelReward.h"
#include "game/QueueDialog.h"
#include "game/TopView.h"
#include "levels/GameControllers.h"
#include "levels/LevelClasses.h"
#include "levels/UiControllers.h"
#include "redeem/XRedeemHelper.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem_side/BlindboxHelper.h"
#include "redeem_side/BlindboxPresenter.h"
#include "redeem_side/RedeemSideFeatures.h"
#include "sdk/Track.h"
#include "ui/Package.h"
#include "ui/Stage.h"
#include "ui/Tweens.h"

using Orvane::SPlayer;

namespace {

constexpr const char* kRewardTag = "MOVRIK通关奖励";

// Texts a level needs besides its template; a missing one is an asset fault that must not
// stop the level from loading.
void CheckLevelTexts(int id) {
  for (const char* prefix : {"KorvelQuestion_", "KorvelTip_"}) {
    const std::string key = prefix + std::to_string(id);
    std::string text;
    if (!Orvane::LanguageMgr::Instance().GetTextByKey(key, text)) {
      engine::Log::Warning("MainScene: level " + std::to_string(id) + " has no text \"" + key +
                           "\" in the language table");
    }
  }
}

void ResetControllers() {
  if (GameControllers::Instance != nullptr) GameControllers::Instance->ResetGameState();
}

}  // namespace

std::string MainScene::LevelResourcePath(int id) { return "KorvelLevel/KorvelLevel_" + std::to_string(id); }

LevelPresenter& MainScene::levelPre() { return LevelPresenter::Instance(); }
GamePresenter& MainScene::gamePre() { return GamePresenter::Instance(); }

// [SECTION] Life cycle

void MainScene::Awake() {
  Instance = this;
  SPlayer::instance().CheckInit();
  // A solved level reaches the scene as an event; the subscription goes with the scene's
  // listeners on destroy.
  levelPre().listener.OnSolved(this, [this] { SendLevelReward(); });
  RegisterLevelClasses();
  ui::Package::SetExtension<TopView>(TopView::kUrl);
  ui::Package::SetExtension<BottomView>(BottomView::kUrl);
  ui::Package::SetExtension<FunctionButton>(FunctionButton::kUrl);
  ui::Package::SetExtension<GameUi::Ufo>(GameUi::Ufo::kUrl);
  if (engine::Camera* cam = engine::Camera::main()) cam->orthographicSize *= GameConst::SCREEN_PER();
}

void MainScene::Start() {
  sdk::SdkTrack::Track512Commit("s_index");
  SPlayer::instance().OnEnterMainScene();
  // Decided at its first read after the scene is entered, and stored.
  redeemLayoutVersion = XRedeemPresenter::Instance().xRedeemVersion();
  if (ui::Stage::HasCurrent()) {
    try {
      ui::Package::AddPackage("ui/Main");
      if (auto* panel = dynamic_cast<ui::Component*>(ui::Package::CreateObject("Main", "MainView"))) {
        ui::Stage::Current().root()->AddChild(panel);
        view = panel;
        // The main screen's authored texts are keys until the language table binds them.
        Orvane::LanguageMgr::AddObserver(panel, true);
        topView = panel->GetChild<TopView>("topView");
        bottomView = panel->GetChild<BottomView>("bottomView");
      }
    } catch (const std::exception& ex) {
      engine::Log::Error(std::string("MainScene: the main screen could not be built: ") + ex.what());
    }
  }
  if (TopView* top = topView.get()) top->Init();
  config = std::make_unique<RewardRefreshConfig>(topView.get());
  animation = std::make_unique<Reward::RewardRefreshAnimation>(*config);
  if (BottomView* bottom = bottomView.get()) bottom->Init();
  if (TopView* top = topView.get()) {
    XRedeemHelper::Init(top->btn_Redeem.get(), top->btn_Skin.get());
  } else {
    XRedeemHelper::Init(nullptr, nullptr);
  }
  // The side features of layout 6 find their own buttons once they are part of the game.
  if (redeemLayoutVersion == 6) {
    XRedeemHelperV6::Init(config.get(), nullptr, nullptr, topView.get() != nullptr ? topView->blindCom.get() : nullptr);
  }
  StartBlindbox();
  AwardHelper::Init(bottomView.get() != nullptr ? bottomView->btn_Sign.get() : nullptr,
                    topView.get() != nullptr ? topView->btn_Tip.get() : nullptr);
  // Behind a reward kept from an earlier run the solved level stays done and no level is
  // playable: closing the reward loads the next level, as it does right after a verdict.
  if (!QueueKeptReward() || !levelPre().IsDone()) LoadLevel();
  SAudioManager::PlayMusic(GameConst::SOUND_BG);
  StartCheckDoubleGuide();
}

void MainScene::StartBlindbox() {
  BlindboxPresenter& box = BlindboxPresenter::Instance();
  box.SetCollect(gamePre().BlindTime());
  box.SetCollectTarget(static_cast<std::int64_t>(CoreDataPresenter::GameCoreConfig().blindTarget));
  box.listener.OnCost(this, [] { gamePre().SetBlindTime(0); });
  levelPre().listener.OnLoadLevel(this, [] {
    if (redeemLayoutVersion == 6 && BlindboxPresenter::Instance().isFull() &&
        gamePre().BlindBoxPassLevelCnt() >= BlindboxHelper::kAutoOpenLevels) {
      BlindboxHelper::OpenBlindboxDelay();
    }
  });
}

void MainScene::StartCheckDoubleGuide() {
  if (!XRedeemHelper::CheckHaveDouble() || XRedeemPresenter::Instance().DoubleGuideEnd()) return;
  SPlayer::timer().SetTimer(
      0.1f, [] { XRedeemHelper::CheckShowDoubleGuide(); }, std::string(kDoubleGuideTimer), 0);
}

void MainScene::Update() {
  curTime += engine::Engine::Current().GetTime().deltaTime();
  // One second at most per frame: the remainder is dropped.
  if (curTime > 1.f) {
    curTime = 0.f;
    gamePre().SetOnlineTime(gamePre().OnlineTime() + 1);
    if (redeemLayoutVersion == 6) {
      gamePre().SetBlindTime(gamePre().BlindTime() + 1);
      BlindboxPresenter::Instance().SetCollect(gamePre().BlindTime());
    }
    if (BadgePresenter::OpenBadge()) {
      BadgePresenter& badges = BadgePresenter::Instance();
      badges.SetTotalOnlineTime(badges.TotalOnlineTime() + 1);
    }
  }
  if (Orvane::Util::IsTestMode) TestKeys();
}

void MainScene::TestKeys() {
  const engine::Input& in = engine::Engine::Current().GetInput();
  // The digit key 2 clears the wallet's gold and diamonds and the pass count, and starts the
  // badge collection again from its first play day.
  if (in.GetKeyDown("2")) {
    BadgePresenter& badges = BadgePresenter::Instance();
    badges.SetPlayDay(1);
    auto& wallet = Reward::RewardPresenter::Instance();
    wallet.Clear(RewardItemType::Diamond);
    wallet.Clear(RewardItemType::Gold);
    badges.SetTotalOnlineTime(0);
    gamePre().SetTotalPassLevelCnt(0);
    badges.ResetAllBadge();
    badges.CheckAllTask();
    badges.SetIsOver(false);
    badges.listener.EmitEvent(BadgePresenter::EventType::ChangePlayDay);
  }
  // Space shows the queue dialog at a fixed place, to check its layout.
  if (in.GetKeyDown("Space")) QueueDialog::OpenDialog(50);
}

void MainScene::OnDestroy() {
  // Dialogs closed below must not load a level into a scene that is going away.
  if (Instance == this) Instance = nullptr;
  // Gone, not just removed: an emit under way skips what is left of the scene's callbacks.
  SPlayer::RemoveAllListenerGone(this);
  // The views and owners this scene made hold subscriptions of their own.
  if (TopView* top = topView.get()) top->RemoveListeners();
  animation.reset();
  if (BottomView* bottom = bottomView.get()) bottom->RemoveListeners();
  Orvane::tw::ClearAllTween();
  SPlayer::timer().Clear();
  Orvane::SDialogManager::instance().CloseAllDialog();
  BigTips::ClearBigTips();
  if (ui::Component* v = view.get()) v->Dispose();
}

// [SECTION] Levels

void MainScene::TrackLevel(const char* event) {
  sdk::SdkTrack::Track512Commit(event, levelPre().LevelNum(), levelPre().isPrizeLevel() ? 1 : 0);
}

void MainScene::LoadLevel() {
  LevelPresenter& level = levelPre();
  level.SetShownNumber(0);
  if (engine::GameObject* old = levelObj.get()) engine::DestroyImmediate(old);
  levelObj = nullptr;
  const bool advanced = level.IsDone();
  if (advanced) {
    level.SetWasShowTip(false);
    level.SetLevelNum(level.LevelNum() + 1);
    if (BlindboxPresenter::Instance().isFull()) gamePre().SetBlindBoxPassLevelCnt(gamePre().BlindBoxPassLevelCnt() + 1);
    if (level.LevelNum() <= GameConst::MAX_LEVEL) {
      level.SetLevelIndex(level.LevelNum());
    } else {
      level.SetLevelIndex(engine::Engine::Current().GetRandom().Range(1, GameConst::MAX_LEVEL + 1));
    }
    TrackLevel("stage_start");
    level.SetIsDone(false);
  }
  level.SetLevelID(CoreDataPresenter::LevelConfig().GetLevelID(level.LevelIndex()));
  level.listener.EmitEvent(LevelPresenter::EventType::LoadLevel);
  InstantiateLevel(level.LevelID());
  // Newbie tasks completed on the level just solved bring their dialog, once.
  if (advanced) NewbieTaskPresenter::Instance().CheckForceOpenDelay();
  if (advanced) CheckLotteryCoupon();
  // After a solved level the double payout may have become reachable.
  if (advanced && XRedeemHelper::CheckHaveDouble()) XRedeemHelper::CheckShowDoubleGuide();
}

void MainScene::CheckLotteryCoupon() {
  if (haveUfo || !LotteryPresenter::Instance().CheckLotteryCouponAppear()) return;
  ui::Component* main = view.get();
  if (main == nullptr) return;
  auto* ufo = dynamic_cast<GameUi::Ufo*>(ui::Package::CreateObjectFromURL(GameUi::Ufo::kUrl));
  if (ufo == nullptr) {
    engine::Log::Error(std::string("MainScene: ") + GameUi::Ufo::kUrl +
                       " is not a coupon bubble (is its class bound?)");
    return;
  }
  // Under the bars: the bubble crosses the top bar's corner on its loop, and a tap meant for
  // a bar's button must reach that button.
  int at = main->numChildren();
  for (ui::Object* bar : {static_cast<ui::Object*>(topView.get()), static_cast<ui::Object*>(bottomView.get())}) {
    if (const int i = bar != nullptr ? main->GetChildIndex(bar) : -1; i >= 0) at = std::min(at, i);
  }
  main->AddChildAt(ufo, at);
  ufo->Init();
  haveUfo = true;
}

void MainScene::CreateFlyCoupon(ui::Object* bubble) {
  BottomView* bar = bottomView.get();
  ui::Component* main = view.get();
  FunctionButton* target = bar != nullptr ? bar->Button(ButtonType::Lottery) : nullptr;
  if (bubble == nullptr || main == nullptr || target == nullptr) return;
  ui::Object* coupon = ui::Package::CreateObjectFromURL(kFlyCouponUrl);
  if (coupon == nullptr) return;
  const ui::Vec2 at = bubble->TransformPoint({bubble->width() / 2.f, bubble->height() / 2.f}, main);
  main->AddChild(coupon);
  coupon->SetPivot(0.5f, 0.5f, true);
  coupon->SetXY(at.x, at.y);
  Orvane::TweenTool::ShowIconFlyToEffect(coupon, target, 1.f, nullptr);
}

void MainScene::RebuildOverlay() {
  if (engine::GameObject* old = overlayObj.get()) engine::DestroyImmediate(old);
  overlayObj = nullptr;
  engine::GameObject* overlay = engine::LevelTemplates::Instantiate(kOverlayPath);
  // Without the overlay the question stays on the top bar, so the level remains readable.
  if (TopView* top = topView.get(); top != nullptr && top->text_Question.get() != nullptr) {
    top->text_Question->SetVisible(overlay == nullptr);
  }
  if (overlay == nullptr) {
    engine::Log::Error("MainScene: the in-level overlay did not load; level scripts find no question text");
    return;
  }
  overlayObj = overlay;
  if (auto* ui = overlay->GetComponent<UiControllers>()) ui->UI_OnGamePlay();
}

void MainScene::ShowLevelTemplate(int id) {
  if (engine::GameObject* old = levelObj.get()) engine::DestroyImmediate(old);
  levelObj = nullptr;
  LevelPresenter& level = levelPre();
  // The header names the template's place in the play order, or its id when it has none.
  const int place = CoreDataPresenter::LevelConfig().GetLevelIndex(id);
  level.SetShownNumber(place > 0 ? place : id);
  level.SetLevelID(id);  // the texts and the bar follow the template on screen
  level.listener.EmitEvent(LevelPresenter::EventType::LoadLevel);
  InstantiateLevel(id);
  ResetControllers();
}

void MainScene::ShowLevelTemplateOnceUp(int id) {
  engine::Engine& e = engine::Engine::Current();
  auto callback = std::make_shared<int>(-1);
  *callback = e.AddFrameCallback(engine::FramePhase::BeginFrame, [&e, callback, id] {
    MainScene* scene = Instance;
    if (scene == nullptr || scene->levelObj.get() == nullptr || *callback < 0) return;
    scene->ShowLevelTemplate(id);
    e.RemoveFrameCallback(*callback);
    *callback = -1;
  });
}

void MainScene::InstantiateLevel(int id) {
  CheckLevelTexts(id);
  RebuildOverlay();
  engine::GameObject* obj = engine::LevelTemplates::Instantiate(LevelResourcePath(id));
  if (obj == nullptr) {
    // The loader has named the fault; the game stays usable (a skip loads the next level).
    engine::Log::Error("MainScene: level " + std::to_string(levelPre().LevelNum()) + " (id " + std::to_string(id) +
                       ") has no usable template; no level is shown");
    return;
  }
  levelObj = obj;
  engine::Vector3 s = obj->transform().localScale();
  obj->transform().SetLocalScale(s * kLevelScale);
}

void MainScene::SkipLevel() {
  levelPre().SetIsDone(true);
  TrackLevel("skip_level");
  LoadLevel();
  // Flags a level script froze the last level with must not carry into this one.
  ResetControllers();
}

void MainScene::LoadTargetLevel(int index) {
  LevelPresenter& level = levelPre();
  level.SetShownNumber(0);
  level.SetIsDone(true);
  level.SetLevelIndex(index);
  level.SetLevelID(CoreDataPresenter::LevelConfig().GetLevelID(index));
  if (engine::GameObject* old = levelObj.get()) engine::DestroyImmediate(old);
  levelObj = nullptr;
  level.SetWasShowTip(false);
  level.SetLevelNum(level.LevelNum() + 1);
  TrackLevel("stage_start");
  level.SetIsDone(false);
  level.listener.EmitEvent(LevelPresenter::EventType::LoadLevel);
  InstantiateLevel(level.LevelID());
  ResetControllers();
}

void MainScene::StopCheckDoubleGuide() { SPlayer::timer().RemoveTimer(kDoubleGuideTimer); }

// [SECTION] Reward

LevelRewardInfo MainScene::MakeLevelReward() {
  const GameCoreConfig& config = CoreDataPresenter::GameCoreConfig();
  const bool prize = levelPre().isPrizeLevel();
  const bool money = CoreDataPresenter::GameAbData()->openMoney();
  auto& wallet = Reward::RewardPresenter::Instance();
  auto& calc = CalcPresenter::Instance();

  LevelRewardInfo info;
  // A prize level brings a card of skin chips while the chips are on (never without money
  // mode).
  info.hasSkin = prize && money && !XRedeemHelper::isSkinChipOff();

  double diamondPrize = config.normalDiamondPrize;
  double goldPrize = config.normalGoldPrize;
  double extraGoldPrize = config.normalExtraGoldPrize;
  if (prize && redeemLayoutVersion == 3) {
    Orvane::Util::LogDebug(kRewardTag, {std::string("奖励关")});
    diamondPrize = config.chestDiamondPrize;
    goldPrize = config.chestGoldPrize;
    extraGoldPrize = config.chestExtraGoldPrize;
  }

  info.goldMul = calc.GetMultiple(RewardItemType::Gold);
  const double goldRatio = calc.GetGoldRatio();
  info.goldReward = goldRatio * goldPrize;
  if (wallet.GetCollectRatio(RewardItemType::Diamond) >= config.diamondLimit) {
    info.goldReward += goldRatio * extraGoldPrize;
    Orvane::Util::LogDebug(kRewardTag, {std::string("超过钻石万分比，修改为金币")});
  } else {
    info.diamondReward = calc.GetDiamondRatio() * diamondPrize * calc.GetDiamondRandomRatio();
    info.diamondMul = calc.GetMultiple(RewardItemType::Diamond);
    info.diamondReward = wallet.ToDiamondUnit(info.diamondReward);
  }
  info.goldReward = Reward::RewardPresenter::ToGoldUnit(info.goldReward);

  const int total = gamePre().TotalPassLevelCnt();
  // The key is the scratch cards': none while they are not part of the game.
  info.hasKey = money && redeemLayoutVersion == 6 && RedeemSideFeatures::HasScratchCards() &&
                (total == 1 || (config.keyGetLevel != 0 && (total - 1) % config.keyGetLevel == 0));
  if (redeemLayoutVersion == 3 && prize) info.goldMul = info.diamondMul = 1;

  Orvane::Util::LogDebugValues(kRewardTag, "钻石奖励" + Orvane::CsText(info.diamondReward),
                               "金币奖励" + Orvane::CsText(info.goldReward),
                               "钻石倍数" + Orvane::CsText(info.diamondMul), "金币倍数" + Orvane::CsText(info.goldMul),
                               "是否有皮肤" + Orvane::CsText(info.hasSkin), "是否有钥匙" + Orvane::CsText(info.hasKey));
  return info;
}

void MainScene::SendLevelReward() {
  LevelRewardInfo info = MakeLevelReward();
  // The prize flag is taken at the verdict and kept with the reward: after a restart the
  // rule could read another level or another configuration.
  const bool prize = levelPre().isPrizeLevel();
  // Kept in the frame that marked the level done, so the two are saved together.
  PendingLevelReward::Keep(info, prize, levelPre().LevelNum());
  Orvane::SDialogManager::instance().AddDialogToWaitList([info, prize] { OpenLevelReward(info, prize); });
}

void MainScene::OpenLevelReward(const LevelRewardInfo& info, bool prize) {
  Dialog_LevelReward::OpenDialogWith(info, Dialog_LevelReward::FollowUp(&MainScene::AfterLevelReward), prize);
}

bool MainScene::QueueKeptReward() {
  std::optional<PendingLevelReward> kept = PendingLevelReward::Stored();
  if (!kept) return false;
  Orvane::SDialogManager::instance().InsertDialogToWaitList(
      [reward = *kept] { OpenLevelReward(reward.info(), reward.isPrize); }, 0);
  return true;
}

void MainScene::AfterLevelReward() {
  // A scene that is going away closes its dialogs with Instance already cleared: no level
  // is loaded then and an unclaimed reward stays kept for the next start, but the
  // controller still starts the next level clean.
  if (Instance != nullptr) {
    // The reward is over (claimed, or closed without a claim) in the frame the next level
    // loads.
    PendingLevelReward::Clear();
    Instance->LoadLevel();
  }
  ResetControllers();
}
