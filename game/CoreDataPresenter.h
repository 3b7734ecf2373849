#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/SEventDispatch.h"
#include "framework/SPresenter.h"
#include "game/GameAbData.h"
#include "game/GameCoreConfig.h"
#include "game/LevelConfig.h"

// Owner of the core data: the numeric configuration with its JSON text, the level table and
// the A/B record. The configuration is fixed when the main scene is entered; reading it
// before is a programming error. The A/B record is rebuilt from the four A/B groups at
// start-up and whenever the "eid" group reports new data, and OnAbUpdate follows.
class CoreDataPresenter : public Orvane::Presenter<CoreDataPresenter> {
 public:
  enum class EventType { OnAbUpdate = 0 };

  class Listener : public Orvane::SEventDispatch<EventType> {
   public:
    void OnAbUpdate(const void* owner, std::function<void()> callback) {
      Add(owner, EventType::OnAbUpdate, std::move(callback));
    }
  };

  static constexpr const char* kNotEnteredMessage = "没进入主界面，还没确定数值版本，不允许调用数值配置";

  CoreDataPresenter();

  int Priority() override { return 100; }
  void OnInit() override;
  void OnEnterMainScene() override;
  Orvane::ISRemoveAbleContainer* listenerContainer() override { return &listener; }

  // [SECTION] What other features read

  // The configuration in use: the built-in one while audit mode holds. Throws
  // std::logic_error before the main scene was entered.
  static const ::GameCoreConfig& GameCoreConfig();
  // The JSON text of that same configuration (the pushed copy's text when one was taken).
  static const std::string& GameCoreConfigOriginData();
  static const ::LevelConfig& LevelConfig();
  // The current A/B record. Each sync replaces it: read it anew after OnAbUpdate.
  static std::shared_ptr<const ::GameAbData> GameAbData();
  static std::shared_ptr<const ::GameAbData> abData() { return GameAbData(); }

  // [SECTION] Steps

  void SyncSdkGameData(bool isCache);
  void InitData();
  std::optional<::GameCoreConfig> LoadConfigWithVersion(int version, std::string& text);
  void LoadAbValue(const std::string& group, ::GameAbData& record);

  bool hadEnterMainScene = false;
  std::optional<::GameCoreConfig> gameCoreConfig;
  std::optional<::LevelConfig> levelConfig;
  std::string gameCoreConfigOriginData;
  std::optional<::GameCoreConfig> defaultCoreConfig;
  std::string defaultCoreConfigOriginData;
  std::string defaultLevelConfigOriginData;
  std::shared_ptr<::GameAbData> gameAbData;
  Listener listener;

 private:
  const ::GameCoreConfig& ConfigInUse() const;
  const std::string& OriginInUse() const;
};
