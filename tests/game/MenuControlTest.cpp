// The older level-select front end: the level grid's locks and scroll, its settings panel,
// and the play scene's questions.
#include "game/MenuControl.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "game/FileControl.h"
#include "game/KeySave.h"
#include "game/MenuScenes.h"
#include "ui/UI.h"
#include <nlohmann/json.hpp>

namespace {

// A menu scene built in code: a level-button template with its number text and lock
// images, a grid, the settings panel's language buttons with their marker, and the labels.
struct MenuTest : ::testing::Test {
  // GoogleTest constructs the fixture anew for each test, so every test starts with its own
  // engine. The zone offset and the clock are fixed, which keeps anything time-based independent
  // of the machine running the test.
  MenuTest() {
    engine::EngineOptions options;
    options.assetsDir = BT_ASSETS_DIR;
    options.device.SetFixedZone(0);
    options.device.SetClock([] { return int64_t{1700000000000}; });
    eng = std::make_unique<engine::Engine>(std::move(options));
  }
  engine::Preferences& prefs() { return eng->Prefs(); }

  // Builds the scene and runs its first frame, so the menu is filled by the time this returns.
  // Preferences the menu reads at its start, such as the levels won, must be stored before the
  // call.
  MenuControl* Build(int maxLevel) {
    engine::GameObject* root = engine::GameObject::Create("Menu");
    engine::GameObject* templ = engine::GameObject::Create("LevelTemplate");
    btLevel* bt = templ->AddComponent<btLevel>();
    bt->button = templ->AddComponent<engine::Button>();
    engine::GameObject* number = engine::GameObject::Create("Number");
    number->SetParent(templ);
    bt->numberText = number->AddComponent<engine::Text>();
    bt->lockImage = engine::GameObject::Create("Lock");
    bt->lockImage->SetParent(templ);
    bt->unlockImage = engine::GameObject::Create("Unlock");
    bt->unlockImage->SetParent(templ);
    // The template is switched off before the menu starts. It serves only as the pattern; the
    // tests look at the buttons in menu->levels.
    templ->SetActive(false);
    engine::GameObject* grid = engine::GameObject::Create("Grid");

    // The component can be added before its fields are filled because its Start waits for the
    // frame stepped at the end. Every field has to be set by then.
    MenuControl* menu = root->AddComponent<MenuControl>();
    menu->MaxLevel = maxLevel;
    menu->levelTemplate = bt;
    menu->levelParent = grid;
    auto text = [&](const char* name) { return engine::GameObject::Create(name)->AddComponent<engine::Text>(); };
    // Each language button gets its own x, so the marker's position later tells which one it moved
    // to.
    auto button = [&](const char* name, float x) {
      engine::GameObject* go = engine::GameObject::Create(name);
      go->transform().SetPosition(engine::Vector3(x, 0.f, 0.f));
      return go->AddComponent<engine::Button>();
    };
    menu->keyText = text("KeyText");
    menu->videoText = text("VideoText");
    menu->soundText = text("SoundText");
    menu->musicText = text("MusicText");
    menu->languageText = text("LanguageText");
    menu->videosPanel = engine::GameObject::Create("VideosPanel");
    menu->btnShowVideos = button("ShowVideos", 0.f);
    menu->btnLanguage1 = button("Language1", 10.f);
    menu->btnLanguage2 = button("Language2", 20.f);
    menu->languageMarker = engine::GameObject::Create("LanguageMarker");
    eng->Step(0.02f);  // Start
    return menu;
  }

