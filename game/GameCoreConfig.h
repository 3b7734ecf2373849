#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "economy/AwardConfig.h"
#include "economy/RewardItemType.h"
#include "framework/ISGameCoreVersion.h"
#include "framework/SJsonFields.h"

// The versioned numeric configuration: collect targets, level prizes, ratio and multiple
// tables and the numbers of the welfare features. Amounts are whole units; "per" values are
// collect progress in basis points of the collect target. Ratio and weight rows are listed
// in rising `per`.
class GameCoreConfig : public ISGameCoreVersion {
 public:
  struct DiamondRatio {
    double per = 0;
    double value = 0;
    static auto JsonFields() {
      return std::make_tuple(SJsonField("per", &DiamondRatio::per, 0, 1e6),
                             SJsonField("value", &DiamondRatio::value, 0, 100));
    }
  };
  struct GoldRatio {
    double per = 0;
    double value = 0;
    static auto JsonFields() {
      return std::make_tuple(SJsonField("per", &GoldRatio::per, 0, 1e6),
                             SJsonField("value", &GoldRatio::value, 0, 100));
    }
  };
  struct DiamondMulWeight {
    int per = 0;
    std::vector<int> weights;  // one weight per entry of multipleList
    static auto JsonFields() {
      return std::make_tuple(SJsonField("per", &DiamondMulWeight::per, 0, 1e6),
                             SJsonField("weights", &DiamondMulWeight::weights, 0, 1e6));
    }
  };
  struct GoldMulWeight {
    int per = 0;
    std::vector<int> weights;
    static auto JsonFields() {
      return std::make_tuple(SJsonField("per", &GoldMulWeight::per, 0, 1e6),
                             SJsonField("weights", &GoldMulWeight::weights, 0, 1e6));
    }
  };
  struct BadgeInfo {
    int index = 0;
    int unlockDay = 0;
    int type = 0;
    int target = 0;
    static auto JsonFields() {
      return std::make_tuple(
          SJsonField("index", &BadgeInfo::index, 0, 1e4), SJsonField("unlockDay", &BadgeInfo::unlockDay, 0, 1e4),
          SJsonField("type", &BadgeInfo::type, 0, 1e3), SJsonField("target", &BadgeInfo::target, 0, 1e9));
    }
  };
  struct NewbieTaskInfo {
    int index = 0;
    int unlockDay = 0;  // the shipped text spells the key "unLockDay"; keys match without case
    int type = 0;
    int targetValue = 0;
    int progressValue = 0;
    static auto JsonFields() {
      return std::make_tuple(SJsonField("index", &NewbieTaskInfo::index, 0, 1e4),
                             SJsonField("unlockDay", &NewbieTaskInfo::unlockDay, 0, 1e4),
                             SJsonField("type", &NewbieTaskInfo::type, 0, 1e3),
                             SJsonField("targetValue", &NewbieTaskInfo::targetValue, 0, 1e9),
                             SJsonField("progressValue", &NewbieTaskInfo::progressValue, 0, 1e9));
    }
  };

  int version = 0;
  int subVersion = 0;
  int minSubVersion = 0;
  std::int64_t diamondTarget = 0;
  std::int64_t goldTarget = 0;
  int normalDiamondPrize = 0;
  int normalGoldPrize = 0;
  int normalExtraGoldPrize = 0;
  double diamondRandomRatio = 0;
  int chestGetLevel = 0;
  double diamondLimit = 0;
  double blindTarget = 0;
  int blindGetCnt = 1;
  int keyGetLevel = 0;
  int chestDiamondPrize = 0;
  int chestGoldPrize = 0;
  int chestExtraGoldPrize = 0;
  std::vector<DiamondRatio> diamondRatios;
  std::vector<GoldRatio> goldRatios;
  std::vector<std::string> multipleList;
  std::vector<DiamondMulWeight> diamondMulWeights;
  std::vector<GoldMulWeight> goldMulWeights;
  std::optional<std::vector<BadgeInfo>> badgeList;  // absent or null switches badges off
  int badgePrice = 0;
  int luckyboxPrice = 0;
  int luckyboxGetLevel = 0;
  int luckyboxTaskCnt = 0;
  int lotteryDailyLimit = 0;
  int lotteryKeyChance = 0;
  int lotteryKeyAddChance = 0;
  int lotteryPrice = 0;
  int newbieTaskPrice = 0;
  std::vector<NewbieTaskInfo> newbieTasks;
  std::optional<AwardConfig> awardConfig;

