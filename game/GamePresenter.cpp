/*
 * Changes the stored counters and tells listeners and the daily tasks about it. OnInit must run
 * first, since the setters write through `data` and save through `option`. Counters without an
 * event are only stored, so nobody is notified of their changes.
 */
#include "game/GamePresenter.h"

#include "framework/Util.h"

void GamePresenter::OnInit() {
  option = &Orvane::SDataManager::GetOption<GameData>();
  data = &option->data;
}

void GamePresenter::OnNewDay() {
  Orvane::SPresenter::OnNewDay();
  Orvane::Util::LogDebugValues("MOVRIK新Day", std::string("新的一天"));
  // The resets go through the setters so that listeners, daily tasks and the save all follow.
  SetUseTipCnt(0);
  SetOnlineTime(0);
  SetWatchVideoCnt(0);
  SetDailyPassLevelCnt(0);
}

void GamePresenter::SetTipCnt(int value) {
  data->tipCnt = value;
  listener.EmitEvent(EventType::TipCntChange);
  Save();
}

void GamePresenter::SetUseTipCnt(int value) {
  // Compared and raised before the store: going from 2 to 3, ReduceTip listeners still read 2,
  // while UseTipChange listeners read 3. A reset to 0 raises only the latter.
  if (value > data->useTipCnt) listener.EmitEvent(EventType::ReduceTip);
  data->useTipCnt = value;
  listener.EmitEvent(EventType::UseTipChange);
  TaskChanged();
  Save();
}

void GamePresenter::SetOnlineTime(int value) {
  data->onlineTime = value;
  listener.EmitEvent(EventType::OnlineChange);
  TaskChanged();
  Save();
}

void GamePresenter::SetWatchVideoCnt(int value) {
  data->watchVideoCnt = value;
  TaskChanged();
  Save();
}

void GamePresenter::SetDailyPassLevelCnt(int value) {
  data->dailyPassLevelCnt = value;
  TaskChanged();
  Save();
}

void GamePresenter::SetFreeSkipCnt(int value) {
  data->freeSkinCnt = value;
  // Raised on every set, including when skips are added.
  listener.EmitEvent(EventType::UseSkip);
  Save();
}

void GamePresenter::SetChestCnt(int value) {
  data->chestCnt = value;
  Save();
}

void GamePresenter::SetBlindTime(int value) {
  data->blindTime = value;
  Save();
}

void GamePresenter::SetBlindBoxPassLevelCnt(int value) {
  data->blindBoxPassLevelCnt = value;
  Save();
}

void GamePresenter::SetTotalPassLevelCnt(int value) {
  data->totalPassLevelCnt = value;
  Save();
}
