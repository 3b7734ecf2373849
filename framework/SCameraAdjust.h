#pragma once

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "framework/SEventDispatch.h"
#include "framework/Session.h"

namespace Orvane {

// Fits the game camera's view to screens taller than the 1080 x 1920 design, so that the
// level keeps its width; objects with SFieldOfViewSyncScale grow with it.
//
// The engine's level camera is orthographic and carries no field of view: the component
// keeps the fitted `fieldOfView` for its followers and scales the view height of the camera
// on its object (`orthographicSize`) by the same factor, from the value it was authored with.
// A window can change size while the game runs, so the fit is made again when the screen
// size changes.
class SCameraAdjust : public engine::Behaviour {
 public:
  static void DeclareFields(engine::FieldTable& f) {
    f.Value("fieldOfView", &SCameraAdjust::fieldOfView).Value("_maxScale", &SCameraAdjust::_maxScale);
  }

  class Listener : public SEventDispatch<int> {
   public:
    static constexpr int kFieldOfViewUpdate = 0;
    bool isFinishScale = false;
    // Also runs at once when the fitting is already done.
    void OnFieldOfViewUpdate(const void* objKey, Callback callback);
  };

  // The design-height factor for a screen of width x height pixels, capped at maxScale.
  static float FitScale(int width, int height, float maxScale);

  static SCameraAdjust* instance() { return _sInstance; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  float fieldOfView = 60.f;
  float _maxScale = 1.5f;
  float fixScale = 1.f;
  Listener listener;

 private:
  void Fit(int width, int height);
  static void ScreenSize(int& width, int& height);

  float _rawFieldOfView = 60.f;
  float _rawOrthographicSize = 0.f;  // 0: no camera on the object
  int _fittedWidth = 0, _fittedHeight = 0;
  static inline SessionPointer<SCameraAdjust> _sInstance;
};

// Scales its object with the camera fitter's factor, from the scale it was authored with.
class SFieldOfViewSyncScale : public engine::Behaviour {
 public:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Apply();
  engine::Vector3 _rawScale;
};

}  // namespace Orvane
