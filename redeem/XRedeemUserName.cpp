#include "redeem/XRedeemUserName.h"

#include <algorithm>

#include "ui/Text.h"

namespace XRedeemUserName {

namespace {

// White space as the platform's string tests count it: the Unicode space separators, line
// and paragraph separators and the control characters that break or space text.
bool IsWhiteSpace(char32_t c) {
  if (c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0x85 || c == 0xA0 || c == 0x1680) return true;
  if (c >= 0x2000 && c <= 0x200A) return true;
  return c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

int Units(char32_t c) { return c > 0xFFFF ? 2 : 1; }

}  // namespace

std::string RemoveLineFeeds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '\n') out.push_back(c);
  }
  return out;
}

std::string Cap(std::string_view text) {
  std::u32string chars = ui::DecodeUtf8(text);
  if (chars.size() <= static_cast<size_t>(kMaxCodePoints)) return std::string(text);
  chars.resize(static_cast<size_t>(kMaxCodePoints));
  return ui::EncodeUtf8(chars);
}

std::string Clean(std::string_view text) { return Cap(RemoveLineFeeds(text)); }

int Utf16Length(std::string_view text) {
  int units = 0;
  for (char32_t c : ui::DecodeUtf8(text)) units += Units(c);
  return units;
}

bool IsMatch(std::string_view text) {
  const std::u32string chars = ui::DecodeUtf8(RemoveLineFeeds(text));
  if (std::all_of(chars.begin(), chars.end(), IsWhiteSpace)) return false;  // empty included
  int units = 0;
  for (char32_t c : chars) units += Units(c);
  return units > 2;
}

std::string GetShowName(std::string_view userName) {
  const std::u32string chars = ui::DecodeUtf8(userName);
  int units = 0;
  for (char32_t c : chars) units += Units(c);
  if (units <= kShowUnits) return std::string(userName);
  std::u32string head;
  units = 0;
  for (char32_t c : chars) {
    if (units + Units(c) > kShowUnits) break;  // a pair that would straddle the cut stays out
    units += Units(c);
    head.push_back(c);
  }
  return ui::EncodeUtf8(head) + "...";
}

}  // namespace XRedeemUserName
