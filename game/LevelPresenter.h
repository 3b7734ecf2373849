#pragma once

#include <functional>

#include "framework/SDataManager.h"
#include "framework/SEventDispatch.h"
#include "framework/SPresenter.h"

// The player's place in the level sequence.
struct LevelPresenterData {
  static constexpr const char* kStoreName = "LevelPresenterData";

  bool isDone = true;  // a fresh installation's first load advances to level 1
  int levelNum = 0;
  int levelIndex = 0;
  int levelId = 0;
  bool wasShowTip = false;

  // The last position of the play order (GameConst::MAX_LEVEL, which levels/ may not see).
  static constexpr int kLastPosition = 89;

  // levelNum counts levels started (0 before the first); levelIndex is a position in the
  // play order (0 before the first level); levelId is looked up again at every load.
  static void DeclareFields(Orvane::RecordFields<LevelPresenterData>& f) {
    f.Field("isDone", &LevelPresenterData::isDone)
        .Field("levelNum", &LevelPresenterData::levelNum)
        .Within(0, 1e7)
        .Field("levelIndex", &LevelPresenterData::levelIndex)
        .Within(0, kLastPosition)
        .Field("levelId", &LevelPresenterData::levelId)
        .Within(0, 1e6)
        .Field("wasShowTip", &LevelPresenterData::wasShowTip);
  }
};

// Level number, play-order index, template id, done flag and paid hint of the level on
// screen, and the prize-level rule. Setters store and ask for a save; they raise nothing.
class LevelPresenter : public Orvane::Presenter<LevelPresenter> {
 public:
  // LoadLevel: a level template was put on screen. Solved: the level runtime completed the
  // level on screen (it is marked done and counted); raised before the game presenter's
  // CompleteLevel. What follows a solved level (the reward, level counts) subscribes here.
  enum class EventType { LoadLevel = 0, Solved = 1 };

  class Listener : public Orvane::SEventDispatch<EventType> {
   public:
    void OnLoadLevel(const void* owner, Callback cb) { Add(owner, EventType::LoadLevel, std::move(cb)); }
    void OnSolved(const void* owner, Callback cb) { Add(owner, EventType::Solved, std::move(cb)); }
  };

  void OnInit() override;
  Orvane::ISRemoveAbleContainer* listenerContainer() override { return &listener; }

  bool IsDone() const { return data->isDone; }
  void SetIsDone(bool value);
  int LevelNum() const { return data->levelNum; }
  void SetLevelNum(int value);
  int LevelIndex() const { return data->levelIndex; }
  void SetLevelIndex(int value);
  int LevelID() const { return data->levelId; }
  void SetLevelID(int value);
  bool WasShowTip() const { return data->wasShowTip; }
  void SetWasShowTip(bool value);
  // The number the header shows: the level number, unless a template was put on screen
  // outside the sequence (MainScene::ShowLevelTemplate), which shows its own number until
  // the sequence loads a level again. Not stored: the player's place stays the sequence's.
  int ShownNumber() const { return _shownNumber > 0 ? _shownNumber : data->levelNum; }
  void SetShownNumber(int number) { _shownNumber = number; }

  // Every chestGetLevel-th level is a prize level. It reads the configuration, so only after
  // the main scene was entered.
  bool isPrizeLevel() const;
  // The rule itself: the remainder by 0 is taken as the number itself, so with n = 0 no
  // level from 1 on is a prize level (and level 0 would be one).
  static bool IsPrizeLevel(int levelNum, int chestGetLevel);

  Orvane::SDataOption<LevelPresenterData>* option = nullptr;
  LevelPresenterData* data = nullptr;
  Listener listener;

 private:
  void Save() { option->SetDirty(true); }
  int _shownNumber = 0;
};
