#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace engine {

// A sound asset known by its path (without extension) in the built-in resources.
struct AudioClip {
  std::string name;  // the last path element, as the game's rate-limit keys use it
  std::string path;
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

// Finds clips by path: under a root folder (.ogg, .wav or .mp3), or through a resolver that
// a test or back end sets. Without either, no clip exists.
class AudioClips {
 public:
  using Resolver = std::function<AudioClipRef(std::string_view path)>;
  static AudioClipRef Load(std::string_view path);
  static void SetRoot(std::filesystem::path root);
  static void SetResolver(Resolver resolver);
};

// What the null back end heard, in order (the real back end comes with the window).
struct AudioEvent {
  enum class Kind { Play, OneShot, Stop, Pause, UnPause, Pitch };
  Kind kind;
  std::string source;  // the source's object name and index on it, "obj#0"
  std::string clip;
  float volume = 1.f;
  float pitch = 1.f;
};

// An audio source: clip, loop, volume, pitch, play, one-shot, stop, pause, resume, and
// whether it ignores the global pause.
class AudioSource : public Component {
 public:
  AudioClipRef clip;
  bool loop = false;
  float volume = 1.f;
  bool mute = false;
  bool ignoreListenerPause = false;
  bool bypassEffects = false;
  bool playOnAwake = false;

  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool isPlaying() const { return playing_ && !paused_ && !(GlobalPause() && !ignoreListenerPause); }
  bool isStarted() const { return playing_; }

  void Play();
  void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1.f);
  void Stop();
  void Pause();
  void UnPause();

  // The global pause: sources that do not ignore it fall silent (and drop one-shots).
  static void SetGlobalPause(bool paused);
  static bool GlobalPause();

  // The null back end's record of what played.
  static std::vector<AudioEvent>& Heard();

 private:
  void Record(AudioEvent::Kind kind, const AudioClipRef& c, float vol);
  std::string SourceName() const;

  float pitch_ = 1.f;
  bool playing_ = false;
  bool paused_ = false;
};

}  // namespace engine
