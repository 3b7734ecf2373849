/*
 * Declares the audio behaviour and the state its calls share. Playing, stopping and pausing are
 * static, so callers need no object, while the switches are changed on the instance. The sources
 * exist from Awake() on, and the two function hooks let the UI toolkit be attached without this
 * header knowing it.
 */
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "framework/Session.h"

// Music, game sounds and interface sounds on the persistent root object, with the player's
// switches, an interruption state, per-key rate limits and a music pitch tween.
class SAudioManager : public engine::Behaviour {
 public:
  // These texts are the keys in the saved preferences; changing one loses the player's choice and
  // turns that switch back on.
  static constexpr const char* S_PREF_MUSIC_OPEN = "S_PREF_MUSIC_OPEN";
  static constexpr const char* S_PREF_SOUND_OPEN = "S_PREF_SOUND_OPEN";

  // curValue begins at 1 because the first tween takes it as its start. The times are in seconds.
  struct TweenItem {
    bool running = false;
    float startValue = 0.f, endValue = 0.f, curValue = 1.f, duration = 0.f, passTime = 0.f;
  };
  // `count` is the number of sounds not yet worn off, `limit` its ceiling, `duration` the seconds
  // until one wears off and `passTime` the time gathered towards that.
  struct LimitSoundItem {
    float passTime = 0.f;
    int32_t count = 0;
    float duration = 0.f;
    int32_t limit = 0;
  };

  // The UI toolkit's own sound playback, filled in when the toolkit is wired: play one
  // package sound by address (false when there is no such item), and its sound switch.
  static inline std::function<bool(const std::string& url)> PlayToolkitSound;
  // Held through a SessionValue, so it has to be dereferenced to test whether a function is set.
  static inline Orvane::SessionValue<std::function<void(bool soundOn)>> ApplyToolkitSoundSwitch;

  // Null before Awake() and again after OnDestroy().
  static SAudioManager* instance() { return s_instance; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  bool isMusicOpen() const { return _isMusicOpen; }
  void SetMusicOpen(bool open);
  bool isSoundOpen() const { return _isSoundOpen; }
  void SetSoundOpen(bool open);
  // The name of the last music accepted, which stays after StopMusic() and is also set while music
  // is switched off.
  const std::string& currentMusicName() const { return _currentMusicName; }

  static void PlayMusic(const std::string& name);
  static void PlayMusic(const engine::AudioClipRef& clip);
  static void StopMusic();
  static void MusicPitchTo(float endValue, float duration);

  static void PlaySound(const std::string& name);
  static void PlaySound(const engine::AudioClipRef& clip);
  static void PlayUISound(const std::string& name);
  static void PlayUISound(const engine::AudioClipRef& clip);
  static void PlayUiKitSound(const std::string& url);
  static void PlaySoundLimit(const engine::AudioClipRef& clip, const std::string& key, float duration, int32_t limit);
  static void PlaySoundLimit(const engine::AudioClipRef& clip, float duration, int32_t limit);
  static void PlaySoundLimit(const std::string& name, float duration, int32_t limit);
  static void PlayUISoundLimit(const engine::AudioClipRef& clip, const std::string& key, float duration, int32_t limit);
  static void PlayUISoundLimit(const engine::AudioClipRef& clip, float duration, int32_t limit);
  static void PlayUISoundLimit(const std::string& name, float duration, int32_t limit);
  static bool AllowPlaySoundLimit(const std::string& key);
  static bool AllowPlayUISoundLimit(const std::string& key);

  static void Pause();
  static void Resume();
  bool isPause() const { return _isPause; }

  engine::AudioSource* musicPlayer() const { return _musicPlayer; }
  engine::AudioSource* soundPlayer() const { return _soundPlayer; }
  engine::AudioSource* uiSoundPlayer() const { return _uiSoundPlayer; }

 private:
  void PlayMusicClip(const engine::AudioClipRef& clip);
  // `ui` selects the source, so it must agree with the table passed in.
  void Limited(std::map<std::string, LimitSoundItem>& table, const engine::AudioClipRef& clip, const std::string& key,
               float duration, int32_t limit, bool ui);
  void ApplyToolkitSwitch();
  void OnRunningChange();

  static inline Orvane::SessionPointer<SAudioManager> s_instance;

  // Components of the game object, which Awake() adds; this class does not delete them.
  engine::AudioSource* _musicPlayer = nullptr;
  engine::AudioSource* _soundPlayer = nullptr;
  engine::AudioSource* _uiSoundPlayer = nullptr;
  // Kept while music is off or stopped, for starting it again.
  engine::AudioClipRef _currentMusicClip;
  std::string _currentMusicName;
  bool _isMusicOpen = true;
  bool _isSoundOpen = true;
  // True from Play() until StopMusic(); an interruption leaves it as it is.
  bool _isMusicPlaying = false;
  // The interruption state is separate from the player's switches and is not saved.
  bool _isPause = false;
  TweenItem _musicPitchTween;
  // Keyed by the text given by the caller, or by the clip's name.
  std::map<std::string, LimitSoundItem> _limitSounds;
  std::map<std::string, LimitSoundItem> _uiLimitSounds;
};
