/*
 * Checks the random helpers, partly by statistics over many draws and partly by replaying a seed.
 * The helpers draw from the engine's own generator, which rng() exposes, so a test can reseed it,
 * look at the next number and then see what a helper makes of the same one. Weighted picks are
 * mostly tested with a single non-zero weight, which makes the result certain. The last two tests
 * cover the log: warnings for unusable tables, and lines for draws that carry a name.
 */
#include "framework/RandomUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/Util.h"
#include "support/FrameworkFixture.h"

namespace {

using Orvane::RandomUtil;

class RandomUtilTest : public ::testing::Test {
 protected:
  // The flag is not part of the fixture's engine, so it is cleared here even when a test fails
  // halfway.
  ~RandomUtilTest() override { Orvane::Util::IsLog = false; }
  engine::Random& rng() { return f.engine->GetRandom(); }
  testsupport::FrameworkFixture f;
};

TEST_F(RandomUtilTest, RangesKeepTheirBounds) {
  std::set<int> fromTo, range;
  std::set<int> signs;
  // Enough draws to make a missed bound practically impossible: leaving out one of 19 equally
  // likely values 2000 times has a chance below 1 in 10^46.
  for (int i = 0; i < 2000; ++i) {
    fromTo.insert(RandomUtil::FromTo(0, 18));
    range.insert(RandomUtil::Range(0, 18));
    signs.insert(RandomUtil::sign());
    const float v = RandomUtil::value();
    ASSERT_GE(v, 0.f);
    ASSERT_LE(v, 1.f);
  }
  // A set is sorted, so its first and last elements are the extremes. FromTo includes its upper
  // bound and gives 18, while Range stops at 17; an empty range such as (5, 5) gives its lower
  // bound.
  EXPECT_EQ(*fromTo.begin(), 0);
  EXPECT_EQ(*fromTo.rbegin(), 18);
  EXPECT_EQ(*range.rbegin(), 17);
  EXPECT_EQ(signs, (std::set<int>{-1, 1}));
  EXPECT_EQ(RandomUtil::Range(5, 5), 5);
}

TEST_F(RandomUtilTest, ChancesCompareOneDrawWithTheirThreshold) {
  for (int i = 0; i < 200; ++i) {
    EXPECT_FALSE(RandomUtil::IsInChance(0));
    EXPECT_TRUE(RandomUtil::IsInChance(1));
    EXPECT_FALSE(RandomUtil::GetRandomProb(0));
    EXPECT_TRUE(RandomUtil::GetRandomProb(10000));
  }
  // Seeding twice with the same value replays the draw. A chance of 0.25 becomes the threshold
  // 0.25 * 1000000 = 250000, and the draw has to be below it.
  for (uint32_t seed = 1; seed < 50; ++seed) {
    rng().Seed(seed);
    const int draw = rng().Range(0, 1000000);
    rng().Seed(seed);
    EXPECT_EQ(RandomUtil::IsInChance(0.25), draw < 250000) << "seed " << seed;
  }
}

TEST_F(RandomUtilTest, WeightedIndexNeverPicksAZeroWeight) {
  std::vector<int> counts(4, 0);
  // The two weights of 5 share 4000 draws, about 2000 each. The limit of 1800 is more than six
  // standard deviations (about 32) below that.
  for (int i = 0; i < 4000; ++i) ++counts[static_cast<size_t>(RandomUtil::RandomWeightIndex({0, 5, 0, 5}, nullptr))];
  EXPECT_EQ(counts[0] + counts[2], 0);
  EXPECT_GT(counts[1], 1800);
  EXPECT_GT(counts[3], 1800);

  // A table without weight gives 0 and leaves the generator alone.
  rng().Seed(7);
  const int next = rng().Range(0, 1000);
  rng().Seed(7);
  EXPECT_EQ(RandomUtil::RandomWeightIndex({0, 0, 0}, nullptr), 0);
  // The same number as after a fresh seed, so the call above consumed no draw.
  EXPECT_EQ(rng().Range(0, 1000), next);
}

TEST_F(RandomUtilTest, WeightedValuesAndElementsFollowTheirWeights) {
  for (int i = 0; i < 200; ++i) {
    // Returns the chosen weight itself, not its index; the next two calls use the index to pick
    // from a second list.
    EXPECT_EQ(RandomUtil::RandomWeightValue({0, 7, 0}, nullptr), 7);
    EXPECT_EQ(RandomUtil::GetRandomByWeight({0, 0, 1}, std::vector<int>{10, 20, 30}, nullptr), 30);
    EXPECT_DOUBLE_EQ(RandomUtil::GetRandomByWeight({1, 0}, std::vector<double>{1.5, 2.5}, nullptr), 1.5);
  }
  struct Prize {
    std::string name;
    int weight = 0;
  };
  const std::vector<Prize> prizes = {{"none", 0}, {"gold", 3}, {"gem", 0}};
  auto weight = [](const Prize& p) { return p.weight; };
  EXPECT_EQ(RandomUtil::GetRandomByWeight(prizes, weight, nullptr).name, "gold");
  const std::vector<Prize> empty = {{"a", 0}};
  // Without any weight the result is a default-constructed Prize, not the first entry "a".
  EXPECT_EQ(RandomUtil::GetRandomByWeight(empty, weight, nullptr).name, "");
}

TEST_F(RandomUtilTest, TierLookUpTakesTheHighestThresholdReached) {
  struct Tier {
    int threshold = 0;
    std::vector<int> weights;
  };
  const std::vector<Tier> tiers = {{0, {1, 0}}, {10, {0, 1}}, {50, {1, 1}}};
  auto threshold = [](const Tier& t) { return t.threshold; };
  // 30 has reached the thresholds 0 and 10 but not 50, so the tier at 10 applies. A value below
  // all of them gets the first tier, and a value equal to a threshold has reached it.
  EXPECT_EQ(RandomUtil::GetSuitData(tiers, threshold, 30, nullptr).threshold, 10);
  EXPECT_EQ(RandomUtil::GetSuitData(tiers, threshold, -5, nullptr).threshold, 0);
  EXPECT_EQ(RandomUtil::GetSuitData(tiers, threshold, 50, nullptr).threshold, 50);
  auto thresholdD = [](const Tier& t) { return t.threshold + 0.5; };
  EXPECT_EQ(RandomUtil::GetSuitData(tiers, thresholdD, 10.5, nullptr).threshold, 10);

  RandomUtil::WeightArray<Tier> weightsOf = [](const Tier& t) { return t.weights; };
  for (int i = 0; i < 50; ++i) {
    // The value 12 selects the tier at 10, whose weights {0, 1} leave only the second entry, 200.
    EXPECT_EQ(RandomUtil::GetRandomByWeight(tiers, threshold, weightsOf, std::vector<int>{100, 200}, 12, nullptr), 200);
  }
}

TEST_F(RandomUtilTest, ShuffleMakesOneCycleThroughAllPlaces) {
  std::set<std::vector<int>> orders;
  for (int i = 0; i < 200; ++i) {
    std::vector<int> two = {1, 2};
    EXPECT_EQ(&RandomUtil::Shuffle(two), &two);
    EXPECT_EQ(two, (std::vector<int>{2, 1}));
    std::vector<int> three = {0, 1, 2};
    RandomUtil::Shuffle(three);
    orders.insert(three);
  }
  // Every element must leave its place, and the moves form one cycle. Two elements are therefore
  // always swapped, and three have just these 2 orders out of 6. An ordinary shuffle would produce
  // the others as well and fail here.
  EXPECT_EQ(orders, (std::set<std::vector<int>>{{1, 2, 0}, {2, 0, 1}}));
  std::vector<int> none;
  EXPECT_TRUE(RandomUtil::Shuffle(none).empty());
}

TEST_F(RandomUtilTest, PicksComeFromTheCollection) {
  const std::vector<std::string> names = {"a", "b", "c"};
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) seen.insert(RandomUtil::ArrayRandom(names));
  EXPECT_EQ(seen.size(), 3u);
  std::set<int> either;
  for (int i = 0; i < 100; ++i) either.insert(RandomUtil::RandomAorB(3, 4));
  EXPECT_EQ(either, (std::set<int>{3, 4}));
}

