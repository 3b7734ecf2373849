#pragma once

// The behaviour on the root object of the main scene: finishes the framework's start-up for
// the scene, builds the top bar, and owns the level flow (load the current level template,
// advance the level sequence, skip, count play seconds, start the level reward).
//
// Index
//   [SECTION] Life cycle    Awake, Start, Update, TestKeys, OnDestroy
//   [SECTION] Levels        LoadLevel, SkipLevel, LoadTargetLevel
//   [SECTION] Reward        MakeLevelReward, SendLevelReward, AfterLevelReward, QueueKeptReward

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "framework/Session.h"
#include "game/BottomView.h"
#include "game/LevelRewardInfo.h"
#include "game/RewardRefreshConfig.h"
#include "game/TopView.h"
#include "ui/Component.h"
#include "ui/Ref.h"

class GamePresenter;
class LevelPresenter;

class MainScene : public engine::Behaviour {
 public:
  static constexpr const char* kSceneName = "MainScene";
  static constexpr float kLevelScale = 0.9f;

  // The running main scene, set on creation.
  static inline Orvane::SessionPointer<MainScene> Instance;
  // Level number at which the scratch-card dialog last opened itself.
  static inline Orvane::SessionValue<int> wasOpenScropeLevel{0};
  // The redeem module's layout version, taken from the redeem presenter when the scene starts
  // (0 before that, which takes no layout's branches).
  static inline Orvane::SessionValue<int> redeemLayoutVersion{0};

  // The resource path of a level template by id.
  static std::string LevelResourcePath(int id);
  // The in-level overlay (question text, counter labels, panels).
  static constexpr const char* kOverlayPath = "KorvelLevel/LevelOverlay";
  // The lottery machine's template (economy/LotteryMachine.h), built for each lottery opening.
  static constexpr const char* kLotteryMachinePath = "KorvelLevel/LotteryMachine";
  // The coupon that flies from the lottery's bubble to the bottom bar.
  static constexpr const char* kFlyCouponUrl = "ui://Main/飞行奖券";

  ui::Ref<ui::Component> view;
  ui::Ref<TopView> topView;
  // The top bar's counters and the coin flight to them, for as long as the scene lives.
  std::unique_ptr<RewardRefreshConfig> config;
  std::unique_ptr<Reward::RewardRefreshAnimation> animation;
  ui::Ref<BottomView> bottomView;
  bool haveUfo = false;
  engine::Ref<engine::GameObject> levelObj;
  engine::Ref<engine::GameObject> overlayObj;
  float curTime = 0.f;

  TopView* GetTopView() const { return topView.get(); }
  BottomView* GetBottomView() const { return bottomView.get(); }
  static LevelPresenter& levelPre();
  static GamePresenter& gamePre();

  // [SECTION] Life cycle
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // [SECTION] Levels
  void LoadLevel();
  void SkipLevel();
  void LoadTargetLevel(int index);
  // Puts level template `id` on screen in place of the current one. The in-level overlay is
  // rebuilt from its template first, so whatever the last level's script did to the question
  // text, the counter labels or the play panel never reaches the next level.
  void ShowLevelTemplate(int id);
  // Puts template `id` on screen once the main scene has put up its own first level, from
  // the first frame that finds it up (the app's --level, to look at or play one template).
  static void ShowLevelTemplateOnceUp(int id);
  // The global double-guide check: every 0.1 s while the redeem items hold a Double item
  // and its guide has not ended; the double-guide dialog stops it.
  static constexpr const char* kDoubleGuideTimer = "CheckShowDoubleGuide";
  static void StartCheckDoubleGuide();
  static void StopCheckDoubleGuide();
  // Flies a coupon from the lottery's coupon bubble to the bottom bar's lottery button.
  void CreateFlyCoupon(ui::Object* bubble);

  // [SECTION] Reward
  // The reward of the level just solved; draws the gold multiple, then (below the diamond
  // limit) the diamond random factor and the diamond multiple.
  static LevelRewardInfo MakeLevelReward();
  // Computes the reward and queues the level-reward dialog on the dialog wait list; runs
  // when the level presenter raises Solved.
  void SendLevelReward();
  // What the reward dialog does when it closes: the next level, then a fresh verdict.
  static void AfterLevelReward();
  // Opens the reward dialog of a level with that follow-up.
  static void OpenLevelReward(const LevelRewardInfo& info, bool prize);
  // Queues the reward of a level solved and not claimed in an earlier run before any other
  // dialog; false when none was kept.
  static bool QueueKeptReward();

 private:
  void InstantiateLevel(int id);
  // Play seconds fill the blind box: its stored fill and target at the start, the seconds
  // back to 0 when a box is spent, and the automatic opening at a level load.
  void StartBlindbox();
  // At a level load after a solved level: the lottery's coupon bubble, when none is up and
  // the lottery's chance says so.
  void CheckLotteryCoupon();
  void RebuildOverlay();
  // Keys that only test builds read (the gate is Util::IsTestMode).
  static void TestKeys();
  static void TrackLevel(const char* event);
};
