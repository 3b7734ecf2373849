// The older front end's play scene: the level chosen in the menu with its question, the hint
// and its keys, the complete panel and the next level, and the front end's clicks; none of
// it reaches the main game's progress or its stored sound switches.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LegacyUi.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "framework/SAudioManager.h"
#include "framework/SPlayer.h"
#include "framework/SoundManager.h"
#include "game/FileControl.h"
#include "game/KeySave.h"
#include "game/LevelPresenter.h"
#include "game/MenuControl.h"
#include "game/MenuScenes.h"
#include "levels/GameControllers.h"
#include "levels/UiControllers.h"
#include "support/FrameworkFixture.h"
#include "ui/UI.h"

namespace {

using engine::AudioEvent;
using engine::AudioSource;

struct GamePlayScene : ::testing::Test {
  // The app's order: the engine, then the stage the level runtime binds its classes on.
  GamePlayScene() : stage(std::make_unique<ui::Stage>()) { RegisterMenuScenes(f.engine->Scenes()); }

  void Frames(int n) { f.Frames(n, 0.02f); }
  void Press(const char* name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    ASSERT_NE(go, nullptr) << name;
    go->GetComponent<engine::Button>()->Press();
  }
  // The clips played as one-shots since the last call, in order.
  static std::vector<std::string> Shots() {
    std::vector<std::string> out;
    for (const AudioEvent& e : AudioSource::Heard()) {
      if (e.kind == AudioEvent::Kind::OneShot) out.push_back(e.clip);
    }
    AudioSource::Heard().clear();
    return out;
  }
  static bool Shown(const engine::Ref<engine::GameObject>& panel) {
    return panel.get() != nullptr && panel->activeSelf();
  }

  ~GamePlayScene() override {
    f.engine.reset();
    stage.reset();
    ui::Package::RemoveAllPackages();
  }
  testsupport::FrameworkFixture f;
  std::unique_ptr<ui::Stage> stage;
  engine::LogCapture log;  // the menu's scroll line
};

using Clips = std::vector<std::string>;

TEST_F(GamePlayScene, PlaysTheChosenLevelWithItsHintAndGoesOnToTheNext) {
  f.engine->Scenes().LoadScene(MenuControl::kSceneName);
  Frames(2);
  ASSERT_NE(MenuControl::Instance, nullptr);
  SoundManager* sound = SoundManager::Instance;
  ASSERT_NE(sound, nullptr);
  Shots();
  MenuControl::Instance->levels[0]->button->Press();
  EXPECT_EQ(Shots(), (Clips{"click"}));
  Frames(2);

  GameControllers* gc = GameControllers::Instance;
  UiControllers* ui = UiControllers::Instance;
  ASSERT_NE(gc, nullptr);
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(SoundManager::Instance, sound) << "the menu's sound component goes on into the play scene";
  EXPECT_EQ(gc->_level, 0);
  ASSERT_NE(gc->_objectLevel.get(), nullptr) << "the first level's template is on screen";
  EXPECT_EQ(gc->_objectLevel->name(), "KorvelLevel_1");
  EXPECT_EQ(ui->txt_Level->text, "Lv:1");
  EXPECT_EQ(ui->txt_Question->text, "Tap the carrot");
  EXPECT_TRUE(Shown(ui->_panelGamePlay));
  EXPECT_EQ(gc->txtKey->text, "3");

  // The hint: keys refilled at once, the panel after 0.2 s; its OK plays the level again.
  Press("BtnTips");
  EXPECT_EQ(f.prefs->GetInt(KeySave::KeyHelp, 0), 99999);
  EXPECT_EQ(gc->txtKey->text, "99999");
  EXPECT_FALSE(Shown(ui->_panelTips));
  Frames(11);
  EXPECT_TRUE(Shown(ui->_panelTips));
  EXPECT_EQ(ui->txt_Tips->text, "It is the long orange one");
  Press("BtnTipsOk");
  EXPECT_TRUE(Shown(ui->_panelGamePlay));
  EXPECT_EQ(gc->_level, 0);
  EXPECT_EQ(Shots(), (Clips{"click", "click"}));

  // A right answer shows the complete panel with the win sound, and the main game's level
  // progress is never made.
  gc->EffectCheck(true, engine::Vector2::zero(), true, 0.f);
  Frames(30);
  EXPECT_TRUE(Shown(ui->_panelCompleteLv));
  EXPECT_EQ(Shots(), (Clips{"true"}));
  EXPECT_FALSE(Orvane::SPlayer::HasPresenter(typeid(LevelPresenter)));

  Press("BtnNext");
  EXPECT_EQ(f.prefs->GetInt(KeySave::levelWin, 0), 1);
  EXPECT_EQ(f.prefs->GetInt(KeySave::levelPlay, 0), 1);
  Frames(2);
  ASSERT_NE(GameControllers::Instance, nullptr);
  EXPECT_EQ(GameControllers::Instance->_level, 1);
  EXPECT_EQ(UiControllers::Instance->txt_Question->text, "Put the apple in the hole");

  Press("BtnHome");
  Frames(2);
  ASSERT_NE(MenuControl::Instance, nullptr);
  EXPECT_TRUE(MenuControl::Instance->levels[1]->isUnlock);
  EXPECT_FALSE(MenuControl::Instance->levels[2]->isUnlock);
  EXPECT_EQ(Shots(), (Clips{"click", "click"}));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(GamePlayScene, EveryLevelOfTheGridOpensWithItsQuestion) {
  for (int index = 0; index < 20; ++index) {
    f.prefs->SetInt(KeySave::levelPlay, index);
    f.engine->Scenes().LoadScene(KeySave::PlayScene);
    Frames(3);
    ASSERT_NE(GameControllers::Instance, nullptr);
    EXPECT_NE(GameControllers::Instance->_objectLevel.get(), nullptr) << "index " << index;
    EXPECT_FALSE(UiControllers::Instance->txt_Question->text.empty()) << "index " << index;
  }
  for (const auto& e : log.Entries()) {
    if (e.level >= engine::LogLevel::Warning) ADD_FAILURE() << e.text;
  }
}

TEST_F(GamePlayScene, TheMenusSwitchesAreTheFrontEndsOwn) {
  f.engine->Scenes().LoadScene(MenuControl::kSceneName);
  Frames(2);
  SoundManager* sound = SoundManager::Instance;
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->audSM->isPlaying());
  Shots();
  MenuControl* menu = MenuControl::Instance;
  menu->btnShowSettings->Press();
  EXPECT_EQ(Shots(), (Clips{"click"}));
  menu->btnMusicOff->Press();
  menu->btnSoundOff->Press();
  EXPECT_FALSE(sound->isMusic);
  EXPECT_FALSE(sound->isSound);
  EXPECT_FALSE(sound->audSM->isPlaying());
  menu->btnShowVideos->Press();
  EXPECT_EQ(Shots(), (Clips{"click", "click"})) << "each click is heard before sound goes off";
  menu->btnSoundOn->Press();  // its click comes before the switch, still silent
  menu->btnMusicOn->Press();
  EXPECT_TRUE(sound->audSM->isPlaying());
  EXPECT_EQ(Shots(), (Clips{"click"}));
  EXPECT_FALSE(f.prefs->HasKey(SAudioManager::S_PREF_MUSIC_OPEN));
  EXPECT_FALSE(f.prefs->HasKey(SAudioManager::S_PREF_SOUND_OPEN));
}

}  // namespace