// Remotely replaced configuration can carry empty or short tables: each draw logs the table
// it could not use and gives the first entry or the default instead of reading past it.
TEST_F(RandomUtilTest, EmptyAndShortTablesGiveDefaultsWithAWarning) {
  engine::LogCapture log;
  struct Tier {
    int threshold = 0;
  };
  auto threshold = [](const Tier& t) { return t.threshold; };
  RandomUtil::WeightArray<Tier> weightsOf = [](const Tier&) { return std::vector<int>{1}; };
  const std::vector<Tier> noTiers;
  // Each case makes one draw from an unusable table and compares the result with the default. In
  // the "short" cases the weights choose an index that the value list does not have.
  const std::vector<std::function<bool()>> cases = {
      [] { return RandomUtil::ArrayRandom(std::vector<int>{}) == 0; },
      [] { return RandomUtil::ArrayRandom(std::vector<std::string>{}).empty(); },
      [] { return RandomUtil::RandomWeightValue({}, "empty") == 0; },
      [] { return RandomUtil::GetRandomByWeight({0, 0, 5}, std::vector<int>{1}, "short") == 0; },
      [] { return RandomUtil::GetRandomByWeight({0, 5}, std::vector<double>{}, "short") == 0.0; },
      [&] { return RandomUtil::GetSuitData(noTiers, threshold, 3, "tiers").threshold == 0; },
      [&] {
        return RandomUtil::GetRandomByWeight(noTiers, threshold, weightsOf, std::vector<int>{9}, 3, "tiers") == 0;
      },
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    log.Clear();
    EXPECT_TRUE(cases[i]()) << "case " << i;
    // Exactly one warning is expected, so a helper built on another must not report the same table
    // twice.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << "case " << i;
  }
  // The same weights with a list of full length: index 2 exists and gives 3.
  EXPECT_EQ(RandomUtil::GetRandomByWeight({0, 0, 5}, std::vector<int>{1, 2, 3}, nullptr), 3);
}

