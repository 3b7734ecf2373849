#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AssetBundle;
class Resources;
}  // namespace engine

// Finds the game's JSON configuration texts by name: in the asset bundles listed by the build
// result "AssetBuildResult" when there are any, else among the built-in text resources under
// "config/". Bundles whose name marks them as encrypted are opened with the asset key, a
// setting of the build (BT_ASSET_KEY), which is handed to the engine only while such a
// bundle opens and never logged.
class SAssetsManager {
 public:
  // The tag of UI-package bundle files; "_ept" before it marks an encrypted one.
  static constexpr const char* kUiPackageBundleSuffix = "_pkg_bundle";
  static constexpr const char* kBuiltInFolder = "config/";

  struct AssetInfo {
    std::string assetObj;  // the text
    std::string bundleName;
  };

  // `assetKey` defaults to the build's key; tests pass a test key.
  explicit SAssetsManager(const engine::Resources& resources, std::string assetKey = BuildAssetKey());
  ~SAssetsManager();
  SAssetsManager(const SAssetsManager&) = delete;
  SAssetsManager& operator=(const SAssetsManager&) = delete;

  // The process-wide manager: the one installed with SetInstance, else one bound to the
  // current engine's resources (made again when the engine changes).
  static SAssetsManager& instance();
  static bool HasInstance();
  static void SetInstance(std::unique_ptr<SAssetsManager> manager);

  // The JSON text of that name, or nothing.
  std::optional<std::string> LoadJsonMetaAsset(const std::string& fileName);
  // Opens a bundle once and keeps it (a failed open is kept too, as nothing).
  const engine::AssetBundle* LoadBundle(const std::string& bundleName);
  bool isBundleLoaded(const std::string& bundleName) const { return _bundles.count(bundleName) != 0; }
  // Reads the build result; only the first call does anything.
  void LoadStreamingAssets();

  static bool IsEncryptedBundleName(std::string_view name);
  static std::string BuildAssetKey();

 private:
  const engine::Resources& resources_;
  std::string assetKey_;
  std::map<std::string, std::unique_ptr<engine::AssetBundle>> _bundles;
  std::map<std::string, int> _bundleNameTags;
  std::map<std::string, AssetInfo> _allAssets;
  bool _isLoadedStreamingAssets = false;
  std::vector<std::string> _assetBundleNameList;
};
