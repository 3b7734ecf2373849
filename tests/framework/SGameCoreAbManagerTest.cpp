/*
 * Exercises the choice between the configuration in use and a pushed copy, a Base64 text of JSON,
 * both when the copy arrives (UpdateAbGameCoreData) and at start-up (LoadFromAbGameCoreData). The
 * two paths share two preference keys: the stored copy and the pinned version. A copy that is
 * taken becomes the returned configuration and leaves its decoded text in the origin argument; a
 * refused one leaves both as they were. SaveGameCoreVersion sets the pin, and the pin decides how
 * later copies are judged. Tests open in-memory preferences of their own, so no pin or copy
 * carries over between them.
 */
#include "framework/SGameCoreAbManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "framework/Base64.h"
#include "game/GameCoreConfig.h"

namespace {

// The tables are the smallest set that passes the manager's checks: two multiples, and two weights
// in each weight row to match them. The extra text is spliced in before the closing brace, so it
// must begin with a comma. It may also repeat a key already written; the refusal test below relies
// on the repeated key taking effect.
std::string CopyText(int version, int subVersion, int minSubVersion, const std::string& extra = "") {
  return "{\"version\":" + std::to_string(version) + ",\"subVersion\":" + std::to_string(subVersion) +
         ",\"minSubVersion\":" + std::to_string(minSubVersion) +
         ",\"diamondRatios\":[{\"per\":0,\"value\":1}],\"goldRatios\":[{\"per\":0,\"value\":1}]"
         ",\"multipleList\":[1,2],\"diamondMulWeights\":[{\"per\":0,\"weights\":[1,1]}]"
         ",\"goldMulWeights\":[{\"per\":0,\"weights\":[1,1]}]" +
         extra + "}";
}

// Encodes exactly what CopyText returns, so a test can compare the origin text with CopyText and
// the stored preference with Pushed.
std::string Pushed(int version, int subVersion, int minSubVersion, const std::string& extra = "") {
  return Orvane::Base64Encode(CopyText(version, subVersion, minSubVersion, extra));
}

// Builds the configuration from the same JSON as a pushed copy, so the two sides differ just in
// the numbers given. The result is dereferenced unchecked, which holds because CopyText without
// extra text is complete.
GameCoreConfig Config(int version, int subVersion, int minSubVersion = 0) {
  auto c = SJsonMeta::LoadData<GameCoreConfig>(CopyText(version, subVersion, minSubVersion));
  return *c;
}

using M = SGameCoreAbManager;

// Running revision 5 lies between the copy's minimum 2 and its own revision 7, so the copy is
// taken.
TEST(SGameCoreAbManager, PushedCopyInItsWindowIsTakenStoredAndThenPinned) {
  auto store = engine::Preferences::OpenInMemory();
  auto& prefs = *store;
  std::string origin = "builtin";
  auto pushed = Pushed(3, 7, 2, ",\"goldTarget\":42");
  auto inUse = M::UpdateAbGameCoreData(Config(3, 5), pushed, origin, prefs);
  EXPECT_EQ(inUse.subVersion, 7);
  EXPECT_EQ(inUse.goldTarget, 42);
  EXPECT_EQ(origin, CopyText(3, 7, 2, ",\"goldTarget\":42"));
  EXPECT_EQ(prefs.GetString(M::kAbGameCoreData), pushed);
  EXPECT_TRUE(prefs.HasUnsavedChanges());  // the copy is stored without a flush
  // Clears the unsaved flag left by storing the copy. Without this the later check could not show
  // that SaveGameCoreVersion flushes by itself.
  prefs.Save();
  // Taking a copy does not pin its version; 0 is what an unpinned store reads.
  EXPECT_EQ(M::GetGameCoreVersion(prefs), 0);

  M::SaveGameCoreVersion(inUse, prefs);
  EXPECT_EQ(M::GetGameCoreVersion(prefs), 3);
  EXPECT_FALSE(prefs.HasUnsavedChanges());
  M::SaveGameCoreVersion(Config(9, 1), prefs);  // pinned for good
  EXPECT_EQ(M::GetGameCoreVersion(prefs), 3);

  // The next start takes the stored copy again while its window holds against the built-in one.
  std::string startOrigin;
  // The pin 3 equals the built-in version, so the window is checked again, and 5 still lies
  // between 2 and 7.
  auto atStart = M::LoadFromAbGameCoreData(Config(3, 5), startOrigin, prefs);
  EXPECT_EQ(atStart.subVersion, 7);
  EXPECT_EQ(startOrigin, CopyText(3, 7, 2, ",\"goldTarget\":42"));
}

TEST(SGameCoreAbManager, PushedCopyOutsideItsWindowIsRefused) {
  struct Case {
    const char* name;
    int pinned, runningSub, version, sub, min;
  };
  // Each row breaks one condition and keeps the others. Revision 7 is not below 7; revision 1 is
  // under the minimum 2; in the last row 5 fits between 0 and 9, but version 4 differs from the
  // pin 3.
  const Case cases[] = {
      {"running revision not below the copy's", 3, 7, 3, 7, 2},
      {"running revision below the copy's minimum", 3, 1, 3, 7, 2},
      {"copy of another version than the pinned one", 3, 5, 4, 9, 0},
  };
  for (const auto& c : cases) {
    auto store = engine::Preferences::OpenInMemory();
  auto& prefs = *store;
    prefs.SetInt(M::kPlayCoreDataVersion, c.pinned);
    // A marker value: a refusal must leave the caller's text alone, not clear it.
    std::string origin = "kept";
    auto inUse = M::UpdateAbGameCoreData(Config(3, c.runningSub), Pushed(c.version, c.sub, c.min), origin, prefs);
    EXPECT_EQ(inUse.subVersion, c.runningSub) << c.name;
    EXPECT_EQ(origin, "kept") << c.name;
    EXPECT_FALSE(prefs.HasKey(M::kAbGameCoreData)) << c.name;
  }
}

TEST(SGameCoreAbManager, StartUpPinnedToAnotherVersionUsesTheStoredCopyWhateverItsVersion) {
  auto store = engine::Preferences::OpenInMemory();
  auto& prefs = *store;
  // Pin 4 differs from the built-in version 3, which is what sends start-up down the road without
  // a window check. The stored copy has minimum 8 and revision 1, a window no revision fits, so
  // taking it proves that the check was skipped.
  prefs.SetInt(M::kPlayCoreDataVersion, 4);
  prefs.SetString(M::kAbGameCoreData, Pushed(9, 1, 8));  // window would not fit the built-in 3.5
  std::string origin;
  auto atStart = M::LoadFromAbGameCoreData(Config(3, 5), origin, prefs);
  EXPECT_EQ(atStart.version, 9);
  EXPECT_EQ(origin, CopyText(9, 1, 8));
}

TEST(SGameCoreAbManager, StartUpWithNothingPinnedLetsTheWindowDecide) {
  auto store = engine::Preferences::OpenInMemory();
  auto& prefs = *store;
  // With no pin a differing version is no obstacle: version 5 replaces version 3 because revision
  // 5 lies between 2 and 7.
  prefs.SetString(M::kAbGameCoreData, Pushed(5, 7, 2));
  std::string origin;
  EXPECT_EQ(M::LoadFromAbGameCoreData(Config(3, 5), origin, prefs).version, 5);

  prefs.SetString(M::kAbGameCoreData, Pushed(5, 5, 2));  // built-in revision 5 not below 5
  // The call above filled the text, so it is emptied to show that the refused copy writes nothing.
  origin.clear();
  EXPECT_EQ(M::LoadFromAbGameCoreData(Config(3, 5), origin, prefs).version, 3);
  EXPECT_EQ(origin, "");

  // Pinned to the built-in version: a stored copy of a third version is not used.
  prefs.SetInt(M::kPlayCoreDataVersion, 3);
  prefs.SetString(M::kAbGameCoreData, Pushed(5, 7, 2));
  // The same copy was taken above while nothing was pinned. Its window still fits, so the pin
  // alone turns it away.
  EXPECT_EQ(M::LoadFromAbGameCoreData(Config(3, 5), origin, prefs).version, 3);
}

TEST(SGameCoreAbManager, EmptyOrBrokenCopiesKeepTheConfigurationPassedIn) {
  engine::LogCapture capture;
  auto store = engine::Preferences::OpenInMemory();
  auto& prefs = *store;
  std::string origin = "kept";
  // An empty push means there is nothing to apply and is not logged as an error, unlike the
  // damaged texts that follow.
  EXPECT_EQ(M::UpdateAbGameCoreData(Config(3, 5), "", origin, prefs).subVersion, 5);
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);

