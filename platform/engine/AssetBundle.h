#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A file of named text assets shipped in the streaming-assets folder.
//
// A plain bundle is a JSON object whose members are asset names and texts:
//   {"game_core_config.json": "{\"version\": 202}"}
// An encrypted bundle is "BTAB1" + a 16-byte IV + the plain bundle under AES-128-CBC with
// PKCS#7 padding. Encrypted bundles open with the process-wide decryption key, which the
// game sets just before opening one and clears right after; the key is never logged.
class AssetBundle {
 public:
  static constexpr size_t kKeySize = 16;

  // Sets (or, with an empty key, clears) the decryption key. A key that is not 16 bytes
  // long is refused with an error and leaves no key set.
  static void SetDecryptionKey(std::string_view key);
  static bool HasDecryptionKey();

  // Opens a bundle file: encrypted bundles with the current key. Nothing, with an error
  // naming the file, when it is missing, cannot be decrypted or is not a bundle.
  static std::unique_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& file);

  // The bundle-building side: the bytes of an encrypted bundle holding `plain`.
  static std::string Encrypt(std::string_view plain, std::string_view key, std::string_view iv);

  std::optional<std::string> LoadAsset(std::string_view name) const;
  bool Contains(std::string_view name) const { return assets_.count(std::string(name)) != 0; }

 private:
  std::map<std::string, std::string> assets_;
};

}  // namespace engine
