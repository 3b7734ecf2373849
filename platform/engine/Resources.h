#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct ResourcesOptions {
  std::filesystem::path assets;           // the authored assets folder
  std::filesystem::path persistentData;   // where saves live (see DataDir.h)
  std::filesystem::path streamingAssets;  // empty: <assets>/StreamingAssets
};

// Authored assets by path inside the assets folder, given without extension:
//   LoadText("config/level_config") reads assets/config/level_config.json, or .txt, or
//   .bytes, or a file of exactly that name, the first that exists.
// A missing asset logs a warning naming the path and yields nothing; malformed JSON logs the
// file and the parser's message. A path that would leave the assets folder (absolute, or
// with a ".." part) is refused with an error, whatever is on disk.
class Resources {
 public:
  explicit Resources(ResourcesOptions options);

  std::optional<std::string> LoadText(std::string_view pathWithoutExtension) const;
  std::optional<nlohmann::ordered_json> LoadJson(std::string_view path) const;

  // The file LoadText would read; nothing is logged.
  std::optional<std::filesystem::path> Find(std::string_view pathWithoutExtension) const;

  const std::filesystem::path& AssetsPath() const { return options_.assets; }
  const std::filesystem::path& PersistentDataPath() const { return options_.persistentData; }
  const std::filesystem::path& StreamingAssetsPath() const { return options_.streamingAssets; }

 private:
  enum class Lookup { Found, Missing, Refused };
  Lookup Locate(std::string_view path, std::filesystem::path& found) const;
  std::optional<std::filesystem::path> Resolve(std::string_view path) const;  // logs misses

  ResourcesOptions options_;
};

}  // namespace engine
