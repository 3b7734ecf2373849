/*
 * Formats chip amounts, draws a weighted index and writes the skin chips' log lines. Amounts come
 * in as integer units, 10000 to a chip, and are rounded to whole tenths in integer arithmetic
 * before any text is built. Both public formatters end in the same one-decimal writer, one with
 * the current culture's signs, the other with a fixed format.
 */
#include "redeem_side/SkinUtil.h"

#include <exception>
#include <limits>

#include "engine/Log.h"
#include "framework/CsText.h"
#include "framework/Util.h"

void SkinUtil::Log(std::string_view tag, const Orvane::Args& values) {
  if (!Orvane::Util::IsLog) return;
  try {
    std::string text(tag);
    text += ": ";
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) text += ", ";
      text += Orvane::CsText(values[i]);
    }
    engine::Log::Info(text);
  } catch (const std::exception& e) {
    // A value whose conversion throws a standard exception costs only its log line; the caller
    // carries on.
    engine::Log::Error(std::string("Log Error:") + e.what());
  }
}

namespace {

// Tenths of a chip, rounded half up on the amount's exact thousandths, so 0.95 chip is 1.0.
std::int64_t Tenths(std::int64_t thousandths) {
  const std::int64_t sign = thousandths < 0 ? -1 : 1;
  const std::int64_t magnitude = thousandths < 0 ? -thousandths : thousandths;
  return sign * ((magnitude + 50) / 100);
}

std::string Grouped(std::int64_t whole, char group) {
  std::string digits = std::to_string(whole);
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A separator goes where the digits left are a multiple of three: 1234 gets one before the 2.
    // `whole` must not be negative, as a minus sign would count as a digit.
    if (i > 0 && (n - i) % 3 == 0) out += group;
    out += digits[i];
  }
  return out;
}

std::string OneDecimal(std::int64_t tenths, char dot, char group, bool grouped) {
  // The sign is kept apart because -5 / 10 is 0, which would lose the minus of "-0.5".
  const bool negative = tenths < 0;
  const std::int64_t magnitude = negative ? -tenths : tenths;
  const std::int64_t whole = magnitude / 10;
  const std::int64_t tenth = magnitude % 10;
  std::string text = negative ? "-" : "";
  text += grouped ? Grouped(whole, group) : std::to_string(whole);
  if (tenth != 0) {
    text += dot;
    text += static_cast<char>('0' + tenth);
  }
  return text;
}

}  // namespace

std::string SkinUtil::ToValueString(std::int64_t units) {
  // units / 10 (toward zero) are thousandths of a chip.
  const Orvane::Util::Culture& culture = Orvane::Util::CurrentCulture();
  return OneDecimal(Tenths(units / 10), culture.decimal, culture.group, true);
}

std::string SkinUtil::ToTrackString(std::int64_t units) {
  // Tenths of units / 10000, rounded half away from zero: 53000 units give "5.3".
  const std::int64_t sign = units < 0 ? -1 : 1;
  const std::int64_t magnitude = units < 0 ? -units : units;
  return OneDecimal(sign * ((magnitude + 500) / 1000), '.', ',', false);
}

int SkinUtil::GetRandomWeightIndex(const std::vector<int>& weights, std::string_view label) {
  std::int64_t total = 0;
  for (int w : weights) total += w;
  // The sum is 64-bit so it cannot wrap, and must stay below the int maximum because total + 1 is
  // passed on as an int.
  if (total <= 0 || total >= std::numeric_limits<int>::max()) {
    engine::Log::Warning("GetRandomWeightIndex: Error totalKey = " + std::to_string(total) + " (" + std::string(label) +
                         "): the weights pick nothing");
    return -1;
  }
  // Starting at 1 keeps a zero weight from being drawn: with {2, 0, 3}, 1 and 2 give index 0, and
  // 3 to 5 give index 2.
  const int r = Orvane::RandomUtil::Range(1, static_cast<int>(total) + 1);
  Log("GetRandomWeightIndex", {std::any("randomKey = " + std::to_string(r)), std::any(std::string(label))});
  std::int64_t running = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    running += weights[i];
    if (running >= r) return static_cast<int>(i);
  }
  return -1;
}
