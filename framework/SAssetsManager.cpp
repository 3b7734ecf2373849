/*
 * Turns names into JSON configuration texts for the running session. LoadJsonMetaAsset() is the
 * way in: it has the build result read once, then picks the encrypted bundle, the plain bundle or
 * the built-in folder, and goes through LoadBundle() when a bundle is chosen. Opened bundles and
 * the texts taken from them stay in maps for the manager's life. instance() supplies the session's
 * manager and replaces one it made itself when the current engine is another.
 */
#include "framework/SAssetsManager.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/AssetBundle.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "framework/Session.h"
#include "framework/Util.h"

#ifndef BT_ASSET_KEY
#define BT_ASSET_KEY ""
#endif

namespace {

bool EndsWith(std::string_view s, std::string_view tail) {
  // The size test has to come first: the sizes are unsigned, so a tail longer than the text would
  // wrap the start position.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The session's manager, and the engine whose resources it was bound to on its own (nullptr
// when it was installed explicitly).
struct Installation {
  std::unique_ptr<SAssetsManager> manager;
  const engine::Engine* bound = nullptr;
};

std::unique_ptr<SAssetsManager>& Installed() { return Orvane::Session::Current().Get<Installation>().manager; }
const engine::Engine*& AutoBoundEngine() { return Orvane::Session::Current().Get<Installation>().bound; }

// Clears the engine's key on every way out of a bundle open.
struct KeyScope {
  // The key is a static setting of the engine, so it is written for plain bundles as well, and
  // nothing set earlier carries over into this open.
  explicit KeyScope(const std::string* key) {
    if (key)
      engine::AssetBundle::SetDecryptionKey(*key);
    else
      engine::AssetBundle::SetDecryptionKey("");
  }
  ~KeyScope() { engine::AssetBundle::SetDecryptionKey(""); }
  // A copy would clear the key in its own destructor while the first scope still needs it.
  KeyScope(const KeyScope&) = delete;
  KeyScope& operator=(const KeyScope&) = delete;
};

}  // namespace

// The resources are held by reference and must outlive the manager.
SAssetsManager::SAssetsManager(const engine::Resources& resources, std::string assetKey)
    : resources_(resources), assetKey_(std::move(assetKey)) {}

// Defined here because the header only forward-declares AssetBundle, and destroying the map of
// unique_ptr needs the complete type.
SAssetsManager::~SAssetsManager() = default;

SAssetsManager& SAssetsManager::instance() {
  // A manager installed with SetInstance has no bound engine, so it never counts as stale. One
  // made here does once its engine is no longer the current one, since its resources belong to
  // that engine.
  bool stale = Installed() && AutoBoundEngine() &&
               (!engine::Engine::HasCurrent() || AutoBoundEngine() != &engine::Engine::Current());
  if (!Installed() || stale) {
    if (!engine::Engine::HasCurrent()) {
      throw std::logic_error(
          "SAssetsManager::instance: no engine to take the resources from (create the engine before loading "
          "configuration texts, or install a manager with SetInstance)");
    }
    Installed() = std::make_unique<SAssetsManager>(engine::Engine::Current().GetResources());
    AutoBoundEngine() = &engine::Engine::Current();
  }
  return *Installed();
}

bool SAssetsManager::HasInstance() { return Installed() != nullptr; }

void SAssetsManager::SetInstance(std::unique_ptr<SAssetsManager> manager) {
  // Passing nullptr uninstalls the manager, and the next instance() call then makes one bound to
  // the current engine.
  Installed() = std::move(manager);
  AutoBoundEngine() = nullptr;
}

std::string SAssetsManager::BuildAssetKey() { return BT_ASSET_KEY; }

bool SAssetsManager::IsEncryptedBundleName(std::string_view name) {
  // For example "shop_ept_pkg_bundle" matches the third form, while "shop_pkg_bundle" matches none
  // and is opened as plain.
  return EndsWith(name, "_ept_bundle") || EndsWith(name, "_ept") ||
         EndsWith(name, std::string("_ept") + kUiPackageBundleSuffix);
}

void SAssetsManager::LoadStreamingAssets() {
  if (_isLoadedStreamingAssets) return;
  // Set before the reading, so a missing or malformed build result is not tried again.
  _isLoadedStreamingAssets = true;
  if (!resources_.Find("AssetBuildResult")) return;
  auto text = resources_.LoadText("AssetBuildResult");
  if (!text) return;
  // The last argument turns exceptions off; a syntax error comes back as a discarded value.
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded() || !json.is_object() || !json.contains("allAssetBundleNames") ||
      !json["allAssetBundleNames"].is_array()) {
    engine::Log::Exception("SAssetsManager: AssetBuildResult is not an object with an array \"allAssetBundleNames\"");
    return;
  }
  for (const auto& name : json["allAssetBundleNames"]) {
    if (!name.is_string()) {
      engine::Log::Exception("SAssetsManager: AssetBuildResult lists a bundle name that is not a text: " + name.dump());
      continue;
    }
    auto n = name.get<std::string>();
    _assetBundleNameList.push_back(n);
    _bundleNameTags[n] = IsEncryptedBundleName(n) ? 1 : 0;
  }
}

