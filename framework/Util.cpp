/*
 * Turns numbers, amounts and times into the text the screens show, and writes the debug log.
 * Amount formatting is layered: the public methods cut or split the value with integer arithmetic,
 * then pass it to FixedText, TrimText or GroupedDigits, which read the separators from the culture
 * held by the current session. Clock and date calls go straight to the engine's device, while
 * durations are split here by division and remainder. Apart from that culture and the log switch,
 * the methods share no state and can be called in any order.
 */
#include "framework/Util.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/Log.h"
#include "framework/EngineAccess.h"
#include "framework/Session.h"
#include "framework/UtilPlatform.h"
#include "sdk/Sdk.h"

namespace Orvane {

// [SECTION] Logging

std::string Util::ToLogMessage(std::string_view tag, const Args& values) {
  // With tag "Shop" and values 3 and 5 the line reads "Shop->3, 5"; with no values it ends right
  // after the arrow.
  std::string text(tag);
  text += "->";
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ", ";
    text += CsText(values[i]);
  }
  return text;
}

// The switch is tested before the text is built, so a disabled log costs no formatting. The iOS
// branch returns early to keep the line from being written twice.
void Util::LogDebug(std::string_view tag, const Args& values) {
  if (!IsLog) return;
  std::string text = ToLogMessage(tag, values);
  if (IsIOS()) {
    sdk::Sdk::PrintLog(text);  // the native log, or the engine log when that fails
    return;
  }
  engine::Log::Info(text);
}

void Util::LogArgsProblem(const std::string& text) {
  if (IsLog) engine::Log::Info(text);
}

// [SECTION] Platform

bool Util::IsIOS() { return UtilPlatform::Current() == UtilPlatform::Kind::IPhone; }
bool Util::IsAndroid() { return UtilPlatform::Current() == UtilPlatform::Kind::Android; }

// [SECTION] Numbers and amounts

namespace {

// snprintf rounds to the requested decimals, so callers that need a cut value must cut it first.
// The buffer holds the largest double, 309 digits before the point, plus the few decimals used
// here.
std::string FixedText(double value, int decimals) {
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string text(buf);
  const char dot = Util::CurrentCulture().decimal;
  if (dot != '.') {
    for (char& c : text) {
      if (c == '.') c = dot;
    }
  }
  return text;
}

// "0.##…" with `decimals` optional digits.
std::string TrimText(double value, int decimals) {
  std::string text = FixedText(value, decimals < 0 ? 0 : decimals);
  const char dot = Util::CurrentCulture().decimal;
  // Zeros are stripped only behind a separator; otherwise "100" would shrink to "1". "2.500"
  // becomes "2.5", and "3.000" loses the separator too and becomes "3".
  if (text.find(dot) != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == dot) text.pop_back();
  }
  // A tiny negative such as -0.0001 at three decimals prints as "-0.000" and is trimmed to "-0",
  // so the sign is dropped here.
  if (text == "-0") text = "0";
  return text;
}

std::string GroupedDigits(int64_t v) {
  // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude does not
  // fit the signed type.
  const unsigned long long magnitude =
      v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  const std::string digits = std::to_string(magnitude);
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // A separator goes in where the digits still to come are a multiple of three: for 1234567 that
    // is at i = 1 and i = 4, giving "1,234,567".
    if (i > 0 && (n - i) % 3 == 0) out += Util::CurrentCulture().group;
    out += digits[i];
  }
  return v < 0 ? "-" + out : out;
}

}  // namespace

Util::Culture& Util::CurrentCulture() { return Session::Current().Get<Culture>(); }

// Truncates instead of rounding: 1.239 with keepCount 2 becomes 123, then 1.23 + 0.001 = 1.231,
// which prints as "1.23".
std::string Util::NumberToString(double value, int keepCount, bool isTrimZero) {
  // Cut to keepCount decimals, then add a tenth of the last unit so that rounding while
  // formatting gives the cut digits even when the value is stored a little below them.
  if (keepCount == 0) return FixedText(static_cast<double>(static_cast<int64_t>(value)) + 0.1, 0);
  const double p = std::pow(10.0, keepCount);
  double shown;
  if (keepCount >= 1 && keepCount <= 4) {
    shown = static_cast<double>(static_cast<int64_t>(value * p)) * std::pow(10.0, -keepCount) +
            std::pow(10.0, -(keepCount + 1));
  } else {
    shown = static_cast<double>(static_cast<int64_t>(p * value)) / p + 0.1 / p;
  }
  if (isTrimZero) return TrimText(shown, keepCount);
  return FixedText(shown, keepCount < 0 ? 0 : keepCount);
}

