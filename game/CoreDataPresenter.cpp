/*
 * Loads the numeric configuration and level table, keeps the A/B record current, and settles which
 * configuration the session plays with. OnInit registers for A/B news, loads the built-in texts
 * and makes the first sync. OnEnterMainScene may then swap the configuration for a pushed or
 * numbered one and opens the readers. The static readers go through ConfigInUse and OriginInUse,
 * which make the same audit-mode choice, so the parsed numbers and the raw text handed out belong
 * together. Keep each change of gameCoreConfig paired with its text.
 */
#include "game/CoreDataPresenter.h"

#include <stdexcept>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "framework/EngineAccess.h"
#include "framework/SGameCoreAbManager.h"
#include "framework/SJsonMeta.h"
#include "framework/Util.h"
#include "sdk/Sdk.h"
#include "sdk/SdkAb.h"

namespace {

void LogConfig(const std::string& text) { Orvane::Util::LogDebugValues("GameCoreConfig", text); }

}  // namespace

// The record exists from construction and each sync puts another made one in its place, which is
// why the code here reads gameAbData without a null test.
CoreDataPresenter::CoreDataPresenter() : gameAbData(std::make_shared<::GameAbData>()) {}

// [SECTION] Start-up

void CoreDataPresenter::OnInit() {
  // Only the first group of AbArray is listened to, yet its news rereads all the groups, because
  // SyncSdkGameData builds a whole record.
  sdk::SdkAb::AddAbListener(::GameAbData::AbArray[0],
                            sdk::bridge::MakeAbAction([this](bool isCache) { SyncSdkGameData(isCache); }));
  // The configuration is loaded before the direct sync below, so OnAbUpdate from that sync goes
  // out with the built-in numbers already in place.
  InitData();
  SyncSdkGameData(false);
}

void CoreDataPresenter::InitData() {
  // The guard makes a repeated call harmless: a configuration already chosen is not put back to
  // the built-in one.
  if (!gameCoreConfig) {
    std::string text;
    auto loaded = SJsonMeta::LoadOrigin<::GameCoreConfig>("game_core_config", text);
    if (!loaded) {
      // Every prize and feature number comes from this text; starting without it would only
      // fail later and far from the cause.
      std::string message =
          "CoreDataPresenter: the built-in numeric configuration \"game_core_config\" is missing or unreadable "
          "(is the assets folder complete?); the game cannot start without it";
      engine::Log::Error(message);
      throw std::runtime_error(message);
    }
    // A shape fault is only logged and the start goes on, unlike a missing text, which throws
    // above.
    if (auto fault = loaded->ShapeFault()) {
      engine::Log::Warning("CoreDataPresenter: game_core_config: " + *fault +
                           "; level rewards fall back to the factor 1 where it matters");
    }
    gameCoreConfig = loaded;
    // Both copies start out equal. Later steps replace only gameCoreConfig and its text; the
    // default pair stays as loaded, because audit mode reads it.
    defaultCoreConfig = loaded;
    gameCoreConfigOriginData = text;
    defaultCoreConfigOriginData = text;
    if (gameAbData->Mode == 2) {
      gameCoreConfig = SGameCoreAbManager::LoadFromAbGameCoreData(*defaultCoreConfig, gameCoreConfigOriginData,
                                                                  Orvane::EngineAccess::Prefs());
    }
  }
  if (!levelConfig) {
    levelConfig = SJsonMeta::LoadOrigin<::LevelConfig>("level_config", defaultLevelConfigOriginData);
  }
}

void CoreDataPresenter::SyncSdkGameData(bool) {
  // The new record is filled completely before it replaces the old one. A reader still holding the
  // earlier shared_ptr keeps an unchanged record, and OnAbUpdate is sent only after the swap, so
  // its callbacks read the new values.
  auto record = std::make_shared<::GameAbData>();
  for (const char* group : ::GameAbData::AbArray) LoadAbValue(group, *record);
  gameAbData = record;
  Orvane::Util::LogDebugValues("GameSyncData", record->ToString());
  listener.EmitEvent(EventType::OnAbUpdate);
}

void CoreDataPresenter::LoadAbValue(const std::string& group, ::GameAbData& record) {
  std::string text = sdk::Sdk::GetAbContent(group);
  Orvane::Util::LogDebugValues("GameSyncData", "GetAbContent:" + group,
                               text.empty() ? std::string("jsonString is empty") : "jsonString:" + text);
  // A group without content leaves the record's fields as they were made, so a fresh record keeps
  // its defaults for that group.
  if (text.empty()) return;
  record.LoadAbText(group, text);
}

// [SECTION] Entering the main scene

std::optional<::GameCoreConfig> CoreDataPresenter::LoadConfigWithVersion(int version, std::string& text) {
  std::string name = "game_core_config_" + std::to_string(version);
  auto loaded = SJsonMeta::LoadOrigin<::GameCoreConfig>(name, text);
  if (loaded) {
    LogConfig("load successful json file: " + name);
    LogConfig("final version:" + std::to_string(loaded->version));
  } else {
    LogConfig("load failed json file: " + name);
  }
  return loaded;
}

