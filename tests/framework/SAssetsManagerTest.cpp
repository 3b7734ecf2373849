/*
 * Checks where config text comes from and how the bundle key is handled. The fixture writes a
 * build result, bundles and loose config files into a scratch directory, and an engine::Resources
 * on that directory feeds the manager under test. Text comes from the encrypted bundle if it is
 * listed, else from the plain one, and from config/ when no bundle is listed. The tests write the
 * build result before they construct the manager that is to see it. The last two tests need no
 * files of their own: they check the shared instance and the naming rule.
 */
#include "framework/SAssetsManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/AssetBundle.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "framework/SJsonMeta.h"
#include "game/GameCoreConfig.h"
#include "support/ScratchDir.h"

namespace {

// Also searched for in the captured log, so it has to be text that no log message would hold by
// chance.
constexpr const char* kTestKey = "0123456789abcdef";

class SAssetsManagerTest : public ::testing::Test {
 protected:
  // Replaces an existing file, which lets a test change a config between two loads. The temporary
  // stream closes at the end of its statement, so the bytes are in the file before the next call
  // reads it.
  void Write(const std::filesystem::path& relative, const std::string& bytes) {
    auto path = dir_.path() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // The argument is pasted in as raw JSON, so the caller supplies the brackets and quotes of the
  // array.
  void ListBundles(const std::string& namesJson) {
    Write("AssetBuildResult.json", "{\"allAssetBundleNames\": " + namesJson + "}");
  }
  // A bundle is a JSON object from asset file name to asset text, so the config sits inside as an
  // escaped string. Bundle("7") holds game_core_config.json with the text {"version": 7}.
  static std::string Bundle(const std::string& version) {
    return "{\"game_core_config.json\": \"{\\\"version\\\": " + version + "}\"}";
  }
  // Built on first use and then shared by all managers of one test.
  engine::Resources& Res() {
    if (!res_) res_ = std::make_unique<engine::Resources>(engine::ResourcesOptions{dir_.path(), dir_.path() / "data", {}});
    return *res_;
  }

  // Declared before res_, so it is destroyed after it and the directory outlives the Resources
  // that point into it.
  bt_test::ScratchDir dir_;
  std::unique_ptr<engine::Resources> res_;
};

TEST_F(SAssetsManagerTest, WithoutBundlesTextsAreBuiltInAndReadAgainEachTime) {
  Write("config/game_core_config.json", "{\"version\": 1}");
  SAssetsManager assets(Res(), kTestKey);
  EXPECT_EQ(SJsonMeta::Load<GameCoreConfig>("game_core_config", assets)->version, 1);
  // The same manager has to return 2 now; a cached text would still say 1.
  Write("config/game_core_config.json", "{\"version\": 2}");
  std::string origin;
  EXPECT_EQ(SJsonMeta::LoadOrigin<GameCoreConfig>("game_core_config", origin, assets)->version, 2);
  EXPECT_EQ(origin, "{\"version\": 2}");

  engine::LogCapture capture;
  // origin still holds the text of the load before, so this also shows that a failed load empties
  // it.
  EXPECT_FALSE(SJsonMeta::LoadOrigin<GameCoreConfig>("level_config", origin, assets));
  EXPECT_EQ(origin, "");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Not Found Json File:level_config"));
}

TEST_F(SAssetsManagerTest, EncryptedBundleWinsOpensWithTheKeyAndIsCached) {
  ListBundles("[\"jsonmeta\", \"jsonmeta_ept\"]");
  // The two bundles carry different versions, so the number that comes back tells which one was
  // read.
  Write("StreamingAssets/jsonmeta", Bundle("1"));
  Write("StreamingAssets/jsonmeta_ept", engine::AssetBundle::Encrypt(Bundle("7"), kTestKey, "fedcba9876543210"));
  engine::LogCapture capture;
  SAssetsManager assets(Res(), kTestKey);
  EXPECT_EQ(assets.LoadJsonMetaAsset("game_core_config"), "{\"version\": 7}");
  EXPECT_FALSE(engine::AssetBundle::HasDecryptionKey());  // cleared right after the open
  EXPECT_TRUE(assets.isBundleLoaded("jsonmeta_ept"));
  EXPECT_FALSE(assets.isBundleLoaded("jsonmeta"));

  // With the file gone, the second load can only be served by the bundle that is already open. It
  // also asks with the .json ending, which has to find the same asset.
  std::filesystem::remove(dir_.path() / "StreamingAssets/jsonmeta_ept");
  EXPECT_EQ(assets.LoadJsonMetaAsset("game_core_config.json"), "{\"version\": 7}");
  for (const auto& e : capture.Entries()) EXPECT_EQ(e.text.find(kTestKey), std::string::npos) << e.text;
}

TEST_F(SAssetsManagerTest, PlainBundleOpensWithoutKeyAndAWrongKeyFailsQuietlyAboutTheKey) {
  ListBundles("[\"jsonmeta\"]");
  Write("StreamingAssets/jsonmeta", Bundle("3"));
  SAssetsManager plain(Res(), "");
  EXPECT_EQ(plain.LoadJsonMetaAsset("game_core_config"), "{\"version\": 3}");

  // Replaces the first list. The manager constructed below sees only the encrypted bundle, so it
  // has no plain one to fall back on.
  ListBundles("[\"jsonmeta_ept\"]");
  Write("StreamingAssets/jsonmeta_ept", engine::AssetBundle::Encrypt(Bundle("7"), kTestKey, "fedcba9876543210"));
  engine::LogCapture capture;
  SAssetsManager wrong(Res(), "ffffffffffffffff");
  EXPECT_FALSE(wrong.LoadJsonMetaAsset("game_core_config"));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "does not decrypt"));
  EXPECT_TRUE(wrong.isBundleLoaded("jsonmeta_ept"));  // the failed open is kept
  // The key has to be cleared after a failed open as well as after a good one.
  EXPECT_FALSE(engine::AssetBundle::HasDecryptionKey());
  for (const auto& e : capture.Entries()) EXPECT_EQ(e.text.find("ffffffffffffffff"), std::string::npos);
}

