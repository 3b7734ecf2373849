/*
 * Checks how game records are loaded, marked dirty and committed to the preferences as Base64 text
 * of JSON. GetOption or AddOption reads a record, SetDirty marks it, and the next Update, a pause,
 * a quit or an explicit save writes the dirty records. The tests cover failing commits and their
 * retry, the timing of checkpoints, and damaged or out-of-range text, which is copied aside before
 * defaults replace it. Stored text has to be put in place before the record is first requested,
 * because that is when it is read. Tests that use SDataManager create their FrameworkFixture
 * first.
 */
#include "framework/SDataManager.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>

#include "economy/RewardPresenter.h"
#include "engine/Log.h"
#include "framework/Base64.h"
#include "framework/SPlayer.h"
#include "game/GamePresenter.h"
#include "game/LevelPresenter.h"
#include "game/PendingLevelReward.h"
#include "sdk/AdData.h"
#include "support/FrameworkFixture.h"
#include "support/ScratchDir.h"

namespace {

using Orvane::SDataManager;

// Gives WalletData a list of records, so that nested reading and writing is covered too.
struct Nested {
  int a = 0;
  static void DeclareFields(Orvane::RecordFields<Nested>& f) { f.Field("a", &Nested::a); }
};

// The store name follows a prefix to form the preference key, here __Option_Reward.RewardData.
// Fields are written in the order they are declared below, and the exact text comparisons in the
// tests depend on that order.
struct WalletData {
  static constexpr const char* kStoreName = "Reward.RewardData";
  int64_t gold = 5;
  std::string name = "x";
  std::vector<Nested> items;
  std::map<std::string, int> counts;
  static void DeclareFields(Orvane::RecordFields<WalletData>& f) {
    f.Field("gold", &WalletData::gold)
        .Field("name", &WalletData::name)
        .Field("items", &WalletData::items)
        .Field("counts", &WalletData::counts);
  }
};

struct LevelData {
  static constexpr const char* kStoreName = "LevelPresenterData";
  int level = 1;
  static void DeclareFields(Orvane::RecordFields<LevelData>& f) { f.Field("level", &LevelData::level); }
};

// Its data is never changed by the tests; it shows that a dirty mark alone gets a record written.
struct ThirdData {
  static constexpr const char* kStoreName = "ThirdData";
  bool on = false;
  static void DeclareFields(Orvane::RecordFields<ThirdData>& f) { f.Field("on", &ThirdData::on); }
};

// The cast is unchecked: T has to be the record type the option was created with. In the table of
// ranges this means that the load and check of one row must name the same type.
template <class T>
const T& Data(const Orvane::ISDataOption& option) {
  return static_cast<const Orvane::SDataOption<T>&>(option).data;
}

// The fallback text is not JSON, so a value that does not decode fails the comparison with a
// readable message.
std::string Stored(const testsupport::FrameworkFixture& f, const std::string& key) {
  auto bytes = Orvane::Base64Decode(f.prefs->GetString(key));
  return bytes.value_or("<not base64>");
}

TEST(SDataManager, StoredFormatAndRoundTrip) {
  testsupport::FrameworkFixture f;
  f.prefs->SetString("__Option_Reward.RewardData",
                     Orvane::Base64Encode(R"({"gold":70000,"unknown":1,"items":[{"a":3}]})"));
  auto& opt = SDataManager::GetOption<WalletData>();
  // Repeated requests return the same object, so references taken by different callers share one
  // state.
  EXPECT_EQ(&opt, &SDataManager::GetOption<WalletData>());
  EXPECT_EQ(opt.data.gold, 70000);
  EXPECT_EQ(opt.data.name, "x");  // missing in the text: the class default
  ASSERT_EQ(opt.data.items.size(), 1u);
  EXPECT_EQ(opt.data.items[0].a, 3);

  opt.data.counts["k"] = 2;
  opt.SetDirty(true);
  // No time has to pass: a zero step still writes what is dirty.
  SDataManager::instance().Update(0.f);
  EXPECT_EQ(Stored(f, "__Option_Reward.RewardData"),
            R"({"gold":70000,"name":"x","items":[{"a":3}],"counts":{"k":2}})");  // unknown key dropped
  EXPECT_FALSE(f.prefs->HasUnsavedChanges());                                    // flushed after the write
}

TEST(SDataManager, EveryDirtyRecordIsCommittedAtTheEndOfItsFrame) {
  testsupport::FrameworkFixture f;
  auto& a = SDataManager::GetOption<LevelData>();
  auto& b = SDataManager::GetOption<ThirdData>();
  a.data.level = 4;
  a.SetDirty();
  b.SetDirty(true);
  SDataManager::instance().Update(0.016f);
  EXPECT_EQ(Stored(f, "__Option_LevelPresenterData"), R"({"level":4})");
  // The record was never edited, yet it is stored with its default, since the dirty mark decides
  // and not a comparison of values.
  EXPECT_EQ(Stored(f, "__Option_ThirdData"), R"({"on":false})");
  EXPECT_FALSE(a.isDirty);
  EXPECT_FALSE(b.isDirty);
  EXPECT_FALSE(f.prefs->HasUnsavedChanges());
  // A second edit after a clean commit has to be picked up again, so clearing the mark must not
  // detach the record.
  a.data.level = 5;
  a.SetDirty();
  SDataManager::instance().Update(0.016f);
  EXPECT_EQ(Stored(f, "__Option_LevelPresenterData"), R"({"level":5})");
}

// What another process sees of the file: only committed rows.
std::string CommittedRecord(const std::filesystem::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  std::string value = "<none>";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    // If preparing fails, for example because the table does not exist yet, stmt stays null; the
    // step then returns no row and finalizing null does nothing.
    sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = ?1", -1, &stmt, nullptr);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the key.
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      value = Orvane::Base64Decode(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))).value_or("?");
    }
    sqlite3_finalize(stmt);
  }
  // Called after a failed open too, because SQLite may hand out a handle that still has to be
  // released.
  sqlite3_close_v2(db);
  return value;
}

