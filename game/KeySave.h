#pragma once

// Preference keys of the older level-select front end, kept apart from the main road's,
// and the names of its two scenes.
struct KeySave {
  static constexpr const char* MenuScene = "Menu";      // the level grid
  static constexpr const char* PlayScene = "GamePlay";  // one level of the grid

  static constexpr const char* levelWin = "levelWin";        // levels won
  static constexpr const char* levelPlay = "levelPlay";      // level chosen to play
  static constexpr const char* KeyHelp = "KeyHelp";          // hint keys; 3 when absent
  static constexpr const char* KeyLanguage = "KeyLanguage";  // 0 English, 1 Turkish
  static constexpr int KeyHelpDefault = 3;
};
