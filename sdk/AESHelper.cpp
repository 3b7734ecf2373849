/*
 * Encrypts text with AES in CBC mode and carries the cipher text as base64. Encrypting runs the
 * cipher and then encodes; decrypting decodes first and then runs the same cipher routine in the
 * other direction. The overloads without a key fetch the configured one on each call, so the
 * network configuration must be active before they are used. Bad sizes, malformed base64 and
 * OpenSSL failures surface as CryptoError.
 */
#include "sdk/AESHelper.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

#include "sdk/NetSettings.h"

namespace Encrypt {

namespace {

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const EVP_CIPHER* CipherFor(std::string_view key, std::string_view iv) {
  // OpenSSL receives the key and IV as bare pointers without lengths, so a shorter one would be
  // read past its end; the sizes are settled here, before the cipher is set up.
  if (iv.size() != 16) throw CryptoError("AESHelper: the IV must be 16 bytes");
  switch (key.size()) {
    case 16: return EVP_aes_128_cbc();
    case 24: return EVP_aes_192_cbc();
    case 32: return EVP_aes_256_cbc();
    default: throw CryptoError("AESHelper: the key must be 16, 24 or 32 bytes");
  }
}

std::string Run(bool encrypt, std::string_view input, std::string_view key, std::string_view iv) {
  const EVP_CIPHER* cipher = CipherFor(key, iv);
  CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx) throw CryptoError("AESHelper: out of memory");
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
  if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, k, v, encrypt ? 1 : 0) != 1) {
    throw CryptoError("AESHelper: cipher set-up failed");
  }
  // Padding adds up to one 16-byte block: 20 bytes of text become 32, and 16 also become 32. When
  // decrypting, the result is shorter than the input, and the final resize cuts the buffer to what
  // was written.
  std::string out(input.size() + 16, '\0');
  int written = 0;
  int tail = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), o + written, &tail) != 1) {
    throw CryptoError(encrypt ? "AESHelper: encryption failed"
                              : "AESHelper: decryption failed (wrong key or IV, or a damaged cipher text)");
  }
  out.resize(static_cast<size_t>(written + tail));
  return out;
}

std::string ServiceKey() {
  auto active = Net::NetConfig::Active();
  if (!active) throw CryptoError("AESHelper: no AES key configured (NetConfig::Install not called)");
  return active->values.aesKey;
}

}  // namespace

std::string AESHelper::Encrypt(std::string_view text, std::string_view key, std::string_view iv) {
  return ToBase64(Run(true, text, key, iv));
}

std::string AESHelper::Decrypt(std::string_view text, std::string_view key, std::string_view iv) {
  return Run(false, FromBase64(text), key, iv);
}

// The second argument here is the IV, not a key. The temporary key string lives until the full
// call returns, so the view passed on stays valid.
std::string AESHelper::Encrypt(std::string_view text, std::string_view iv) { return Encrypt(text, ServiceKey(), iv); }

std::string AESHelper::Decrypt(std::string_view text, std::string_view iv) { return Decrypt(text, ServiceKey(), iv); }

std::string AESHelper::GenerateIV(int32_t length) {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static constexpr unsigned kCount = sizeof(kChars) - 1;                // 62
  static constexpr unsigned kLimit = 256 - (256 % kCount);              // 248: no modulo bias
  std::string out;
  if (length <= 0) return out;
  out.reserve(static_cast<size_t>(length));
  unsigned char buffer[64];
  while (out.size() < static_cast<size_t>(length)) {
    if (RAND_bytes(buffer, sizeof buffer) != 1) {
      throw CryptoError("AESHelper::GenerateIV: the secure random generator failed");
    }
    for (unsigned char b : buffer) {
      // 248 is 4 * 62, so each character has exactly four byte values; keeping 248 to 255 would
      // give the first eight characters a fifth. Dropped bytes are made up for by refilling the
      // buffer in the outer loop.
      if (b >= kLimit) continue;
      out += kChars[b % kCount];
      if (out.size() == static_cast<size_t>(length)) break;
    }
  }
  return out;
}

std::string AESHelper::ToBase64(std::string_view bytes) {
  // Four characters for every three bytes begun: 16 bytes give 24. EVP_EncodeBlock also writes a
  // closing zero, which falls on the string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string AESHelper::FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) throw CryptoError("AESHelper: the text is not base64 (length not a multiple of 4)");
  size_t padding = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    // Checked by hand because EVP_DecodeBlock tolerates surrounding whitespace and does not report
    // the padding. '=' is accepted only in the last two places, so "QQ==" passes while "Q===" and
    // "QQ=A" throw.
    if (alnum || c == '+' || c == '/') {
      if (padding > 0) throw CryptoError("AESHelper: the text is not base64 (data after padding)");
    } else if (c == '=' && i + 2 >= text.size()) {
      ++padding;
    } else {
      throw CryptoError("AESHelper: the text is not base64 (unexpected character)");
    }
  }
  std::string out(text.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) throw CryptoError("AESHelper: the text is not base64");
  // EVP_DecodeBlock counts padding as zero bytes, so they are taken off here: "QQ==" decodes to 3
  // bytes, less 2, leaving 1. Empty text gives an empty result.
  out.resize(static_cast<size_t>(n) - padding);
  return out;
}

}  // namespace Encrypt
