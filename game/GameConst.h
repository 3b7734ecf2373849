#pragma once

#include "engine/Camera.h"

// The game's constants.
struct GameConst {
  static constexpr int MAX_LEVEL = 89;  // last authored position of the play order
  static constexpr const char* SOUND_GetPrize = "audio/send_reward";
  static constexpr const char* SOUND_BG = "audio/bg";
  static constexpr const char* SOUND_True = "audio/true";
  static constexpr const char* SOUND_Error = "audio/error";
  static constexpr const char* SOUND_Prize = "Audio/V6/box";
  static constexpr float DEFAULT_WIDTH = 1080.f;
  static constexpr float DEFAULT_HEIGHT = 1920.f;

  // The design aspect over the screen's aspect, computed once from the screen size at first
  // use (the camera and the play-area bounds scale with it).
  static float SCREEN_PER() {
    static const float value = (DEFAULT_WIDTH / DEFAULT_HEIGHT) /
                               (static_cast<float>(engine::Screen::width()) /
                                static_cast<float>(engine::Screen::height()));
    return value;
  }
};