const engine::AssetBundle* SAssetsManager::LoadBundle(const std::string& bundleName) {
  LoadStreamingAssets();
  auto cached = _bundles.find(bundleName);
  // Tests for the entry and not for the pointer, so a bundle that failed to open returns nullptr
  // here without another attempt.
  if (cached != _bundles.end()) return cached->second.get();
  int tag = 0;
  auto listed = _bundleNameTags.find(bundleName);
  if (listed == _bundleNameTags.end()) {
    // An unlisted name is only logged; the open still goes ahead, as a plain bundle.
    engine::Log::Error("LoadBundle failed not found bundleName:" + bundleName);
  } else {
    tag = listed->second;
  }
  std::unique_ptr<engine::AssetBundle> bundle;
  {
    KeyScope key(tag == 1 ? &assetKey_ : nullptr);
    bundle = engine::AssetBundle::LoadFromFile(resources_.StreamingAssetsPath() / bundleName);
  }
  // Taken before the move, which empties `bundle`. The map then owns the object, and callers must
  // not delete it.
  auto* result = bundle.get();
  _bundles[bundleName] = std::move(bundle);
  return result;
}

std::optional<std::string> SAssetsManager::LoadJsonMetaAsset(const std::string& fileName) {
  const std::string key = std::string("jsonmeta/") + fileName;
  auto cached = _allAssets.find(key);
  if (cached != _allAssets.end()) return cached->second.assetObj;
  LoadStreamingAssets();
  bool encrypted = _bundleNameTags.count("jsonmeta_ept") != 0;
  bool plain = _bundleNameTags.count("jsonmeta") != 0;
  if (!encrypted && !plain) {
    // Texts from the built-in folder are not put into _allAssets, so each request asks the
    // resources again.
    std::string path = kBuiltInFolder + fileName;
    if (!resources_.Find(path)) return std::nullopt;
    return resources_.LoadText(path);
  }
  // The encrypted bundle wins when the build result lists both.
  std::string bundleName = encrypted ? "jsonmeta_ept" : "jsonmeta";
  const engine::AssetBundle* bundle = LoadBundle(bundleName);
  Orvane::Util::LogDebugValues("SAssetsManager", "LoadBundle jsonmeta:" + bundleName);
  if (!bundle) return std::nullopt;
  auto text = bundle->LoadAsset(fileName + ".json");
  if (!text) return std::nullopt;
  AssetInfo info{*text, "jsonmeta"};
  _allAssets[key] = info;
  // Filed under both spellings, so after "level" has been loaded a request for "level.json" is
  // answered from the cache too.
  _allAssets[key + ".json"] = info;
  return text;
}
