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

// Finds clips by path: under the live engine's assets folder (EngineOptions::assetsDir;
// .ogg, .wav or .mp3), or through a resolver that a test or back end sets on that engine.
// Without either, no clip exists.
class AudioClips {
 public:
  using Resolver = std::function<AudioClipRef(std::string_view path)>;
  static AudioClipRef Load(std::string_view path);
  static void SetResolver(Resolver resolver);
};

// What the null back end heard, in order.
struct AudioEvent {
  enum class Kind { Play, OneShot, Stop, Pause, UnPause, Pitch };
  Kind kind;
  std::string source;  // the source's object name and index on it, "obj#0"
  std::string clip;
  float volume = 1.f;
  float pitch = 1.f;
};

class AudioSource;

// Where the sources' calls go. Without one, the null back end records them in
// AudioSource::Heard(); a back end that is set receives them instead (so nothing piles up
// in the record while a real one plays).
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // `clip` is the clip the event is about (the one-shot's, else the source's).
  virtual void OnAudio(const AudioSource& source, const AudioEvent& event, const AudioClipRef& clip) = 0;
  virtual void OnGlobalPause(bool paused) { (void)paused; }
  // The source is going away: whatever it plays stops.
  virtual void OnSourceGone(const AudioSource& source) { (void)source; }
};

// An audio source: clip, loop, volume, pitch, play, one-shot, stop, pause, resume, and
// whether it ignores the global pause.
class AudioSource : public Component {
 public:
  ~AudioSource() override;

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

  // The global pause, the back end and the record below belong to the live engine and
  // start cleared with each engine.
  // The global pause: sources that do not ignore it fall silent (and drop one-shots).
  static void SetGlobalPause(bool paused);
  static bool GlobalPause();

  // The null back end's record of what played, the latest kHeardLimit events at most: a
  // session without a sound device (headless, offscreen) plays for hours, and the record
  // must not grow with it. Past the limit the older half is dropped.
  static constexpr size_t kHeardLimit = 256;
  static std::vector<AudioEvent>& Heard();
  // nullptr restores the null back end. The caller keeps the back end alive while set.
  static void SetBackend(AudioBackend* backend);
  static AudioBackend* Backend();

 private:
  void Record(AudioEvent::Kind kind, const AudioClipRef& c, float vol);
  std::string SourceName() const;

  void BeginDestroy() override;

  float pitch_ = 1.f;
  bool playing_ = false;
  bool paused_ = false;
};

}  // namespace engine
