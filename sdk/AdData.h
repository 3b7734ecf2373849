#pragma once

#include <cstddef>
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

  // Counts are never negative; the cap leaves room below the int range for any addition.
  // The maps hold one counter per slot and usage, far fewer than kMaxCounters.
  static constexpr double kMaxCount = 1e9;
  static constexpr std::size_t kMaxCounters = 1000;

  static void DeclareFields(Orvane::RecordFields<AdData>& f) {
    f.Field("totalRewardAdPlayCount", &AdData::totalRewardAdPlayCount)
        .Within(0, kMaxCount)
        .Field("dailyRewardAdPlayCount", &AdData::dailyRewardAdPlayCount)
        .Within(0, kMaxCount)
        .Field("totalFullAdPlayCount", &AdData::totalFullAdPlayCount)
        .Within(0, kMaxCount)
        .Field("dailyFullAdPlayCount", &AdData::dailyFullAdPlayCount)
        .Within(0, kMaxCount)
        .Field("totalCounts", &AdData::totalCounts)
        .Within(0, kMaxCount)
        .AtMost(kMaxCounters)
        .Field("dailyCounts", &AdData::dailyCounts)
        .Within(0, kMaxCount)
        .AtMost(kMaxCounters);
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
