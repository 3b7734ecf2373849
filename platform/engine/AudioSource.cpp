#include "engine/AudioSource.h"

#include <system_error>

#include "engine/GameObject.h"

namespace engine {

namespace {

struct ClipState {
  std::filesystem::path root;
  AudioClips::Resolver resolver;
};
ClipState& Clips() {
  static ClipState state;
  return state;
}

bool g_globalPause = false;
AudioBackend* g_backend = nullptr;

std::string LastElement(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

AudioClipRef AudioClips::Load(std::string_view path) {
  if (path.empty()) return nullptr;
  if (Clips().resolver) return Clips().resolver(path);
  if (Clips().root.empty()) return nullptr;
  if (path.find("..") != std::string_view::npos) return nullptr;
  for (const char* ext : {".ogg", ".wav", ".mp3"}) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(Clips().root / (std::string(path) + ext), ec)) {
      return std::make_shared<const AudioClip>(AudioClip{LastElement(path), std::string(path)});
    }
  }
  return nullptr;
}

void AudioClips::SetRoot(std::filesystem::path root) { Clips().root = std::move(root); }
void AudioClips::SetResolver(Resolver resolver) { Clips().resolver = std::move(resolver); }

std::vector<AudioEvent>& AudioSource::Heard() {
  static std::vector<AudioEvent> heard;
  return heard;
}

void AudioSource::SetGlobalPause(bool paused) {
  const bool changed = paused != g_globalPause;
  g_globalPause = paused;
  if (changed && g_backend != nullptr) g_backend->OnGlobalPause(paused);
}

void AudioSource::SetBackend(AudioBackend* backend) { g_backend = backend; }
AudioBackend* AudioSource::Backend() { return g_backend; }

void AudioSource::BeginDestroy() {
  if (g_backend != nullptr) g_backend->OnSourceGone(*this);
}

AudioSource::~AudioSource() {
  if (g_backend != nullptr) g_backend->OnSourceGone(*this);
}
bool AudioSource::GlobalPause() { return g_globalPause; }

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
  if (g_backend != nullptr) {
    g_backend->OnAudio(*this, e, c);
  } else {
    Heard().push_back(std::move(e));
  }
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = pitch;
  Record(AudioEvent::Kind::Pitch, clip, volume);
}

void AudioSource::Play() {
  playing_ = true;
  paused_ = false;
  Record(AudioEvent::Kind::Play, clip, volume);
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
  if (!oneShot || mute) return;
  if (g_globalPause && !ignoreListenerPause) return;
  Record(AudioEvent::Kind::OneShot, oneShot, volume * volumeScale);
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  Record(AudioEvent::Kind::Stop, clip, volume);
}

void AudioSource::Pause() {
  paused_ = true;
  Record(AudioEvent::Kind::Pause, clip, volume);
}

void AudioSource::UnPause() {
  paused_ = false;
  Record(AudioEvent::Kind::UnPause, clip, volume);
}

}  // namespace engine
