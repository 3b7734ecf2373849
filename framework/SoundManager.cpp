/*
 * Keeps one instance across scene changes and sends every music change through PlayMusic, which
 * brings the music source in line with isMusic.
 */
#include "framework/SoundManager.h"

#include "engine/GameObject.h"

void SoundManager::Awake() {
  if (Instance != nullptr && Instance != this) {
    engine::Destroy(gameObject());
    return;
  }
  Instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

void SoundManager::Start() {
  // A duplicate may still reach Start after Awake asked for its destruction; the check keeps it
  // from starting a second track.
  if (Instance == this) PlayMusic();
}

void SoundManager::OnDestroy() {
  // A duplicate being destroyed must leave the surviving instance's pointer alone.
  if (Instance == this) Instance = nullptr;
}

void SoundManager::PlayMusic() {
  engine::AudioSource* music = audSM.get();
  if (music == nullptr) return;
  if (isMusic) {
    // Repeated calls leave music that has already started untouched.
    if (!music->isStarted()) music->Play();
  } else {
    music->Stop();
  }
}

void SoundManager::ChangeIsMusic(bool on) {
  isMusic = on;
  PlayMusic();
}

void SoundManager::PlayAud(const engine::AudioClipRef& clip) {
  engine::AudioSource* sound = audSS.get();
  if (!isSound || sound == nullptr || !clip) return;
  sound->PlayOneShot(clip, 1.f);
}
