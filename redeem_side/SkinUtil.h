#pragma once

// Small tools of the skin chips: their log lines (tag "SkinChip"), the text of a chip
// amount, a shuffle and the weighted index of the draws.

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/RandomUtil.h"
#include "framework/SEventDispatch.h"

class SkinUtil {
 public:
  static constexpr const char* Tag = "SkinChip";

  // tag + ": " + the values joined by ", " ("null" for an empty value), only while logging
  // is on.
  static void Log(std::string_view tag, const Orvane::Args& values);
  static void LogDebug(std::string_view tag, const Orvane::Args& values) { Log(tag, values); }
  static void LogTag(const Orvane::Args& values) { Log(Tag, values); }

  // The text of a chip amount in units: chips with at most one decimal, thousands grouped,
  // a leading "0" when less than one chip shows ("0", "0.5", "10", "1,234.6"). An amount
  // that rounds up to a whole chip shows as that chip ("1", never "01").
  static std::string ToValueString(std::int64_t units);
  // The first value of the chip-gain event: units / 10000 with at most one decimal ("5.3").
  static std::string ToTrackString(std::int64_t units);

  template <class T>
  static void SwShuffle(std::vector<T>& list) {
    for (int n = static_cast<int>(list.size()); n > 1; --n) {
      const int k = Orvane::RandomUtil::Range(0, n);
      std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n - 1)]);
    }
  }

  // An index drawn with chance weight / sum; -1 (logged) when the sum is not positive.
  static int GetRandomWeightIndex(const std::vector<int>& weights, std::string_view label);
};
