#include "framework/SDataManager.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/Log.h"
#include "framework/Base64.h"
#include "framework/SPlayer.h"
#include "support/FrameworkFixture.h"

namespace {

using Orvane::SDataManager;

struct Nested {
  int a = 0;
  static void DeclareFields(Orvane::RecordFields<Nested>& f) { f.Field("a", &Nested::a); }
};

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

struct ThirdData {
  static constexpr const char* kStoreName = "ThirdData";
  bool on = false;
  static void DeclareFields(Orvane::RecordFields<ThirdData>& f) { f.Field("on", &ThirdData::on); }
};

std::string Stored(const testsupport::FrameworkFixture& f, const std::string& key) {
  auto bytes = Orvane::Base64Decode(f.prefs->GetString(key));
  return bytes.value_or("<not base64>");
}

TEST(SDataManager, StoredFormatAndRoundTrip) {
  testsupport::FrameworkFixture f;
  f.prefs->SetString("__Option_Reward.RewardData",
                     Orvane::Base64Encode(R"({"gold":70000,"unknown":1,"items":[{"a":3}]})"));
  auto& opt = SDataManager::GetOption<WalletData>();
  EXPECT_EQ(&opt, &SDataManager::GetOption<WalletData>());
  EXPECT_EQ(opt.data.gold, 70000);
  EXPECT_EQ(opt.data.name, "x");  // missing in the text: the class default
  ASSERT_EQ(opt.data.items.size(), 1u);
  EXPECT_EQ(opt.data.items[0].a, 3);

  opt.data.counts["k"] = 2;
  opt.SetDirty(true);
  SDataManager::instance().Update(0.f);
  EXPECT_EQ(Stored(f, "__Option_Reward.RewardData"),
            R"({"gold":70000,"name":"x","items":[{"a":3}],"counts":{"k":2}})");  // unknown key dropped
  EXPECT_FALSE(f.prefs->HasUnsavedChanges());                                    // flushed after the write
}

TEST(SDataManager, DirtyRecordWaitsTenUnscaledSeconds) {
  testsupport::FrameworkFixture f;
  auto& opt = SDataManager::GetOption<LevelData>();
  opt.data.level = 4;
  opt.SetDirty();
  SDataManager::instance().Update(4.f);
  SDataManager::instance().Update(4.f);
  opt.SetDirty();  // already dirty: the wait goes on
  EXPECT_FALSE(f.prefs->HasKey("__Option_LevelPresenterData"));
  SDataManager::instance().Update(4.f);
  EXPECT_EQ(Stored(f, "__Option_LevelPresenterData"), R"({"level":4})");
  opt.data.level = 5;
  opt.SetDirty();
  SDataManager::instance().Update(9.f);
  EXPECT_EQ(Stored(f, "__Option_LevelPresenterData"), R"({"level":4})");
  SDataManager::instance().Update(1.f);
  EXPECT_EQ(Stored(f, "__Option_LevelPresenterData"), R"({"level":5})");
}

TEST(SDataManager, OneRecordPerFrameInRequestOrder) {
  testsupport::FrameworkFixture f;
  auto& a = SDataManager::GetOption<LevelData>();
  auto& b = SDataManager::GetOption<ThirdData>();
  b.SetDirty(true);
  a.SetDirty(true);
  SDataManager::instance().Update(0.f);
  EXPECT_TRUE(f.prefs->HasKey("__Option_LevelPresenterData"));
  EXPECT_FALSE(f.prefs->HasKey("__Option_ThirdData"));
  SDataManager::instance().Update(0.f);
  EXPECT_TRUE(f.prefs->HasKey("__Option_ThirdData"));
}

TEST(SDataManager, UnreadableRecordsAreKeptAsideAndReplaced) {
  struct Row {
    const char* stored;
    const char* problem;
  };
  const std::string badUtf8 = Orvane::Base64Encode("{\"level\":\"\xC3\x28\"}");
  const std::string null = Orvane::Base64Encode("null");
  const std::string wrongType = Orvane::Base64Encode(R"({"level":"four"})");
  const std::string notJson = Orvane::Base64Encode("{level:");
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
    const std::string key = "__Option_Row" + std::to_string(index++);
    f.prefs->SetString(key, row.stored);
    engine::LogCapture capture;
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
  const std::string first = "%%%first", second = Orvane::Base64Encode("null");
  f.prefs->SetString(key, first);
  {
    engine::LogCapture capture;
    SDataManager::AddOption<LevelData>(key);
  }
  f.prefs->SetString(key, second);
  engine::LogCapture capture;
  SDataManager::AddOption<LevelData>(key);  // read again, as the next start would
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, key + ".corrupt-2"));
  EXPECT_EQ(f.prefs->GetString(key + ".corrupt-1"), first);
  EXPECT_EQ(f.prefs->GetString(key + ".corrupt-2"), second);
}

TEST(SDataManager, EmptyPackageUsesThePlaceholderPrefix) {
  testsupport::FrameworkFixture f;
  f.prefs->SetString("__Option_LevelPresenterData", Orvane::Base64Encode(R"({"level":9})"));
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

TEST(SDataManager, ReturnFromBackgroundMakesDirtyRecordsDue) {
  testsupport::FrameworkFixture f;
  auto& a = SDataManager::GetOption<LevelData>();
  a.SetDirty();
  SDataManager::instance().SaveAllDataOnFrame();
  SDataManager::instance().Update(0.f);
  EXPECT_TRUE(f.prefs->HasKey("__Option_LevelPresenterData"));
}

}  // namespace
