/*
 * Builds the UI's effects from tween actions: counting texts, an icon flying to a target, a
 * delayed fade-in and bursts of coins. Both counting methods split the range with MarksOf and run
 * a scale pop beside the count. Each coin burst goes through Burst, which creates the coins one
 * after another with the given maker; the second maker ends in RunBezierJump, the flight that the
 * single icon also uses. Much of the work runs in later callbacks, so these hold ui::Ref and check
 * it before touching an object.
 */
#include "framework/TweenTool.h"

#include <cmath>
#include <numbers>

#include "economy/Currency.h"
#include "engine/Log.h"
#include "framework/RandomUtil.h"
#include "framework/STopUILayer.h"
#include "framework/SUiKitExtend.h"
#include "framework/Util.h"
#include "ui/Component.h"
#include "ui/Package.h"
#include "ui/Stage.h"
#include "ui/Text.h"
#include "ui/Tweens.h"

namespace Orvane {

namespace {

using Ease = tw::Ease;

// The start text of a count; unlike the counting steps, a currency amount is trimmed and
// any mode that is not listed shows thousands.
std::string StartText(int64_t v, tw::NumberMode mode) {
  switch (mode) {
    case tw::NumberMode::Normal: return std::to_string(v);
    case tw::NumberMode::KMBT: return Util::ToKMBTUnitString(v);
    case tw::NumberMode::Currency:
      // The value is scaled by 0.0001 before formatting, so 12500 is passed on as 1.25.
      return currency::Currency::ToRateMoneyString(static_cast<double>(v) * 0.0001, true);
    case tw::NumberMode::ThousandAtom: return Util::ToThousandAtomString(v, 3);
    case tw::NumberMode::Thousand: break;
  }
  return Util::ToThousandsString(v);
}

struct Marks {
  int64_t twenty;
  int64_t eighty;
};
// Gives the values at 20% and 80% of the way: 200 and 800 for 0 to 1000, and 800 and 200 when
// counting back down. The casts drop fractions, so a short range such as 100 to 101 has both marks
// at 100. Rounding in double touches only these marks; the end value is passed on as an exact
// integer.
Marks MarksOf(int64_t from, int64_t to) {
  const double span = static_cast<double>(to - from);
  return {static_cast<int64_t>(static_cast<double>(from) + span * 0.2),
          static_cast<int64_t>(static_cast<double>(from) + span * 0.8)};
}

// Takes the first quarter of the duration: a wait of 5%, then 10% up and 10% down. The node ends
// at scale 1, whatever scale it had before.
void Pop(ui::Object* node, float duration) {
  tw::RunTween(node, tw::Sequence({tw::Delay(duration * 0.05f), tw::ScaleTo(duration * 0.1f, 1.2f),
                                   tw::ScaleTo(duration * 0.1f, 1.f)}));
}

}  // namespace

// [SECTION] Counting

void TweenTool::RunNumber(ui::Object* node, int64_t fromValue, int64_t toValue, tw::NumberMode numberMode,
                          const std::string& prefix, const std::string& suffix, float duration) {
  if (node == nullptr || node->isDisposed()) return;
  const Marks m = MarksOf(fromValue, toValue);
  // The three shares add up to the whole duration. Over one second, 0 to 1000 reaches 200 after
  // 0.117 s and 800 after 0.298 s, then slows down over the last 0.702 s.
  tw::Action a = tw::TextIntFromTo(duration * 0.117f, fromValue, m.twenty, numberMode, prefix, suffix);
  tw::Action b = tw::TextIntFromTo(duration * 0.181f, m.twenty, m.eighty, numberMode, prefix, suffix);
  tw::Action c = tw::TextIntFromTo(duration * 0.702f, m.eighty, toValue, numberMode, prefix, suffix, Ease::OutQuart);
  std::string text = StartText(fromValue, numberMode);
  if (!prefix.empty()) text = prefix + text;
  if (!suffix.empty()) text += suffix;
  // The start text is set at once, so the node does not show its old text until the count's first
  // step.
  node->SetText(text);
  Pop(node, duration);
  tw::RunTween(node, tw::Sequence({a, b, c}));
}

void TweenTool::RunTemplateValue(ui::TextField* node, int64_t fromValue, int64_t toValue, const std::string& key,
                                 float duration) {
  if (node == nullptr || node->isDisposed()) return;
  const Marks m = MarksOf(fromValue, toValue);
  tw::Action a = tw::TextTemplateValueFromTo(duration * 0.117f, fromValue, m.twenty, key);
  tw::Action b = tw::TextTemplateValueFromTo(duration * 0.181f, m.twenty, m.eighty, key);
  tw::Action c = tw::TextTemplateValueFromTo(duration * 0.702f, m.eighty, toValue, key, Ease::OutQuart);
  // The number lives in the template variable `key`, which keeps the text around it intact. It
  // starts as plain digits, since there is no number mode here.
  node->SetVar(key, std::to_string(fromValue));
  node->FlushVars();
  Pop(node, duration);
  tw::RunTween(node, tw::Sequence({a, b, c}));
}

// [SECTION] Fly-to

void TweenTool::ShowIconFlyToEffect(ui::Object* iconObj, ui::Object* targetIcon, float normalScale, VoidFn onFinish) {
  // Without a target or a stage the call returns quietly and onFinish never runs, whereas a
  // missing icon throws.
  if (targetIcon == nullptr || !ui::Stage::HasCurrent()) return;
  STopUILayer* layer = STopUILayer::instance();
  if (iconObj == nullptr || iconObj->isDisposed()) {
    throw std::logic_error("TweenTool::ShowIconFlyToEffect: no icon to fly (null or disposed)");
  }
  const ui::Vec2 to = SUiKitExtend::ConvertToTargetXY(targetIcon, layer, 0.5f, 0.5f);
  // Tweens still running on the icon would otherwise go on changing it during the flight.
  ui::Stage::Current().tweens().KillTarget(iconObj->ref().key());
  // Has to come before the icon leaves its parent, because its place on screen depends on that
  // parent.
  const ui::Vec2 from = SUiKitExtend::ConvertToTargetXY(iconObj, layer, 0.5f, 0.5f);
  if (iconObj->parent() != nullptr) iconObj->RemoveFromParent();
  layer->AddChild(iconObj);
  // The central pivot matches the 0.5, 0.5 point used for both ends of the flight.
  iconObj->SetPivot(0.5f, 0.5f, true);
  iconObj->SetPosition(from.x, from.y);
  iconObj->SetZ(0.f);
  iconObj->SetVisible(true);
  RunBezierJump(iconObj, normalScale, to.x, to.y, std::move(onFinish));
}

void TweenTool::RunBezierJump(ui::Object* node, float normalScale, float toX, float toY, VoidFn onFinish) {
  tw::RunTween(node, tw::ScaleTo(0.3f, normalScale));
  // Taken now, so the curve starts from the place the node has at the call, even if something
  // moves it during the wait.
  const float startX = node->x();
  const float startY = node->y();
  ui::Ref<ui::Object> ref(node);
  tw::RunTween(node, tw::Callback(0.32f, [ref, normalScale, startX, startY, toX, toY, onFinish] {
                 ui::Object* n = ref.get();
                 if (n == nullptr) return;
                 tw::RunTween(n, tw::Sequence({tw::ScaleTo(0.4f, normalScale * 1.5f, Ease::InQuad),
                                               tw::ScaleTo(0.5f, normalScale * 0.7f, Ease::OutQuad)}));
                 tween::Tween flight = tw::RunTween(
                     n, tw::BezierFromTo(0.6f, startX, startY, toX, toY, 0.2f, 0.2f, 0.8f, 0.2f, RandomUtil::sign()));
                 if (onFinish) flight.OnComplete(onFinish);
                 tw::RunTween(n, tw::AlphaTo(0.25f, 0.f)->SetDelay(0.65f));
                 tw::RunTween(n, tw::Sequence({tw::Delay(0.65f), tw::ScaleTo(0.15f, normalScale * 1.3f),
                                               tw::RemoveSelf(0.f)}));
               }));
}

// [SECTION] Fade-in

void TweenTool::DelayShow(ui::Object* node, float delayTime) {
  // Hidden as well as transparent during the wait; the callback makes the node visible at alpha 0,
  // and the 0.3 s fade follows. The node must not be null.
  node->SetAlpha(0.f);
  node->SetVisible(false);
  ui::Ref<ui::Object> ref(node);
  tw::RunTween(node, tw::Sequence({tw::Callback(delayTime,
                                                [ref] {
                                                  if (ui::Object* n = ref.get()) n->SetVisible(true);
                                                }),
                                   tw::AlphaTo(0.3f, 1.f)}));
}

// [SECTION] Coins

namespace {

using CoinMaker = void (*)(const std::string&, ui::Component*, ui::Object*, float, float, float, float,
                           TweenTool::VoidFn);

void Burst(const std::string& iconUrl, ui::Component* parent, ui::Object* flyToTarget, int count, float startX,
           float startY, float width, const TweenTool::VoidFn& onOneFinish, CoinMaker make) {
  if (iconUrl.empty() || parent == nullptr || flyToTarget == nullptr) return;
  // The coins are made later, when the parent or target may be gone. The maker then receives null
  // and creates no coin, so that coin's onOneFinish is not called.
  ui::Ref<ui::Component> parentRef(parent);
  ui::Ref<ui::Object> targetRef(flyToTarget);
  for (int i = 0; i < count; ++i) {
    // This delay lengthens the coin's scatter move and is not a wait. The tenth coin (i = 9) is
    // created after 0.14 s and scatters for 0.19 + 0.2 = 0.39 s.
    const float delay = 0.1f + 0.01f * static_cast<float>(i);
    tw::RunTween(parent, tw::Callback(0.05f + 0.01f * static_cast<float>(i), [=] {
                   make(iconUrl, parentRef.get(), targetRef.get(), delay, startX, startY, width, onOneFinish);
                 }));
  }
}

// The coin under `parent` at the start point, and where it flies to; nullptr when a piece
// is missing.
ui::Component* MakeCoin(const std::string& iconUrl, ui::Component* parent, ui::Object* flyToTarget, float startX,
                        float startY, float width, ui::Vec2& end) {
  if (iconUrl.empty() || parent == nullptr || flyToTarget == nullptr) return nullptr;
  auto* coin = ui::Create<ui::Component>();
  coin->SetTouchable(false);
  coin->SetFocusable(false);
  parent->AddChild(coin);
  end = SUiKitExtend::ConvertToTargetXY(flyToTarget, parent, 0.5f, 0.5f);
  // A missing icon does not stop the coin: the empty component still flies and its finish callback
  // still runs.
  if (ui::Object* icon = ui::Package::CreateObjectFromURL(iconUrl)) {
    coin->AddChild(icon);
    // Keeps the icon's proportions: 100 by 50 at width 40 becomes 40 by 20. A width of 0 or less
    // keeps the icon's own size, and the second test prevents a division by zero.
    if (width > 0.f && icon->width() > 0.f) icon->SetSize(width, width * icon->height() / icon->width());
    icon->SetPivot(0.5f, 0.5f, true);
  } else {
    engine::Log::Warning("TweenTool: no icon at '" + iconUrl + "' (missing from its package?); the coin flies empty");
  }
  coin->SetPosition(startX, startY);
  return coin;
}

tw::Action BurstMove(float delay, float startX, float startY) {
  const int step = RandomUtil::FromTo(0, 18);
  const int radiusX = RandomUtil::FromTo(8, 25);
  const int radiusY = RandomUtil::FromTo(8, 25);
  const int jitterX = RandomUtil::FromTo(-10, 10);
  const int jitterY = RandomUtil::FromTo(-2, 4);
  // Directions lie 20 degrees apart. The factors 10 and 6 below make the spread wider than it is
  // tall: a radius of 25 reaches 250 sideways but 150 up or down, before the jitter.
  const double angle = 20.0 * step * std::numbers::pi / 180.0;
  const float x = startX + static_cast<float>(std::cos(angle) * radiusX * 10.0) + static_cast<float>(jitterX);
  const float y = startY + static_cast<float>(std::sin(angle) * radiusY * 6.0) + static_cast<float>(jitterY);
  return tw::MoveTo(delay + 0.2f, x, y, Ease::OutQuart);
}

}  // namespace

void TweenTool::ShowFlyAni(const std::string& iconUrl, ui::Component* parent, ui::Object* flyToTarget, int count,
                           float startX, float startY, float width, VoidFn onOneFinish) {
  // Only the maker differs between the two bursts: this one flies straight to the target,
  // ShowFlyAni2 along the curve. onOneFinish is called per coin, not once for the burst.
  Burst(iconUrl, parent, flyToTarget, count, startX, startY, width, onOneFinish, &TweenTool::CreateFlyCoin);
}

void TweenTool::ShowFlyAni2(const std::string& iconUrl, ui::Component* parent, ui::Object* flyToTarget, int count,
                            float startX, float startY, float width, VoidFn onOneFinish) {
  Burst(iconUrl, parent, flyToTarget, count, startX, startY, width, onOneFinish, &TweenTool::CreateFlyCoin2);
}

void TweenTool::CreateFlyCoin(const std::string& iconUrl, ui::Component* parent, ui::Object* flyToTarget,
                              float delay, float startX, float startY, float width, VoidFn onFinish) {
  ui::Vec2 end;
  ui::Component* coin = MakeCoin(iconUrl, parent, flyToTarget, startX, startY, width, end);
  if (coin == nullptr) return;
  ui::Ref<ui::Object> ref(coin);
  tw::RunTween(coin, tw::Sequence({BurstMove(delay, startX, startY), tw::MoveTo(0.8f, end.x, end.y, Ease::OutQuart),
                                   tw::Callback([ref, onFinish] {
                                     // The caller's function runs before the reference is read, so
                                     // the check below also covers a coin that this function
                                     // removed.
                                     if (onFinish) onFinish();
                                     ui::Object* c = ref.get();
                                     if (c == nullptr) return;
                                     tw::RunTween(c, tw::AlphaTo(0.2f, 0.f));
                                     tw::RunTween(c, tw::ScaleTo(0.3f, 2.f));
                                   }),
                                   tw::RemoveSelf(0.3f)}));
}

void TweenTool::CreateFlyCoin2(const std::string& iconUrl, ui::Component* parent, ui::Object* flyToTarget,
                               float delay, float startX, float startY, float width, VoidFn onFinish) {
  ui::Vec2 end;
  ui::Component* coin = MakeCoin(iconUrl, parent, flyToTarget, startX, startY, width, end);
  if (coin == nullptr) return;
  ui::Ref<ui::Object> ref(coin);
  tw::RunTween(coin, tw::Sequence({BurstMove(delay, startX, startY), tw::Callback([ref, end, onFinish] {
                                     // RunBezierJump removes the coin and calls onFinish itself,
                                     // so this sequence needs no removal step. If the coin is
                                     // already gone here, onFinish is skipped.
                                     if (ui::Object* c = ref.get()) RunBezierJump(c, 1.f, end.x, end.y, onFinish);
                                   })}));
}

}  // namespace Orvane
