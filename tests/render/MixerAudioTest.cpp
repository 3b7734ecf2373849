// Engine audio sources through SDL_mixer (SDL's dummy audio driver: no sound device).
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "render/MixerAudio.h"
#include "support/EngineFixture.h"
#include "support/ScratchDir.h"

namespace {

using engine::AudioSource;

// A mono 8-bit PCM WAV of `seconds` of silence.
std::string Wav(int seconds) {
  // One channel of one byte per sample makes the data rate * seconds long: 20 seconds give 160000
  // bytes.
  const uint32_t rate = 8000, bytes = rate * static_cast<uint32_t>(seconds);
  std::string w;
  // WAV numbers are little-endian, so the lowest byte is written first whatever the machine's own
  // order.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<char>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) { w.push_back(static_cast<char>(v)), w.push_back(static_cast<char>(v >> 8)); };
  w += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus the
  // samples.
  u32(36 + bytes);
  w += "WAVEfmt ";
  // In order: chunk length 16, format 1 (PCM), one channel, sample rate, bytes per second (the
  // same number, at one byte per sample), block size 1 and 8 bits.
  u32(16), u16(1), u16(1), u32(rate), u32(rate), u16(1), u16(8);
  w += "data";
  u32(bytes);
  // 8-bit WAV samples are unsigned, so silence is the middle value 0x80 and not 0.
  w.append(bytes, static_cast<char>(0x80));
  return w;
}

class MixerAudioTest : public bt_test::EngineTest {
 protected:
  MixerAudioTest() {
    // The test properties cannot carry two environment variables through test discovery,
    // so the audio driver is chosen here: no sound device, whatever the machine has.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    dir.Write("audio/Sound/hum.wav", Wav(20));
    dir.Write("audio/Sound/broken.wav", "not a sound");
    // The fixture's engine goes before its replacement is built, so the two never exist together;
    // the clips are written first, into the folder the new engine is given.
    engine.reset();
    engine::EngineOptions options = Options();
    options.assetsDir = dir / "audio";
    engine = std::make_unique<engine::Engine>(std::move(options));
    // The record is static and would otherwise carry over what was played earlier in the same
    // process.
    AudioSource::Heard().clear();
  }

  AudioSource* Source(const char* clip) {
    auto* s = engine::GameObject::Create("speaker")->AddComponent<AudioSource>();
    s->clip = engine::AudioClips::Load(clip);
    // A clip that cannot be loaded is made by hand with the requested path, so that Play() still
    // reaches the mixer and its warning can name that path.
    if (!s->clip) s->clip = std::make_shared<const engine::AudioClip>(engine::AudioClip{"x", clip});
    return s;
  }

  bt_test::ScratchDir dir;
};

TEST_F(MixerAudioTest, SourcesPlayPauseAndStopOnTheirChannel) {
  render::MixerAudio audio(dir / "audio");
  ASSERT_TRUE(audio.ready());
  AudioSource* s = Source("Sound/hum");
  s->loop = true;
  s->Play();
  const int ch = audio.ChannelOf(*s);
  // Must stop the test on failure: SDL_mixer takes channel -1 to mean all channels, so the checks
  // below would answer a different question.
  ASSERT_GE(ch, 0);
  EXPECT_EQ(Mix_Paused(ch), 0);

  s->Pause();
  EXPECT_EQ(Mix_Paused(ch), 1);
  s->UnPause();
  EXPECT_EQ(Mix_Paused(ch), 0);

  AudioSource::SetGlobalPause(true);
  EXPECT_EQ(Mix_Paused(ch), 1);
  s->UnPause();  // the global pause still holds it
  EXPECT_EQ(Mix_Paused(ch), 1);
  AudioSource::SetGlobalPause(false);
  EXPECT_EQ(Mix_Paused(ch), 0);

  // `ch` is kept from before because ChannelOf() gives -1 once the source has stopped.
  s->Stop();
  EXPECT_EQ(audio.ChannelOf(*s), -1);
  EXPECT_EQ(Mix_Playing(ch), 0);

  s->Play();
  const int again = audio.ChannelOf(*s);
  ASSERT_GE(again, 0);
  // The source dies with its object, so only the channel number may be used from here on.
  engine::DestroyImmediate(s->gameObject());
  EXPECT_EQ(Mix_Playing(again), 0) << "a source that goes away stops";
  EXPECT_TRUE(AudioSource::Heard().empty()) << "the null back end's record stays empty meanwhile";
}

TEST_F(MixerAudioTest, MissingAndBrokenClipsAreLoggedOnceAndSkipped) {
  render::MixerAudio audio(dir / "audio");
  const struct {
    const char* clip;
    const char* logged;
  } cases[] = {{"Sound/none", "no audio file for the clip 'Sound/none'"}, {"Sound/broken", "broken.wav"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    AudioSource* s = Source(c.clip);
    s->Play();
    // The second way of playing the same clip must add no second log entry.
    s->PlayOneShot(s->clip);
    EXPECT_EQ(audio.ChannelOf(*s), -1);
    size_t count = 0;
    for (const auto& e : log.Entries()) count += e.text.find(c.logged) != std::string::npos;
    EXPECT_EQ(count, 1u);
  }
}

TEST_F(MixerAudioTest, TheNullBackEndReturnsWhenTheMixerGoes) {
  {
    // The mixer is the back end for just as long as it lives, so the inner scope is what ends its
    // turn.
    render::MixerAudio audio(dir / "audio");
    EXPECT_EQ(AudioSource::Backend(), &audio);
  }
  EXPECT_EQ(AudioSource::Backend(), nullptr);
  Source("Sound/hum")->Play();
  ASSERT_EQ(AudioSource::Heard().size(), 1u);
  EXPECT_EQ(AudioSource::Heard()[0].clip, "hum");
}

}  // namespace
