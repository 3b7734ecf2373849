/*
 * Plays engine audio sources through SDL_mixer and remembers, for each source, the channel and
 * chunk it last got. Events arrive through the back end callbacks; a handler looks up the source's
 * entry and asks the mixer whether that channel still carries that chunk before it halts, pauses
 * or resumes it. Decoded chunks are kept by file for the life of the object and freed at its end,
 * after the channels are halted. One-shots and package files take a free channel and are not
 * tracked, so later events of a source do not reach them.
 */
#include "render/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/Log.h"

namespace render {

MixerAudio::MixerAudio(std::filesystem::path clipsRoot) : root_(std::move(clipsRoot)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::Log::Warning(std::string("render: no audio (") + SDL_GetError() + "); sounds are skipped");
  } else if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    engine::Log::Warning(std::string("render: no audio device (") + Mix_GetError() + "); sounds are skipped");
    // Undone here because the destructor returns early when not ready and would leave the
    // subsystem open.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  } else {
    ready_ = true;
    // At most 32 sounds play at once; with no channel free, Mix_PlayChannel gives -1 and the new
    // sound is dropped.
    Mix_AllocateChannels(32);
  }
  // Installed even without a device: the callbacks then return on ready_.
  engine::AudioSource::SetBackend(this);
}

MixerAudio::~MixerAudio() {
  // Another back end may have taken over since; it must stay installed.
  if (engine::AudioSource::Backend() == this) engine::AudioSource::SetBackend(nullptr);
  if (!ready_) return;
  Mix_HaltChannel(-1);
  for (auto& [file, chunk] : chunks_) {
    if (chunk != nullptr) Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(
      SDL_INIT_AUDIO);  // The last part of SDL to go takes the rest with it (its connections to the desktop).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// Engine volume 0..1 to the mixer's 0..128: 0.5 gives 64, and 1.7 is clamped to 128.
int MixerAudio::Volume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }

Mix_Chunk* MixerAudio::ChunkFile(const std::filesystem::path& file) {
  const std::string key = file.string();
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
  // The file is closed here rather than by the mixer, which leaks it when decoding fails.
  SDL_RWops* rw = SDL_RWFromFile(key.c_str(), "rb");
  Mix_Chunk* c = rw != nullptr ? Mix_LoadWAV_RW(rw, 0) : nullptr;
  if (c == nullptr) engine::Log::Warning("render: cannot play " + key + " (" + Mix_GetError() + "); skipped");
  if (rw != nullptr) SDL_RWclose(rw);
  chunks_[key] = c;
  return c;
}

Mix_Chunk* MixerAudio::Chunk(const std::string& path) {
  for (const char* ext : {".ogg", ".wav", ".mp3"}) {
    std::error_code ec;
    const auto file = root_ / (path + ext);
    if (std::filesystem::is_regular_file(file, ec)) return ChunkFile(file);
  }
  // The prefix keeps a missing clip's entry apart from those of real files. It only silences
  // repeated warnings: the folder is searched again on each call, so a file added later is found.
  const std::string key = "clip:" + path;
  if (!chunks_.contains(key)) {
    engine::Log::Warning("render: no audio file for the clip '" + path + "' under " + root_.string() + "; skipped");
    chunks_[key] = nullptr;
  }
  return nullptr;
}

// Entries outlive their sounds, and the mixer hands a finished channel to the next sound, so the
// number alone proves nothing. A paused channel still counts as playing here.
bool MixerAudio::Owns(const Playing& p) const {
  return p.channel >= 0 && Mix_Playing(p.channel) != 0 && Mix_GetChunk(p.channel) == p.chunk;
}

int MixerAudio::ChannelOf(const engine::AudioSource& source) const {
  auto it = playing_.find(&source);
  return it != playing_.end() && Owns(it->second) ? it->second.channel : -1;
}

void MixerAudio::PlayFile(const std::filesystem::path& root, const std::string& file, float volume) {
  // Under a global pause the sound is dropped, not held back: no entry exists through which it
  // could be resumed.
  if (!ready_ || engine::AudioSource::GlobalPause()) return;
  Mix_Chunk* c = ChunkFile(root / file);
  if (c == nullptr) return;
  const int ch = Mix_PlayChannel(-1, c, 0);
  if (ch >= 0) Mix_Volume(ch, Volume(volume));
}

void MixerAudio::OnAudio(const engine::AudioSource& source, const engine::AudioEvent& event,
                         const engine::AudioClipRef& clip) {
  if (!ready_) return;
  using Kind = engine::AudioEvent::Kind;
  auto it = playing_.find(&source);
  const bool owns = it != playing_.end() && Owns(it->second);
  switch (event.kind) {
    case Kind::Play: {
      if (owns) Mix_HaltChannel(it->second.channel);
      if (!clip) return;
      Mix_Chunk* c = Chunk(clip->path);
      if (c == nullptr) return;
      const int ch = Mix_PlayChannel(-1, c, source.loop ? -1 : 0);
      if (ch < 0) return;
      Mix_Volume(ch, source.mute ? 0 : Volume(source.volume));
      // Starts held, with its entry recorded, so that OnGlobalPause(false) can let it go.
      if (engine::AudioSource::GlobalPause() && !source.ignoreListenerPause) Mix_Pause(ch);
      playing_[&source] = {ch, c};
      return;
    }
    case Kind::OneShot: {
      if (!clip) return;
      Mix_Chunk* c = Chunk(clip->path);
      if (c == nullptr) return;
      const int ch = Mix_PlayChannel(-1, c, 0);
      if (ch >= 0) Mix_Volume(ch, Volume(event.volume));
      return;
    }
    case Kind::Stop:
      if (owns) Mix_HaltChannel(it->second.channel);
      if (it != playing_.end()) playing_.erase(it);
      return;
    case Kind::Pause:
      if (owns) Mix_Pause(it->second.channel);
      return;
    case Kind::UnPause:
      // The global pause outranks the source's own; OnGlobalPause resumes the channel when it
      // lifts.
      if (owns && !(engine::AudioSource::GlobalPause() && !source.ignoreListenerPause)) Mix_Resume(it->second.channel);
      return;
    case Kind::Pitch: return;  // the mixer has no pitch
  }
}

void MixerAudio::OnGlobalPause(bool paused) {
  if (!ready_) return;
  for (const auto& [source, p] : playing_) {
    if (!Owns(p) || source->ignoreListenerPause) continue;
    if (paused) {
      Mix_Pause(p.channel);
    } else if (source->isPlaying()) {
      Mix_Resume(p.channel);
    }
  }
}

// The map is keyed by address and OnGlobalPause dereferences its keys, so the entry has to go with
// the source.
void MixerAudio::OnSourceGone(const engine::AudioSource& source) {
  auto it = playing_.find(&source);
  if (it == playing_.end()) return;
  if (ready_ && Owns(it->second)) Mix_HaltChannel(it->second.channel);
  playing_.erase(it);
}

}  // namespace render
