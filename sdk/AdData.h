#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "framework/RecordFields.h"

namespace Ad::Bean {

// What the ad presenter has counted: rewarded videos granted and interstitials shown, in
// total and today, and per slot and usage under "AD_" + usage + "_" + slot.
struct AdData {
  static constexpr const char* kStoreName = "Ad.Bean.AdData";

  int32_t totalRewardAdPlayCount = 0;
  int32_t dailyRewardAdPlayCount = 0;
  int32_t totalFullAdPlayCount = 0;
  int32_t dailyFullAdPlayCount = 0;
  std::map<std::string, int32_t> totalCounts;
  std::map<std::string, int32_t> dailyCounts;

  static void DeclareFields(Orvane::RecordFields<AdData>& f) {
    f.Field("totalRewardAdPlayCount", &AdData::totalRewardAdPlayCount)
        .Field("dailyRewardAdPlayCount", &AdData::dailyRewardAdPlayCount)
        .Field("totalFullAdPlayCount", &AdData::totalFullAdPlayCount)
        .Field("dailyFullAdPlayCount", &AdData::dailyFullAdPlayCount)
        .Field("totalCounts", &AdData::totalCounts)
        .Field("dailyCounts", &AdData::dailyCounts);
  }
};

// Today's caps of one slot per usage, and what is left of them.
struct ValidAdCountResult {
  int32_t maxFreeCount = 0;
  int32_t maxAdCount = 0;
  int32_t maxBuyCount = 0;
  int32_t validFreeCount = 0;
  int32_t validAdCount = 0;
  int32_t validBuyCount = 0;
};

}  // namespace Ad::Bean
