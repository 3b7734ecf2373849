#pragma once

// The older level-select front end: a menu scene with a grid of level buttons, a videos
// panel and a settings panel (music, sound, English or Turkish). Only its own scenes
// ("Menu", "GamePlay") lead to it; the main road never opens it.

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/LegacyUi.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "framework/Session.h"
#include "game/KeySave.h"

// One level button of the grid.
class btLevel : public engine::Behaviour {
 public:
  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("button", &btLevel::button)
        .Ref("numberText", &btLevel::numberText)
        .Ref("lockImage", &btLevel::lockImage)
        .Ref("unlockImage", &btLevel::unlockImage);
  }
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> numberText;
  engine::Ref<engine::GameObject> lockImage;
  engine::Ref<engine::GameObject> unlockImage;
  bool isUnlock = true;
  int numberLevel = 0;

  // Index 0 is always open; index i needs i levels won.
  void Setup(int index, int levelsWon);
  // Unlocked: stores the level to play and opens the play scene.
  void OnClick();
};

class MenuControl : public engine::Behaviour {
 public:
  static constexpr const char* kSceneName = KeySave::MenuScene;
  static constexpr const char* kPlaySceneName = KeySave::PlayScene;
  static inline Orvane::SessionPointer<MenuControl> Instance;

  struct Texts {
    std::string video, sound, music, language;
  };
  // The labels in the language of `idLanguage` (0 English, else Turkish).
  static Texts LanguageTexts(int idLanguage);
  // The scroll bar value that shows the last won levels: 1 - x with
  // x = (levelsWon - 6) / maxLevel, replaced by 1 outside [0, 1].
  static float ScrollValue(int levelsWon, int maxLevel);

  static void DeclareFields(engine::FieldTable& f) {
    f.Value("MaxLevel", &MenuControl::MaxLevel)
        .Value("gridColumns", &MenuControl::gridColumns)
        .Value("cellSize", &MenuControl::cellSize)
        .Ref("levelTemplate", &MenuControl::levelTemplate)
        .Ref("levelParent", &MenuControl::levelParent)
        .Ref("keyText", &MenuControl::keyText)
        .Ref("videosPanel", &MenuControl::videosPanel)
        .Ref("settingsPanel", &MenuControl::settingsPanel)
        .Ref("btnShowVideos", &MenuControl::btnShowVideos)
        .Ref("btnWatchVideos", &MenuControl::btnWatchVideos)
        .Ref("btnCloseVideos", &MenuControl::btnCloseVideos)
        .Ref("btnShowSettings", &MenuControl::btnShowSettings)
        .Ref("btnCloseSettings", &MenuControl::btnCloseSettings)
        .Ref("btnMusicOn", &MenuControl::btnMusicOn)
        .Ref("btnMusicOff", &MenuControl::btnMusicOff)
        .Ref("musicMarker", &MenuControl::musicMarker)
        .Ref("btnSoundOn", &MenuControl::btnSoundOn)
        .Ref("btnSoundOff", &MenuControl::btnSoundOff)
        .Ref("soundMarker", &MenuControl::soundMarker)
        .Ref("btnLanguage1", &MenuControl::btnLanguage1)
        .Ref("btnLanguage2", &MenuControl::btnLanguage2)
        .Ref("languageMarker", &MenuControl::languageMarker)
        .Ref("videoText", &MenuControl::videoText)
        .Ref("soundText", &MenuControl::soundText)
        .Ref("musicText", &MenuControl::musicText)
        .Ref("languageText", &MenuControl::languageText);
  }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void RefreshLanguage();

  int MaxLevel = 0;
  // The grid's layout: the copies start at the origin and the grid places them in rows of
  // gridColumns cells, first row at the top (canvas units; 0 columns leaves them).
  int gridColumns = 0;
  engine::Vector2 cellSize{200.f, 200.f};
  engine::Ref<btLevel> levelTemplate;
  engine::Ref<engine::GameObject> levelParent;
  // The vertical scroll bar's value (the legacy UI has no scroll bar element yet).
  float scrollbarValue = 1.f;
  int MaxLevelWin = 0;
  int idLanguage = 0;
  std::vector<engine::Ref<btLevel>> levels;

  engine::Ref<engine::Text> keyText;
  engine::Ref<engine::GameObject> videosPanel, settingsPanel;
  engine::Ref<engine::Button> btnShowVideos, btnWatchVideos, btnCloseVideos, btnShowSettings, btnCloseSettings;
  engine::Ref<engine::Button> btnMusicOn, btnMusicOff, btnSoundOn, btnSoundOff, btnLanguage1, btnLanguage2;
  engine::Ref<engine::GameObject> musicMarker, soundMarker, languageMarker;
  engine::Ref<engine::Text> videoText, soundText, musicText, languageText;

 private:
  void Hook(const engine::Ref<engine::Button>& button, std::function<void()> action);
  void SetLanguage(int id);
};
