// The older front end's click-and-music component: one instance that outlives scene
// changes, its own switches (the main game's stored ones stay untouched), its click and win.
#include "framework/SoundManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "framework/SAudioManager.h"
#include "support/FrameworkFixture.h"

namespace {

using engine::AudioEvent;
using engine::AudioSource;

engine::AudioClipRef Clip(const char* name) {
  return std::make_shared<const engine::AudioClip>(engine::AudioClip{name, std::string("audio/") + name});
}

// A manager as the front end's scenes carry it: music source #0 with its loop, sound #1.
SoundManager* MakeManager(const char* name) {
  engine::GameObject* go = engine::GameObject::Create(name);
  auto* music = go->AddComponent<AudioSource>();
  music->loop = true;
  music->clip = Clip("bg");
  auto* sm = go->AddComponent<SoundManager>();
  sm->audSM = music;
  sm->audSS = go->AddComponent<AudioSource>();
  sm->audClick = Clip("click");
  sm->audWin = Clip("win");
  return sm;
}

// What was heard since the last call, as "kind:source:clip" lines.
std::vector<std::string> Heard() {
  std::vector<std::string> out;
  for (const AudioEvent& e : AudioSource::Heard()) {
    const char* kind = e.kind == AudioEvent::Kind::Play      ? "play"
                       : e.kind == AudioEvent::Kind::OneShot ? "shot"
                       : e.kind == AudioEvent::Kind::Stop    ? "stop"
                                                             : "other";
    out.push_back(std::string(kind) + ":" + e.source + ":" + e.clip);
  }
  AudioSource::Heard().clear();
  return out;
}

using Lines = std::vector<std::string>;

TEST(SoundManager, TheFirstStaysAcrossScenesAndALaterOneRemovesItself) {
  testsupport::FrameworkFixture f;
  f.engine->Scenes().Register("Next", [](engine::Scene&) {});
  SoundManager* first = MakeManager("SoundManager");
  f.Frames(1, 0.02f);
  EXPECT_EQ(SoundManager::Instance, first);

  f.engine->Scenes().LoadScene("Next");
  f.Frames(1, 0.02f);
  ASSERT_EQ(SoundManager::Instance, first);
  SoundManager* later = MakeManager("SoundManager (next scene)");
  engine::Ref<engine::GameObject> laterObject = later->gameObject();
  f.Frames(2, 0.02f);
  EXPECT_EQ(SoundManager::Instance, first);
  EXPECT_EQ(laterObject.get(), nullptr);
  ASSERT_NE(first->audSM.get(), nullptr);
  EXPECT_TRUE(first->audSM->isPlaying()) << "the music keeps playing across the scene change";
}

TEST(SoundManager, ItsSwitchesAreItsOwnAndGateMusicAndClicks) {
  testsupport::FrameworkFixture f;
  AudioSource::Heard().clear();
  SoundManager* sm = MakeManager("SoundManager");
  f.Frames(1, 0.02f);  // Start: music on
  EXPECT_EQ(Heard(), (Lines{"play:SoundManager#0:bg"}));

  sm->PlayClick();
  sm->PlayWin();
  SoundManager::Click();
  EXPECT_EQ(Heard(), (Lines{"shot:SoundManager#1:click", "shot:SoundManager#1:win", "shot:SoundManager#1:click"}));

  sm->ChangeIsSound(false);
  sm->PlayClick();
  sm->ChangeIsMusic(false);
  EXPECT_EQ(Heard(), (Lines{"stop:SoundManager#0:bg"}));
  EXPECT_FALSE(sm->audSM->isPlaying());
  sm->ChangeIsMusic(true);
  sm->ChangeIsSound(true);
  sm->PlayClick();
  EXPECT_EQ(Heard(), (Lines{"play:SoundManager#0:bg", "shot:SoundManager#1:click"}));

  // The main game's stored switches are not the front end's.
  EXPECT_FALSE(f.prefs->HasKey(SAudioManager::S_PREF_MUSIC_OPEN));
  EXPECT_FALSE(f.prefs->HasKey(SAudioManager::S_PREF_SOUND_OPEN));
}

}  // namespace
