/*
 * Checks which numeric configuration the game runs on: the built-in copy, a copy pushed through
 * the A/B answer or one stored earlier. A test sets the A/B answer, calls OnInit to load the
 * built-in copy and the A/B record, then OnEnterMainScene, which makes the choice and opens the
 * static getters. A posted "eid" update rebuilds the record, but before the main scene it does not
 * touch the configuration. The order of these calls is therefore part of what is tested. The last
 * tests remove the assets and expect the start-up to stop with an exception.
 */
#include "game/CoreDataPresenter.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "framework/Base64.h"
#include "framework/SGameCoreAbManager.h"
#include "sdk/Mgr.h"
#include "framework/SPlayer.h"
#include "support/CoreDataFixture.h"
#include "support/RecordingPresenters.h"

namespace {

using Json = nlohmann::ordered_json;

// Written by hand as text because the tests compare the kept original character by character. The
// version is 202 like the built-in one, so goldTarget tells the two copies apart: 3000000 is built
// in, 1234 is pushed.
std::string PushedCopy(int subVersion, int goldTarget) {
  return "{\"version\":202,\"subVersion\":" + std::to_string(subVersion) +
         ",\"minSubVersion\":0,\"goldTarget\":" + std::to_string(goldTarget) +
         ",\"diamondRatios\":[{\"per\":0,\"value\":1}],\"goldRatios\":[{\"per\":0,\"value\":1}]"
         ",\"multipleList\":[1],\"diamondMulWeights\":[{\"per\":0,\"weights\":[1]}]"
         ",\"goldMulWeights\":[{\"per\":0,\"weights\":[1]}],\"redeems\":{\"pushed\":true}}";
}

TEST(CoreDataPresenter, ConfigurationIsReadableOnlyAfterTheMainSceneAndIsPinnedThere) {
  testsupport::CoreDataFixture fx(Json{{"numerical_version", ""}});
  auto& core = CoreDataPresenter::Instance();
  core.OnInit();
  // Caught by hand and not with EXPECT_THROW, because the message is checked as well.
  try {
    (void)CoreDataPresenter::GameCoreConfig();
    FAIL() << "read before the main scene";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "没进入主界面，还没确定数值版本，不允许调用数值配置");
  }
  EXPECT_THROW((void)CoreDataPresenter::GameCoreConfigOriginData(), std::logic_error);
  EXPECT_EQ(CoreDataPresenter::LevelConfig().GetLevelID(1), 1);  // the shipped table, available from start-up

  core.OnEnterMainScene();
  EXPECT_EQ(CoreDataPresenter::GameCoreConfig().version, 202);
  // The space after the colon belongs to the shipped file. It shows that the original text is
  // handed out and not a compact rewrite of the parsed values.
  EXPECT_NE(CoreDataPresenter::GameCoreConfigOriginData().find("\"goldTarget\": 3000000"), std::string::npos);
  EXPECT_EQ(SGameCoreAbManager::GetGameCoreVersion(fx.engine.Prefs()), 202);
}

TEST(CoreDataPresenter, AcceptedPushedCopyBringsItsOwnTextAndSurvivesARestart) {
  // Kept in its encoded form, because the preferences store the pushed copy as Base64 and not as
  // decoded JSON.
  auto pushed = Orvane::Base64Encode(PushedCopy(7, 1234));
  testsupport::CoreDataFixture fx(Json{{"numerical_version", pushed}});
  auto& core = CoreDataPresenter::Instance();
  core.OnInit();
  core.OnEnterMainScene();
  EXPECT_EQ(CoreDataPresenter::GameCoreConfig().goldTarget, 1234);
  EXPECT_EQ(CoreDataPresenter::GameCoreConfigOriginData(), PushedCopy(7, 1234));
  EXPECT_EQ(fx.engine.Prefs().GetString(SGameCoreAbManager::kAbGameCoreData), pushed);

  // The next start, before any push: the stored copy is taken again, with its text.
  CoreDataPresenter next;
  // Clears the push, so the value 1234 below can only come from the preferences.
  testsupport::CoreDataFixture::SetAb(Json::object());
  // Called on a local presenter to play the next start. Its fields are read directly, since the
  // static getters answer for the shared instance.
  next.InitData();
  EXPECT_EQ(next.gameCoreConfig->goldTarget, 1234);
  EXPECT_EQ(next.gameCoreConfigOriginData, PushedCopy(7, 1234));
  // The built-in copy stays loaded beside the chosen one, which is what audit mode falls back on.
  EXPECT_EQ(next.defaultCoreConfig->goldTarget, 3000000);
}

