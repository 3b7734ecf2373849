/*
 * Plays music on one looping source, and game and interface sounds as one-shots on two others. The
 * static calls reach the object through s_instance, which Awake() sets along with the sources and
 * the saved switches, and they play nothing while it is null. A request passes the switches, in
 * some cases the interruption state and a per-key count, before it reaches a source. Update()
 * lowers those counts over time and moves the music pitch.
 */
#include "framework/SAudioManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "framework/EngineAccess.h"
#include "framework/SPlayer.h"

using engine::AudioClipRef;
using engine::AudioSource;
using Orvane::EngineAccess;
using Orvane::SPlayer;

void SAudioManager::Awake() {
  s_instance = this;
  _musicPlayer = gameObject()->AddComponent<AudioSource>();
  _musicPlayer->loop = true;
  // Music and interface sounds are set to ignore the listener pause, which leaves the global pause
  // to the game sounds. This is why Pause() also has to halt the music source itself.
  _musicPlayer->ignoreListenerPause = true;
  _soundPlayer = gameObject()->AddComponent<AudioSource>();
  _soundPlayer->bypassEffects = true;
  _uiSoundPlayer = gameObject()->AddComponent<AudioSource>();
  _uiSoundPlayer->ignoreListenerPause = true;
  _uiSoundPlayer->bypassEffects = true;
  engine::Preferences& prefs = EngineAccess::Prefs();
  // A switch that was never saved counts as on, and a stored value other than 1 as off.
  _isMusicOpen = prefs.GetInt(S_PREF_MUSIC_OPEN, 1) == 1;
  _isSoundOpen = prefs.GetInt(S_PREF_SOUND_OPEN, 1) == 1;
}

void SAudioManager::Start() {
  // The callback captures `this`, so OnDestroy() must remove it under the same key before the
  // object goes away.
  SPlayer::listener().OnRunningChange(this, [this] { OnRunningChange(); });
  ApplyToolkitSwitch();
}

void SAudioManager::OnDestroy() {
  SPlayer::listener().Remove(this);
  // Cleared only if it still points here, so a newer object that has taken over in its Awake()
  // stays installed.
  if (s_instance == this) s_instance = nullptr;
}

void SAudioManager::OnRunningChange() {
  if (_isSoundOpen) AudioSource::SetGlobalPause(!SPlayer::isRunning());
}

void SAudioManager::ApplyToolkitSwitch() {
  // The function stays empty until the toolkit is wired, and calling an empty std::function
  // throws.
  if (*ApplyToolkitSoundSwitch) ApplyToolkitSoundSwitch(_isSoundOpen);
}

void SAudioManager::SetMusicOpen(bool open) {
  if (open == _isMusicOpen) return;
  // Must change before PlayMusicClip() below, which checks it. Music asked for while the switch
  // was off was remembered and starts now, from a fresh Play().
  _isMusicOpen = open;
  engine::Preferences& prefs = EngineAccess::Prefs();
  prefs.SetInt(S_PREF_MUSIC_OPEN, open ? 1 : 0);
  prefs.Save();
  if (!open) {
    StopMusic();
  } else if (_currentMusicClip) {
    PlayMusicClip(_currentMusicClip);
  }
}

void SAudioManager::SetSoundOpen(bool open) {
  if (open == _isSoundOpen) return;
  // Later requests are refused by this flag; one-shots already sounding on the two sources are not
  // stopped here.
  _isSoundOpen = open;
  engine::Preferences& prefs = EngineAccess::Prefs();
  prefs.SetInt(S_PREF_SOUND_OPEN, open ? 1 : 0);
  prefs.Save();
  ApplyToolkitSwitch();
}

// [SECTION] Music

void SAudioManager::PlayMusicClip(const AudioClipRef& clip) {
  // Remembered even when music is off, so that SetMusicOpen(true) knows what to start.
  _currentMusicClip = clip;
  if (_isMusicOpen && _musicPlayer != nullptr) {
    _musicPlayer->Stop();
    _musicPlayer->clip = clip;
    _musicPlayer->Play();
    _isMusicPlaying = true;
  }
}

