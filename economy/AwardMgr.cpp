/*
 * Passes calls on to the game counters, the core configuration and the dialog classes. No counter
 * is cached here, so a getter called after AddTips asks the game presenter again.
 */
#include "economy/AwardMgr.h"

#include "economy/AwardDialogs.h"
#include "framework/SDialogManager.h"
#include "game/CoreDataPresenter.h"
#include "game/GameCoreConfig.h"
#include "game/GamePresenter.h"

namespace {
GamePresenter& Game() { return GamePresenter::Instance(); }
}  // namespace

double AwardMgr::diamondLimit() { return CoreDataPresenter::GameCoreConfig().diamondLimit; }
int AwardMgr::CurLevelCount() { return Game().DailyPassLevelCnt(); }
int AwardMgr::CurVideoCount() { return Game().WatchVideoCnt(); }
int AwardMgr::CurTipCount() { return Game().UseTipCnt(); }
// Integer division drops the remainder: a counter of 119 gives 1 and 120 gives 2.
int AwardMgr::CurOnlineTime() { return Game().OnlineTime() / 60; }

std::string AwardMgr::GetTipUrl() { return std::string("ui://") + awardPkg + "/奖励Group"; }

int AwardMgr::tipsNum() { return Game().TipCnt(); }
// The value is added to the current count without a bound here, so a negative one lowers it.
void AwardMgr::AddTips(int val) { Game().SetTipCnt(Game().TipCnt() + val); }

void AwardMgr::OpenSignDialogDelay() {
  Orvane::SDialogManager::instance().AddDialogToWaitList([] { Award::SignDialog::OpenDialog(); });
}

void AwardMgr::OpenSignDialog() { Award::SignDialog::OpenDialog(); }
void AwardMgr::OpenDailyTaskDialog() { Award::DailyTaskDialog::OpenDialog(); }