  std::unique_ptr<engine::Engine> eng;
};

TEST_F(MenuTest, LevelsUnlockByLevelsWonAndTheGridIsNamedInOrder) {
  struct Case {
    int won;
    int lastOpen;
  };
  // With 0 levels won only index 0 is open; with 3 won, indexes 0 to 3 are open and 4 to 7 locked.
  // The level after the last win is thus always playable.
  for (const Case& c : {Case{0, 0}, Case{3, 3}}) {
    prefs().SetInt(KeySave::levelWin, c.won);
    engine::LogCapture log;  // the scroll line
    MenuControl* menu = Build(8);
    ASSERT_EQ(menu->levels.size(), 8u);
    for (int i = 0; i < 8; ++i) {
      btLevel* bt = menu->levels[static_cast<size_t>(i)].get();
      EXPECT_EQ(bt->gameObject()->name(), "Level" + std::to_string(i));
      // Object names count from 0 but the number shown counts from 1, so Level0 reads "1".
      EXPECT_EQ(bt->numberText->text, std::to_string(i + 1));
      EXPECT_EQ(bt->isUnlock, i <= c.lastOpen) << "won " << c.won << ", index " << i;
      EXPECT_EQ(bt->lockImage->activeSelf(), i > c.lastOpen);
    }
  }
}

TEST_F(MenuTest, OnlyAnUnlockedButtonStoresTheLevelToPlay) {
  prefs().SetInt(KeySave::levelWin, 1);
  engine::LogCapture log;
  bool played = false;
  // Registering a callback under the play scene's name records the load without building the real
  // scene.
  eng->Scenes().Register(MenuControl::kPlaySceneName, [&](engine::Scene&) { played = true; });
  MenuControl* menu = Build(4);
  menu->levels[2]->button->Press();  // locked
  // The default of -1 tells "nothing stored" apart from level index 0, which is a valid choice.
  EXPECT_EQ(prefs().GetInt(KeySave::levelPlay, -1), -1);
  EXPECT_FALSE(played);
  menu->levels[1]->button->Press();
  EXPECT_EQ(prefs().GetInt(KeySave::levelPlay, -1), 1);
  // A frame runs before the flag is read, so a load deferred to the next frame is counted too.
  eng->Step(0.02f);
  EXPECT_TRUE(played);
}

TEST(MenuScroll, ShowsTheLastWonLevelsAndFewWinsStayAtTheTop) {
  struct Case {
    int won, maxLevel;
    float value;
  };
  // The value does not simply follow the wins: 5 wins give 0, 6 jump to 1, and 16 come down to
  // 0.5. With 30 wins, more than the 20 levels, it stays at 0 and does not turn negative.
  for (const Case& c : {Case{0, 20, 0.f}, Case{5, 20, 0.f}, Case{6, 20, 1.f}, Case{16, 20, 0.5f}, Case{30, 20, 0.f}}) {
    EXPECT_FLOAT_EQ(MenuControl::ScrollValue(c.won, c.maxLevel), c.value) << c.won;
  }
}

TEST_F(MenuTest, KeysAndLanguageComeFromTheStoreAndTheLanguageButtonsSwitchIt) {
  engine::LogCapture log;
  MenuControl* menu = Build(2);
  // Nothing was stored before Build, so the 3 keys and the English labels are the starting
  // defaults.
  EXPECT_EQ(menu->keyText->text, "3");
  EXPECT_FALSE(menu->videosPanel->activeSelf());
  EXPECT_EQ(menu->soundText->text, "Sound");
  menu->btnShowVideos->Press();
  EXPECT_TRUE(menu->videosPanel->activeSelf());

  menu->btnLanguage2->Press();
  // The stored language counts from 0: the second button stores 1. The labels and the marker
  // change within the press, with no frame stepped in between.
  EXPECT_EQ(prefs().GetInt(KeySave::KeyLanguage, -1), 1);
  EXPECT_EQ(menu->videoText->text, "1 Anahtar almak için videoları izleyin");
  EXPECT_EQ(menu->musicText->text, "Müzik");
  EXPECT_FLOAT_EQ(menu->languageMarker->transform().position().x, 20.f);
  menu->btnLanguage1->Press();
  EXPECT_EQ(menu->languageText->text, "Language");
  EXPECT_FLOAT_EQ(menu->languageMarker->transform().position().x, 10.f);
}

TEST_F(MenuTest, PlaySceneQuestionsFollowTheStoredLanguage) {
  // The language is stored before the component is added, because the questions are checked
  // without stepping a frame: adding it already reads the language and loads the list.
  prefs().SetInt(KeySave::KeyLanguage, 1);
  engine::GameObject* go = engine::GameObject::Create("GamePlay");
  FileControl* fc = go->AddComponent<FileControl>();
  EXPECT_EQ(FileControl::Instance, fc);
  ASSERT_EQ(fc->listInfoQuestion.InfoQuestions.size(), 20u);
  EXPECT_EQ(fc->GetQuestion(1).value_or(""), "Havuca dokun");
  EXPECT_EQ(fc->GetTips(1).value_or(""), "Uzun turuncu olan");
  // Ids run from 1, so 21 is just past the 20 questions and gives an empty optional. In the other
  // checks value_or turns a missing text into a plain mismatch.
  EXPECT_FALSE(fc->GetQuestion(21).has_value());
  // The language is looked up at each call, so changing the id takes effect without reloading the
  // list.
  fc->idLanguage = 0;
  EXPECT_EQ(fc->GetQuestion(1).value_or(""), "Tap the carrot");
}

TEST(InfoQuestionFile, BadRowsAreSkippedWithAnError) {
  engine::LogCapture log;
  ListInfoQuestion list;
  // The first row is kept although it has no tips. The second lacks an id and the third is a
  // number, not an object, which makes the two errors counted below.
  from_json(nlohmann::json::parse(R"({"InfoQuestions": [{"_id": 4, "_strQuestion": "q"}, {"_strTips": "no id"}, 3]})"),
            list);
  ASSERT_EQ(list.InfoQuestions.size(), 1u);
  EXPECT_EQ(list.InfoQuestions[0]._strQuestion, "q");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
  // Reading into the same list again shows that a root of the wrong type empties it and leaves no
  // row from the earlier read.
  from_json(nlohmann::json::parse("[]"), list);
  EXPECT_TRUE(list.InfoQuestions.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "InfoQuestions"));
}

}  // namespace

