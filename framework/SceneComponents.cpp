/*
 * Implements small behaviours for scene objects: timed destruction, scale, shake and fade
 * animations, a screenshot saver and a frame-rate label. The animations create their tweens in
 * Start and stop them in OnDestroy, and the tween closures hold engine references that they check
 * for life. The recorder and the label instead work in Update from the engine's clock.
 */
#include "framework/SceneComponents.h"

#include <cmath>
#include <cstdio>
#include <system_error>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "tween/Manager.h"

namespace {

// A tween of the transform's local scale to `to` (all three axes), tied to the transform.
tween::Tween ScaleTo(const engine::Ref<engine::Transform>& t, float to, float seconds) {
  return tween::Manager::Default()
      .To<tween::Vec3>(
          [t] {
            engine::Vector3 s = t.alive() ? t->localScale() : engine::Vector3::one();
            return tween::Vec3{s.x, s.y, s.z};
          },
          [t](tween::Vec3 v) {
            if (engine::Transform* live = t.get()) live->SetLocalScale({v.x, v.y, v.z});
          },
          tween::Vec3{to, to, to}, seconds)
      .SetTarget(t.key(), [t] { return t.alive(); });
}

}  // namespace

// [SECTION] AutoDestroy

void AutoDestroy::Start() { engine::Destroy(gameObject(), time); }

// [SECTION] BreathingAnim

void BreathingAnim::Start() {
  ScaleTo(engine::Ref<engine::Transform>(transform()), scaleNum, 1.f)
      .SetEase(tween::Ease::Linear)
      .SetLoops(-1, tween::LoopType::Yoyo);
}

// Must use the same key that ScaleTo gave to SetTarget, or the endless loop would not be found.
void BreathingAnim::OnDestroy() {
  tween::Manager::Default().KillTarget(engine::Ref<engine::Transform>(transform()).key());
}

// [SECTION] PopIn

void PopIn::Start() {
  engine::Ref<engine::Transform> t(transform());
  auto alive = [t] { return t.alive(); };
  ScaleTo(t, toScale, time).SetEase(tween::Ease::OutBack);
  // Written as a negation so that a NaN shake also ends here.
  if (!(shake > 0.f) || shakeCount <= 0) return;
  // Out and back is two loops of the yoyo, so the object ends where it started.
  const float x = t->localPosition().x;
  // The delay lets the pop finish first. With the default times and count the sway starts at 0.2
  // seconds and takes 4 loops of 0.05, so it ends at 0.4.
  tween::Manager::Default()
      .To<float>([t, x] { return t.alive() ? t->localPosition().x : x; },
                 [t](float v) {
                   if (engine::Transform* live = t.get()) {
                     engine::Vector3 p = live->localPosition();
                     live->SetLocalPosition({v, p.y, p.z});
                   }
                 },
                 x + shake, shakeTime)
      .SetDelay(time)
      .SetEase(tween::Ease::InOutQuad)
      .SetLoops(shakeCount * 2, tween::LoopType::Yoyo)
      .SetTarget(t.key(), alive);
}

void PopIn::OnDestroy() { tween::Manager::Default().KillTarget(engine::Ref<engine::Transform>(transform()).key()); }

// [SECTION] FadeAnim

void FadeAnim::Start() {
  engine::SpriteRenderer* renderer = gameObject()->GetComponent<engine::SpriteRenderer>();
  if (renderer == nullptr) {
    engine::Log::Warning("FadeAnim: \"" + gameObject()->path() + "\" has no sprite renderer; nothing fades");
    return;
  }
  engine::Ref<engine::SpriteRenderer> r(renderer);
  // Tied to the renderer, not the transform, and kept in mTw so that OnDestroy can end this tween
  // by its handle.
  mTw = tween::Manager::Default()
            .To<float>([r] { return r.alive() ? r->color.a : 0.f; },
                       [r](float a) {
                         if (engine::SpriteRenderer* live = r.get()) live->color.a = a;
                       },
                       fadeNum, 1.f)
            .SetEase(tween::Ease::Linear)
            .SetLoops(-1, tween::LoopType::Yoyo)
            .SetTarget(r.key(), [r] { return r.alive(); });
}

void FadeAnim::OnDestroy() { mTw.Kill(false); }

// [SECTION] ScreenshotRecorder

std::string ScreenshotRecorder::ShotName(const std::string& folder, int64_t frame) {
  char digits[32];
  // Four digits is a minimum: frame 57 gives 0057, and frame 12345 stays whole. The cast matches
  // the format, as int64_t need not be long long.
  std::snprintf(digits, sizeof digits, "%04lld", static_cast<long long>(frame));
  return folder + "/" + digits + " shot.png";
}

void ScreenshotRecorder::Start() {
  std::error_code ec;
  // With an error code a failure ends in a warning, not an exception; a folder that already exists
  // is no error.
  std::filesystem::create_directories(folder, ec);
  if (ec) engine::Log::Warning("ScreenshotRecorder: cannot create folder \"" + folder + "\": " + ec.message());
}

void ScreenshotRecorder::Update() {
  if (!snap) return;
  engine::Time& time = engine::Engine::Current().GetTime();
  timecheck += time.deltaTime();
  if (timecheck < 0.5f) return;
  // Reset before the capture, so a failed one is tried again only after another half second.
  timecheck = 0.f;
  std::string file = ShotName(folder, time.frameCount());
  if (!(*CaptureScreenshot)) {
    if (!_warnedNoWindow) engine::Log::Warning("ScreenshotRecorder: no window to capture; " + file + " not saved");
    _warnedNoWindow = true;
    return;
  }
  if (!(*CaptureScreenshot)(file)) engine::Log::Warning("ScreenshotRecorder: could not save " + file);
}

// [SECTION] FPSDisplay

void FPSDisplay::Update() {
  float frame = engine::Engine::Current().GetTime().unscaledDeltaTime();
  // Moves a tenth of the way to the new frame time: from 0.010 a frame of 0.020 gives 0.011, so
  // one slow frame barely shows.
  _deltaTime += (frame - _deltaTime) * 0.1f;
}

std::string FPSDisplay::Text() const {
  // Rounded half away from zero, as the screen's number format does.
  double ms = std::round(static_cast<double>(_deltaTime) * 1000.0 * 10.0) / 10.0;
  // A smoothed time of 0, as before the first Update, would otherwise divide by zero.
  double fps = _deltaTime > 0.f ? std::round(1.0 / static_cast<double>(_deltaTime)) : INFINITY;
  char text[64];
  if (std::isinf(fps))
    std::snprintf(text, sizeof text, "%.1f ms (∞ fps)", ms);
  else
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", ms, fps);
  return text;
}

FPSDisplay::Label FPSDisplay::Layout(int screenWidth, int screenHeight) {
  // Multiplied first, since 2 / 100 is 0 in integers; a height of 1080 gives 21.
  int fontSize = screenHeight * 2 / 100;
  return Label{0.f, static_cast<float>(screenHeight - 200), static_cast<float>(screenWidth),
               static_cast<float>(fontSize), fontSize};
}
