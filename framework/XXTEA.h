#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane {

// The XXTEA block cipher (Corrected Block TEA) over bytes. The key is cut or zero-padded to
// 16 bytes; the cipher text carries the plain length in its last word, so any data length
// works. Texts are taken and given as UTF-8.
class XXTEA {
 public:
  using Bytes = std::vector<uint8_t>;

  static Bytes Encrypt(const Bytes& data, const Bytes& key);
  static Bytes Encrypt(std::string_view data, const Bytes& key);
  static Bytes Encrypt(const Bytes& data, std::string_view key);
  static Bytes Encrypt(std::string_view data, std::string_view key);
  static std::string EncryptToBase64String(const Bytes& data, const Bytes& key);
  static std::string EncryptToBase64String(std::string_view data, const Bytes& key);
  static std::string EncryptToBase64String(const Bytes& data, std::string_view key);
  static std::string EncryptToBase64String(std::string_view data, std::string_view key);

  // Nothing when the data is not a cipher text of this cipher (its stored length does not
  // fit its size) or, for the Base64 forms, not Base64.
  static std::optional<Bytes> Decrypt(const Bytes& data, const Bytes& key);
  static std::optional<Bytes> Decrypt(const Bytes& data, std::string_view key);
  static std::optional<Bytes> DecryptBase64String(std::string_view data, const Bytes& key);
  static std::optional<Bytes> DecryptBase64String(std::string_view data, std::string_view key);
  static std::optional<std::string> DecryptToString(const Bytes& data, const Bytes& key);
  static std::optional<std::string> DecryptToString(const Bytes& data, std::string_view key);
  static std::optional<std::string> DecryptBase64StringToString(std::string_view data, const Bytes& key);
  static std::optional<std::string> DecryptBase64StringToString(std::string_view data, std::string_view key);
};

}  // namespace Orvane