namespace {

TEST_F(MenuTest, TheMenuSceneLeadsToThePlaySceneOfTheChosenLevel) {
  ui::Stage stage;  // the play scene's level runtime binds its classes on it
  RegisterMenuScenes(eng->Scenes());
  // Two wins put the boundary between index 2, which is open, and index 3, which is locked.
  prefs().SetInt(KeySave::levelWin, 2);
  engine::LogCapture log;
  eng->Scenes().LoadScene(MenuControl::kSceneName);
  eng->Step(0.02f);
  eng->Step(0.02f);
  ASSERT_NE(MenuControl::Instance, nullptr);
  ASSERT_EQ(MenuControl::Instance->levels.size(), 20u);
  // This pointer belongs to the menu scene, so it must not be used once the play scene has
  // replaced it.
  btLevel* third = MenuControl::Instance->levels[2].get();
  // Rows of four, the first at the top.
  EXPECT_FLOAT_EQ(MenuControl::Instance->levels[5]->gameObject()->transform().position().y,
                  MenuControl::Instance->levels[1]->gameObject()->transform().position().y - 200.f);
  EXPECT_TRUE(third->isUnlock);
  EXPECT_FALSE(MenuControl::Instance->levels[3]->isUnlock);
  third->button->Press();
  eng->Step(0.02f);
  eng->Step(0.02f);
  // The cleared instance shows that the menu was torn down, not merely covered by the play scene.
  EXPECT_EQ(MenuControl::Instance, nullptr);
  ASSERT_NE(FileControl::Instance, nullptr);
  EXPECT_EQ(prefs().GetInt(KeySave::levelPlay, -1), 2);
  EXPECT_EQ(FileControl::Instance->GetQuestion(2).value_or(""), "Put the apple in the hole");
}

}  // namespace
