#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "framework/Session.h"
#include "sdk/NetClient.h"
#include "sdk/NetTexture.h"

namespace Net {
class HttpTransport;
struct HttpResult;
}  // namespace Net

using LoaderCompleteCallback = std::function<void(std::shared_ptr<NetTexture> texture)>;
using LoaderErrorCallback = std::function<void(const std::string& error)>;

class LoaderItem {
 public:
  std::string url;
  LoaderCompleteCallback onSuccess;
  LoaderErrorCallback onFail;
};

struct NetIconOptions {
  // The engine's persistent data path; the cache lives in its "cache_img" folder.
  std::filesystem::path persistentDataPath;
  std::chrono::milliseconds timeout{30000};
  std::string caPem;               // extra trust anchors in PEM; empty: the system's store
  Net::MainThreadPost postToMain;  // empty: the SDK's main-thread dispatcher
};

// Downloads each remote picture once, keeps it on disk and in a pool of shared textures
// with reference counts, and frees unreferenced ones when the pool grows large.
//
// Requests are taken in arrival order; a pooled or cached picture is served at once, and
// downloads run side by side, so one stalled address never holds up the others. A second
// request for an address that is still downloading waits for that download.
class NetIconManager : public engine::Behaviour {
 public:
  static constexpr float POOL_CHECK_TIME = 30.f;
  static constexpr size_t MAX_POOL_SIZE = 30;
  // The purge stops once the pool is down to this many.
  static constexpr size_t PURGE_DOWN_TO = 8;

  // Set before the first use of the cache.
  static void Configure(NetIconOptions options);
  // The instance; on first use a persistent scene object "NetIconManager" carrying it.
  static NetIconManager* inst();
  // persistentDataPath + "/cache_img/", fixed when the instance is made.
  static const std::string& filePath();
  // The cache file of an address: the MD5 of its UTF-8 bytes in upper-case hex.
  static std::filesystem::path CacheFile(const std::string& url);

  void LoadIcon(const std::string& url, LoaderCompleteCallback onSuccess, LoaderErrorCallback onFail);

  // Frees unreferenced textures while the pool holds more than MAX_POOL_SIZE; runs every
  // POOL_CHECK_TIME seconds.
  void Purge();

  const std::map<std::string, std::shared_ptr<NetTexture>>& pool() const { return _pool; }
  size_t downloadsRunning() const { return _downloads.size(); }

  NetIconManager();
  ~NetIconManager() override;

  void Awake() override;
  void Update() override;

 private:
  void Pump();
  void Serve(LoaderItem item);
  void StartDownload(LoaderItem item);
  void OnDownloaded(const std::string& url, Net::HttpResult result);
  void WriteCacheFile(const std::string& url, const std::string& bytes);
  void SchedulePurge();

  static inline Orvane::SessionValue<engine::Ref<NetIconManager>> _instance;

  std::deque<LoaderItem> _items;
  bool _started = false;
  std::map<std::string, std::shared_ptr<NetTexture>> _pool;
  // Requests waiting for a download in flight, by address.
  std::map<std::string, std::vector<LoaderItem>> _downloads;
  std::unique_ptr<Net::HttpTransport> _transport;
  NetIconOptions _options;
};
