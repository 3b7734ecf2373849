/*
 * Checks sound, music and vibration through what they leave behind: events on the audio sources,
 * log lines and stored preferences. AudioFixture builds a root object with both managers and runs
 * one frame so that they start. The tests then call the static play functions, move time on with
 * Frames and count the one-shots. Switches, pause state and the clip resolver are shared beyond
 * one test object, so tests that change them through static hooks put them back.
 */
#include "framework/SAudioManager.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/SPlayer.h"
#include "framework/SVibrationManager.h"
#include "support/FrameworkFixture.h"

namespace {

using engine::AudioEvent;
using engine::AudioSource;

// f is a member, so the framework is already up when the constructor body creates objects and
// components.
struct AudioFixture {
  AudioFixture() {
    engine::AudioClips::SetResolver([](std::string_view path) -> engine::AudioClipRef {
      // Paths outside Sound/ resolve to null, which gives the tests their missing clips. For the
      // others the prefix is cut off: "Sound/bgm" becomes a clip named "bgm".
      if (path.rfind("Sound/", 0) != 0) return nullptr;
      return std::make_shared<const engine::AudioClip>(engine::AudioClip{std::string(path.substr(6)), std::string(path)});
    });
    // The list of heard events is static and may still hold those of an earlier test.
    AudioSource::Heard().clear();
    root = engine::GameObject::Create("[GPlayer]");
    audio = root->AddComponent<SAudioManager>();
    vibration = root->AddComponent<SVibrationManager>();
    // A frame of zero length runs Start without giving any rate limit time to recover.
    f.Frames(1, 0.f);  // Start
  }
  ~AudioFixture() { engine::AudioClips::SetResolver(nullptr); }

  // One-shots heard on a source since the last call.
  int OneShots(const std::string& source) {
    int n = 0;
    for (const auto& e : AudioSource::Heard()) {
      if (e.kind == AudioEvent::Kind::OneShot && e.source == source) ++n;
    }
    // Drops the events of every source, not just those counted. Count the source of interest first
    // after a batch of plays.
    AudioSource::Heard().clear();
    return n;
  }

  // Declared first, so it is built before and destroyed after everything else here.
  testsupport::FrameworkFixture f;
  engine::GameObject* root = nullptr;
  SAudioManager* audio = nullptr;
  SVibrationManager* vibration = nullptr;
};

// Sources on the root: music #0, sound #1, interface sound #2.
constexpr const char* kSound = "[GPlayer]#1";
constexpr const char* kUi = "[GPlayer]#2";

TEST(SAudioManager, RateLimitRegainsOnePlayPerDuration) {
  AudioFixture a;
  for (int i = 0; i < 3; ++i) SAudioManager::PlayUISoundLimit("Sound/coin", 0.15f, 1);
  EXPECT_EQ(a.OneShots(kUi), 1);
  // One full duration gives back one play, so of the next two calls only one is heard.
  a.f.Frames(1, 0.15f);
  SAudioManager::PlayUISoundLimit("Sound/coin", 0.15f, 1);
  SAudioManager::PlayUISoundLimit("Sound/coin", 0.15f, 1);
  EXPECT_EQ(a.OneShots(kUi), 1);
  // A larger limit for the same key takes effect at once.
  SAudioManager::PlayUISoundLimit("Sound/coin", 0.15f, 3);
  SAudioManager::PlayUISoundLimit("Sound/coin", 0.15f, 3);
  SAudioManager::PlayUISoundLimit("Sound/coin", 0.15f, 3);
  // The limit rose from 1 to 3 while one play was in use, which leaves two: the first two of the
  // three calls are heard, the third is refused.
  EXPECT_EQ(a.OneShots(kUi), 2);
  engine::LogCapture capture;
  SAudioManager::PlaySoundLimit("Missing/clip", 1.f, 1);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "AudioManager->not found audio:Missing/clip"));
}

TEST(SAudioManager, MusicFollowsItsSwitch) {
  AudioFixture a;
  a.audio->SetMusicOpen(false);
  SAudioManager::PlayMusic("Sound/bgm");
  EXPECT_FALSE(a.audio->musicPlayer()->isStarted());
  // The name is remembered although nothing plays, and switching music on below starts that clip.
  EXPECT_EQ(a.audio->currentMusicName(), "Sound/bgm");
  a.audio->SetMusicOpen(true);
  EXPECT_TRUE(a.audio->musicPlayer()->isStarted());
  EXPECT_EQ(a.audio->musicPlayer()->clip->name, "bgm");
  a.audio->SetMusicOpen(false);
  EXPECT_FALSE(a.audio->musicPlayer()->isStarted());
  // The fallback of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(a.f.prefs->GetInt(SAudioManager::S_PREF_MUSIC_OPEN, -1), 0);
  EXPECT_FALSE(a.f.prefs->HasUnsavedChanges());
  engine::LogCapture capture;
  SAudioManager::PlayMusic("Nope");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "AudioManager->PlayMusic not found audio:Nope"));
}

