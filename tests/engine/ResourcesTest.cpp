/*
 * Checks how assets are found and read below one folder, and how the folder for saved data is
 * chosen and made. Each Resources test gets a freshly written asset tree. Lookups that find
 * nothing give an empty result and a warning, while malformed JSON and refused paths give an error
 * in the log. The data folder functions throw instead, and take the environment as a lookup
 * function.
 */
#include "engine/Resources.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/DataDir.h"
#include "engine/Log.h"
#include "support/ScratchDir.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Resources;

class ResourcesTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("assets/config/both.json", R"({"from":"json"})");
    dir_.Write("assets/config/both.txt", "from txt");
    dir_.Write("assets/notes.txt", "plain text");
    // The explicit length keeps the leading NUL, at which a plain literal would end as an empty
    // string.
    dir_.Write("assets/blob.bytes", std::string("\x00\x01\x02", 3));
    dir_.Write("assets/exact.name", "exact");
    // The comma before the closing brace makes this invalid JSON.
    dir_.Write("assets/bad.json", R"({"a": 1,})");
    dir_.Write("assets/order.json", R"({"z":1,"a":2,"m":3})");
    // 65 nested arrays, one more than the limit of 64. The brackets match, so depth is the only
    // thing wrong with it.
    dir_.Write("assets/deep.json", std::string(65, '[') + std::string(65, ']'));
    // Lies beside assets and not in it, as the target for paths that try to climb out.
    dir_.Write("secret.txt", "outside");
  }

  Resources Make() const { return Resources({dir_ / "assets", dir_ / "data", {}}); }

  bt_test::ScratchDir dir_;
};

TEST_F(ResourcesTest, FindsByPathTryingExtensionsInOrderThenTheExactName) {
  Resources res = Make();
  EXPECT_EQ(res.LoadText("config/both"), R"({"from":"json"})");  // .json before .txt
  EXPECT_EQ(res.LoadText("notes"), "plain text");
  EXPECT_EQ(res.LoadText("blob"), std::string("\x00\x01\x02", 3));
  EXPECT_EQ(res.LoadText("exact.name"), "exact");
  EXPECT_EQ(res.Find("config/both"), dir_ / "assets" / "config" / "both.json");
}

TEST_F(ResourcesTest, JsonKeepsTheDocumentsKeyOrder) {
  auto doc = Make().LoadJson("order");
  ASSERT_TRUE(doc);
  // A container sorted by key would give a, m, z here.
  EXPECT_EQ(doc->dump(), R"({"z":1,"a":2,"m":3})");
}

TEST_F(ResourcesTest, MissingAssetIsAWarningAndNothing) {
  LogCapture log;
  Resources res = Make();
  EXPECT_FALSE(res.LoadText("config/absent"));
  EXPECT_FALSE(res.LoadJson("config"));  // a folder is not an asset
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"config/absent\""));
  // One warning for the missing name and one for the folder. A missing asset does not count as an
  // error.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(ResourcesTest, MalformedJsonIsLoggedWithFileAndParserMessage) {
  LogCapture log;
  EXPECT_FALSE(Make().LoadJson("bad"));
  ASSERT_EQ(log.Count(LogLevel::Error), 1u);
  const std::string line = log.Entries().back().text;
  // The line must name the full path of the file, not just the name passed to LoadJson.
  EXPECT_NE(line.find((dir_ / "assets" / "bad.json").string()), std::string::npos) << line;
  EXPECT_NE(line.find("parse error"), std::string::npos) << line;
}

// What works on a parsed document recurses per level: a file nested past the limit is
// refused as malformed before it is parsed, not left to overflow the stack later.
TEST_F(ResourcesTest, JsonNestedPastTheLimitIsMalformed) {
  LogCapture log;
  EXPECT_FALSE(Make().LoadJson("deep"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "deep.json: malformed JSON: arrays and objects nest deeper than 64"));
}

TEST_F(ResourcesTest, PathsLeavingTheAssetsFolderAreRefused) {
  Resources res = Make();
  // Covers a leading "..", a ".." behind a real folder, an absolute path, an empty one and one
  // with a NUL inside. Cut at the NUL, the last would read as notes, which exists, so the whole
  // string has to be checked; the length 19 keeps it whole.
  for (const std::string& path : {std::string("../secret"), std::string("config/../../secret"),
                                  (dir_ / "secret").string(), std::string(), std::string("notes\0/../../secret", 19)}) {
    LogCapture log;
    EXPECT_FALSE(res.LoadText(path)) << path;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "refused")) << path;
  }
}

TEST_F(ResourcesTest, ReportsItsFolders) {
  Resources res = Make();
  EXPECT_EQ(res.AssetsPath(), dir_ / "assets");
  EXPECT_EQ(res.PersistentDataPath(), dir_ / "data");
  EXPECT_EQ(res.StreamingAssetsPath(), dir_ / "assets" / "StreamingAssets");
}

TEST(DataDir, FollowsXdgThenHomeAndTheOverride) {
  std::map<std::string, std::string> env;
  // Takes the place of getenv and, like it, returns null for a name that is not set. The test can
  // change its map without touching the real environment.
  auto lookup = [&](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  env["HOME"] = "/home/player";
  EXPECT_EQ(engine::DataDirFor("brainteaser", {}, lookup), "/home/player/.local/share/brainteaser");
  // The XDG rules accept only absolute paths, so a relative one counts as unset and HOME decides.
  env["XDG_DATA_HOME"] = "relative/ignored";
  EXPECT_EQ(engine::DataDirFor("brainteaser", {}, lookup), "/home/player/.local/share/brainteaser");
  env["XDG_DATA_HOME"] = "/xdg";
  EXPECT_EQ(engine::DataDirFor("brainteaser", {}, lookup), "/xdg/brainteaser");
  // An explicit folder wins over both variables and is taken as it stands, with no program name
  // added.
  EXPECT_EQ(engine::DataDirFor("brainteaser", "/flag/dir", lookup), "/flag/dir");
  // The name becomes one folder level, so it may not be empty, climb up or contain a slash.
  for (const char* bad : {"", "..", "a/b"}) {
    EXPECT_THROW(engine::DataDirFor(bad, {}, lookup), std::logic_error) << bad;
  }
}

TEST(DataDir, PrepareCreatesEveryMissingFolderPrivate) {
  bt_test::ScratchDir dir;
  const std::string xdg = (dir / "share").string();
  auto lookup = [&](const char* name) -> const char* {
    return std::string_view(name) == "XDG_DATA_HOME" ? xdg.c_str() : nullptr;
  };
  const auto made = engine::PrepareDataDir("game", {}, lookup);
  EXPECT_EQ(made, dir / "share" / "game");
  // share was missing as well, so the parent folder must be created with the same private mode as
  // the last one.
  for (const auto& p : {dir / "share", dir / "share" / "game"}) {
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0) << p;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << p;
  }
  dir.Write("file", "x");
  // A folder that cannot be made is a failure at run time, unlike a bad name, which is a
  // logic_error.
  EXPECT_THROW(engine::PrepareDataDir("game", dir / "file" / "below"), std::runtime_error);
}

}  // namespace
