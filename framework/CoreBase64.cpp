/*
 * Converts bytes to padded Base64 text and back, refusing text that is not in the exact form the
 * encoder writes. Both directions work on groups of four characters held as a 24-bit integer, and
 * the decoder's lookup table is derived from the encoder's alphabet at compile time. There is no
 * state between calls, and empty input gives an empty result in both directions.
 */
#include "framework/CoreBase64.h"

#include <array>
#include <cstdint>

namespace CoreBase64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> MakeReverse() {
  std::array<int, 256> table{};
  for (auto& v : table) v = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
  return table;
}

constexpr std::array<int, 256> kReverse = MakeReverse();

}  // namespace

std::string Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    std::uint32_t n = (std::uint32_t(static_cast<unsigned char>(bytes[i])) << 16) |
                      (std::uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8) |
                      std::uint32_t(static_cast<unsigned char>(bytes[i + 2]));
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  size_t rest = bytes.size() - i;
  // The tail shares one path: the second byte, when present, fills the middle of the integer and
  // turns the third character from '=' into a real one.
  if (rest > 0) {
    std::uint32_t n = std::uint32_t(static_cast<unsigned char>(bytes[i])) << 16;
    if (rest == 2) n |= std::uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  // Counted up front from the last two characters, then used in the loop to decide where a '=' may
  // stand.
  size_t padding = 0;
  if (!text.empty() && text.back() == '=') ++padding;
  if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    std::uint32_t n = 0;
    for (size_t k = 0; k < 4; ++k) {
      char c = text[i + k];
      int v;
      if (c == '=') {
        // For "TQ==" the count is 2, so places 2 and 3 pass. For "TQ=A" it is 1, and the '=' at
        // place 2 comes before the permitted place 3 and is refused.
        if (!last || k < 4 - padding) return std::nullopt;
        v = 0;
      } else {
        v = kReverse[static_cast<unsigned char>(c)];
        if (v < 0) return std::nullopt;
      }
      n = (n << 6) | std::uint32_t(v);
    }
    out += static_cast<char>((n >> 16) & 0xFF);
    if (!last || padding < 2) out += static_cast<char>((n >> 8) & 0xFF);
    if (!last || padding < 1) out += static_cast<char>(n & 0xFF);
    // "TWE=" decodes to "Ma" with zero bits left over; "TWF=" leaves 0x40 and is refused. The
    // bytes already appended are dropped with `out`.
    if (last && padding == 2 && (n & 0xFFFF) != 0) return std::nullopt;
    if (last && padding == 1 && (n & 0xFF) != 0) return std::nullopt;
  }
  return out;
}

}  // namespace CoreBase64
