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
      return std::make_tuple(SJsonField("per", &DiamondRatio::per), SJsonField("value", &DiamondRatio::value));
    }
  };
  struct GoldRatio {
    double per = 0;
    double value = 0;
    static auto JsonFields() {
      return std::make_tuple(SJsonField("per", &GoldRatio::per), SJsonField("value", &GoldRatio::value));
    }
  };
  struct DiamondMulWeight {
    int per = 0;
    std::vector<int> weights;  // one weight per entry of multipleList
    static auto JsonFields() {
      return std::make_tuple(SJsonField("per", &DiamondMulWeight::per),
                             SJsonField("weights", &DiamondMulWeight::weights));
    }
  };
  struct GoldMulWeight {
    int per = 0;
    std::vector<int> weights;
    static auto JsonFields() {
      return std::make_tuple(SJsonField("per", &GoldMulWeight::per), SJsonField("weights", &GoldMulWeight::weights));
    }
  };
  struct BadgeInfo {
    int index = 0;
    int unlockDay = 0;
    int type = 0;
    int target = 0;
    static auto JsonFields() {
      return std::make_tuple(SJsonField("index", &BadgeInfo::index), SJsonField("unlockDay", &BadgeInfo::unlockDay),
                             SJsonField("type", &BadgeInfo::type), SJsonField("target", &BadgeInfo::target));
    }
  };
  struct NewbieTaskInfo {
    int index = 0;
    int unlockDay = 0;  // the shipped text spells the key "unLockDay"; keys match without case
    int type = 0;
    int targetValue = 0;
    int progressValue = 0;
    static auto JsonFields() {
      return std::make_tuple(SJsonField("index", &NewbieTaskInfo::index),
                             SJsonField("unlockDay", &NewbieTaskInfo::unlockDay),
                             SJsonField("type", &NewbieTaskInfo::type),
                             SJsonField("targetValue", &NewbieTaskInfo::targetValue),
                             SJsonField("progressValue", &NewbieTaskInfo::progressValue));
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

  static auto JsonFields() {
    using C = GameCoreConfig;
    return std::make_tuple(
        SJsonField("version", &C::version), SJsonField("subVersion", &C::subVersion),
        SJsonField("minSubVersion", &C::minSubVersion), SJsonField("diamondTarget", &C::diamondTarget),
        SJsonField("goldTarget", &C::goldTarget), SJsonField("normalDiamondPrize", &C::normalDiamondPrize),
        SJsonField("normalGoldPrize", &C::normalGoldPrize),
        SJsonField("normalExtraGoldPrize", &C::normalExtraGoldPrize),
        SJsonField("diamondRandomRatio", &C::diamondRandomRatio), SJsonField("chestGetLevel", &C::chestGetLevel),
        SJsonField("diamondLimit", &C::diamondLimit), SJsonField("blindTarget", &C::blindTarget),
        SJsonField("blindGetCnt", &C::blindGetCnt), SJsonField("keyGetLevel", &C::keyGetLevel),
        SJsonField("chestDiamondPrize", &C::chestDiamondPrize), SJsonField("chestGoldPrize", &C::chestGoldPrize),
        SJsonField("chestExtraGoldPrize", &C::chestExtraGoldPrize), SJsonField("diamondRatios", &C::diamondRatios),
        SJsonField("goldRatios", &C::goldRatios), SJsonField("multipleList", &C::multipleList),
        SJsonField("diamondMulWeights", &C::diamondMulWeights), SJsonField("goldMulWeights", &C::goldMulWeights),
        SJsonField("badgeList", &C::badgeList), SJsonField("badgePrice", &C::badgePrice),
        SJsonField("luckyboxPrice", &C::luckyboxPrice), SJsonField("luckyboxGetLevel", &C::luckyboxGetLevel),
        SJsonField("luckyboxTaskCnt", &C::luckyboxTaskCnt), SJsonField("lotteryDailyLimit", &C::lotteryDailyLimit),
        SJsonField("lotteryKeyChance", &C::lotteryKeyChance),
        SJsonField("lotteryKeyAddChance", &C::lotteryKeyAddChance), SJsonField("lotteryPrice", &C::lotteryPrice),
        SJsonField("newbieTaskPrice", &C::newbieTaskPrice), SJsonField("newbieTasks", &C::newbieTasks),
        SJsonField("awardConfig", &C::awardConfig));
  }
};