TEST(SAudioManager, SwitchWritesOnlyOnChange) {
  AudioFixture a;
  // Music is already on, so this call changes nothing and must not create the key.
  a.audio->SetMusicOpen(true);
  EXPECT_FALSE(a.f.prefs->HasKey(SAudioManager::S_PREF_MUSIC_OPEN));
  bool toolkitSound = true;
  // The hook is static and captures a local by reference, so it has to be cleared before the test
  // returns.
  SAudioManager::ApplyToolkitSoundSwitch = [&](bool on) { toolkitSound = on; };
  a.audio->SetSoundOpen(false);
  EXPECT_FALSE(toolkitSound);
  SAudioManager::PlaySound("Sound/a");
  SAudioManager::PlayUISound("Sound/a");
  SAudioManager::PlaySoundLimit("Sound/a", 1.f, 5);
  EXPECT_EQ(a.OneShots(kSound) + a.OneShots(kUi), 0);
  SAudioManager::ApplyToolkitSoundSwitch = nullptr;
}

TEST(SAudioManager, InterruptionBlocksInterfaceSoundsOnly) {
  AudioFixture a;
  SAudioManager::Pause();
  SAudioManager::PlayUISound("Sound/a");
  EXPECT_EQ(a.OneShots(kUi), 0);
  SAudioManager::PlaySound("Sound/a");
  EXPECT_EQ(AudioSource::GlobalPause(), true);  // the sound source follows the global pause
  SAudioManager::Resume();
  SAudioManager::PlaySound("Sound/a");
  SAudioManager::PlayUISound("Sound/a");
  // One and not two: the play made during the global pause left no one-shot. The earlier count had
  // emptied the list before that play, so it could not have hidden it.
  EXPECT_EQ(a.OneShots(kSound), 1);
}

TEST(SAudioManager, GamePauseSilencesGameSounds) {
  AudioFixture a;
  Orvane::SPlayer::SetRunning(false);
  SAudioManager::PlaySound("Sound/a");
  SAudioManager::PlayUISound("Sound/a");
  EXPECT_EQ(a.OneShots(kSound), 0);
  // The running state is static; this also restores it for the tests that follow.
  Orvane::SPlayer::SetRunning(true);
  SAudioManager::PlaySound("Sound/a");
  EXPECT_EQ(a.OneShots(kSound), 1);
}

TEST(SVibrationManager, LimitedTicksAtSixtyFramesPerSecond) {
  AudioFixture a;
  engine::LogCapture capture;
  // Sixty frames make one second. With one tick regained every 0.3 s, ticks fall near 0, 0.3, 0.6
  // and 0.9 s; rounding of the frame times may push the last one out, hence three or four.
  for (int i = 0; i < 60; ++i) {
    SVibrationManager::ShortVibrateLimit("slot_machine_tick", 0.3f, 1);
    a.f.Frames(1, 1.f / 60.f);
  }
  // Counts every log entry, so this holds only while nothing but the haptics logs during the loop.
  const size_t ticks = capture.Entries().size();
  EXPECT_GE(ticks, 3u);
  EXPECT_LE(ticks, 4u);
  EXPECT_TRUE(capture.Contains("Haptics: selection"));
}

TEST(SVibrationManager, SwitchedOffDoesNothing) {
  AudioFixture a;
  a.vibration->SetVibrationOpen(false);
  EXPECT_EQ(a.f.prefs->GetInt(SVibrationManager::S_PREF_VIBRATION_OPEN, -1), 0);
  engine::LogCapture capture;
  SVibrationManager::ShortVibrate();
  SVibrationManager::LongVibrate();
  SVibrationManager::ShortVibrateLimit("k", 1.f, 1);
  EXPECT_TRUE(capture.Entries().empty());
  // A refused call must not even open a limit entry for its key.
  EXPECT_TRUE(a.vibration->limits().empty());
  a.vibration->SetVibrationOpen(true);
  SVibrationManager::LongVibrate();
  EXPECT_TRUE(capture.Contains("Haptics: warning"));
}

}  // namespace
