/*
 * Serves remote pictures by address from three places in turn: the in-memory pool, the disk cache,
 * and the network. LoadIcon queues a request and Pump hands queued requests to Serve, which
 * answers at once, joins a running download or starts one. The transport's answer is posted to the
 * main thread, where OnDownloaded decodes it, pools it, writes the cache file and answers the
 * waiting requests. Each served request adds one to the texture's refCount, and the timed Purge
 * drops only textures whose count is zero. Configure has to supply a data path before the cache
 * folder is first needed.
 */
#include "sdk/NetIconManager.h"

#include <atomic>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/Session.h"
#include "sdk/HttpTransport.h"
#include "sdk/Loom.h"
#include "sdk/MD5Helper.h"

namespace {

NetIconOptions& Options() { return Orvane::Session::Current().Get<NetIconOptions>(); }

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return bytes.str();
}

// The local struct gives the path a type of its own to look up in the session, apart from any
// other string kept there.
std::string& FilePathSlot() {
  struct Slot {
    std::string path;
  };
  return Orvane::Session::Current().Get<Slot>().path;
}

// Computes the folder from the current options and overwrites the stored one. With "/data" as the
// data path, the result is "/data/cache_img/".
void FixFilePath() {
  if (Options().persistentDataPath.empty()) {
    throw std::logic_error(
        "NetIconManager: no persistent data path (call NetIconManager::Configure before the first icon request)");
  }
  FilePathSlot() = (Options().persistentDataPath / "cache_img").string() + "/";
}

}  // namespace

// A live instance keeps the copy of the options it took in Awake, and a folder already computed
// stays until the next instance is made, so a late call does not reach either.
void NetIconManager::Configure(NetIconOptions options) { Options() = std::move(options); }

// Computes the folder on first demand, so CacheFile also works before an instance exists; without
// a data path it throws std::logic_error.
const std::string& NetIconManager::filePath() {
  if (FilePathSlot().empty()) FixFilePath();
  return FilePathSlot();
}

std::filesystem::path NetIconManager::CacheFile(const std::string& url) {
  // Hashing turns an address of any length, with its slashes and query marks, into one flat file
  // name.
  return std::filesystem::path(filePath()) / Net::Encrypt::MD5Helper::CreateMD5(url);
}

NetIconManager* NetIconManager::inst() {
  if (NetIconManager* alive = _instance->get()) return alive;
  // Fixed for the life of the instance, which is the life of the process in the game.
  FixFilePath();
  // The path step above throws when nothing is configured, so that failure leaves no half-made
  // scene object behind.
  engine::GameObject* go = engine::GameObject::Create("NetIconManager");
  engine::DontDestroyOnLoad(go);
  NetIconManager* manager = go->AddComponent<NetIconManager>();
  _instance = manager;
  return manager;
}

// Constructor and destructor are defined here because the header only forward-declares
// HttpTransport, and the unique_ptr needs the complete type to delete it.
NetIconManager::NetIconManager() = default;
NetIconManager::~NetIconManager() = default;

void NetIconManager::Awake() {
  _options = Options();
  std::error_code ec;
  std::filesystem::create_directories(filePath(), ec);
  // A missing folder is not fatal: later cache writes fail with a warning of their own, while pool
  // and downloads go on working.
  if (ec) {
    engine::Log::Warning("NetIconManager: cannot create " + filePath() + ": " + ec.message() +
                         "; pictures are kept in memory only");
  }
  SchedulePurge();
}

void NetIconManager::SchedulePurge() {
  // Each run books the next one after its purge, which turns a single delay into a repeating
  // check.
  After(POOL_CHECK_TIME, [this] {
    Purge();
    SchedulePurge();
  });
}

void NetIconManager::Update() {
  // Requests left behind by a callback that threw are served in a later frame.
  if (!_started && !_items.empty()) Pump();
}

void NetIconManager::LoadIcon(const std::string& url, LoaderCompleteCallback onSuccess, LoaderErrorCallback onFail) {
  // An empty address is dropped without calling either callback.
  if (url.empty()) return;
  _items.push_back(LoaderItem{url, std::move(onSuccess), std::move(onFail)});
  // When a callback running inside Pump asks for another picture, _started is true and the request
  // is only queued; the loop already running picks it up, so Pump does not nest.
  if (!_started) Pump();
}

void NetIconManager::Pump() {
  _started = true;
  // Clears the flag on every way out, including a callback that throws. If it stayed true, neither
  // LoadIcon nor Update would ever start the queue again.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{_started};
  // Requests added by a callback meanwhile are served by this same run.
  while (!_items.empty()) {
    // The item leaves the queue before it is served, so a throwing callback is not called again
    // for it, and callbacks may append to the queue freely.
    LoaderItem item = std::move(_items.front());
    _items.pop_front();
    Serve(std::move(item));
  }
}

