/*
 * Checks that state reached through static calls, such as the component registry, the screen size
 * and the audio settings, starts afresh with each Engine. Each test changes it under an engine in
 * an inner scope, then reads it under a second one. The scope matters, because a second engine
 * can't be made while the first still lives.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LevelTemplate.h"

// Two engines made one after another in one process: what the first was given or
// registered does not reach the second.

namespace {

using engine::AudioSource;

// Needs no members: it is registered and looked up, never attached to an object.
class Marker : public engine::Behaviour {};

TEST(FreshEngine, ComponentClassesRegisteredUnderOneEngineAreUnknownToTheNext) {
  {
    engine::Engine first;
    engine::ComponentRegistry::Register<Marker>("Marker");
    // Proves that the registration took effect; without it the null check below could pass for the
    // wrong reason.
    ASSERT_NE(engine::ComponentRegistry::Find("Marker"), nullptr);
  }
  engine::Engine second;
  EXPECT_EQ(engine::ComponentRegistry::Find("Marker"), nullptr);
  EXPECT_NE(engine::ComponentRegistry::Find("SpriteRenderer"), nullptr) << "the built-in classes are there again";
  // The name is free for another class under this engine.
  EXPECT_NO_THROW(engine::ComponentRegistry::Register<engine::Camera>("Marker"));
}

TEST(FreshEngine, TheScreenSizeStartsAtTheDesignSizeInEachEngine) {
  {
    engine::Engine first;
    // Differs from the design size in both directions, so a size carried over would show.
    engine::Screen::SetSize(640, 480);
    ASSERT_EQ(engine::Screen::width(), 640);
  }
  engine::Engine second;
  EXPECT_EQ(engine::Screen::width(), 1080);
  EXPECT_EQ(engine::Screen::height(), 1920);
}

TEST(FreshEngine, AudioStartsUnpausedUnrecordedAndWithoutResolverOrBackEnd) {
  // Declared outside the inner scope so that it outlives the first engine, during which a plain
  // pointer to it is set.
  struct Quiet : engine::AudioBackend {
    void OnAudio(const AudioSource&, const engine::AudioEvent&, const engine::AudioClipRef&) override {}
  } quiet;
  {
    engine::Engine first;
    // Answers any path with a clip, so no sound files are needed.
    engine::AudioClips::SetResolver([](std::string_view path) {
      return std::make_shared<const engine::AudioClip>(engine::AudioClip{"any", std::string(path)});
    });
    auto* source = engine::GameObject::Create("speaker")->AddComponent<AudioSource>();
    source->clip = engine::AudioClips::Load("Sound/any");
    source->Play();
    // One sound is on record here, which gives the empty list under the second engine its meaning.
    ASSERT_EQ(AudioSource::Heard().size(), 1u);
    AudioSource::SetGlobalPause(true);
    AudioSource::SetBackend(&quiet);
  }
  engine::Engine second;
  EXPECT_FALSE(AudioSource::GlobalPause());
  EXPECT_TRUE(AudioSource::Heard().empty());
  EXPECT_EQ(AudioSource::Backend(), nullptr);
  EXPECT_FALSE(engine::AudioClips::Load("Sound/any")) << "no resolver and no assets folder";
}

}  // namespace