std::string Util::ToThousandsString(int64_t v) {
  if (v < 1) return "0";
  return GroupedDigits(v);
}

// One unit is 10000 atoms. For 12345678 and three decimals, the whole part 1234 gives "1,234", the
// rest 5678 gives "0.567", and its tail from the separator on is appended: "1,234.567".
std::string Util::ToThousandAtomString(int64_t atomValue, int keepCount) {
  if (atomValue == 0) return "0";
  // Amounts below one unit are formatted directly because their whole part is 0, which would lose
  // the minus sign of a value like -5000.
  if (atomValue >= -9999 && atomValue <= 9999) {
    return NumberToString(static_cast<double>(atomValue) * 0.0001, keepCount, true);
  }
  const int64_t whole = atomValue / 10000;
  std::string text = GroupedDigits(whole);
  const int64_t rest = atomValue - whole * 10000;
  if (rest != 0) {
    // The fraction is written with the culture's own decimal separator; looking for '.'
    // would drop it wherever the separator is ','.
    std::string frac = NumberToString(static_cast<double>(rest) * 0.0001, keepCount, true);
    size_t dot = frac.find(CurrentCulture().decimal);
    if (dot != std::string::npos) text += frac.substr(dot);
  }
  return text;
}

std::string Util::ToThousandString(double v) { return ToThousandAtomString(static_cast<int64_t>(v * 10000), 3); }

std::string Util::ToKMBTUnitString(int64_t v) { return ToKMBTUnitString(std::to_string(v)); }

// Works on the digit string, keeping three leading digits without rounding: "1234" gives "1.23k",
// "12345" gives "12.3k" and "123456" gives "123k". Fewer than four digits are returned unchanged.
std::string Util::ToKMBTUnitString(const std::string& s) {
  static const char UnitList[5] = {'\0', 'k', 'm', 'b', 't'};
  const size_t len = s.size();
  if (len < 4) return s;
  // From 15 digits on there is no larger unit, so everything above the last 12 digits is kept
  // before the "t".
  if (len >= 15) return s.substr(0, len - 12) + "t";
  const size_t u = len / 3;
  const char d = GetDotChar();
  std::string out;
  switch (len % 3) {
    case 1: out = {s[0], d, s[1], s[2], UnitList[u]}; break;
    case 2: out = {s[0], s[1], d, s[2], UnitList[u]}; break;
    // A length divisible by three fills its unit completely, so the index is one lower: six digits
    // give u = 2 but belong to "k".
    default: out = {s[0], s[1], s[2], UnitList[u - 1]}; break;
  }
  return out;
}