// Mode 2 works from a pushed configuration text, mode 1 from a numbered file in the assets, and
// other modes keep what InitData loaded. Either way the choice ends here, before the readers open.
void CoreDataPresenter::OnEnterMainScene() {
  auto& prefs = Orvane::EngineAccess::Prefs();
  if (gameAbData->Mode == 2) {
    if (gameCoreConfig) {
      // An accepted pushed copy brings its own text, so that the features reading the raw
      // text (redeem, side features) see the same copy as the numbers in use.
      std::string pushed = sdk::SdkAb::GetFunAb<std::string>(::GameAbData::AbServerGame,
                                                             ::GameAbData::CoreConfigAbKey, "");
      gameCoreConfig = SGameCoreAbManager::UpdateAbGameCoreData(*gameCoreConfig, pushed, gameCoreConfigOriginData, prefs);
      SGameCoreAbManager::SaveGameCoreVersion(*gameCoreConfig, prefs);
    }
  } else if (gameAbData->Mode == 1) {
    LogConfig("start===================");
    if (gameCoreConfig) {
      int stored = SGameCoreAbManager::GetGameCoreVersion(prefs);
      LogConfig("cur core version:" + std::to_string(stored));
      LogConfig("default version:" + std::to_string(gameCoreConfig->version));
      // The numbers and their text change only when the numbered file loads. On a failure both
      // stay as they were and play goes on with the configuration already in use.
      auto adopt = [this](int version) {
        std::string text;
        if (auto variant = LoadConfigWithVersion(version, text)) {
          gameCoreConfig = variant;
          if (!text.empty()) gameCoreConfigOriginData = text;
        }
      };
      // A stored 0 means no version was settled yet, so the A/B value is asked this once. With
      // built-in version 5 and an A/B value of 7, game_core_config_7 is loaded. If that fails,
      // version 5 stays in use, and the save below takes the configuration in use, not the number
      // wanted.
      if (stored == 0) {
        int wanted = sdk::SdkAb::GetFunAb<int32_t>(::GameAbData::AbServerGame, ::GameAbData::CoreConfigAbKey,
                                                   gameCoreConfig->version);
        LogConfig("ab version:" + std::to_string(wanted));
        if (wanted != gameCoreConfig->version) adopt(wanted);
        // Saving even when nothing was swapped settles the version, so later starts take the other
        // branch and no longer ask the A/B value.
        SGameCoreAbManager::SaveGameCoreVersion(*gameCoreConfig, prefs);
      } else if (stored != gameCoreConfig->version) {
        // Keeps a player on the settled version when the built-in one differs: stored 5 against
        // built-in 6 loads game_core_config_5. The numbered files of versions already given out
        // must therefore stay in the assets.
        adopt(stored);
      }
      LogConfig("final version:" + std::to_string(SGameCoreAbManager::GetGameCoreVersion(prefs)));
      LogConfig("config version:" + std::to_string(gameCoreConfig->version));
    } else {
      LogConfig("not found default json file:game_core_config");
    }
    LogConfig("end===================");
  }
  // Set last, so a static configuration reader called from the steps above still throws instead of
  // returning numbers that may yet change.
  hadEnterMainScene = true;
}

// [SECTION] Readers

const ::GameCoreConfig& CoreDataPresenter::ConfigInUse() const {
  if (!hadEnterMainScene) throw std::logic_error(kNotEnteredMessage);
  if (!gameCoreConfig || !defaultCoreConfig) {
    throw std::logic_error("CoreDataPresenter: no numeric configuration loaded (OnInit did not run?)");
  }
  // Audit mode is looked up on every read, so a sync that changes it takes effect at the next
  // call. OriginInUse must keep the same condition.
  if (gameAbData->openAuditMode()) return *defaultCoreConfig;
  return *gameCoreConfig;
}

const std::string& CoreDataPresenter::OriginInUse() const {
  if (!hadEnterMainScene) throw std::logic_error(kNotEnteredMessage);
  return gameAbData->openAuditMode() ? defaultCoreConfigOriginData : gameCoreConfigOriginData;
}

const ::GameCoreConfig& CoreDataPresenter::GameCoreConfig() { return Instance().ConfigInUse(); }

const std::string& CoreDataPresenter::GameCoreConfigOriginData() { return Instance().OriginInUse(); }

// Needs no entered main scene, since the level table does not depend on the version choice. When
// the table did not load, callers get a shared empty one rather than an exception.
const ::LevelConfig& CoreDataPresenter::LevelConfig() {
  static const ::LevelConfig empty;
  auto& self = Instance();
  return self.levelConfig ? *self.levelConfig : empty;
}

std::shared_ptr<const ::GameAbData> CoreDataPresenter::GameAbData() { return Instance().gameAbData; }