TEST(SDataManager, RecordsDirtiedInOneFrameLandInOneTransactionOrNotAtAll) {
  // Declared before the fixture, so the directory is still there when the preferences close their
  // database.
  bt_test::ScratchDir dir;
  testsupport::FrameworkFixture f(dir.path());
  const auto file = dir / "prefs.db";
  auto& wallet = SDataManager::GetOption<WalletData>();
  auto& level = SDataManager::GetOption<LevelData>();
  wallet.data.gold = 900;
  wallet.SetDirty();
  level.data.level = 8;
  level.SetDirty();

  engine::LogCapture log;
  f.prefs->FailCommitsForTesting(true);  // the commit fails and rolls back, as on a full disk
  SDataManager::instance().Update(0.016f);
  EXPECT_EQ(CommittedRecord(file, "__Option_Reward.RewardData"), "<none>");
  EXPECT_EQ(CommittedRecord(file, "__Option_LevelPresenterData"), "<none>");
  // The marks must survive the failed commit, since they are what makes the next Update try again.
  EXPECT_TRUE(wallet.isDirty);
  EXPECT_TRUE(level.isDirty);

  f.prefs->FailCommitsForTesting(false);
  // Taken after the failure, so the difference covers the retry alone. Exactly one more commit for
  // two records proves that they share a transaction.
  const uint64_t commits = f.prefs->CommitCount();
  SDataManager::instance().Update(0.016f);  // retried at the next frame
  EXPECT_EQ(f.prefs->CommitCount(), commits + 1);
  EXPECT_EQ(CommittedRecord(file, "__Option_Reward.RewardData"), R"({"gold":900,"name":"x","items":[],"counts":{}})");
  EXPECT_EQ(CommittedRecord(file, "__Option_LevelPresenterData"), R"({"level":8})");
  EXPECT_FALSE(wallet.isDirty);
  EXPECT_FALSE(level.isDirty);
}