  int GetVersion() const override { return version; }
  int GetSubVersion() const override { return subVersion; }
  int GetMinSubVersion() const override { return minSubVersion; }

  // goldTarget for Gold, diamondTarget for Diamond, 100 for every other kind.
  double GetCollectTarget(RewardItemType type) const;
  // The first row with that index, or nullptr.
  const NewbieTaskInfo* GetTaskInfo(int index) const;
  const BadgeInfo* GetBadgeInfo(int index) const;
  const AwardConfig* GetAwardConfig() const { return awardConfig ? &*awardConfig : nullptr; }

  // What would make the level reward fail with this copy: an empty ratio or weight table,
  // an empty or non-numeric multiple list, or a weights row longer than the multiple list.
  // Nothing when the copy is usable. Version selection refuses a copy with a fault.
  std::optional<std::string> ShapeFault() const;

  // Prizes and prices in whole units: a prize times the largest multiple stays far below
  // what a kept level reward may hold.
  static constexpr double kMaxPrize = 1e8;

  // The range of every number; a value outside it is logged and keeps the initial value.
  static auto JsonFields() {
    using C = GameCoreConfig;
    return std::make_tuple(
        SJsonField("version", &C::version, 0, 1e6), SJsonField("subVersion", &C::subVersion, 0, 1e6),
        SJsonField("minSubVersion", &C::minSubVersion, 0, 1e6), SJsonField("diamondTarget", &C::diamondTarget, 0, 1e12),
        SJsonField("goldTarget", &C::goldTarget, 0, 1e12),
        SJsonField("normalDiamondPrize", &C::normalDiamondPrize, 0, kMaxPrize),
        SJsonField("normalGoldPrize", &C::normalGoldPrize, 0, kMaxPrize),
        SJsonField("normalExtraGoldPrize", &C::normalExtraGoldPrize, 0, kMaxPrize),
        SJsonField("diamondRandomRatio", &C::diamondRandomRatio, 0, 10),
        SJsonField("chestGetLevel", &C::chestGetLevel, 0, 1e6), SJsonField("diamondLimit", &C::diamondLimit, 0, 1e6),
        SJsonField("blindTarget", &C::blindTarget, 0, 1e7), SJsonField("blindGetCnt", &C::blindGetCnt, 0, 100),
        SJsonField("keyGetLevel", &C::keyGetLevel, 0, 1e6),
        SJsonField("chestDiamondPrize", &C::chestDiamondPrize, 0, kMaxPrize),
        SJsonField("chestGoldPrize", &C::chestGoldPrize, 0, kMaxPrize),
        SJsonField("chestExtraGoldPrize", &C::chestExtraGoldPrize, 0, kMaxPrize),
        SJsonField("diamondRatios", &C::diamondRatios), SJsonField("goldRatios", &C::goldRatios),
        SJsonField("multipleList", &C::multipleList), SJsonField("diamondMulWeights", &C::diamondMulWeights),
        SJsonField("goldMulWeights", &C::goldMulWeights), SJsonField("badgeList", &C::badgeList),
        SJsonField("badgePrice", &C::badgePrice, 0, kMaxPrize),
        SJsonField("luckyboxPrice", &C::luckyboxPrice, 0, kMaxPrize),
        SJsonField("luckyboxGetLevel", &C::luckyboxGetLevel, 0, 1e6),
        SJsonField("luckyboxTaskCnt", &C::luckyboxTaskCnt, 0, 1e6),
        SJsonField("lotteryDailyLimit", &C::lotteryDailyLimit, 0, 1e3),
        SJsonField("lotteryKeyChance", &C::lotteryKeyChance, 0, 100),
        SJsonField("lotteryKeyAddChance", &C::lotteryKeyAddChance, 0, 100),
        SJsonField("lotteryPrice", &C::lotteryPrice, 0, kMaxPrize),
        SJsonField("newbieTaskPrice", &C::newbieTaskPrice, 0, kMaxPrize), SJsonField("newbieTasks", &C::newbieTasks),
        SJsonField("awardConfig", &C::awardConfig));
  }
};