void SAudioManager::PlayMusic(const std::string& name) {
  if (s_instance == nullptr || name.empty()) return;
  AudioClipRef clip = engine::AudioClips::Load(name);
  // An unknown name leaves the current music playing and its name unchanged.
  if (!clip) {
    engine::Log::Error("AudioManager->PlayMusic not found audio:" + name);
    return;
  }
  s_instance->_currentMusicName = name;
  s_instance->PlayMusicClip(clip);
}

void SAudioManager::PlayMusic(const AudioClipRef& clip) {
  if (s_instance == nullptr || !clip) return;
  s_instance->_currentMusicName = clip->name;
  s_instance->PlayMusicClip(clip);
}

void SAudioManager::StopMusic() {
  // The clip and its name are kept, which lets SetMusicOpen(true) start the same music again.
  if (s_instance == nullptr || !s_instance->_isMusicPlaying) return;
  s_instance->_musicPlayer->Stop();
  s_instance->_isMusicPlaying = false;
}

void SAudioManager::MusicPitchTo(float endValue, float duration) {
  if (s_instance == nullptr) return;
  TweenItem& t = s_instance->_musicPitchTween;
  // Starts from the pitch reached so far, so a new target in mid-tween causes no jump: a tween
  // from 1 to 2 replaced halfway goes on from 1.5.
  t.startValue = t.curValue;
  t.endValue = endValue;
  t.duration = duration;
  t.passTime = 0.f;
  t.running = true;
}

// [SECTION] Sounds

void SAudioManager::PlaySound(const AudioClipRef& clip) {
  if (s_instance == nullptr || !s_instance->_isSoundOpen || !clip) return;
  s_instance->_soundPlayer->PlayOneShot(clip, 1.f);
}

void SAudioManager::PlaySound(const std::string& name) { PlaySound(engine::AudioClips::Load(name)); }

void SAudioManager::PlayUISound(const AudioClipRef& clip) {
  // The interface source ignores the listener pause, so an interruption has to be tested here to
  // keep new sounds out.
  if (s_instance == nullptr || !s_instance->_isSoundOpen || !clip || s_instance->_isPause) return;
  s_instance->_uiSoundPlayer->PlayOneShot(clip, 1.f);
}

void SAudioManager::PlayUISound(const std::string& name) { PlayUISound(engine::AudioClips::Load(name)); }

void SAudioManager::PlayUiKitSound(const std::string& url) {
  if (s_instance == nullptr || !s_instance->_isSoundOpen || s_instance->_isPause) return;
  // The result is dropped, so an address the toolkit does not know gives no message here.
  if (PlayToolkitSound) PlayToolkitSound(url);
}

// Plays the clip only while its key has room. With limit 2, two quick requests raise the count to
// 1 and then 2, and a third is dropped until Update() has lowered the count.
void SAudioManager::Limited(std::map<std::string, LimitSoundItem>& table, const AudioClipRef& clip,
                            const std::string& key, float duration, int32_t limit, bool ui) {
  if (_soundPlayer == nullptr || !_isSoundOpen || _isPause || !clip) return;
  auto it = table.find(key);
  if (it == table.end()) {
    table[key] = LimitSoundItem{0.f, 1, duration, limit};
  } else {
    // The latest caller's duration and limit replace the stored ones, also when this request is
    // then dropped.
    it->second.duration = duration;
    it->second.limit = limit;
    if (it->second.count >= limit) return;
    ++it->second.count;
  }
  (ui ? _uiSoundPlayer : _soundPlayer)->PlayOneShot(clip, 1.f);
}

