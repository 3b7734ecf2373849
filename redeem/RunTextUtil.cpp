/*
 * Flies coin icons from a start point into a target object. ShowFlyAni sets one timer per coin,
 * and each timer calls CreateFlyCoin, which draws a random burst, builds a node around the icon
 * and queues its scatter, flight, arrival call and disposal as one tween sequence. Timers and
 * sequences hold refs instead of raw pointers, so an owner that goes away in between is noticed.
 */
#include "redeem/RunTextUtil.h"

#include <cmath>
#include <numbers>

#include "framework/RandomUtil.h"
#include "framework/SUiKitExtend.h"
#include "ui/Component.h"
#include "ui/Object.h"
#include "ui/Package.h"
#include "ui/Stage.h"
#include "ui/Tweens.h"

namespace RunTextUtil {

using Orvane::RandomUtil;

BurstDraw DrawBurst() {
  BurstDraw d;
  d.angleStep = RandomUtil::FromTo(0, 18);
  d.r1 = RandomUtil::FromTo(8, 25);
  d.r2 = RandomUtil::FromTo(8, 25);
  d.dx = RandomUtil::FromTo(-10, 10);
  d.dy = RandomUtil::FromTo(-2, 4);
  return d;
}

// For angleStep 9 the angle is 180 degrees, so r1 = 10 and dx = 5 give start.x - 95, and y changes
// only by dy. Steps 0 and 18 point the same way.
ui::Vec2 BurstPoint(ui::Vec2 start, const BurstDraw& draw) {
  const double a = draw.angleStep * 20.0 * std::numbers::pi / 180.0;
  return {static_cast<float>(start.x + std::cos(a) * draw.r1 * 10.0 + draw.dx),
          static_cast<float>(start.y + std::sin(a) * draw.r2 * 6.0 + draw.dy)};
}

namespace {

// An empty tween used as a delay. It is tied to the owner, whose ref tells the manager whether it
// is still alive.
tween::Tween Timer(ui::Object* owner, float seconds) {
  ui::Ref<ui::Object> ref = owner->ref();
  tween::Tween t = ui::Stage::Current().tweens().manager().Empty(seconds);
  t.SetTarget(ref.key(), [ref] { return ref.alive(); });
  return t;
}

}  // namespace

void ShowFlyAni(const std::string& iconUrl, ui::Component* parent, ui::Object* flyToTarget, int count, float startX,
                float startY, float width, std::function<void()> onOneFinish) {
  if (parent == nullptr || count <= 0) return;
  ui::Ref<ui::Object> target = flyToTarget != nullptr ? flyToTarget->ref() : ui::Ref<ui::Object>();
  ui::Ref<ui::Object> host = parent->ref();
  for (int i = 0; i < count; ++i) {
    // Coin 10 is made at 0.15 s with a delay of 0.2 s, so its burst takes 0.4 s and it arrives at
    // about 1.35 s.
    const float delay = i * 0.01f + 0.1f;
    Timer(parent, i * 0.01f + 0.05f).OnComplete([=] {
      // Both refs are read again when the timer fires. A vanished parent or target means no coin,
      // and no onOneFinish call for it.
      auto* p = host.get();
      if (p == nullptr) return;
      CreateFlyCoin(iconUrl, static_cast<ui::Component*>(p), target.get(), delay, startX, startY, width, onOneFinish);
    });
  }
}

ui::Component* CreateFlyCoin(const std::string& iconUrl, ui::Component* parent, ui::Object* flyToTarget, float delay,
                             float startX, float startY, float width, std::function<void()> onFinish) {
  return CreateFlyCoin(iconUrl, parent, flyToTarget, delay, startX, startY, width, std::move(onFinish), DrawBurst());
}

ui::Component* CreateFlyCoin(const std::string& iconUrl, ui::Component* parent, ui::Object* flyToTarget, float delay,
                             float startX, float startY, float width, std::function<void()> onFinish,
                             const BurstDraw& draw) {
  if (iconUrl.empty() || parent == nullptr || flyToTarget == nullptr) return nullptr;
  const ui::PackageItem* item = ui::Package::GetItemByURL(iconUrl);
  if (item == nullptr || item->type == ui::PackageItemType::Sound) return nullptr;

  auto* node = ui::Create<ui::Component>();
  node->SetName("flyCoin");
  node->SetTouchable(false);
  parent->AddChild(node);
  // The end point is worked out once, so a target that moves during the flight is not followed.
  const ui::Vec2 end = Orvane::SUiKitExtend::ConvertToTargetXY(flyToTarget, parent, 0.5f, 0.5f);

  ui::Object* icon = ui::Package::CreateObjectFromURL(item->url);
  // The height follows the width: a 100 x 50 icon at width 40 becomes 40 x 20. A width of 0 or
  // less keeps the icon's own size.
  if (width > 0 && icon->width() > 0) icon->SetSize(width, icon->height() * width / icon->width());
  icon->SetTouchable(false);
  icon->SetPivot(0.5f, 0.5f, true);
  icon->SetPosition(0, 0);
  node->AddChild(icon);
  node->SetPosition(startX, startY);

  const ui::Vec2 burst = BurstPoint({startX, startY}, draw);
  ui::Ref<ui::Object> ref = node->ref();
  tween::Sequence seq = ui::Stage::Current().tweens().manager().NewSequence();
  seq.SetTarget(ref.key(), [ref] { return ref.alive(); });
  seq.Append(node->TweenMove(burst.x, burst.y, delay + kBurstSeconds).SetEase(tween::Ease::OutQuart));
  seq.Append(node->TweenMove(end.x, end.y, kFlySeconds).SetEase(tween::Ease::OutQuart));
  seq.AppendCallback([ref, onFinish = std::move(onFinish)] {
    // The callback runs first and may remove the node, so the ref is looked up after it.
    if (onFinish) onFinish();
    if (ui::Object* n = ref.get()) {
      n->TweenFade(0.f, 0.2f).SetEase(tween::Ease::Linear);
      n->TweenScale(2.f, 2.f, kVanishSeconds).SetEase(tween::Ease::Linear);
    }
  });
  // The fade and the growth run beside this sequence; the interval holds the disposal back until
  // the longer of them, kVanishSeconds, is over.
  seq.AppendInterval(kVanishSeconds);
  seq.AppendCallback([ref] {
    if (ui::Object* n = ref.get()) n->Dispose();
  });
  return node;
}

}  // namespace RunTextUtil
