/*
 * Runs the level-select menu: Start copies one template into a grid of level buttons, hooks the
 * panel and settings buttons, and fills the labels in the stored language. Preferences carry what
 * must outlive the scene: the count of levels won decides which buttons are open, and a tap on an
 * open one saves its index before the play scene loads. A language change is also written first
 * and then read back by RefreshLanguage, so the labels and the marker follow the stored value.
 */
#include "game/MenuControl.h"

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "framework/SoundManager.h"
#include "game/KeySave.h"

// [SECTION] Level button

void btLevel::Setup(int index, int levelsWon) {
  // The stored number stays zero-based while the label counts from 1: index 3 shows "4", is locked
  // with 2 levels won and open with 3.
  numberLevel = index;
  if (engine::Text* t = numberText.get()) t->text = std::to_string(index + 1);
  isUnlock = !(index > 0 && levelsWon < index);
  if (engine::GameObject* lock = lockImage.get()) lock->SetActive(!isUnlock);
  if (engine::GameObject* open = unlockImage.get()) open->SetActive(isUnlock);
  if (engine::Button* b = button.get()) {
    // The old listener goes first, so a second Setup on the same button doesn't make one tap run
    // OnClick twice.
    b->onClick.RemoveListeners(this);
    b->onClick.AddListener([this] { OnClick(); }, this);
  }
}

void btLevel::OnClick() {
  SoundManager::Click();
  // A locked button still makes its click sound but leaves the stored level and the scene alone.
  if (!isUnlock) return;
  engine::Engine& eng = engine::Engine::Current();
  // Stored before the scene switch, so the choice is already there when the play scene is built.
  eng.Prefs().SetInt(KeySave::levelPlay, numberLevel);
  eng.Prefs().Save();
  eng.Scenes().LoadScene(MenuControl::kPlaySceneName);
}

// [SECTION] Menu

MenuControl::Texts MenuControl::LanguageTexts(int id) {
  if (id == 0) return {"Watch videos to get 1 Key", "Sound", "Music", "Language"};
  return {"1 Anahtar almak için videoları izleyin", "Ses", "Müzik", "Dil"};
}

float MenuControl::ScrollValue(int levelsWon, int maxLevel) {
  // With 20 levels, 11 won gives x = 5/20 = 0.25 and a bar value of 0.75; 3 won gives a negative
  // x, which becomes 1, so the bar value is 0. A maxLevel of 0 skips the division and also ends at
  // 0.
  float x = maxLevel != 0 ? static_cast<float>(levelsWon - 6) / static_cast<float>(maxLevel) : 1.f;
  if (x > 1.f || x < 0.f) x = 1.f;
  return 1.f - x;
}

void MenuControl::Awake() { Instance = this; }

void MenuControl::OnDestroy() {
  // Another menu may have put itself in Instance by now; the test keeps this one from clearing it.
  if (Instance == this) Instance = nullptr;
}

