/*
 * Checks which sounds a source lets through, what the static record AudioSource::Heard keeps of
 * them, and how clips are found by path. Every test creates an Engine first, and those that read
 * the record clear it beforehand because all sources share it.
 */
#include "engine/AudioSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "support/ScratchDir.h"

namespace {

using engine::AudioEvent;
using engine::AudioSource;

TEST(AudioSource, GlobalPauseSilencesOnlySourcesThatFollowIt) {
  engine::Engine e;
  auto* go = engine::GameObject::Create("speaker");
  auto* follows = go->AddComponent<AudioSource>();
  auto* ignores = go->AddComponent<AudioSource>();
  ignores->ignoreListenerPause = true;
  auto clip = std::make_shared<const engine::AudioClip>(engine::AudioClip{"beep", "Sound/beep"});
  AudioSource::Heard().clear();
  AudioSource::SetGlobalPause(true);
  follows->PlayOneShot(clip);
  ignores->PlayOneShot(clip);
  follows->clip = clip;
  // Play under a pause is held and runs once the pause ends, whereas the one-shot of the same
  // source is dropped for good: the record holds two events, not three.
  follows->Play();
  EXPECT_FALSE(follows->isPlaying());
  AudioSource::SetGlobalPause(false);
  EXPECT_TRUE(follows->isPlaying());
  ASSERT_EQ(AudioSource::Heard().size(), 2u);
  EXPECT_EQ(AudioSource::Heard()[0].source, "speaker#1");
  EXPECT_EQ(AudioSource::Heard()[0].kind, AudioEvent::Kind::OneShot);
  EXPECT_EQ(AudioSource::Heard()[1].kind, AudioEvent::Kind::Play);
}

// Without a sound device the record keeps the latest events only, in order, however long
// the session plays.
TEST(AudioSource, TheNullBackEndKeepsOnlyTheLatestEvents) {
  engine::Engine e;
  auto* source = engine::GameObject::Create("speaker")->AddComponent<AudioSource>();
  AudioSource::Heard().clear();
  for (size_t i = 0; i < 3 * AudioSource::kHeardLimit; ++i) {
    source->PlayOneShot(std::make_shared<const engine::AudioClip>(engine::AudioClip{std::to_string(i), "Sound/x"}));
  }
  const std::vector<AudioEvent>& heard = AudioSource::Heard();
  // The range leaves room to discard old events in batches rather than one by one.
  ASSERT_LE(heard.size(), AudioSource::kHeardLimit);
  ASSERT_GE(heard.size(), AudioSource::kHeardLimit / 2);
  EXPECT_EQ(heard.back().clip, std::to_string(3 * AudioSource::kHeardLimit - 1));
  // Clips are named by their running number, so this first name together with the last one shows
  // that the newest events remain.
  EXPECT_EQ(heard.front().clip, std::to_string(3 * AudioSource::kHeardLimit - heard.size()));
}

TEST(AudioSource, ClipsByPathUnderTheRoot) {
  bt_test::ScratchDir dir;
  dir.Write("Sound/coin.ogg", "x");
  engine::EngineOptions options;
  options.assetsDir = dir.path();
  engine::Engine e(std::move(options));
  // The path is given without its extension, and the clip is named after the last part.
  auto clip = engine::AudioClips::Load("Sound/coin");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "coin");
  EXPECT_FALSE(engine::AudioClips::Load("Sound/none"));
  EXPECT_FALSE(engine::AudioClips::Load("../Sound/coin"));
}

}  // namespace