TEST(SDataManager, FailingCommitsToastOnceAndLogOncePerStreak) {
  struct Row {
    const char* name;
    // Passed to every Update, so it is also the time between two failures.
    float dt;
    int failuresBeforeToast;  // the toast comes with this failure
  };
  const Row rows[] = {
      {"three failures in a row", 0.016f, 3},
      {"five seconds of failures", 5.f, 2},  // the second comes 5 s after the first
  };
  for (const Row& row : rows) {
    // Each row starts with fresh preferences, so the record is requested anew and the log and
    // toast counts begin at zero.
    testsupport::FrameworkFixture f;
    int toasts = 0;
    // The static hook captures a local of this loop pass, so it is cleared at the end of the pass.
    SDataManager::ShowCannotSave = [&toasts] { ++toasts; };
    auto& level = SDataManager::GetOption<LevelData>();
    level.SetDirty();
    engine::LogCapture log;
    f.prefs->FailCommitsForTesting(true);
    for (int failure = 1; failure <= 10; ++failure) {
      SDataManager::instance().Update(row.dt);
      // Checked after each failure: no toast before the row's threshold, then exactly one however
      // long the streak goes on. With steps of 0.016 s it comes at the third failure, with steps
      // of 5 s at the second.
      EXPECT_EQ(toasts, failure >= row.failuresBeforeToast ? 1 : 0) << row.name << ", failure " << failure;
    }
    EXPECT_EQ(SDataManager::instance().FailedCommits(), 10) << row.name;
    // Ten failures, one line: only the streak is logged, not each attempt.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << row.name;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "progress could not be saved")) << row.name;

    // One good commit writes the record that stayed dirty all along and sets the failure count
    // back to zero.
    f.prefs->FailCommitsForTesting(false);
    SDataManager::instance().Update(row.dt);
    EXPECT_FALSE(level.isDirty) << row.name;
    EXPECT_TRUE(f.prefs->HasKey("__Option_LevelPresenterData")) << row.name;
    EXPECT_EQ(SDataManager::instance().FailedCommits(), 0) << row.name;

    // A second streak logs and toasts again.
    level.SetDirty();
    f.prefs->FailCommitsForTesting(true);
    // Uses the short step in both rows, so the second toast comes from the third failure and not
    // from elapsed time.
    for (int failure = 0; failure < 3; ++failure) SDataManager::instance().Update(0.016f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u) << row.name;
    EXPECT_EQ(toasts, 2) << row.name;
    f.prefs->FailCommitsForTesting(false);
    SDataManager::instance().Update(0.016f);  // the streak ends before the next row
    SDataManager::ShowCannotSave = nullptr;
  }
}

TEST(SDataManager, UrgentRecordsAreCheckpointedAtOnceOthersWithinTheDelay) {
  bt_test::ScratchDir dir;
  testsupport::FrameworkFixture f(dir.path());
  // Records are named by their store name, without the key prefix.
  SDataManager::SetUrgentRecords({"Reward.RewardData"});
  auto& wallet = SDataManager::GetOption<WalletData>();
  auto& level = SDataManager::GetOption<LevelData>();

  // Lets any checkpoint that is already pending finish, so that the due time read below belongs to
  // the write made here.
  ASSERT_TRUE(f.prefs->WaitForCheckpoint(std::chrono::seconds(10)));
  level.SetDirty();
  // Taken before the write, which makes it a lower bound: the checkpoint cannot be due sooner than
  // this plus the delay.
  const auto before = std::chrono::steady_clock::now();
  SDataManager::instance().Update(0.016f);
  auto due = f.prefs->CheckpointDue();
  ASSERT_TRUE(due.has_value());
  EXPECT_GE(*due, before + engine::Preferences::kCheckpointDelay);

  // The checkpoint for the level record may still be waiting; the urgent record has to pull it
  // forward instead of joining its delay.
  wallet.SetDirty();
  const auto urgentAt = std::chrono::steady_clock::now();
  SDataManager::instance().Update(0.016f);
  due = f.prefs->CheckpointDue();
  // No due time means that the checkpoint has already run, which is just as good, so only a
  // pending one is checked.
  if (due) {
    EXPECT_LE(*due, urgentAt + std::chrono::milliseconds(1));  // else it has already run
  }
  ASSERT_TRUE(f.prefs->WaitForCheckpoint(std::chrono::seconds(10)));

  // Pause asks for one too, with nothing dirty.
  SDataManager::SaveAllDataOnPause();
  due = f.prefs->CheckpointDue();
  if (due) {
    // The clock is read after the pause call, so a due time later than this would mean that the
    // checkpoint was delayed.
    EXPECT_LE(*due, std::chrono::steady_clock::now());
  }
}