TEST(CoreDataPresenter, AuditModeHandsOutTheBuiltInCopyAfterAnEidUpdate) {
  testsupport::CoreDataFixture fx(Json{{"numerical_version", Orvane::Base64Encode(PushedCopy(7, 1234))}});
  auto& core = CoreDataPresenter::Instance();
  int updates = 0;
  // Registered before OnInit, which already sends the first update.
  core.listener.OnAbUpdate(&fx, [&] { ++updates; });
  core.OnInit();
  EXPECT_EQ(updates, 1);
  core.OnEnterMainScene();
  // Holding the old record keeps it alive, so the test can show that the update left it unchanged.
  auto before = CoreDataPresenter::GameAbData();
  EXPECT_EQ(CoreDataPresenter::GameCoreConfig().goldTarget, 1234);

  testsupport::CoreDataFixture::SetAb(Json{{"audit_mode_switch", 1}, {"function_switch", "2"}});
  sdk::bridge::Mgr::Instance().PostAbListener("eid", false);
  EXPECT_EQ(updates, 2);
  auto after = CoreDataPresenter::GameAbData();
  EXPECT_NE(before, after);  // a new record, rebuilt as a whole
  EXPECT_TRUE(after->openAuditMode());
  EXPECT_TRUE(after->openLuckybox());
  EXPECT_FALSE(before->openLuckybox());
  // The pushed copy was already chosen, yet the getter answers with the built-in one while audit
  // mode is on.
  EXPECT_EQ(CoreDataPresenter::GameCoreConfig().goldTarget, 3000000);
  EXPECT_EQ(CoreDataPresenter::GameCoreConfigOriginData(), core.defaultCoreConfigOriginData);
  // The callback refers to a local counter and is keyed by fx; both end with this test, so it must
  // not stay registered.
  core.listener.Remove(&fx);
}

TEST(CoreDataPresenter, AbUpdateBeforeTheMainSceneLeavesTheConfigurationAlone) {
  testsupport::CoreDataFixture fx(Json::object());
  auto& core = CoreDataPresenter::Instance();
  core.OnInit();
  testsupport::CoreDataFixture::SetAb(Json{{"numerical_version", Orvane::Base64Encode(PushedCopy(7, 1234))}});
  sdk::bridge::Mgr::Instance().PostAbListener("eid", false);
  // The update has arrived, but the choice is still open and the built-in value stands.
  EXPECT_EQ(core.gameCoreConfig->goldTarget, 3000000);
  core.OnEnterMainScene();  // only here is the pushed copy considered
  EXPECT_EQ(CoreDataPresenter::GameCoreConfig().goldTarget, 1234);
}

TEST(CoreDataPresenter, ModeOnePicksABuiltInVariantByVersion) {
  // In mode 1 numerical_version is a plain version number that names a shipped file, not an
  // encoded copy.
  testsupport::CoreDataFixture fx(Json{{"Mode", "1"}, {"numerical_version", 203}});
  auto& core = CoreDataPresenter::Instance();
  core.OnInit();
  EXPECT_EQ(core.gameAbData->Mode, 1);
  engine::LogCapture capture;  // no variant 203 is shipped: the built-in one is kept
  core.OnEnterMainScene();
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Not Found Json File:game_core_config_203"));
  EXPECT_EQ(CoreDataPresenter::GameCoreConfig().version, 202);
  // The version stored is that of the copy in use, 202, and not the 203 that was asked for.
  EXPECT_EQ(SGameCoreAbManager::GetGameCoreVersion(fx.engine.Prefs()), 202);
}

TEST(CoreDataPresenter, MissingBuiltInConfigurationStopsStartUpWithAClearMessage) {
  testsupport::CoreDataFixture fx;
  auto& prefs = fx.engine.Prefs();
  // The fixture's manager is removed first, then replaced by one whose resources point to a folder
  // that does not exist.
  SAssetsManager::SetInstance(nullptr);
  engine::Resources empty(engine::ResourcesOptions{"/nonexistent-assets", "", {}});
  SAssetsManager::SetInstance(std::make_unique<SAssetsManager>(empty, ""));
  engine::LogCapture capture;
  CoreDataPresenter core;
  try {
    core.InitData();
    FAIL() << "start-up went on without a configuration";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("\"game_core_config\" is missing"), std::string::npos);
  }
  // The exception comes before any version is stored, so a failed start leaves no choice behind.
  EXPECT_FALSE(prefs.HasKey(SGameCoreAbManager::kPlayCoreDataVersion));
}

}  // namespace

namespace {

TEST(CoreDataPresenterStartUp, MissingBuiltInConfigurationStopsTheFrameworkStartUp) {
  testsupport::SdkFixture sdkSide;  // the ad presenter has started the bridge by then
  engine::Engine engine;            // no assets folder at all
  // Static, because the player keeps a pointer to the table.
  static const std::vector<Orvane::PresenterRegistration> table = {testsupport::Registration<CoreDataPresenter>()};
  Orvane::SPlayer::presenterTable = &table;
  engine::LogCapture capture;
  // The presenter's exception has to pass through the framework's start-up and not be swallowed
  // there.
  EXPECT_THROW(Orvane::SPlayer::instance().CheckInit(), std::runtime_error);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "the game cannot start without it"));
}

}  // namespace
