#pragma once

// Small behaviours that authored scenes and templates attach to objects; no code of the
// game creates them. Their loops run on the tween library directly, so they keep running
// while a dialog is open.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "framework/Session.h"
#include "tween/Tween.h"

// Destroys its object `time` seconds after it starts.
class AutoDestroy : public engine::Behaviour {
 public:
  static void DeclareFields(engine::FieldTable& f) { f.Value("time", &AutoDestroy::time); }
  void Start() override;

  float time = 1.f;
};

// Pulses the object's scale to `scaleNum` and back, one second each way, for ever.
class BreathingAnim : public engine::Behaviour {
 public:
  static void DeclareFields(engine::FieldTable& f) { f.Value("scaleNum", &BreathingAnim::scaleNum); }
  void Start() override;
  void Update() override {}
  void OnDestroy() override;

  float scaleNum = 0.f;
};

// Pops the object in when it starts: its scale grows from the authored one to `toScale` in
// `time` seconds with a small overshoot (so it shows small from its first frame on); with a
// `shake` above 0 it then sways `shake` units sideways and back `shakeCount` times,
// `shakeTime` seconds each way. The verdict marks use it.
class PopIn : public engine::Behaviour {
 public:
  static void DeclareFields(engine::FieldTable& f) {
    f.Value("time", &PopIn::time)
        .Value("toScale", &PopIn::toScale)
        .Value("shake", &PopIn::shake)
        .Value("shakeCount", &PopIn::shakeCount)
        .Value("shakeTime", &PopIn::shakeTime);
  }
  void Start() override;
  void Update() override {}
  void OnDestroy() override;

  float time = 0.2f;
  float toScale = 1.f;
  float shake = 0.f;
  int shakeCount = 2;
  float shakeTime = 0.05f;
};

// Fades the object's sprite to alpha `fadeNum` and back, one second each way, for ever.
class FadeAnim : public engine::Behaviour {
 public:
  static void DeclareFields(engine::FieldTable& f) { f.Value("fadeNum", &FadeAnim::fadeNum); }
  void Start() override;
  void Update() override {}
  void OnDestroy() override;

  float fadeNum = 0.f;

 private:
  tween::Tween mTw;
};

// A developer tool: while `snap` is on, saves a screenshot every half second as
// "<folder>/<frame, 4 digits at least> shot.png".
class ScreenshotRecorder : public engine::Behaviour {
 public:
  static void DeclareFields(engine::FieldTable& f) {
    f.Value("folder", &ScreenshotRecorder::folder)
        .Value("frameRate", &ScreenshotRecorder::frameRate)
        .Value("snap", &ScreenshotRecorder::snap)
        .Value("timecheck", &ScreenshotRecorder::timecheck);
  }
  // Saves the window's picture to the file; set by the window once it exists.
  static inline Orvane::SessionValue<std::function<bool(const std::filesystem::path&)>> CaptureScreenshot;
  static std::string ShotName(const std::string& folder, int64_t frame);

  void Start() override;
  void Update() override;

  std::string folder = "ScreenshotFolder";
  int frameRate = 1;  // kept for authored scenes; the interval is fixed
  bool snap = false;
  float timecheck = 0.f;

 private:
  bool _warnedNoWindow = false;
};

// Smoothed frame time and the label the UI pass draws with it.
class FPSDisplay : public engine::Behaviour {
 public:
  void Update() override;

  float smoothedDeltaTime() const { return _deltaTime; }
  // "12.3 ms (81 fps)".
  std::string Text() const;
  // Bold, red, upper left, in a strip 200 pixels above the bottom edge.
  struct Label {
    float x, y, width, height;
    int fontSize;
  };
  static Label Layout(int screenWidth, int screenHeight);

 private:
  float _deltaTime = 0.f;
};