TEST(SDataManager, UnreadableRecordsAreKeptAsideAndReplaced) {
  struct Row {
    const char* stored;
    const char* problem;
  };
  // C3 opens a two-byte UTF-8 sequence, but 28 is a plain "(" and no continuation byte. The text
  // decodes from Base64 and fails only at the next step.
  const std::string badUtf8 = Orvane::Base64Encode("{\"level\":\"\xC3\x28\"}");
  const std::string null = Orvane::Base64Encode("null");
  const std::string wrongType = Orvane::Base64Encode(R"({"level":"four"})");
  const std::string notJson = Orvane::Base64Encode("{level:");
  // The rows hold pointers into the strings above, so those have to be named variables that
  // outlive the table.
  const Row rows[] = {
      {"%%%not base64", "not valid Base64"},
      {badUtf8.c_str(), "not valid UTF-8"},
      {notJson.c_str(), "not valid JSON"},
      {null.c_str(), "JSON null"},
      {wrongType.c_str(), "does not fit the record"},
  };
  testsupport::FrameworkFixture f;
  int index = 0;
  for (const Row& row : rows) {
    // A key of its own for each row keeps the copies apart, so every row expects the suffix
    // .corrupt-1.
    const std::string key = "__Option_Row" + std::to_string(index++);
    f.prefs->SetString(key, row.stored);
    engine::LogCapture capture;
    // AddOption takes the full preference key, prefix included, and lets one record type be loaded
    // under many keys.
    auto& opt = SDataManager::AddOption<LevelData>(key);
    EXPECT_EQ(opt.data.level, 1) << row.problem;
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, key)) << row.problem;
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, row.problem)) << row.problem;
    EXPECT_EQ(f.prefs->GetString(key + ".corrupt-1"), row.stored);
    EXPECT_EQ(f.prefs->GetString(key), row.stored);  // untouched until the record is written
  }
}

TEST(SDataManager, ASecondDamageKeepsTheFirstCopy) {
  testsupport::FrameworkFixture f;
  const std::string key = "__Option_Twice";
  // The two damaged texts differ, which is why the second one needs a copy of its own.
  const std::string first = "%%%first", second = Orvane::Base64Encode("null");
  f.prefs->SetString(key, first);
  {
    engine::LogCapture capture;
    SDataManager::AddOption<LevelData>(key);
  }
  // Stands for damage that happens after the first was kept aside.
  f.prefs->SetString(key, second);
  engine::LogCapture capture;
  SDataManager::AddOption<LevelData>(key);  // read again, as the next start would
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, key + ".corrupt-2"));
  EXPECT_EQ(f.prefs->GetString(key + ".corrupt-1"), first);
  EXPECT_EQ(f.prefs->GetString(key + ".corrupt-2"), second);
}

TEST(SDataManager, OneDamageIsKeptAsideOnceHoweverOftenTheGameStarts) {
  testsupport::FrameworkFixture f;
  const std::string key = "__Option_Once";
  f.prefs->SetString(key, "%%%damaged");
  {
    engine::LogCapture capture;
    SDataManager::AddOption<LevelData>(key);
  }
  engine::LogCapture capture;
  // The stored text equals the existing copy, so the load points to that copy again and makes no
  // second one. Otherwise each start before a write would add another.
  SDataManager::AddOption<LevelData>(key);  // the next start, before the record was written
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, key + ".corrupt-1"));
  EXPECT_EQ(f.prefs->GetString(key + ".corrupt-1"), "%%%damaged");
  EXPECT_FALSE(f.prefs->HasKey(key + ".corrupt-2"));
}

