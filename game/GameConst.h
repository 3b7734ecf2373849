#pragma once

#include "levels/LevelConst.h"

// The game's constants; the verdict sounds, the design size and SCREEN_PER come from the
// level runtime's constants.
struct GameConst : LevelConst {
  static constexpr int MAX_LEVEL = 89;  // last authored position of the play order
  static constexpr const char* SOUND_GetPrize = "audio/send_reward";
  static constexpr const char* SOUND_BG = "audio/bg";
  static constexpr const char* SOUND_Prize = "Audio/V6/box";
};
