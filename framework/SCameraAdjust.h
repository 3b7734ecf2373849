#pragma once

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "framework/SEventDispatch.h"
#include "framework/Session.h"

namespace Orvane {

// Fits the game camera's field of view to screens taller than the 1080 x 1920 design, so
// that the level keeps its width; objects with SFieldOfViewSyncScale grow with it.
//
// The engine's level camera is orthographic and carries no field of view: its view height
// is fitted by the main scene with the same aspect factor (GameConst::SCREEN_PER), so this
// component leaves the camera's size alone (writing it too would fit the view twice) and
// keeps the fitted `fieldOfView` and `fixScale` for its followers.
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
  void OnDestroy() override;

  float fieldOfView = 60.f;
  float _maxScale = 1.5f;
  float fixScale = 1.f;
  Listener listener;

 private:
  float _rawFieldOfView = 60.f;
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