// Each field out of its declared range takes its default, the record's text is kept aside
// as a damaged one is, the log names the record and the field once, and the repaired record
// is written at the end of the frame. Values in range, sentinels included, pass untouched.
TEST(SDataManager, FieldsOutOfRangeTakeTheirDefaultsAndTheTextIsKeptAside) {
  // One case: load creates the option under a given key, json is the stored text before encoding,
  // and check looks at the loaded data.
  struct Row {
    const char* name;
    std::function<Orvane::ISDataOption&(const std::string& key)> load;
    std::string json;
    const char* field;  // named in the log line; nullptr: every value is in range
    std::function<void(const Orvane::ISDataOption&)> check;
  };
  // These loaders hide the record type behind ISDataOption, so one table can hold cases for
  // different records.
  auto wallet = [](const std::string& k) -> Orvane::ISDataOption& {
    return SDataManager::AddOption<Reward::RewardData>(k);
  };
  auto level = [](const std::string& k) -> Orvane::ISDataOption& {
    return SDataManager::AddOption<LevelPresenterData>(k);
  };
  auto game = [](const std::string& k) -> Orvane::ISDataOption& { return SDataManager::AddOption<GameData>(k); };
  auto pending = [](const std::string& k) -> Orvane::ISDataOption& {
    return SDataManager::AddOption<PendingLevelReward>(k);
  };
  auto ads = [](const std::string& k) -> Orvane::ISDataOption& { return SDataManager::AddOption<Ad::Bean::AdData>(k); };
  std::string manyCounters = "{\"dailyCounts\":{";
  // Runs from 0 to 1000 inclusive and so makes 1001 counters, AD_0 to AD_1000. All but the first
  // are preceded by a comma.
  for (int i = 0; i <= 1000; ++i) manyCounters += (i ? ",\"AD_" : "\"AD_") + std::to_string(i) + "\":1";
  manyCounters += "},\"totalFullAdPlayCount\":4}";
  const Row rows[] = {
      {"1e300 diamonds", wallet, R"({"items":{"Gold":50000,"Diamond":1e300}})", "items.Diamond",
       [](const Orvane::ISDataOption& o) {
         const auto& d = Data<Reward::RewardData>(o);
         // In a map of amounts the bad entry is removed rather than set to zero, and the entries
         // beside it stay.
         EXPECT_EQ(d.items.count(RewardItemType::Diamond), 0u);
         EXPECT_EQ(d.items.at(RewardItemType::Gold), 50000);
       }},
      {"a negative balance", wallet, R"({"items":{"Gold":-5},"redeemCosts":{"Gold":7}})", "items.Gold",
       [](const Orvane::ISDataOption& o) {
         const auto& d = Data<Reward::RewardData>(o);
         EXPECT_TRUE(d.items.empty());
         // A fault in one map leaves the other maps of the record alone.
         EXPECT_EQ(d.redeemCosts.at(RewardItemType::Gold), 7);
       }},
      {"level -7", level, R"({"isDone":false,"levelNum":-7,"levelIndex":3,"levelId":12})", "levelNum",
       [](const Orvane::ISDataOption& o) {
         const auto& d = Data<LevelPresenterData>(o);
         // Only the field out of range falls back to its default; the index in the same text is
         // kept.
         EXPECT_EQ(d.levelNum, 0);
         EXPECT_EQ(d.levelIndex, 3);
         EXPECT_FALSE(d.isDone);
       }},
      {"a place beyond the play order", level, R"({"levelNum":90,"levelIndex":500})", "levelIndex",
       [](const Orvane::ISDataOption& o) { EXPECT_EQ(Data<LevelPresenterData>(o).levelIndex, 0); }},
      {"NaN (written as null)", game, R"({"tipCnt":null,"freeSkinCnt":2})", "tipCnt",
       [](const Orvane::ISDataOption& o) {
         // The default here is 1, not 0, so this tells a real default from a zeroed field.
         EXPECT_EQ(Data<GameData>(o).tipCnt, 1);
         EXPECT_EQ(Data<GameData>(o).freeSkinCnt, 2);
       }},
      {"a count beyond the int range", game, R"({"chestCnt":3e9})", "chestCnt",
       [](const Orvane::ISDataOption& o) { EXPECT_EQ(Data<GameData>(o).chestCnt, 0); }},
      {"a negative count", ads, R"({"dailyRewardAdPlayCount":-1,"totalCounts":{"AD_a":2,"AD_b":-3}})",
       "dailyRewardAdPlayCount, totalCounts.AD_b",
       [](const Orvane::ISDataOption& o) {
         const auto& d = Data<Ad::Bean::AdData>(o);
         EXPECT_EQ(d.dailyRewardAdPlayCount, 0);
         // A single log line names both faults of this row, the plain field and the map entry,
         // joined by a comma.
         EXPECT_EQ(d.totalCounts, (std::map<std::string, int32_t>{{"AD_a", 2}}));
       }},
      {"too many counters", ads, manyCounters, "dailyCounts",
       [](const Orvane::ISDataOption& o) {
         // Too many entries empty the whole map, since no single entry is at fault. The total
         // beside it survives.
         EXPECT_TRUE(Data<Ad::Bean::AdData>(o).dailyCounts.empty());
         EXPECT_EQ(Data<Ad::Bean::AdData>(o).totalFullAdPlayCount, 4);
       }},
      {"a kept reward of 1e300 gold", pending, R"({"levelNum":4,"goldReward":1e300,"goldMul":2,"hasKey":true})",
       "goldReward",
       [](const Orvane::ISDataOption& o) {  // the whole reward goes: nothing waits
         const auto& d = Data<PendingLevelReward>(o);
         // Unlike the other records, this one is reset as a whole: a bad goldReward also clears
         // the level number and the key, although both were in range.
         EXPECT_EQ(d.levelNum, 0);
         EXPECT_FALSE(d.hasKey);
       }},
      {"sentinel: no reward waits", pending, R"({"levelNum":0})", nullptr,
       [](const Orvane::ISDataOption& o) { EXPECT_EQ(Data<PendingLevelReward>(o).levelNum, 0); }},
      {"sentinel: before the first level", level, R"({"isDone":true,"levelNum":0,"levelIndex":0})", nullptr,
       [](const Orvane::ISDataOption& o) { EXPECT_TRUE(Data<LevelPresenterData>(o).isDone); }},
      {"the edges of the ranges", wallet, R"({"items":{"Gold":0,"Diamond":10000000000000000}})", nullptr,
       [](const Orvane::ISDataOption& o) {
         // The row holds 0 and 10000000000000000, and both are accepted, so the ends belong to the
         // range.
         EXPECT_EQ(Data<Reward::RewardData>(o).items.at(RewardItemType::Diamond), 10000000000000000);
       }},
  };
  testsupport::FrameworkFixture f;
  int index = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string key = "__Option_Range" + std::to_string(index++);
    const std::string stored = Orvane::Base64Encode(row.json);
    f.prefs->SetString(key, stored);
    // Starts right before the load, so the entry counts below cover that load and its check alone.
    engine::LogCapture capture;
    Orvane::ISDataOption& option = row.load(key);
    row.check(option);
    // Rows without a field name expect silence: no log, no copy and no dirty mark, even where the
    // text leaves out fields that took their defaults.
    if (row.field == nullptr) {
      EXPECT_EQ(capture.Entries().size(), 0u);
      EXPECT_FALSE(f.prefs->HasKey(key + ".corrupt-1"));
      EXPECT_FALSE(option.isDirty);
      continue;
    }
    // Exactly one entry, also for the row with two bad fields.
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, key));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, std::string("out of range (") + row.field + ")"));
    EXPECT_EQ(f.prefs->GetString(key + ".corrupt-1"), stored);
    EXPECT_TRUE(option.isDirty);  // the repaired record replaces the damaged one
    SDataManager::SaveAllDataNow();
    // The stored value has to match the record as it is in memory now, which shows that the save
    // replaced the damaged text.
    EXPECT_EQ(f.prefs->GetString(key), Orvane::Base64Encode(option.ToJsonText()));
  }
}