void NetIconManager::Serve(LoaderItem item) {
  if (auto pooled = _pool.find(item.url); pooled != _pool.end()) {
    // The local shared_ptr keeps the texture alive through the callback, whatever happens to the
    // pool meanwhile. The count goes up first, so a callback that gives the reference back at once
    // still balances.
    std::shared_ptr<NetTexture> texture = pooled->second;
    ++texture->refCount;
    if (item.onSuccess) item.onSuccess(texture);
    return;
  }
  // This check comes before the disk check and the new download, so a second request for a busy
  // address adds a waiter rather than a second transfer.
  if (auto running = _downloads.find(item.url); running != _downloads.end()) {
    running->second.push_back(std::move(item));
    return;
  }
  std::filesystem::path file = CacheFile(item.url);
  std::error_code ec;
  // With the error code overload a failing check does not throw; it reads as "no file" and leads
  // to a download.
  if (std::filesystem::exists(file, ec)) {
    std::optional<std::string> bytes = ReadFile(file);
    std::shared_ptr<NetTexture> texture = bytes ? NetTexture::Decode(*bytes) : nullptr;
    if (texture) {
      // The one reference belongs to this request; later requests find the texture in the pool and
      // add their own.
      texture->refCount = 1;
      _pool[item.url] = texture;
      if (item.onSuccess) item.onSuccess(texture);
      return;
    }
    // A damaged file would otherwise be served for ever; fetch the picture again.
    engine::Log::Warning("NetIconManager: cached file " + file.string() + " of " + item.url +
                         " is not a readable image; deleting it and downloading again");
    std::filesystem::remove(file, ec);
  }
  StartDownload(std::move(item));
}

void NetIconManager::StartDownload(LoaderItem item) {
  // The item is moved away on the next line, and the address is still needed for the request and
  // both lambdas.
  std::string url = item.url;
  // Registered before Send, so OnDownloaded finds the waiter however early the answer comes.
  _downloads[url].push_back(std::move(item));
  if (!_transport) _transport = std::make_unique<Net::HttpTransport>();
  Net::HttpRequest request;
  request.url = url;
  request.timeout = _options.timeout;
  request.caPem = _options.caPem;
  Net::MainThreadPost post = _options.postToMain;
  if (!post) post = [](std::function<void()> step) { sdk::utils::Loom::QueueOnMainThread(std::move(step)); };
  // The answer can outlive this component, so the lambdas hold a Ref and ask it again on the main
  // thread; if the manager is gone, the result is dropped.
  engine::Ref<NetIconManager> self(this);
  _transport->Send(std::move(request), [self, url, post](Net::HttpResult result) {
    // std::function needs a copyable callable. Behind a shared_ptr the result is moved once, and
    // copies of the step do not duplicate the picture's bytes.
    auto shared = std::make_shared<Net::HttpResult>(std::move(result));
    post([self, url, shared] {
      if (NetIconManager* manager = self.get()) manager->OnDownloaded(url, std::move(*shared));
    });
  });
}

void NetIconManager::OnDownloaded(const std::string& url, Net::HttpResult result) {
  // Taking the entry out first makes the callbacks free to call LoadIcon: a retry from onFail for
  // the same address opens a new entry and a new download, and the list being walked here stays
  // untouched.
  auto node = _downloads.extract(url);
  if (node.empty()) return;
  std::vector<LoaderItem> waiting = std::move(node.mapped());
  std::shared_ptr<NetTexture> texture;
  std::string error = result.error;
  if (result.ok) {
    texture = NetTexture::Decode(result.body);
    if (!texture) {
      error = "the downloaded data is not an image";
      engine::Log::Warning("NetIconManager: " + url + ": " + error);
    }
  }
  // Covers a failed transfer and undecodable data alike. Nothing is pooled or written, so the next
  // request for the address downloads again.
  if (!texture) {
    for (auto& item : waiting) {
      if (item.onFail) item.onFail(error);
    }
    return;
  }
  _pool[url] = texture;
  // Stores the bytes as received, not the decoded pixels, and only after decoding succeeded.
  WriteCacheFile(url, result.body);
  for (auto& item : waiting) {
    // The count starts at 0 and rises per waiter: with three waiting requests the callbacks see 1,
    // 2 and 3.
    ++texture->refCount;
    if (item.onSuccess) item.onSuccess(texture);
  }
}

void NetIconManager::WriteCacheFile(const std::string& url, const std::string& bytes) {
  // Shared by the whole process, so two writes in it do not pick the same temporary name; the
  // first gets the suffix ".tmp0".
  static std::atomic<unsigned> counter{0};
  std::filesystem::path file = CacheFile(url);
  // Written beside the final name and renamed, so a crash never leaves half a picture
  // under the cache name.
  std::filesystem::path temp = file;
  temp += ".tmp" + std::to_string(counter++);
  std::error_code ec;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test flushes the buffer, so an error that shows only then, such as a full
    // disk, is caught too.
    out.close();
    if (!out) {
      engine::Log::Warning("NetIconManager: cannot write " + temp.string() + "; " + url + " stays in memory only");
      std::filesystem::remove(temp, ec);
      return;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    engine::Log::Warning("NetIconManager: cannot store " + file.string() + ": " + ec.message());
    std::filesystem::remove(temp, ec);
  }
}

// Does nothing up to 30 textures, then frees down to 8 so that it need not run again soon. With 31
// pooled and none referenced it frees 23; with 12 of them referenced it frees 19 and stops at 12.
// Candidates are taken in address order, not by age.
void NetIconManager::Purge() {
  if (_pool.size() <= MAX_POOL_SIZE) return;
  size_t count = _pool.size();
  for (auto it = _pool.begin(); it != _pool.end() && count > PURGE_DOWN_TO;) {
    if (it->second->refCount == 0) {
      // Dispose releases the pixels even if someone still holds a shared_ptr to the texture; such
      // a holder sees disposed() and an empty pixel buffer.
      it->second->Dispose();
      it = _pool.erase(it);
      --count;
    } else {
      ++it;
    }
  }
}