void MenuControl::Start() {
  engine::Preferences& prefs = engine::Engine::Current().Prefs();
  MaxLevelWin = prefs.GetInt(KeySave::levelWin, 0);
  btLevel* templ = levelTemplate.get();
  levels.clear();
  // A null template ends the loop before its first pass, so levels stays empty and the warning
  // below is logged.
  for (int i = 0; i < MaxLevel && templ != nullptr; ++i) {
    btLevel* copy = engine::Instantiate(*templ, levelParent.get());
    engine::GameObject& go = *copy->gameObject();
    go.transform().SetLocalPosition(engine::Vector3(0.f, 0.f, 0.f));
    go.transform().SetLocalScale(engine::Vector3::one());
    go.SetName("Level" + std::to_string(i));
    go.SetActive(true);
    if (gridColumns > 0) {
      // Index 5 with 4 columns and 200-unit cells is column 1, row 1, so it lands at (200, -200);
      // y is negated because later rows go down the screen.
      go.transform().SetLocalPosition(engine::Vector3(static_cast<float>(i % gridColumns) * cellSize.x,
                                                      -static_cast<float>(i / gridColumns) * cellSize.y, 0.f));
    }
    copy->Setup(i, MaxLevelWin);
    levels.emplace_back(copy);
  }
  if (templ == nullptr && MaxLevel > 0) engine::Log::Warning("MenuControl: no level-button template; no level buttons");
  scrollbarValue = ScrollValue(MaxLevelWin, MaxLevel);
  const float x = 1.f - scrollbarValue;
  engine::Log::Info("LevelWin:" + std::to_string(MaxLevelWin) + "maxlevel:" + std::to_string(MaxLevel) +
                    "temp:" + std::to_string(x) + " VL :" + std::to_string(scrollbarValue));

  if (engine::Text* t = keyText.get()) t->text = std::to_string(prefs.GetInt(KeySave::KeyHelp, KeySave::KeyHelpDefault));

  if (engine::GameObject* panel = videosPanel.get()) panel->SetActive(false);
  // The returned action keeps its own copy of the reference and resolves it at the tap, so an
  // empty panel reference makes the tap do nothing more.
  auto show = [](const engine::Ref<engine::GameObject>& panel, bool on) {
    return [panel, on] {
      if (engine::GameObject* p = panel.get()) p->SetActive(on);
    };
  };
  auto moveMarker = [](const engine::Ref<engine::GameObject>& marker, const engine::Ref<engine::Button>& to) {
    engine::GameObject* m = marker.get();
    engine::Button* b = to.get();
    if (m != nullptr && b != nullptr) m->transform().SetPosition(b->gameObject()->transform().position());
  };
  Hook(btnShowVideos, show(videosPanel, true));
  Hook(btnWatchVideos, [] {});
  Hook(btnCloseVideos, show(videosPanel, false));
  Hook(btnShowSettings, show(settingsPanel, true));
  Hook(btnCloseSettings, show(settingsPanel, false));
  Hook(btnMusicOn, [this, moveMarker] {
    if (SoundManager* s = SoundManager::Instance) s->ChangeIsMusic(true);
    moveMarker(musicMarker, btnMusicOn);
  });
  Hook(btnMusicOff, [this, moveMarker] {
    if (SoundManager* s = SoundManager::Instance) s->ChangeIsMusic(false);
    moveMarker(musicMarker, btnMusicOff);
  });
  Hook(btnSoundOn, [this, moveMarker] {
    if (SoundManager* s = SoundManager::Instance) s->ChangeIsSound(true);
    moveMarker(soundMarker, btnSoundOn);
  });
  Hook(btnSoundOff, [this, moveMarker] {
    if (SoundManager* s = SoundManager::Instance) s->ChangeIsSound(false);
    moveMarker(soundMarker, btnSoundOff);
  });
  Hook(btnLanguage1, [this] { SetLanguage(0); });
  Hook(btnLanguage2, [this] { SetLanguage(1); });
  RefreshLanguage();
}

// Listeners are added without removing earlier ones, so hooking a button twice would run both
// actions; Start hooks each one once.
void MenuControl::Hook(const engine::Ref<engine::Button>& button, std::function<void()> action) {
  // Every button of the menu clicks, before what it does (so switching sound off is heard).
  engine::Button* b = button.get();
  if (b == nullptr) return;
  b->onClick.AddListener(
      [action = std::move(action)] {
        SoundManager::Click();
        action();
      },
      this);
}

void MenuControl::SetLanguage(int id) {
  engine::Preferences& prefs = engine::Engine::Current().Prefs();
  prefs.SetInt(KeySave::KeyLanguage, id);
  prefs.Save();
  RefreshLanguage();
}

void MenuControl::RefreshLanguage() {
  idLanguage = engine::Engine::Current().Prefs().GetInt(KeySave::KeyLanguage, 0);
  // Any id other than 0 picks the second button, in step with LanguageTexts.
  engine::Button* chosen = (idLanguage == 0 ? btnLanguage1 : btnLanguage2).get();
  engine::GameObject* marker = languageMarker.get();
  if (chosen != nullptr && marker != nullptr) marker->transform().SetPosition(chosen->gameObject()->transform().position());
  const Texts texts = LanguageTexts(idLanguage);
  if (engine::Text* t = videoText.get()) t->text = texts.video;
  if (engine::Text* t = soundText.get()) t->text = texts.sound;
  if (engine::Text* t = musicText.get()) t->text = texts.music;
  if (engine::Text* t = languageText.get()) t->text = texts.language;
}