void SAudioManager::PlaySoundLimit(const AudioClipRef& clip, const std::string& key, float duration, int32_t limit) {
  // Game and interface sounds count in separate tables, so the same key in both does not share a
  // limit.
  if (s_instance != nullptr) s_instance->Limited(s_instance->_limitSounds, clip, key, duration, limit, false);
}
void SAudioManager::PlaySoundLimit(const AudioClipRef& clip, float duration, int32_t limit) {
  // The clip's name serves as the key, so different clips of one name share a count.
  if (clip) PlaySoundLimit(clip, clip->name, duration, limit);
}
void SAudioManager::PlaySoundLimit(const std::string& name, float duration, int32_t limit) {
  if (s_instance == nullptr) return;
  AudioClipRef clip = engine::AudioClips::Load(name);
  if (!clip) {
    engine::Log::Error("AudioManager->not found audio:" + name);
    return;
  }
  PlaySoundLimit(clip, name, duration, limit);
}
void SAudioManager::PlayUISoundLimit(const AudioClipRef& clip, const std::string& key, float duration, int32_t limit) {
  if (s_instance != nullptr) s_instance->Limited(s_instance->_uiLimitSounds, clip, key, duration, limit, true);
}
void SAudioManager::PlayUISoundLimit(const AudioClipRef& clip, float duration, int32_t limit) {
  if (clip) PlayUISoundLimit(clip, clip->name, duration, limit);
}
void SAudioManager::PlayUISoundLimit(const std::string& name, float duration, int32_t limit) {
  if (s_instance == nullptr) return;
  AudioClipRef clip = engine::AudioClips::Load(name);
  if (!clip) {
    engine::Log::Error("AudioManager->not found audio:" + name);
    return;
  }
  PlayUISoundLimit(clip, name, duration, limit);
}

// Only asks: it does not count a sound, and looks at neither the sound switch nor the interruption
// state. A key not seen yet is allowed.
bool SAudioManager::AllowPlaySoundLimit(const std::string& key) {
  if (s_instance == nullptr) return true;
  auto it = s_instance->_limitSounds.find(key);
  return it == s_instance->_limitSounds.end() || it->second.count < it->second.limit;
}
bool SAudioManager::AllowPlayUISoundLimit(const std::string& key) {
  if (s_instance == nullptr) return true;
  auto it = s_instance->_uiLimitSounds.find(key);
  return it == s_instance->_uiLimitSounds.end() || it->second.count < it->second.limit;
}

// [SECTION] Interruption

void SAudioManager::Pause() {
  // Pauses do not nest: a second Pause() does nothing, and one Resume() ends them all.
  if (s_instance == nullptr || s_instance->_isPause) return;
  s_instance->_isPause = true;
  s_instance->_musicPlayer->Pause();
  AudioSource::SetGlobalPause(true);
}

void SAudioManager::Resume() {
  if (s_instance == nullptr || !s_instance->_isPause) return;
  s_instance->_isPause = false;
  s_instance->_musicPlayer->UnPause();
  AudioSource::SetGlobalPause(false);
}

// [SECTION] Frame

void SAudioManager::Update() {
  const float dt = engine::Engine::Current().GetTime().deltaTime();
  for (auto* table : {&_limitSounds, &_uiLimitSounds}) {
    for (auto& [key, item] : *table) {
      item.passTime += dt;
      // Each full duration takes one sound off the count. With duration 0.5 and count 2, the count
      // is 1 after about half a second and 0 after a second. At most one is taken per frame, and
      // time beyond the duration is dropped.
      if (item.passTime >= item.duration) {
        item.passTime = 0.f;
        item.count = item.count - 1 > 0 ? item.count - 1 : 0;
      }
    }
  }
  TweenItem& t = _musicPitchTween;
  if (t.running && _musicPlayer != nullptr) {
    t.passTime += dt;
    if (t.passTime >= t.duration) {
      // Cut to the duration so that the last step lands on the end value and does not overshoot.
      t.passTime = t.duration;
      t.running = false;
    }
    // From 1 to 2 over 4 seconds, the pitch after 1 second is 1 + 1 * 1 / 4 = 1.25. A duration of
    // zero or less goes straight to the end value, which also avoids dividing by zero.
    t.curValue = t.duration > 0.f ? t.startValue + (t.endValue - t.startValue) * t.passTime / t.duration : t.endValue;
    _musicPlayer->SetPitch(t.curValue);
  }
}
