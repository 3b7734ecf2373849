#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Encrypt {

// Raised when a cipher text cannot be decoded or decrypted (bad base64, wrong padding,
// or a key or IV of the wrong size coming from configuration).
class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// AES-CBC with PKCS7 padding over UTF-8 texts; cipher texts travel as base64.
class AESHelper {
 public:
  // Key and IV are the UTF-8 bytes of the given texts: a 16, 24 or 32 byte key and a
  // 16 byte IV.
  static std::string Encrypt(std::string_view text, std::string_view key, std::string_view iv);
  static std::string Decrypt(std::string_view text, std::string_view key, std::string_view iv);
  // The same with the service's AES key from the client settings (Net::NetSettings).
  static std::string Encrypt(std::string_view text, std::string_view iv);
  static std::string Decrypt(std::string_view text, std::string_view iv);

  // `length` characters drawn uniformly from letters and digits. The IV protects the
  // request body, so it comes from the cryptographic generator, not a general-purpose one.
  static std::string GenerateIV(int32_t length);

  // [SECTION] Base64 (standard alphabet with padding)
  static std::string ToBase64(std::string_view bytes);
  // Throws CryptoError on text that is not base64.
  static std::string FromBase64(std::string_view text);
};

}  // namespace Encrypt
