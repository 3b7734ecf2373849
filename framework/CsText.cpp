/*
 * Turns values into text in a fixed runtime style and rounds doubles to int32. Floating-point
 * values are reduced to their shortest round-trip digits and a decimal exponent, from which the
 * plain or exponent form is laid out by hand. The std::any overload tests the held type and passes
 * bool, float and double on to the overloads for those types. None of it depends on state kept
 * between calls.
 */
#include "framework/CsText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace Orvane {

namespace {

// Lays out shortest round-trip digits as the original runtime does: plain notation for
// decimal exponents from -4 to 14, otherwise "d.dddE+XX".
template <class F>
std::string ShortestText(F value) {
  if (std::isnan(value)) return "NaN";
  // The bytes are the UTF-8 form of the infinity sign.
  if (std::isinf(value)) return value > 0 ? "\xE2\x88\x9E" : "-\xE2\x88\x9E";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  char buf[64];
  // Without a precision, to_chars writes the fewest digits that read back to the same value. The
  // scientific form puts digits and exponent in known places: 1234.5 gives "1.2345e+03", hence
  // digits "12345" and exponent 3.
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
  bool negative = sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  size_t ePos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, ePos)) {
    if (c != '.') digits.push_back(c);
  }
  int exponent = std::atoi(std::string(sci.substr(ePos + 1)).c_str());
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  if (exponent >= 15 || exponent < -4) {
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    // The exponent has at least two digits: 1E-05, but 1E+100.
    std::string e = std::to_string(std::abs(exponent));
    if (e.size() < 2) e = "0" + e;
    out += e;
    return out;
  }
  if (exponent < 0) {
    out += "0.";
    // 0.00012 has digits "12" and exponent -4, so three zeros go between the point and the digits.
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out += digits;
    return out;
  }
  // Exponent 3 means four digits before the point: "12345" becomes "1234.5", while "12" is filled
  // up with zeros to "1200".
  const size_t intDigits = static_cast<size_t>(exponent) + 1;
  if (digits.size() <= intDigits) {
    out += digits;
    out.append(intDigits - digits.size(), '0');
  } else {
    out += digits.substr(0, intDigits);
    out += '.';
    out += digits.substr(intDigits);
  }
  return out;
}

}  // namespace

std::string CsText(double value) { return ShortestText(value); }
// Float has its own overload because widening first would bring out extra digits: 0.1f would read
// 0.10000000149011612 instead of 0.1.
std::string CsText(float value) { return ShortestText(value); }

std::string CsText(const std::any& value) {
  if (!value.has_value()) return "null";
  const std::type_info& t = value.type();
  if (t == typeid(std::string)) return std::any_cast<const std::string&>(value);
  // std::any matches the exact stored type without conversions. A string literal is held as const
  // char*, and long and long long are distinct even where they have the same width, so each needs
  // its own test.
  if (t == typeid(const char*)) {
    const char* s = std::any_cast<const char*>(value);
    return s != nullptr ? s : "null";
  }
  if (t == typeid(std::string_view)) return std::string(std::any_cast<std::string_view>(value));
  if (t == typeid(bool)) return CsText(std::any_cast<bool>(value));
  if (t == typeid(int)) return std::to_string(std::any_cast<int>(value));
  if (t == typeid(long)) return std::to_string(std::any_cast<long>(value));
  if (t == typeid(long long)) return std::to_string(std::any_cast<long long>(value));
  if (t == typeid(unsigned)) return std::to_string(std::any_cast<unsigned>(value));
  if (t == typeid(unsigned long)) return std::to_string(std::any_cast<unsigned long>(value));
  if (t == typeid(unsigned long long)) return std::to_string(std::any_cast<unsigned long long>(value));
  if (t == typeid(short)) return std::to_string(std::any_cast<short>(value));
  if (t == typeid(char)) return std::string(1, std::any_cast<char>(value));
  if (t == typeid(float)) return CsText(std::any_cast<float>(value));
  if (t == typeid(double)) return CsText(std::any_cast<double>(value));
  if (t == typeid(std::nullptr_t)) return "null";
  return t.name();
}

int32_t CsToInt32(double value) {
  // Tested first, because NaN compares false with both limits below and would reach the cast.
  if (std::isnan(value)) throw std::out_of_range("CsToInt32: NaN has no int32 value");
  // nearbyint rounds half to even under the default rounding mode.
  double r = std::nearbyint(value);
  // The range is checked after rounding: 2147483647.4 becomes 2147483647 and passes, 2147483647.5
  // becomes 2147483648 and throws. Both limits are exact as doubles.
  if (r < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
      r > static_cast<double>(std::numeric_limits<int32_t>::max())) {
    throw std::out_of_range("CsToInt32: value outside the int32 range");
  }
  return static_cast<int32_t>(r);
}

}  // namespace Orvane
