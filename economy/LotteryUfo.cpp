/*
 * Flies a tappable bubble round four points of the stage and removes it after a tap or when its
 * time runs out. Init starts a fade-in, and from there each finished tween starts the next step
 * through FlyLeg until the closing fade destroys the bubble. The _destroyed flag is shared by the
 * tap, the flight and disposal, so whichever comes first ends the others and the main scene's
 * haveUfo is cleared once.
 */
#include "economy/LotteryUfo.h"

#include <cmath>
#include <string>

#include "economy/LotteryPresenter.h"
#include "framework/Util.h"
#include "game/MainScene.h"
#include "sdk/Track.h"
#include "ui/Stage.h"
#include "ui/Tweens.h"

namespace GameUi {

ui::Vec2 Ufo::Point(int i) const {
  const ui::Root* root = ui::Stage::Current().root();
  const float W = root->width(), H = root->height(), w = width();
  // These are centre positions: with W = 1080 and w = 100, right is 970 and left is 110, which
  // leaves 60 units between the bubble's edge and the screen's.
  const float right = W - w / 2.f - 60.f, left = w / 2.f + 60.f;
  switch (i % 4) {
    case 0: return {right, 0.65f * H};
    case 1: return {left, 0.85f * H};
    case 2: return {right, 0.1f * H};
    default: return {left, 0.3f * H};
  }
}

void Ufo::Init() {
  onClick().Add(ui::EventListener::Callback([this] { OnTap(); }));
  SetPivot(0.5f, 0.5f, true);
  const ui::Vec2 p0 = Point(0);
  SetXY(p0.x, p0.y);
  SetAlpha(0.f);
  if (Orvane::Util::IsLog) {
    float first3 = 0.f;
    for (int i = 0; i < 3; ++i) {
      const ui::Vec2 a = Point(i), b = Point(i + 1);
      first3 += std::hypot(b.x - a.x, b.y - a.y) / kSpeed;
    }
    Orvane::Util::LogDebugValues(Tag, std::string("on ufo Show. fly time = ") + std::to_string(first3));
  }
  ui::Ref<ui::Object> self(this);
  ui::Stage::Current().tweens().Fade(this, 1.f, kFadeIn).SetEase(tween::Ease::Linear).OnComplete([self] {
    if (auto* ufo = dynamic_cast<Ufo*>(self.get())) ufo->FlyLeg(1);
  });
}

void Ufo::FlyLeg(int leg) {
  if (_destroyed) return;
  ui::Ref<ui::Object> self(this);
  ui::Tweens& tweens = ui::Stage::Current().tweens();
  // Leg 4 ends at Point(4), which is Point(0) again, so leg 5 means the loop is closed.
  if (leg > 4) {
    tweens.Fade(this, 0.f, kFadeOut).SetDelay(kWait).SetEase(tween::Ease::Linear).OnComplete([self] {
      if (auto* ufo = dynamic_cast<Ufo*>(self.get())) {
        Orvane::Util::LogDebugValues(Tag, std::string("time out, auto destroy"));
        ufo->DestroyUfo();
      }
    });
    return;
  }
  const ui::Vec2 from = Point(leg - 1), to = Point(leg);
  const float seconds = std::hypot(to.x - from.x, to.y - from.y) / kSpeed;
  tweens.Move(this, to.x, to.y, seconds).SetEase(tween::Ease::Linear).OnComplete([self, leg] {
    if (auto* ufo = dynamic_cast<Ufo*>(self.get())) ufo->FlyLeg(leg + 1);
  });
}

void Ufo::OnTap() {
  if (_destroyed) return;
  sdk::SdkTrack::Track512Commit("lottery_claim");
  // With no allowance left the tap still takes the bubble and plays the fly-in; it adds nothing.
  LotteryPresenter::Instance().AddCoupon(1);
  // The fly-in is handed this bubble, so it has to start before DestroyUfo disposes it.
  if (MainScene* scene = MainScene::Instance.get()) scene->CreateFlyCoupon(this);
  DestroyUfo();
  Orvane::Util::LogDebugValues(Tag, std::string("on Click, destroy"));
}

void Ufo::DestroyUfo() {
  if (_destroyed) return;
  _destroyed = true;
  if (MainScene* scene = MainScene::Instance.get()) scene->haveUfo = false;
  Dispose();
}

void Ufo::DisposeContent() {
  // Covers a disposal that did not come through DestroyUfo. When it did, the flag is already set
  // and haveUfo is left alone.
  if (!_destroyed) {
    _destroyed = true;
    if (MainScene* scene = MainScene::Instance.get()) scene->haveUfo = false;
  }
  ui::Button::DisposeContent();
}

}  // namespace GameUi