TEST_F(SAssetsManagerTest, UnlistedBundleAndMalformedBuildResult) {
  engine::LogCapture capture;
  // A number stands where the array of names belongs. This is logged as one exception and then
  // treated as an empty list.
  Write("AssetBuildResult.json", "{\"allAssetBundleNames\": 5}");
  Write("config/game_core_config.json", "{\"version\": 4}");
  SAssetsManager assets(Res(), kTestKey);
  EXPECT_EQ(assets.LoadJsonMetaAsset("game_core_config"), "{\"version\": 4}");  // as with no bundles
  EXPECT_EQ(capture.Count(engine::LogLevel::Exception), 1u);
  EXPECT_EQ(assets.LoadBundle("other"), nullptr);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "LoadBundle failed not found bundleName:other"));
}

TEST(SAssetsManagerInstance, FollowsTheCurrentEngineUnlessOneWasInstalled) {
  // With no engine alive and no instance installed there is nothing to follow, so the call throws.
  EXPECT_THROW(SAssetsManager::instance(), std::logic_error);
  {
    engine::EngineOptions options;
    options.assetsDir = BT_ASSETS_DIR;
    engine::Engine engine(options);
    EXPECT_TRUE(SAssetsManager::instance().LoadJsonMetaAsset("game_core_config"));
  }
  EXPECT_THROW(SAssetsManager::instance(), std::logic_error);  // its engine is gone
}

// In these rows the marker _ept counts at the end of the name or when another underscore follows
// it. A bare "ept" and "_ept.bak" do not match.
TEST(SAssetsManagerNames, EncryptedMarkers) {
  for (const char* name : {"jsonmeta_ept", "ui_ept_bundle", "Main_ept_pkg_bundle"}) {
    EXPECT_TRUE(SAssetsManager::IsEncryptedBundleName(name)) << name;
  }
  for (const char* name : {"jsonmeta", "Main_pkg_bundle", "ept", "jsonmeta_ept.bak"}) {
    EXPECT_FALSE(SAssetsManager::IsEncryptedBundleName(name)) << name;
  }
}

}  // namespace
