#pragma once

// The draws the game's features make: ranges, chances, weighted choices over weight tables
// from the numeric configuration, tier look-ups, uniform picks and a shuffle. Every draw
// comes from the running engine's generator (engine::Random), which tests seed.
//
// Weight tables can come from a remotely replaced configuration, so an empty table, or a
// value table shorter than its weight table, is bad data: it is logged as a warning and the
// draw gives index 0 or the element type's default instead of reading out of bounds.
//
// A `name` of nullptr switches the debug line of that call off; with a name, the line is
// written while Util::IsLog is on.

#include <any>
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/CsText.h"

namespace engine {
class Random;
}

namespace Orvane {

class RandomUtil {
 public:
  template <class T>
  using Weight = std::function<int(const T&)>;
  template <class T>
  using WeightD = std::function<double(const T&)>;
  template <class T>
  using WeightArray = std::function<std::vector<int>(const T&)>;

  // [SECTION] Ranges and chances
  // Uniform in [min, max): min included, max excluded; min when max <= min.
  static int Range(int min, int max);
  // Both bounds included.
  static int FromTo(int min, int max);
  static float FromTo(float min, float max);
  // +1 or -1 with equal chances, never 0.
  static int sign();
  // Uniform in [0, 1], both included.
  static float value();
  // A chance in millionths: false at or below 0, true at or above 1.
  static bool IsInChance(double value);
  // A chance out of 10000: prob 0 never passes, 10000 always does. Logs its draw whenever
  // logging is on.
  static bool GetRandomProb(int prob, const char* key = nullptr);

  // [SECTION] Weighted draws
  // An index drawn with chance weight / sum; a weight of 0 is never chosen. 0 without a
  // draw when the sum is not positive.
  static int RandomWeightIndex(const std::vector<int>& array, const char* name);
  static int RandomWeightValue(const std::vector<int>& array, const char* name);
  static int GetRandomByWeight(const std::vector<int>& weightArray, const std::vector<int>& ratioArray,
                               const char* name);
  static double GetRandomByWeight(const std::vector<int>& weightArray, const std::vector<double>& ratioArray,
                                  const char* name);

  // The last element (from the back) whose threshold the condition reaches, else the first:
  // with thresholds rising this is the highest tier reached. `conditionFun` gives an
  // element's threshold (int or double).
  template <class T, class F, class C>
    requires std::invocable<F, const T&>
  static T GetSuitData(const std::vector<T>& items, F conditionFun, C condition, const char* name) {
    if (items.empty()) {
      WarnTable(name, "GetSuitData: empty tier table");
      return T{};
    }
    const T* result = &items[0];
    for (size_t i = items.size(); i-- > 0;) {
      if (condition >= conditionFun(items[i])) {
        result = &items[i];
        break;
      }
    }
    if (name != nullptr && LogOn()) {
      LogLine(name, "condition:" + Text(condition) + "--result:" + Text(*result));
    }
    return *result;
  }

  // A tier by the condition, then a weighted value from the tier's weight table.
  template <class T, class F, class R, class C>
    requires std::invocable<F, const T&>
  static R GetRandomByWeight(const std::vector<T>& array, F conditionFun, const WeightArray<T>& conditionArrayFun,
                             const std::vector<R>& ratioArray, C condition, const char* name) {
    if (array.empty()) {
      WarnTable(name, "GetRandomByWeight: empty tier table");
      return R{};
    }
    const T element = GetSuitData(array, conditionFun, condition, name);
    return GetRandomByWeight(conditionArrayFun(element), ratioArray, name);
  }

  // An element drawn with chance weight(element) / sum; the default value when the sum is
  // not positive.
  template <class T, class F>
    requires std::invocable<F, const T&>
  static T GetRandomByWeight(const std::vector<T>& weightList, F weight, const char* name) {
    int64_t sum = 0;
    for (const T& e : weightList) sum += weight(e);
    if (sum <= 0) {
      if (name != nullptr && LogOn()) LogLine(name, "totalKey:" + std::to_string(sum));
      return T{};
    }
    const int r = Range(1, DrawBound(sum));
    if (name != nullptr && LogOn()) {
      LogLine(name, "randomKey:" + std::to_string(r) + ", totalKey:" + std::to_string(sum));
    }
    int64_t running = 0;
    for (const T& e : weightList) {
      running += weight(e);
      if (running >= r) {
        if (name != nullptr && LogOn()) LogLine(name, "totalWeight:" + Text(e));
        return e;
      }
    }
    return T{};
  }

  // [SECTION] Picks and shuffles
  // A uniform pick; the default value (with a warning) for an empty collection.
  template <class T>
  static T ArrayRandom(const std::vector<T>& a) {
    if (a.empty()) {
      WarnTable(nullptr, "ArrayRandom: empty collection");
      return T{};
    }
    return a[static_cast<size_t>(Range(0, static_cast<int>(a.size())))];
  }

  template <class T>
  static T RandomAorB(T a, T b) {
    return sign() == 1 ? std::move(a) : std::move(b);
  }

  // Shuffles in place into a single cycle through all positions: with two or more
  // elements none keeps its place (j is drawn below i, never equal to it).
  template <class T>
  static std::vector<T>& Shuffle(std::vector<T>& cards) {
    for (int i = static_cast<int>(cards.size()) - 1; i >= 0; --i) {
      const int j = Range(0, i);
      std::swap(cards[static_cast<size_t>(j)], cards[static_cast<size_t>(i)]);
    }
    return cards;
  }

 private:
  static engine::Random& Generator();
  static bool LogOn();
  static void LogLine(const char* name, const std::string& value);
  static void WarnTable(const char* name, const std::string& problem);
  // The exclusive upper bound of a draw from 1 to sum.
  static int DrawBound(int64_t sum);
  template <class V>
  static std::string Text(const V& v) {
    if constexpr (std::is_same_v<V, double>) {
      return CsText(v);
    } else if constexpr (std::is_integral_v<V>) {
      return std::to_string(v);
    } else {
      return CsText(std::any(v));
    }
  }
};

}  // namespace Orvane
