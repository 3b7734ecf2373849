/*
 * Computes one scale factor from the screen's shape and passes it to the objects that follow it.
 * SCameraAdjust::Start() stores the factor and then emits the update event, on which each follower
 * scales itself. The two Start() calls may come in either order, because a late listener is called
 * at once.
 */
#include "framework/SCameraAdjust.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "framework/CsText.h"
#include "framework/Util.h"
#include "ui/Stage.h"

namespace Orvane {

void SCameraAdjust::Listener::OnFieldOfViewUpdate(const void* objKey, Callback callback) {
  // Has to run before the move below, which gives the callback away.
  if (isFinishScale && callback) callback();
  Add(objKey, kFieldOfViewUpdate, std::move(callback));
}

float SCameraAdjust::FitScale(int width, int height, float maxScale) {
  if (width <= 0 || height <= 0) return 1.f;
  const double w = width;
  const double h = height;
  // At 1080 x 2400 the design height is 2400 and the factor 1.25; at 1080 x 1920 or wider shapes
  // it is 1.
  const double designHeight = h / w > 1920.0 / 1080.0 ? std::round(1080.0 / w * h) : 1920.0;
  const float factor = static_cast<float>(designHeight / 1920.0);
  return factor > maxScale ? maxScale : factor;
}

void SCameraAdjust::Awake() {
  _sInstance = this;
  _rawFieldOfView = fieldOfView;
}

void SCameraAdjust::Start() {
  // The screen in pixels: the UI stage follows the window; without one, the design size.
  int w = 1080, h = 1920;
  if (ui::Stage::HasCurrent()) {
    const ui::Vec2 s = ui::Stage::Current().screenSize();
    w = static_cast<int>(s.x);
    h = static_cast<int>(s.y);
  }
  const float factor = FitScale(w, h, _maxScale);
  if (Util::IsLog) engine::Log::Info("CameraAdjust.fieldOfView:" + CsText(factor));
  fixScale = factor;
  fieldOfView = factor * _rawFieldOfView;
  listener.isFinishScale = true;
  listener.EmitEvent(Listener::kFieldOfViewUpdate);
}

void SCameraAdjust::OnDestroy() {
  if (_sInstance == this) _sInstance = nullptr;
}

// Apply() multiplies this first scale, so repeated updates do not build up.
void SFieldOfViewSyncScale::Awake() { _rawScale = gameObject()->transform().localScale(); }

void SFieldOfViewSyncScale::Start() {
  if (SCameraAdjust* fitter = SCameraAdjust::instance()) fitter->listener.OnFieldOfViewUpdate(this, [this] { Apply(); });
}

void SFieldOfViewSyncScale::OnDestroy() {
  if (SCameraAdjust* fitter = SCameraAdjust::instance()) fitter->listener.Remove(this);
}

void SFieldOfViewSyncScale::Apply() {
  SCameraAdjust* fitter = SCameraAdjust::instance();
  if (fitter == nullptr) return;
  const float f = fitter->fixScale;
  gameObject()->transform().SetLocalScale({_rawScale.x * f, _rawScale.y * f, _rawScale.z * f});
}

}  // namespace Orvane