// "12k" gives 12000. Text without a known lower-case unit gives 0, even if it is a plain number.
int64_t Util::KMBTStringToLong(const std::string& str) {
  if (str.empty()) return 0;
  int64_t scale = 0;
  switch (str.back()) {
    case 'k': scale = 1000LL; break;
    case 'm': scale = 1000000LL; break;
    case 'b': scale = 1000000000LL; break;
    case 't': scale = 1000000000000LL; break;
    default: return 0;
  }
  const std::string number = str.substr(0, str.size() - 1);
  size_t used = 0;
  int64_t value = 0;
  try {
    value = std::stoll(number, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // stoll stops at the first character it cannot use, so "1.5k" consumes one of three characters
  // and is rejected here instead of being read as 1k.
  if (used == 0 || used != number.size()) {
    throw std::invalid_argument("Util::KMBTStringToLong: \"" + str + "\" has no whole number before its unit");
  }
  return value * scale;
}

char Util::GetDotChar() { return FixedText(3.1415, 2).find(',') != std::string::npos ? ',' : '.'; }

// The integer division drops the last digit before formatting, so nothing rounds up: 12349 becomes
// 1234 and then "1.234".
std::string Util::ToUsdStrAuto(int64_t value) { return TrimText(static_cast<double>(value / 10) * 0.001, 3); }

// [SECTION] Times

std::string Util::FormatSeconds(int64_t seconds, int maxCount) {
  static const char* const s_timeFormatStrList[4] = {"d", "h", "m", "s"};
  const int64_t days = seconds / 86400;
  const int64_t dayRest = seconds % 86400;
  const int64_t hours = dayRest / 3600;
  const int64_t hourRest = dayRest % 3600;
  const int64_t minutes = hourRest / 60;
  const int64_t secs = hourRest % 60;
  std::string out;
  int count = 0;
  if (seconds >= 86400 && count < maxCount) {
    out += std::to_string(days) + s_timeFormatStrList[0] + " ";
    ++count;
  }
  if ((seconds >= 86400 || dayRest >= 3600) && count < maxCount) {
    out += std::to_string(hours) + s_timeFormatStrList[1] + " ";
    ++count;
  }
  if ((dayRest >= 3600 || hourRest >= 60) && count < maxCount) {
    out += std::to_string(minutes) + s_timeFormatStrList[2] + " ";
    ++count;
  }
  if (!(hourRest < 60 && secs == 0) && count < maxCount) {
    out += std::to_string(secs) + s_timeFormatStrList[3];
    ++count;
  }
  if (out.empty() && secs == 0) out = std::string("0") + s_timeFormatStrList[3];
  return out;
}

int64_t Util::localTimeStamp() { return EngineAccess::Device().UnixTimeSeconds(); }
int64_t Util::localTimeStampMill() { return EngineAccess::Device().UnixTimeMilliseconds(); }
engine::LocalDateTime Util::TimeStampToDate(int64_t secondTick) { return EngineAccess::Device().ToLocal(secondTick); }
int64_t Util::DateToTimeStamp(const engine::LocalDateTime& date) { return EngineAccess::Device().FromLocal(date); }
int64_t Util::DateToTimeStampMill(const engine::LocalDateTime& date) { return DateToTimeStamp(date) * 1000; }
std::string Util::TimeStampFormat(int64_t t) { return EngineAccess::Device().FormatLocal(t, "%Y-%m-%d %H:%M:%S"); }
std::string Util::TimeStampFormatDate(int64_t t) { return EngineAccess::Device().FormatLocal(t, "%Y-%m-%d"); }
std::string Util::TimeLogStr(int64_t t) {
  return t == 0 ? "0" : EngineAccess::Device().FormatLocal(t, "%Y/%m/%d/%H:%M:%S");
}

namespace {
std::string TwoDigits(int64_t v) {
  std::string text = std::to_string(v);
  if (v < 10) text.insert(text.begin(), '0');
  return text;
}
}  // namespace

std::string Util::FormatSecondsWithDay(int64_t seconds) {
  const int64_t days = seconds / 86400;
  const int64_t rest = seconds % 86400;
  std::string out = days > 0 ? std::to_string(days) + " " : "";
  return out + TwoDigits(rest / 3600) + ":" + TwoDigits(rest % 3600 / 60) + ":" + TwoDigits(rest % 60);
}

// Hours are not wrapped into days: 90061 gives "25", "01" and "01".
void Util::FormatSeconds(int64_t seconds, std::string& hourStr, std::string& minStr, std::string& secStr) {
  hourStr = TwoDigits(seconds / 3600);
  minStr = TwoDigits(seconds % 3600 / 60);
  secStr = TwoDigits(seconds % 60);
}

void Util::FormatSeconds(int64_t seconds, std::string& minStr, std::string& secStr) {
  minStr = TwoDigits(seconds / 60);
  secStr = TwoDigits(seconds % 60);
}

// [SECTION] Collections

bool Util::HasArrayKey(const std::vector<int32_t>& array, int32_t value) {
  for (int32_t v : array) {
    if (v == value) return true;
  }
  return false;
}

bool Util::EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values other than EOF, hence the casts for bytes above 127
    // where char is signed.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace Orvane
