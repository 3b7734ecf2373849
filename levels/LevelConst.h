#pragma once

#include <optional>

#include "engine/Camera.h"
#include "framework/Session.h"

// The constants the level runtime shares with the game: the verdict sounds and the design
// size the level art is laid out for. The game's own constants (GameConst) build on these,
// so both read the same values.
struct LevelConst {
  static constexpr const char* SOUND_True = "audio/true";
  static constexpr const char* SOUND_Error = "audio/error";
  static constexpr float DEFAULT_WIDTH = 1080.f;
  static constexpr float DEFAULT_HEIGHT = 1920.f;

  // The design aspect over the screen's aspect, computed once per session from the screen
  // size at first use (the camera and the play-area bounds scale with it).
  static float SCREEN_PER() {
    std::optional<float>& value = *screenPer_;
    if (!value) {
      value = (DEFAULT_WIDTH / DEFAULT_HEIGHT) /
              (static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height()));
    }
    return *value;
  }

 private:
  static inline Orvane::SessionValue<std::optional<float>> screenPer_;
};