// Within applies to the field declared last. Before any field there is nothing to apply it to, and
// a lower bound above the upper one is refused; both throw std::logic_error.
TEST(RecordFields, ARangeNeedsAFieldAndAnOrder) {
  struct Bad {
    int a = 0;
  };
  Orvane::RecordFields<Bad> fields;
  EXPECT_THROW(fields.Within(0, 1), std::logic_error);
  fields.Field("a", &Bad::a);
  EXPECT_THROW(fields.Within(2, 1), std::logic_error);
}

TEST(SDataManager, EmptyPackageUsesThePlaceholderPrefix) {
  testsupport::FrameworkFixture f;
  // A real record under the normal prefix. The level of 1 below shows that it is not read in this
  // mode.
  f.prefs->SetString("__Option_LevelPresenterData", Orvane::Base64Encode(R"({"level":9})"));
  // Has to be set before the record is requested, as the name is formed at that point. The flag is
  // static, so it is set back at the end.
  Orvane::SPlayer::IsEmptyPackage = true;
  auto& opt = SDataManager::GetOption<LevelData>();
  EXPECT_EQ(opt.name, "__PlaceOption_LevelPresenterData");
  EXPECT_EQ(opt.data.level, 1);
  Orvane::SPlayer::IsEmptyPackage = false;
}

TEST(SDataManager, PauseAndQuitWriteEveryDirtyRecordAndSave) {
  testsupport::FrameworkFixture f;
  auto& a = SDataManager::GetOption<LevelData>();
  auto& b = SDataManager::GetOption<ThirdData>();
  // Loaded but left clean, so the pause must not write it; the quit further down does, once it is
  // marked.
  auto& c = SDataManager::GetOption<WalletData>();
  a.SetDirty();
  b.SetDirty();
  SDataManager::SaveAllDataOnPause();
  EXPECT_TRUE(f.prefs->HasKey("__Option_LevelPresenterData"));
  EXPECT_TRUE(f.prefs->HasKey("__Option_ThirdData"));
  EXPECT_FALSE(f.prefs->HasKey("__Option_Reward.RewardData"));  // was clean
  EXPECT_FALSE(f.prefs->HasUnsavedChanges());
  c.SetDirty();
  SDataManager::SaveAllDataOnQuit();
  EXPECT_TRUE(f.prefs->HasKey("__Option_Reward.RewardData"));
  EXPECT_FALSE(f.prefs->HasUnsavedChanges());
}

}  // namespace
