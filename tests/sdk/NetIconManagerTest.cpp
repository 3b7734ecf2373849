/*
 * Checks the icon cache and the loader extension built on it, using a local HTTP server, a scratch
 * directory as the disk cache and a hand-stepped main queue. A request is answered at once from
 * the pool or from disk; otherwise a download runs in the background and its result waits until
 * the test calls RunNext. The server counts its hits, which shows whether a picture really came
 * over the network. Further tests follow the reference counts that decide which pooled textures a
 * timed purge may free.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <atomic>

#include "engine/GameObject.h"
#include "sdk/LocalHttps.h"
#include "sdk/MD5Helper.h"
#include "sdk/NetIconManager.h"
#include "sdk/NetImageLoader.h"
#include "support/EngineFixture.h"
#include "support/ScratchDir.h"
#include "ui/UI.h"

namespace {

// A w x h PNG of one colour.
std::string Png(int w, int h, uint8_t red = 200) {
  // Everything starts at 255 and only red is replaced, so the picture is opaque. Equal arguments
  // give equal bytes, which lets tests compare cached files with a fresh Png call.
  std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4), 255);
  for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = red;
  std::string out;
  // The encoder may hand over its output in pieces, so the callback appends. The last argument is
  // the length of a row in bytes, four per pixel.
  stbi_write_png_to_func(
      [](void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
      &out, w, h, 4, rgba.data(), w * 4);
  return out;
}

// What one request got.
struct Outcome {
  std::shared_ptr<NetTexture> texture;
  std::string error;
  bool failed = false;
};

class NetIconManagerTest : public bt_test::EngineTest {
 protected:
  NetIconManagerTest() {
    // Each connection closes after one response, so idle ones do not keep server threads busy.
    server.set_keep_alive_max_count(1);
    server.Get("/icon/(\\w+).png", [this](const httplib::Request& req, httplib::Response& res) {
      ++hits;
      // The height is 2 plus the length of the name, so "ab" gives 4x4 and "abc" gives 4x5. Tests
      // can tell from the size which address was served.
      res.set_content(Png(4, 2 + static_cast<int>(req.matches[1].length())), "image/png");
    });
    // Succeeds as HTTP but carries no picture, to separate a bad body from a bad status.
    server.Get("/text.png", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.set_content("<html>not found</html>", "text/html");
    });
    // Binding happens before the thread starts, so the port is already known when Url is first
    // used.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    NetIconOptions options;
    options.persistentDataPath = data.path();
    options.timeout = std::chrono::seconds(10);
    options.postToMain = main.Poster();
    NetIconManager::Configure(options);
  }
  ~NetIconManagerTest() override {
    // The cache (and its download thread) goes first: it posts to `main`.
    engine.reset();
    while (!server.is_running()) std::this_thread::yield();
    // stop() does nothing to a server that is not yet running, and join would then wait forever;
    // hence the wait just above.
    server.stop();
    thread.join();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

  // Both callbacks keep a reference to out, so an Outcome has to live until its answer has been
  // run. For a picture in the pool or on disk, out is filled before Load returns.
  void Load(const std::string& url, Outcome& out) {
    NetIconManager::inst()->LoadIcon(
        url, [&out](std::shared_ptr<NetTexture> t) { out.texture = std::move(t); },
        [&out](const std::string& e) {
          out.failed = true;
          out.error = e;
        });
  }

  bt_test::ScratchDir data;
  nettest::MainQueue main;
  httplib::Server server;
  std::thread thread;
  int port = 0;
  // Counted on the server's threads and read by the test, hence atomic.
  std::atomic<int> hits{0};
};

TEST_F(NetIconManagerTest, SecondRequestForANewAddressIsServedFromThePool) {
  Outcome a, b;
  Load(Url("/icon/ab.png"), a);
  Load(Url("/icon/ab.png"), b);
  // The second request joins the download of the first, so one RunNext answers both, and each
  // answer adds one to refCount.
  EXPECT_EQ(NetIconManager::inst()->downloadsRunning(), 1u);
  main.RunNext();

  ASSERT_TRUE(a.texture && b.texture);
  EXPECT_EQ(a.texture, b.texture);
  EXPECT_EQ(a.texture->refCount, 2);
  EXPECT_EQ(a.texture->width(), 4);
  EXPECT_EQ(a.texture->height(), 4);
  EXPECT_EQ(hits.load(), 1);

  // On disk under the digest of the address, exactly as downloaded, and nothing else.
  std::filesystem::path file = NetIconManager::CacheFile(Url("/icon/ab.png"));
  EXPECT_EQ(file.filename().string(), Net::Encrypt::MD5Helper::CreateMD5(Url("/icon/ab.png")));
  EXPECT_EQ(bt_test::ScratchDir::Read(file), Png(4, 4));
  // Counts the directory entries: exactly one, so no temporary file is left beside the picture.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(NetIconManager::filePath()),
                          std::filesystem::directory_iterator()),
            1);

  Outcome c;
  Load(Url("/icon/ab.png"), c);
  EXPECT_EQ(c.texture, a.texture) << "a pooled picture is served at once";
  EXPECT_EQ(a.texture->refCount, 3);
  EXPECT_EQ(main.Pending(), 0u);
}

TEST_F(NetIconManagerTest, DiskCacheServesAndDamagedFilesAreFetchedAgain) {
  NetIconManager::inst();
  EXPECT_EQ(NetIconManager::filePath(), (data.path() / "cache_img").string() + "/");
  // Names are the digest of the address's UTF-8 bytes; for ASCII that is the ASCII digest.
  EXPECT_EQ(NetIconManager::CacheFile("http://a/b.png").filename(), "7EF3A44149B1BE9298DF924C6E2B1705");
  std::string unicode = Url("/icon/图标.png");
  // The server draws pictures 4 wide, so a width of 3 proves that this one was read from disk.
  data.Write("cache_img/" + Net::Encrypt::MD5Helper::CreateMD5(unicode), Png(3, 3));
  std::string damaged = Url("/icon/abc.png");
  data.Write("cache_img/" + Net::Encrypt::MD5Helper::CreateMD5(damaged), "PNG but cut short");

  Outcome fromDisk;
  Load(unicode, fromDisk);
  ASSERT_TRUE(fromDisk.texture);
  EXPECT_EQ(fromDisk.texture->width(), 3);
  EXPECT_EQ(fromDisk.texture->refCount, 1);
  EXPECT_EQ(hits.load(), 0);

  Outcome again;
  // The damaged file is noticed during Load, which logs the warning and starts a download. The
  // fetched picture, 5 high for the three letters of "abc", then replaces the file.
  Load(damaged, again);
  ExpectLogged(engine::LogLevel::Warning, "not a readable image");
  main.RunNext();
  ASSERT_TRUE(again.texture);
  EXPECT_EQ(again.texture->height(), 5);
  EXPECT_EQ(hits.load(), 1);
  EXPECT_EQ(bt_test::ScratchDir::Read(NetIconManager::CacheFile(damaged)), Png(4, 5));
}

TEST_F(NetIconManagerTest, FailuresReachOnFailAndAreRetriedLater) {
  Outcome missing, text;
  Load(Url("/nothing.png"), missing);
  Load(Url("/text.png"), text);
  // Two separate addresses give two answers, which may arrive in either order.
  main.RunNext(2);
  EXPECT_TRUE(missing.failed);
  EXPECT_NE(missing.error.find("404"), std::string::npos) << missing.error;
  EXPECT_TRUE(text.failed);
  EXPECT_FALSE(text.error.empty());
  ExpectLogged(engine::LogLevel::Warning, "not an image");
  EXPECT_TRUE(NetIconManager::inst()->pool().empty());
  EXPECT_FALSE(std::filesystem::exists(NetIconManager::CacheFile(Url("/text.png"))));

  Outcome retry;
  Load(Url("/text.png"), retry);
  main.RunNext();
  EXPECT_TRUE(retry.failed);
  // One hit for each request of /text.png. /nothing.png has no route and is not counted, so the 2
  // shows that a failure is not remembered.
  EXPECT_EQ(hits.load(), 2);
  log.Clear();
}

TEST_F(NetIconManagerTest, StalledDownloadTimesOutWithoutHoldingUpOthers) {
  nettest::SilentServer silent;
  NetIconOptions options;
  options.persistentDataPath = data.path();
  // Long enough for the local picture to arrive first, and short enough for the second RunNext to
  // wait out the stalled download.
  options.timeout = std::chrono::seconds(2);
  options.postToMain = main.Poster();
  NetIconManager::Configure(options);

  Outcome stalled, fine;
  Load("http://" + silent.host() + "/icon/slow.png", stalled);
  Load(Url("/icon/x.png"), fine);
  main.RunNext();
  EXPECT_TRUE(fine.texture) << "the later request finished first";
  EXPECT_FALSE(stalled.failed);
  main.RunNext();
  EXPECT_TRUE(stalled.failed);
  EXPECT_NE(stalled.error.find("timed out"), std::string::npos) << stalled.error;
}

TEST_F(NetIconManagerTest, PurgeFreesUnreferencedTexturesDownToEight) {
  struct Case {
    int pooled, unreferenced;
    size_t left;
  };
  // A purge starts only above 30 pooled and frees unreferenced textures until 8 remain or none are
  // left to free. With 31 pooled and 25 unreferenced, 23 go and 8 stay; 30 is not above the limit,
  // so all stay; of 33 only the 3 unreferenced can go, leaving 30; 40 unreferenced drop to 8.
  for (const Case c : {Case{31, 25, 8}, Case{30, 30, 30}, Case{33, 3, 30}, Case{40, 40, 8}}) {
    SCOPED_TRACE(testing::Message() << c.pooled << " pooled, " << c.unreferenced << " unreferenced");
    // Sized up front, because Load keeps references to the elements and growing the vector would
    // move them.
    std::vector<Outcome> got(static_cast<size_t>(c.pooled));
    // Pictures already on disk, so that nothing is downloaded.
    for (int i = 0; i < c.pooled; ++i) {
      std::string url = "http://127.0.0.1:1/pool/" + std::to_string(c.pooled) + "/" + std::to_string(i) + ".png";
      data.Write("cache_img/" + Net::Encrypt::MD5Helper::CreateMD5(url), Png(1, 1));
      Load(url, got[static_cast<size_t>(i)]);
      // Loading from disk has already set the texture with one reference; zero makes it a
      // candidate for the purge.
      if (i < c.unreferenced) got[static_cast<size_t>(i)].texture->refCount = 0;
    }
    NetIconManager* manager = NetIconManager::inst();
    ASSERT_EQ(manager->pool().size(), static_cast<size_t>(c.pooled));
    // 29 frames of one second stay below the 30 second interval, and the next two reach 31 seconds
    // and pass it.
    Frames(29, 1.f);
    EXPECT_EQ(manager->pool().size(), static_cast<size_t>(c.pooled)) << "no purge before 30 s";
    Frames(2, 1.f);
    EXPECT_EQ(manager->pool().size(), c.left);
    for (const Outcome& o : got) {
      bool pooled = false;
      for (const auto& [url, t] : manager->pool()) pooled = pooled || t == o.texture;
      // Outcome still holds the texture after it has left the pool, so its disposed state can be
      // compared with its pool membership.
      EXPECT_EQ(o.texture->disposed(), !pooled);
      if (o.texture->refCount > 0) {
        EXPECT_TRUE(pooled) << "a referenced texture is never freed";
      }
    }
    // The next case needs an empty pool and a timer at zero, so the manager is destroyed at once
    // and inst() makes a new one.
    engine::DestroyImmediate(manager->gameObject());
  }
}

TEST_F(NetIconManagerTest, ImageLoaderShowsRemotePicturesInToolkitLoaders) {
  ui::Stage stage;
  // The toolkit's other external loading, for addresses that are not remote.
  struct Files : ui::LoaderExtension {
    int loads = 0, frees = 0;
    void Load(ui::Loader&, const std::string&) override { ++loads; }
    void Free(ui::Loader&) override { ++frees; }
  };
  auto files = std::make_shared<Files>();
  // Remote addresses go to the icon cache, others to the wrapped extension, whose counters show
  // what was passed on.
  ui::Loader::SetExtension(std::make_shared<Net::NetImageLoader>(files));

  auto* local = ui::Create<ui::Loader>();
  local->SetURL("file:///icons/a.png");
  EXPECT_EQ(files->loads, 1);
  EXPECT_FALSE(NetIconManager::inst()->downloadsRunning());

  const std::string url = Url("/icon/ok.png");
  auto* shown = ui::Create<ui::Loader>();
  auto* cleared = ui::Create<ui::Loader>();
  auto* disposed = ui::Create<ui::Loader>();
  for (ui::Loader* l : {shown, cleared, disposed}) l->SetURL(url);
  // Both loaders give up while the download is still running, so its late result must neither be
  // shown in them nor leave a reference behind.
  cleared->SetURL("");
  disposed->Dispose();
  main.RunNext();

  ASSERT_TRUE(shown->hasExternalContent());
  // any_cast throws unless the stored type is exactly this shared_ptr.
  auto texture = std::any_cast<std::shared_ptr<NetTexture>>(shown->externalContent());
  EXPECT_EQ(texture->width(), 4);
  EXPECT_FALSE(cleared->hasExternalContent());
  // Only the loader that shows the picture keeps a reference.
  EXPECT_EQ(texture->refCount, 1);
  // Clearing the address returns the reference to the icon cache. The wrapped extension's Free is
  // not called, since it did not load this picture.
  shown->SetURL("");
  EXPECT_EQ(texture->refCount, 0);
  EXPECT_EQ(files->frees, 0);
  EXPECT_EQ(NetIconManager::inst()->pool().size(), 1u) << "the picture stays pooled";

  auto* broken = ui::Create<ui::Loader>();
  broken->SetURL(Url("/missing.png"));
  main.RunNext();
  EXPECT_FALSE(broken->hasExternalContent());
  ExpectLogged(engine::LogLevel::Warning, "load " + broken->url() + " failed: HTTP error 404");
  for (ui::Loader* l : {local, shown, cleared, broken}) l->Dispose();
  // The extension is set for all loaders and would otherwise outlast this test.
  ui::Loader::SetExtension(nullptr);
}

}  // namespace
