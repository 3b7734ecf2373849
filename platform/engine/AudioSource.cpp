/*
 * Turns calls on audio sources into events and finds clips by path; no sound is decoded or mixed
 * here. Playback calls update the source's flags and then go through Record, which hands the event
 * to the back end or, without one, appends it to a bounded list. That shared state belongs to the
 * current engine, so loading and recording need one, while destruction and the pause query also
 * work without.
 */
#include "engine/AudioSource.h"

#include <system_error>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

namespace {

// The live engine's audio: the clip resolver, the global pause, the back end and the null
// back end's record, so the next engine starts silent, unpaused and with none of them.
struct AudioState {
  explicit AudioState(Engine&) {}
  AudioClips::Resolver resolver;
  bool globalPause = false;
  // Not owned: whoever sets it must reset it with SetBackend(nullptr) before destroying it.
  AudioBackend* backend = nullptr;
  std::vector<AudioEvent> heard;
};
AudioState& Audio() { return Engine::Current().Extension<AudioState>(); }
// For the paths that also run without an engine (a source freed after it): nothing set.
AudioState* AudioIfAny() { return Engine::HasCurrent() ? &Audio() : nullptr; }

AudioBackend* CurrentBackend() {
  AudioState* a = AudioIfAny();
  return a != nullptr ? a->backend : nullptr;
}

// "sfx/ui/click" gives "click"; a path without a slash is returned whole.
std::string LastElement(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

AudioClipRef AudioClips::Load(std::string_view path) {
  if (path.empty()) return nullptr;
  // A resolver replaces the disk search entirely, including the path checks below.
  if (Audio().resolver) return Audio().resolver(path);
  const std::filesystem::path& root = Engine::Current().GetResources().AssetsPath();
  if (root.empty()) return nullptr;
  if (path.find("..") != std::string_view::npos) return nullptr;
  // The extension only proves that a file exists; the clip keeps the path without it, so
  // "click.ogg" and "click.wav" give equal clips.
  for (const char* ext : {".ogg", ".wav", ".mp3"}) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(root / (std::string(path) + ext), ec)) {
      return std::make_shared<const AudioClip>(AudioClip{LastElement(path), std::string(path)});
    }
  }
  return nullptr;
}

void AudioClips::SetResolver(Resolver resolver) { Audio().resolver = std::move(resolver); }

std::vector<AudioEvent>& AudioSource::Heard() { return Audio().heard; }

void AudioSource::SetGlobalPause(bool paused) {
  AudioState& a = Audio();
  // The back end hears only real changes; repeating the same value is silent.
  const bool changed = paused != a.globalPause;
  a.globalPause = paused;
  if (changed && a.backend != nullptr) a.backend->OnGlobalPause(paused);
}

void AudioSource::SetBackend(AudioBackend* backend) { Audio().backend = backend; }
AudioBackend* AudioSource::Backend() { return CurrentBackend(); }

void AudioSource::BeginDestroy() {
  if (AudioBackend* b = CurrentBackend()) b->OnSourceGone(*this);
}

// BeginDestroy may already have reported this source, so a back end must accept OnSourceGone twice
// for one source.
AudioSource::~AudioSource() {
  if (AudioBackend* b = CurrentBackend()) b->OnSourceGone(*this);
}
bool AudioSource::GlobalPause() {
  AudioState* a = AudioIfAny();
  return a != nullptr && a->globalPause;
}

// The number is the position among the object's audio sources: the third on "Sfx" is "Sfx#2".
// Without an object the result is "?#0".
std::string AudioSource::SourceName() const {
  std::string name = gameObject() != nullptr ? gameObject()->name() : "?";
  int index = 0;
  if (gameObject() != nullptr) {
    auto all = gameObject()->GetComponents<AudioSource>();
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i] == this) index = static_cast<int>(i);
    }
  }
  return name + "#" + std::to_string(index);
}

void AudioSource::Record(AudioEvent::Kind kind, const AudioClipRef& c, float vol) {
  AudioEvent e{kind, SourceName(), c ? c->name : "", vol, pitch_};
  AudioState& a = Audio();
  if (a.backend != nullptr) {
    a.backend->OnAudio(*this, e, c);
  } else {
    // Drops the older half at once, so the list never exceeds the limit and the remaining events
    // aren't shifted on every call.
    if (a.heard.size() >= kHeardLimit) {
      a.heard.erase(a.heard.begin(), a.heard.begin() + static_cast<std::ptrdiff_t>(kHeardLimit / 2));
    }
    a.heard.push_back(std::move(e));
  }
}

void AudioSource::SetPitch(float pitch) {
  // Must be set before Record, which copies pitch_ into the event.
  pitch_ = pitch;
  Record(AudioEvent::Kind::Pitch, clip, volume);
}

void AudioSource::Play() {
  playing_ = true;
  paused_ = false;
  Record(AudioEvent::Kind::Play, clip, volume);
}

// A one-shot refused by mute or the global pause is dropped, not queued for later. The volumes
// multiply: 0.5 scaled by 0.5 is recorded as 0.25.
void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
  if (!oneShot || mute) return;
  if (GlobalPause() && !ignoreListenerPause) return;
  Record(AudioEvent::Kind::OneShot, oneShot, volume * volumeScale);
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  Record(AudioEvent::Kind::Stop, clip, volume);
}

void AudioSource::Pause() {
  // playing_ stays as it was, so UnPause only has to clear this flag.
  paused_ = true;
  Record(AudioEvent::Kind::Pause, clip, volume);
}

void AudioSource::UnPause() {
  paused_ = false;
  Record(AudioEvent::Kind::UnPause, clip, volume);
}

}  // namespace engine
