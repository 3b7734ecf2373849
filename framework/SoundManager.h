#pragma once

// The older front end's own click-and-music component: a music source, a sound source, a
// click and a win clip, and two switches that live as long as the component (they are not
// the main game's stored music and sound switches, which SAudioManager keeps). The first
// one created is the instance and stays across scene changes; a later one removes its own
// object, so each of the front end's scenes can carry one.

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Ref.h"
#include "framework/Session.h"

class SoundManager : public engine::Behaviour {
 public:
  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("audSM", &SoundManager::audSM).Ref("audSS", &SoundManager::audSS);
  }

  static inline Orvane::SessionPointer<SoundManager> Instance;

  engine::Ref<engine::AudioSource> audSM;  // music
  engine::Ref<engine::AudioSource> audSS;  // sounds
  engine::AudioClipRef audClick;
  engine::AudioClipRef audWin;
  bool isMusic = true;
  bool isSound = true;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Music plays exactly while isMusic is on.
  void PlayMusic();
  void ChangeIsMusic(bool on);
  void ChangeIsSound(bool on) { isSound = on; }
  // One shot on the sound source while isSound is on.
  void PlayAud(const engine::AudioClipRef& clip);
  void PlayClick() { PlayAud(audClick); }
  void PlayWin() { PlayAud(audWin); }

  // The click of the instance, when there is one: what every button of the front end plays.
  static void Click() {
    if (SoundManager* s = Instance) s->PlayClick();
  }
};