  EXPECT_EQ(M::UpdateAbGameCoreData(Config(3, 5), "not base64!", origin, prefs).subVersion, 5);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "not valid Base64"));
  EXPECT_EQ(M::UpdateAbGameCoreData(Config(3, 5), Orvane::Base64Encode("{\"version\":"), origin, prefs).subVersion, 5);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "not valid JSON"));
  // This text decodes and parses, but JSON null holds no configuration, so it needs handling apart
  // from the two failures above.
  EXPECT_EQ(M::UpdateAbGameCoreData(Config(3, 5), Orvane::Base64Encode("null"), origin, prefs).subVersion, 5);

  prefs.SetString(M::kAbGameCoreData, "%%%");
  EXPECT_EQ(M::LoadFromAbGameCoreData(Config(3, 5), origin, prefs).subVersion, 5);
  EXPECT_EQ(origin, "kept");
  EXPECT_EQ(prefs.GetString(M::kAbGameCoreData), "%%%");  // a bad stored copy is left in place
}

// A pushed copy with a number out of range is taken with that field at its default: its good
// fields apply, and the copy is stored as it came for the next start.
TEST(SGameCoreAbManager, APushedNumberOutOfRangeTakesItsDefaultAndSparesTheRest) {
  engine::LogCapture capture;
  auto store = engine::Preferences::OpenInMemory();
  auto& prefs = *store;
  std::string origin;
  const std::string extra = R"(,"goldTarget":42,"diamondRandomRatio":1e308)";
  const std::string pushed = Pushed(3, 7, 2, extra);
  auto inUse = M::UpdateAbGameCoreData(Config(3, 5), pushed, origin, prefs);
  EXPECT_EQ(inUse.subVersion, 7);
  EXPECT_EQ(inUse.goldTarget, 42);
  EXPECT_EQ(inUse.diamondRandomRatio, 0);
  EXPECT_EQ(prefs.GetString(M::kAbGameCoreData), pushed);
  // One entry in all: the bad number costs a single warning, and nothing else in the copy is
  // reported.
  EXPECT_EQ(capture.Entries().size(), 1u);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "pushed numerical_version: \"diamondRandomRatio\""));

  // The preference still holds the text with the bad number, so start-up has to apply the same
  // default again.
  auto atStart = M::LoadFromAbGameCoreData(Config(3, 5), origin, prefs);
  EXPECT_EQ(atStart.goldTarget, 42);
  EXPECT_EQ(atStart.diamondRandomRatio, 0);
}

