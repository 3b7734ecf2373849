// The game starts on a damaged data folder: whatever was damaged (the database file or one
// record in it) is kept aside byte for byte, the log has one line for it, and the session
// runs on what is left.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "economy/RewardPresenter.h"
#include "engine/Log.h"
#include "framework/Base64.h"
#include "framework/SDataManager.h"
#include "framework/SDateManager.h"
#include "framework/Session.h"
#include "game/GamePresenter.h"
#include "game/LevelPresenter.h"
#include "game/MainScene.h"
#include "support/RoadStage.h"
#include "support/ScratchDir.h"

namespace {

using testsupport::RoadStage;

// One session of the game on `dir`: the main scene opened and a second and a half played,
// with a level on screen; `then` runs inside the session.
void StartGame(const std::filesystem::path& dir, const std::function<void(RoadStage&)>& then = {}) {
  RoadStage game(dir);
  game.engine->Scenes().LoadScene("MainScene");
  game.Run(1.5f);
  ASSERT_NE(MainScene::Instance, nullptr);
  EXPECT_NE(MainScene::Instance->levelObj.get(), nullptr) << "no level on screen";
  if (then) then(game);
}

int LinesWith(const engine::LogCapture& log, const std::string& fragment) {
  int lines = 0;
  for (const auto& e : log.Entries()) {
    if (e.level >= engine::LogLevel::Warning && e.text.find(fragment) != std::string::npos) ++lines;
  }
  return lines;
}

std::string RandomBytes(size_t n) {
  std::mt19937 random(21);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

// A store of the game after one session with a record of 200 KB in it, so that its file
// spans many pages.
std::string PlayedStore() {
  bt_test::ScratchDir dir;
  {
    Orvane::Session session;
    engine::LogCapture log;
    StartGame(dir.path(), [](RoadStage& game) {
      game.engine->Prefs().SetString("padding", std::string(200 * 1024, 'p'));
      game.engine->Prefs().Save();
    });
  }
  return bt_test::ScratchDir::Read(dir / "prefs.db");
}

std::string ForeignDatabase(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(
      sqlite3_exec(db, "CREATE TABLE photos(id INTEGER PRIMARY KEY, name TEXT); INSERT INTO photos(name) VALUES('a');",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
  return bt_test::ScratchDir::Read(file);
}

TEST(DamagedStore, ADamagedDatabaseFileIsMovedAsideWholeAndTheGameStarts) {
  struct Case {
    const char* name;
    std::function<std::string(const bt_test::ScratchDir& dir)> make;  // writes prefs.db, returns its bytes
    const char* aside;                                                // the moved file, or nullptr
  };
  const std::string played = PlayedStore();
  ASSERT_GT(played.size(), 100u * 1024);
  auto write = [](const bt_test::ScratchDir& dir, const std::string& bytes) {
    dir.Write("prefs.db", bytes);
    return bytes;
  };
  const Case cases[] = {
      {"random bytes", [&](const auto& dir) { return write(dir, RandomBytes(64 * 1024)); }, "prefs.db.corrupt-1"},
      {"a truncated file", [&](const auto& dir) { return write(dir, played.substr(0, played.size() / 2)); },
       "prefs.db.corrupt-1"},
      {"a foreign database", [](const auto& dir) { return ForeignDatabase(dir / "prefs.db"); }, "prefs.db.foreign-1"},
      {"an empty file: nothing to keep", [&](const auto& dir) { return write(dir, ""); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bt_test::ScratchDir dir;
    const std::string bytes = c.make(dir);
    Orvane::Session session;
    engine::LogCapture log;
    StartGame(dir.path());
    EXPECT_EQ(LinesWith(log, "prefs.db"), 1);
    if (c.aside != nullptr) {
      EXPECT_EQ(bt_test::ScratchDir::Read(dir / c.aside), bytes);
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.aside));
    }
  }
}

TEST(DamagedStore, ADamagedRecordIsKeptAsideAndTheGameStarts) {
  struct Case {
    const char* name;
    std::string key;     // the record's preference key
    std::string stored;  // its damaged value
    std::function<void()> check;
  };
  auto b64 = [](const std::string& json) { return Orvane::Base64Encode(json); };
  const std::string wallet = "__Option_Reward.RewardData";
  const std::string counters = "__Option_GameData";
  const std::string level = "__Option_LevelPresenterData";
  auto wallet50 = [] { EXPECT_EQ(Reward::RewardPresenter::Instance().goldAtom(), 50000); };
  auto freshWallet = [] { EXPECT_EQ(Reward::RewardPresenter::Instance().diamondAtom(), 0); };
  const Case cases[] = {
      {"not Base64", wallet, "%%% not base64 %%%", freshWallet},
      {"not UTF-8", counters, b64("{\"tipCnt\":\"\xC3\x28\"}"),
       [] { EXPECT_EQ(GamePresenter::Instance().TipCnt(), 1); }},
      {"JSON null", level, b64("null"), [] { EXPECT_EQ(LevelPresenter::Instance().LevelNum(), 1); }},
      {"wrong types", counters, b64(R"({"tipCnt":"four","freeSkinCnt":[1]})"),
       [] { EXPECT_EQ(GamePresenter::Instance().FreeSkipCnt(), 3); }},
      {"out of range: 1e300 diamonds", wallet, b64(R"({"items":{"Gold":50000,"Diamond":1e300}})"),
       [&] {
         wallet50();
         freshWallet();
       }},
      {"out of range: level -7", level, b64(R"({"isDone":false,"levelNum":-7,"levelIndex":4})"),
       [] { EXPECT_EQ(LevelPresenter::Instance().LevelIndex(), 4); }},
      {"out of range: a clock before 1970", Orvane::SDateManager::kPrefKey, b64("-1,0,0,0"), [] {}},
      {"10 MB", wallet, b64(R"({"items":{"Gold":1},"pad":")" + std::string(10 * 1024 * 1024, 'x') + "\"}"),
       freshWallet},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bt_test::ScratchDir dir;
    {
      // The damage is on the disk before the game starts.
      auto prefs = engine::Preferences::OpenFile(dir / "prefs.db");
      prefs->SetString(c.key, c.stored);
      prefs->Save();
    }
    Orvane::Session session;
    engine::LogCapture log;
    StartGame(dir.path(), [&](RoadStage& game) {
      ASSERT_EQ(Orvane::SDataManager::KeyPrefix(), "__Option_");
      EXPECT_EQ(game.engine->Prefs().GetString(c.key + ".corrupt-1"), c.stored);
      EXPECT_FALSE(game.engine->Prefs().HasKey(c.key + ".corrupt-2"));
      c.check();
    });
    EXPECT_EQ(LinesWith(log, "\"" + c.key + "\""), 1);
  }
}

}  // namespace
