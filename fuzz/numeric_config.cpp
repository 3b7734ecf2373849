// The configuration texts (SJsonMeta::LoadData, as the game reads assets/config and the
// versioned variants): the numeric configuration and the level table read from any text,
// with the shape check and the readers the reward code calls; and the pushed A/B group
// texts (GameAbData::LoadAbText) that switch features. Nothing may crash; a text that is
// not a record gives none.
#include <string>

#include "FuzzSupport.h"
#include "framework/SJsonMeta.h"
#include "framework/Session.h"
#include "game/GameAbData.h"
#include "game/GameCoreConfig.h"
#include "game/LevelConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  Orvane::Session session;
  const std::string_view text = fuzz::Text(data, size);

  if (auto config = SJsonMeta::LoadData<GameCoreConfig>(text, "game_core_config")) {
    (void)config->ShapeFault();
    for (RewardItemType type : {RewardItemType::Gold, RewardItemType::Diamond, RewardItemType::Cash}) {
      (void)config->GetCollectTarget(type);
    }
    for (int index : {-1, 0, 1, 2, 7}) {
      (void)config->GetTaskInfo(index);
      (void)config->GetBadgeInfo(index);
    }
  }
  if (auto levels = SJsonMeta::LoadData<LevelConfig>(text, "level_config")) {
    for (int index : {-1, 0, 1, 2, 120}) (void)levels->GetLevelID(index);
  }
  GameAbData ab;
  for (const char* group : GameAbData::AbArray) ab.LoadAbText(group, text);
  (void)ab.ToString();
  (void)ab.openMoney();
  (void)ab.openAuditMode();
  (void)ab.openNewbie();
  return 0;
}