TEST_F(RandomUtilTest, NamedDrawsLogWhatTheyDrewWhileLoggingIsOn) {
  engine::LogCapture log;
  RandomUtil::RandomWeightIndex({0, 4}, "coins");
  // A name alone logs nothing, nor does the flag alone; a line needs both.
  EXPECT_TRUE(log.Entries().empty());
  Orvane::Util::IsLog = true;
  RandomUtil::RandomWeightIndex({0, 4}, nullptr);
  EXPECT_TRUE(log.Entries().empty());
  RandomUtil::RandomWeightIndex({0, 4}, "coins");
  ASSERT_EQ(log.Entries().size(), 1u);
  const std::string line = log.Entries()[0].text;
  // rfind with position 0 can match only at the start, so this checks the prefix. The number after
  // it is random, and the rest of the line is checked separately: weights 0 and 4 add up to 4 and
  // always give index 1.
  EXPECT_EQ(line.rfind("coins->randomKey:", 0), 0u) << line;
  EXPECT_NE(line.find(", totalKey:4,weightArray:0,4,index:1"), std::string::npos) << line;
  log.Clear();
  RandomUtil::RandomWeightIndex({0, 0}, "coins");
  EXPECT_TRUE(log.Contains("coins->totalKey:0"));
  log.Clear();
  RandomUtil::GetRandomProb(10000, "lucky");
  EXPECT_TRUE(log.Contains("lucky-RandomProb > ->几率:10000 随机值:"));
}

}  // namespace
