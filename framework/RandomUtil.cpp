/*
 * Draws random numbers from the current engine's generator and turns them into ranges, chances and
 * weighted choices. The integer draws all go through Range, whose upper bound is excluded, so
 * callers that want the bound included add one first. RandomWeightIndex does the weighted choice,
 * and the value look-ups reuse its index after checking it against the table they read. Bad tables
 * give a warning and a fallback value, not an exception.
 */
#include "framework/RandomUtil.h"

#include <climits>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/Util.h"

namespace Orvane {

namespace {
std::string Join(const std::vector<int>& values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ",";
    out += std::to_string(values[i]);
  }
  return out;
}
}  // namespace

// [SECTION] Internals

engine::Random& RandomUtil::Generator() { return engine::Engine::Current().GetRandom(); }

bool RandomUtil::LogOn() { return Util::IsLog; }

void RandomUtil::LogLine(const char* name, const std::string& value) {
  engine::Log::Info(Util::ToLogMessage(name, Args{std::any(value)}));
}

// Warns whether or not logging is on; a null name only drops the bracketed part.
void RandomUtil::WarnTable(const char* name, const std::string& problem) {
  engine::Log::Warning("RandomUtil." + problem + (name != nullptr ? std::string(" (") + name + ")" : std::string()) +
                       " (a configuration table without rows?); using the first entry or the default");
}

// Range leaves out its upper bound, so a sum of 10 gives 11 and draws 1 to 10. The cap keeps the +
// 1 from overflowing an int.
int RandomUtil::DrawBound(int64_t sum) { return sum >= INT_MAX ? INT_MAX : static_cast<int>(sum) + 1; }

// [SECTION] Ranges and chances

int RandomUtil::Range(int min, int max) { return Generator().Range(min, max); }
int RandomUtil::FromTo(int min, int max) { return Range(min, max + 1); }
float RandomUtil::FromTo(float min, float max) { return Generator().Range(min, max); }
int RandomUtil::sign() { return Range(0, 2) == 1 ? 1 : -1; }
float RandomUtil::value() { return Generator().Value(); }

bool RandomUtil::IsInChance(double value) {
  if (value <= 0.0) return false;
  if (value >= 1.0) return true;
  // 0.25 passes for draws 0 to 249999, a quarter of the million. The cast truncates, so a chance
  // below one millionth becomes 0 and never passes.
  return Range(0, 1000000) < static_cast<int>(value * 1000000.0);
}

bool RandomUtil::GetRandomProb(int prob, const char* key) {
  const int r = FromTo(1, 10000);
  if (Util::IsLog) {
    Util::LogDebug(std::string(key != nullptr ? key : "") + "-RandomProb > ",
                   Args{std::any("几率:" + std::to_string(prob) + " 随机值:" + std::to_string(r) + " 总值" +
                                 std::to_string(10000))});
  }
  // The draw starts at 1, so prob 2500 passes for 1 to 2500, exactly a quarter, and prob 0 for
  // none.
  return prob >= r;
}

// [SECTION] Weighted draws

int RandomUtil::RandomWeightIndex(const std::vector<int>& array, const char* name) {
  // Summed in 64 bits, since int weights can add up past INT_MAX.
  int64_t sum = 0;
  for (int w : array) sum += w;
  if (sum <= 0) {
    if (name != nullptr && LogOn()) LogLine(name, "totalKey:" + std::to_string(sum));
    return 0;
  }
  const int r = Range(1, DrawBound(sum));
  int64_t running = 0;
  int index = 0;
  for (size_t i = 0; i < array.size(); ++i) {
    running += array[i];
    // The first running sum to reach r wins. Weights {2, 0, 3} draw r from 1 to 5: 1 and 2 give
    // index 0, 3 to 5 give index 2. Index 1 leaves the running sum at 2, which index 0 already
    // covered, so it is never chosen.
    if (running >= r) {
      index = static_cast<int>(i);
      break;
    }
  }
  if (name != nullptr && LogOn()) {
    LogLine(name, "randomKey:" + std::to_string(r) + ", totalKey:" + std::to_string(running) +
                      ",weightArray:" + Join(array) + ",index:" + std::to_string(index));
  }
  return index;
}

int RandomUtil::RandomWeightValue(const std::vector<int>& array, const char* name) {
  // RandomWeightIndex answers 0 for an empty table too, so this check must come before the element
  // is read.
  if (array.empty()) {
    WarnTable(name, "RandomWeightValue: empty weight table");
    return 0;
  }
  return array[static_cast<size_t>(RandomWeightIndex(array, name))];
}

int RandomUtil::GetRandomByWeight(const std::vector<int>& weightArray, const std::vector<int>& ratioArray,
                                  const char* name) {
  const int index = RandomWeightIndex(weightArray, name);
  // With three weights and two values, index 2 has no value and gives 0. An empty weight table
  // yields index 0, so the first value is returned if there is one.
  if (static_cast<size_t>(index) >= ratioArray.size()) {
    WarnTable(name, "GetRandomByWeight: value table of " + std::to_string(ratioArray.size()) +
                        " entries has no entry " + std::to_string(index));
    return 0;
  }
  const int result = ratioArray[static_cast<size_t>(index)];
  if (name != nullptr && LogOn()) {
    LogLine(name, "target:" + std::to_string(result) + "--ratioArray:" + Join(ratioArray) + "--index:" +
                      std::to_string(index));
  }
  return result;
}

double RandomUtil::GetRandomByWeight(const std::vector<int>& weightArray, const std::vector<double>& ratioArray,
                                     const char* name) {
  const int index = RandomWeightIndex(weightArray, name);
  if (static_cast<size_t>(index) >= ratioArray.size()) {
    WarnTable(name, "GetRandomByWeight: value table of " + std::to_string(ratioArray.size()) +
                        " entries has no entry " + std::to_string(index));
    return 0.0;
  }
  const double result = ratioArray[static_cast<size_t>(index)];
  if (name != nullptr && LogOn()) LogLine(name, "target:" + CsText(result));
  return result;
}

}  // namespace Orvane
