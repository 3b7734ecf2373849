#include "game/LevelPresenter.h"

#include "game/CoreDataPresenter.h"
#include "game/GameConst.h"

static_assert(LevelPresenterData::kLastPosition == GameConst::MAX_LEVEL,
              "the stored place's range follows the play order");

void LevelPresenter::OnInit() {
  option = &Orvane::SDataManager::GetOption<LevelPresenterData>();
  data = &option->data;
  // A level in play needs its place in the play order. Without one (a stored place out of
  // range was reset to 0) nothing could be shown, so the next load advances instead.
  if (!data->isDone && data->levelIndex == 0) SetIsDone(true);
}

void LevelPresenter::SetIsDone(bool value) {
  data->isDone = value;
  Save();
}

void LevelPresenter::SetLevelNum(int value) {
  data->levelNum = value;
  Save();
}

void LevelPresenter::SetLevelIndex(int value) {
  data->levelIndex = value;
  Save();
}

void LevelPresenter::SetLevelID(int value) {
  data->levelId = value;
  Save();
}

void LevelPresenter::SetWasShowTip(bool value) {
  data->wasShowTip = value;
  Save();
}

bool LevelPresenter::IsPrizeLevel(int levelNum, int chestGetLevel) {
  int remainder = chestGetLevel == 0 ? levelNum : levelNum % chestGetLevel;
  return remainder == 0;
}

bool LevelPresenter::isPrizeLevel() const {
  return IsPrizeLevel(data->levelNum, CoreDataPresenter::GameCoreConfig().chestGetLevel);
}
