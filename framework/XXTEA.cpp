/*
 * Turns bytes or text into cipher bytes or Base64 and back. The overloads convert their arguments
 * and end in the Encrypt and Decrypt that take Bytes for both data and key, where the work has
 * three steps: pack the bytes into 32-bit words, transform the words in place under a four-word
 * key, unpack them. Encrypting appends the plain length as an extra word; decrypting uses it to
 * drop the padding or to refuse the input with nullopt. No state is kept between calls.
 */
#include "framework/XXTEA.h"

#include "engine/Log.h"
#include "framework/Base64.h"

namespace Orvane {

namespace {

using Bytes = XXTEA::Bytes;
using Words = std::vector<uint32_t>;
constexpr uint32_t kDelta = 0x9E3779B9u;

Bytes ToBytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

Bytes FixKey(const Bytes& key) {
  Bytes fixed(16, 0);
  for (size_t i = 0; i < key.size() && i < 16; ++i) fixed[i] = key[i];
  return fixed;
}

Words ToWords(const Bytes& data, bool includeLength) {
  // Rounds up to whole words, leaving the unused high bytes of the last one zero. The bytes 1 to 5
  // give 0x04030201 and 0x00000005, plus a third word holding 5 when the length is included.
  size_t n = (data.size() + 3) / 4;
  Words out(includeLength ? n + 1 : n, 0);
  if (includeLength) out[n] = static_cast<uint32_t>(data.size());
  for (size_t i = 0; i < data.size(); ++i) out[i >> 2] |= static_cast<uint32_t>(data[i]) << ((i & 3) << 3);
  return out;
}

std::optional<Bytes> FromWords(const Words& data, bool includeLength) {
  size_t n = data.size() << 2;
  if (includeLength) {
    if (data.empty()) return std::nullopt;
    int64_t m = data.back();
    // The stored length must end inside the last data word: three words give a limit of 8, so 5 to
    // 8 are accepted. The arithmetic is signed because a single word gives limit 0, and limit - 3
    // would wrap if unsigned.
    int64_t limit = static_cast<int64_t>(n) - 4;
    if (m < limit - 3 || m > limit) return std::nullopt;
    n = static_cast<size_t>(m);
  }
  Bytes out(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(data[i >> 2] >> ((i & 3) << 3));
  return out;
}

uint32_t Mx(uint32_t sum, uint32_t y, uint32_t z, size_t p, uint32_t e, const Words& k) {
  // Both p & 3 and e lie in 0 to 3, so their XOR stays within the four key words FixKey
  // guarantees: p = 6 with e = 1 picks word 3.
  return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

void EncryptWords(Words& v, const Words& k) {
  size_t n = v.size() - 1;
  if (v.size() < 2) return;
  uint32_t z = v[n], y = 0, sum = 0;
  // Short inputs get more rounds: 2 words take 6 + 26 = 32, while 53 words or more take 6.
  for (uint32_t q = 6 + 52 / static_cast<uint32_t>(n + 1); q > 0; --q) {
    sum += kDelta;
    uint32_t e = (sum >> 2) & 3;
    size_t p = 0;
    for (; p < n; ++p) {
      y = v[p + 1];
      // The mix reads the old z, the word before this one; z then takes the new value for the next
      // step.
      z = v[p] += Mx(sum, y, z, p, e, k);
    }
    // The words form a ring, so the last one mixes with the first, which this round has already
    // changed. p equals n here and still selects the key word.
    y = v[0];
    z = v[n] += Mx(sum, y, z, p, e, k);
  }
}

void DecryptWords(Words& v, const Words& k) {
  // Input of one to four bytes makes a single word, which stays as it is. FromWords then reads it
  // as the length and accepts only 0.
  if (v.size() < 2) return;
  size_t n = v.size() - 1;
  uint32_t z = 0, y = v[0];
  uint32_t q = 6 + 52 / static_cast<uint32_t>(n + 1);
  // Starts at the sum where encryption ended, modulo 2^32, and steps back to zero, so q must
  // follow the same formula as in EncryptWords.
  for (uint32_t sum = q * kDelta; sum != 0; sum -= kDelta) {
    uint32_t e = (sum >> 2) & 3;
    size_t p = n;
    // Runs from the last word down, the reverse of encryption, so each word meets the same
    // neighbour values that were mixed into it.
    for (; p > 0; --p) {
      z = v[p - 1];
      y = v[p] -= Mx(sum, y, z, p, e, k);
    }
    z = v[n];
    y = v[0] -= Mx(sum, y, z, p, e, k);
  }
}

std::optional<Bytes> FromBase64(std::string_view text) {
  std::optional<std::string> bytes = Base64Decode(text);
  if (!bytes) {
    engine::Log::Warning("XXTEA: the cipher text is not Base64");
    return std::nullopt;
  }
  return ToBytes(*bytes);
}

std::optional<std::string> ToText(const std::optional<Bytes>& bytes) {
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::string ToBase64(const Bytes& bytes) {
  return Base64Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

Bytes XXTEA::Encrypt(const Bytes& data, const Bytes& key) {
  if (data.empty()) return data;
  Words v = ToWords(data, true);
  EncryptWords(v, ToWords(FixKey(key), false));
  // Without a length word FromWords has no failing path, so the dereference always finds a value.
  // Five plain bytes come out as twelve.
  return *FromWords(v, false);
}
Bytes XXTEA::Encrypt(std::string_view data, const Bytes& key) { return Encrypt(ToBytes(data), key); }
Bytes XXTEA::Encrypt(const Bytes& data, std::string_view key) { return Encrypt(data, ToBytes(key)); }
Bytes XXTEA::Encrypt(std::string_view data, std::string_view key) { return Encrypt(ToBytes(data), ToBytes(key)); }

std::string XXTEA::EncryptToBase64String(const Bytes& data, const Bytes& key) { return ToBase64(Encrypt(data, key)); }
std::string XXTEA::EncryptToBase64String(std::string_view data, const Bytes& key) {
  return ToBase64(Encrypt(data, key));
}
std::string XXTEA::EncryptToBase64String(const Bytes& data, std::string_view key) {
  return ToBase64(Encrypt(data, key));
}
std::string XXTEA::EncryptToBase64String(std::string_view data, std::string_view key) {
  return ToBase64(Encrypt(data, key));
}

std::optional<Bytes> XXTEA::Decrypt(const Bytes& data, const Bytes& key) {
  if (data.empty()) return data;
  Words v = ToWords(data, false);
  DecryptWords(v, ToWords(FixKey(key), false));
  return FromWords(v, true);
}
std::optional<Bytes> XXTEA::Decrypt(const Bytes& data, std::string_view key) { return Decrypt(data, ToBytes(key)); }

std::optional<Bytes> XXTEA::DecryptBase64String(std::string_view data, const Bytes& key) {
  auto bytes = FromBase64(data);
  if (!bytes) return std::nullopt;
  return Decrypt(*bytes, key);
}
std::optional<Bytes> XXTEA::DecryptBase64String(std::string_view data, std::string_view key) {
  return DecryptBase64String(data, ToBytes(key));
}

std::optional<std::string> XXTEA::DecryptToString(const Bytes& data, const Bytes& key) {
  return ToText(Decrypt(data, key));
}
std::optional<std::string> XXTEA::DecryptToString(const Bytes& data, std::string_view key) {
  return ToText(Decrypt(data, key));
}
std::optional<std::string> XXTEA::DecryptBase64StringToString(std::string_view data, const Bytes& key) {
  return ToText(DecryptBase64String(data, key));
}
std::optional<std::string> XXTEA::DecryptBase64StringToString(std::string_view data, std::string_view key) {
  return ToText(DecryptBase64String(data, key));
}

}  // namespace Orvane
