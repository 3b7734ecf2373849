#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/RsaPublicKey.h"

namespace Net {

// The values the HTTP service shares with the client. They come from the configuration
// at start-up and never live in the source tree; no message ever contains one of them.
struct NetSettings {
  std::string aesKey;           // AES key, 16 ASCII characters used as their bytes
  std::string answerIv;         // the fixed IV with which the service encrypts its answers
  std::string signKey;          // salt of the request signature
  std::string rsaPublicKeyXml;  // the service's RSA public key in XML key-value form

  // Reads {"aesKey", "answerIv", "signKey", "rsaPublicKeyXml"} from a JSON object.
  static std::optional<NetSettings> FromJson(std::string_view text, std::string& problem);

  // What is wrong with the values (naming the field, never its value); empty when usable.
  std::string Problem() const;
};

// Settings in use, with the RSA key already parsed.
struct ActiveNetSettings {
  NetSettings values;
  Encrypt::RsaPublicKey rsa;
};

class NetConfig {
 public:
  // Puts the settings in use. Throws std::logic_error naming the field when they are not
  // usable (so a test or a start-up that passes bad values learns it at once).
  static void Install(const NetSettings& settings);
  // Reads the settings file; a missing or malformed file is logged (without any value)
  // and leaves the client unconfigured, so its requests fail through their callbacks.
  static bool LoadFile(const std::filesystem::path& file);
  // The settings in use, or nullptr before Install.
  static std::shared_ptr<const ActiveNetSettings> Active();
  static void Clear();
};

}  // namespace Net
