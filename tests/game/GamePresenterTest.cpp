/*
 * Checks the play counters kept by GamePresenter: the events its setters raise, the request to
 * save, the reset on a new day and the way back from the store. The fixture writes the presenter's
 * events and the static daily task callback into one list, so a test can compare the whole order
 * at once.
 */
#include "game/GamePresenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "framework/Base64.h"
#include "framework/SDataManager.h"
#include "support/FrameworkFixture.h"

namespace {

class GamePresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.OnInit();
    using E = GamePresenter::EventType;
    const std::pair<E, const char*> names[] = {{E::TipCntChange, "TipCntChange"}, {E::OnlineChange, "OnlineChange"},
                                               {E::UseTipChange, "UseTipChange"}, {E::UseSkip, "UseSkip"},
                                               {E::ReduceTip, "ReduceTip"}};
    for (auto [type, name] : names) {
      // The name is copied into the lambda because the callback runs after SetUp has returned; the
      // pointer stays good, as it refers to a string literal.
      game.listener.Add(this, type, Orvane::SEventDispatch<E>::Callback([this, name = name] { events.push_back(name); }));
    }
    GamePresenter::NotifyDailyTaskChange = [this] { events.push_back("task"); };
  }
  void TearDown() override {
    game.listener.Remove(this);
    // The callback is static and outlives the fixture, so the lambda that holds this must be taken
    // out here.
    GamePresenter::NotifyDailyTaskChange = nullptr;
  }
  // Hands over the events recorded so far and leaves the list empty for the next check.
  std::vector<std::string> Take() { return std::exchange(events, {}); }

  testsupport::FrameworkFixture fx;
  GamePresenter game;
  std::vector<std::string> events;
};

TEST_F(GamePresenterTest, FreshInstallationHasOneHintAndThreeSkips) {
  EXPECT_EQ(game.TipCnt(), 1);
  EXPECT_EQ(game.FreeSkipCnt(), 3);
  EXPECT_EQ(game.TotalPassLevelCnt(), 0);
}

TEST_F(GamePresenterTest, SettersRaiseTheirEventsInOrderAndAskForASave) {
  using Setter = void (GamePresenter::*)(int);
  struct Case {
    const char* name;
    Setter set;
    int value;
    std::vector<std::string> events;
  };
  // The rows share one presenter, so their order counts: UseTipCnt is set to 2, to 2 again and
  // then to 1, and only the rise gives ReduceTip.
  const Case cases[] = {
      {"TipCnt", &GamePresenter::SetTipCnt, -2, {"TipCntChange"}},  // stored unchanged, not clamped
      {"UseTipCnt up", &GamePresenter::SetUseTipCnt, 2, {"ReduceTip", "UseTipChange", "task"}},
      {"UseTipCnt same", &GamePresenter::SetUseTipCnt, 2, {"UseTipChange", "task"}},
      {"UseTipCnt down", &GamePresenter::SetUseTipCnt, 1, {"UseTipChange", "task"}},
      {"OnlineTime", &GamePresenter::SetOnlineTime, 61, {"OnlineChange", "task"}},
      {"WatchVideoCnt", &GamePresenter::SetWatchVideoCnt, 1, {"task"}},
      {"DailyPassLevelCnt", &GamePresenter::SetDailyPassLevelCnt, 4, {"task"}},
      {"FreeSkipCnt", &GamePresenter::SetFreeSkipCnt, 2, {"UseSkip"}},
      {"ChestCnt", &GamePresenter::SetChestCnt, 1, {}},
      {"BlindTime", &GamePresenter::SetBlindTime, 30, {}},
      {"BlindBoxPassLevelCnt", &GamePresenter::SetBlindBoxPassLevelCnt, 3, {}},
      {"TotalPassLevelCnt", &GamePresenter::SetTotalPassLevelCnt, 9, {}},
  };
  for (const auto& c : cases) {
    // Clears the flag and the stored record left by the previous row; otherwise the checks below
    // could pass on old data.
    game.option->isDirty = false;
    fx.prefs->DeleteKey("__Option_GameData");
    (game.*c.set)(c.value);
    EXPECT_EQ(Take(), c.events) << c.name;
    EXPECT_TRUE(game.option->isDirty) << c.name;
    Orvane::SDataManager::instance().Update(0.f);
    EXPECT_TRUE(fx.prefs->HasKey("__Option_GameData")) << c.name << ": saved on the next frame";
  }
  EXPECT_EQ(game.TipCnt(), -2);
  EXPECT_EQ(game.UseTipCnt(), 1);
  EXPECT_EQ(game.OnlineTime(), 61);
}

TEST_F(GamePresenterTest, NewDayResetsTheDailyCountersThroughTheirSetters) {
  game.SetUseTipCnt(3);
  game.SetOnlineTime(120);
  game.SetWatchVideoCnt(2);
  game.SetDailyPassLevelCnt(5);
  game.SetTotalPassLevelCnt(50);
  game.SetTipCnt(4);
  // Drops the events of the preparation, so that the next Take holds only those of OnNewDay.
  Take();
  game.OnNewDay();
  // The last two "task" entries belong to the video and daily level counters, which raise nothing
  // else. Going from 3 to 0 is no rise, so ReduceTip is absent.
  EXPECT_EQ(Take(), (std::vector<std::string>{"UseTipChange", "task", "OnlineChange", "task", "task", "task"}));
  EXPECT_EQ(game.UseTipCnt(), 0);
  EXPECT_EQ(game.OnlineTime(), 0);
  EXPECT_EQ(game.WatchVideoCnt(), 0);
  EXPECT_EQ(game.DailyPassLevelCnt(), 0);
  EXPECT_EQ(game.TotalPassLevelCnt(), 50);
  EXPECT_EQ(game.TipCnt(), 4);

  game.OnNewDay();  // already 0: the events come all the same
  EXPECT_EQ(Take().size(), 6u);
}

TEST_F(GamePresenterTest, CountersSurviveARestartOfTheStore) {
  game.SetTipCnt(7);
  game.SetTotalPassLevelCnt(12);
  Orvane::SDataManager::SaveAllDataNow();
  auto stored = fx.prefs->GetString(std::string(Orvane::SDataManager::KeyPrefix()) + "GameData");
  EXPECT_FALSE(stored.empty());
  // Puts the live data back to its defaults, so the 7 and 12 below can only come from the decoded
  // record.
  Orvane::SDataManager::GetOption<GameData>().data = GameData{};
  Orvane::SDataManager::GetOption<GameData>().Fill(nlohmann::ordered_json::parse(
      *Orvane::Base64Decode(stored)));
  EXPECT_EQ(Orvane::SDataManager::GetOption<GameData>().data.tipCnt, 7);
  EXPECT_EQ(Orvane::SDataManager::GetOption<GameData>().data.totalPassLevelCnt, 12);
  EXPECT_EQ(Orvane::SDataManager::GetOption<GameData>().data.freeSkinCnt, 3);
}

}  // namespace
