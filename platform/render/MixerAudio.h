#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/AudioSource.h"

struct Mix_Chunk;

namespace render {

// The audio back end on SDL_mixer: while it lives, engine audio sources play through it
// (it installs itself as engine::AudioSource's back end). Clips are the files under the
// clips folder by path (.ogg, .wav or .mp3); a clip that is missing or cannot be decoded
// is logged once and skipped. Pitch is not supported by the mixer and is ignored. With
// SDL_AUDIODRIVER=dummy it runs without a sound device (tests).
class MixerAudio : public engine::AudioBackend {
 public:
  // `ready()` is false (logged) when no audio device could be opened; the sources then
  // fall silent rather than fail.
  explicit MixerAudio(std::filesystem::path clipsRoot);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  bool ready() const { return ready_; }
  // Plays a file relative to `root` once (the UI stage's package sounds).
  void PlayFile(const std::filesystem::path& root, const std::string& file, float volume);

  void OnAudio(const engine::AudioSource& source, const engine::AudioEvent& event,
               const engine::AudioClipRef& clip) override;
  void OnGlobalPause(bool paused) override;
  void OnSourceGone(const engine::AudioSource& source) override;

  // The channel a source plays on now, or -1.
  int ChannelOf(const engine::AudioSource& source) const;

 private:
  struct Playing {
    int channel = -1;
    Mix_Chunk* chunk = nullptr;
  };
  Mix_Chunk* Chunk(const std::string& path);
  Mix_Chunk* ChunkFile(const std::filesystem::path& file);
  bool Owns(const Playing& p) const;
  static int Volume(float v);

  std::filesystem::path root_;
  bool ready_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;  // by file; null when it failed
  std::map<const engine::AudioSource*, Playing> playing_;
};

}  // namespace render