TEST(SGameCoreAbManager, CopyWhoseTablesWouldBreakTheLevelRewardIsRefused) {
  // The spoilers are an empty ratio table, a multiple that is not a number, and three weights
  // against two multiples. Any of them would leave the reward code with a table it cannot use.
  const std::string spoilers[] = {
      R"(,"diamondRatios":[])",
      R"(,"multipleList":["1","oops"])",
      R"(,"goldMulWeights":[{"per":0,"weights":[1,1,1]}])",
  };
  for (const auto& spoil : spoilers) {
    engine::LogCapture capture;
    auto store = engine::Preferences::OpenInMemory();
  auto& prefs = *store;
    std::string origin = "kept";
    // Revision 5 fits the window from 2 to 7 and nothing is pinned, so the tables are the sole
    // ground for refusal.
    auto inUse = M::UpdateAbGameCoreData(Config(3, 5), Pushed(3, 7, 2, spoil), origin, prefs);
    EXPECT_EQ(inUse.subVersion, 5) << spoil;
    EXPECT_EQ(origin, "kept");
    EXPECT_FALSE(prefs.HasKey(M::kAbGameCoreData));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "refused")) << spoil;

    // The same copy already stored (an older build accepted it) is refused at start-up too,
    // even on the road that otherwise takes a stored copy without comparing versions.
    prefs.SetString(M::kAbGameCoreData, Pushed(3, 7, 2, spoil));
    // Pin 4 against built-in version 3 selects the road that skips the window, so the table check
    // must stand on that road as well.
    prefs.SetInt(M::kPlayCoreDataVersion, 4);
    EXPECT_EQ(M::LoadFromAbGameCoreData(Config(3, 5), origin, prefs).subVersion, 5) << spoil;
    EXPECT_EQ(origin, "kept");
  }
}

}  // namespace
