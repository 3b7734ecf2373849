/*
 * Bursts a number of icons from a point and flies them to an end node, reusing the icon holders.
 * ShowFlyEffect sets one timer per icon, CreateIcon takes a holder and runs its flight, and Land
 * moves it from showList to unuseList, both keyed by picture address, where TakeHolder finds it
 * again. Timers and flights capture this, so the object must outlive them.
 */
#include "economy/TipsAnimation.h"

#include <algorithm>

#include "framework/STopUILayer.h"
#include "framework/SUiKitExtend.h"
#include "redeem/RunTextUtil.h"
#include "ui/Object.h"
#include "ui/Package.h"
#include "ui/Stage.h"
#include "ui/Tweens.h"

namespace {

// An empty tween used as a delay, bound to the owner so that it does not fire for a dead one.
tween::Tween LayerTimer(ui::Object* owner, float seconds) {
  ui::Ref<ui::Object> ref = owner->ref();
  tween::Tween t = ui::Stage::Current().tweens().manager().Empty(seconds);
  t.SetTarget(ref.key(), [ref] { return ref.alive(); });
  return t;
}

}  // namespace

// A start of (0, 0) stands for the layer's centre, so that corner cannot be asked for. A rewardVal
// of 0 or less shows nothing, and MaxCount caps larger ones.
void TipsAnimation::ShowFlyEffect(ui::Object* endNode, const std::string& showIconName, int rewardVal, ui::Vec2 xy) {
  Orvane::STopUILayer* layer = Orvane::STopUILayer::instance();
  if (layer == nullptr || endNode == nullptr || showIconName.empty()) return;
  if (xy.x == 0.f && xy.y == 0.f) xy = {layer->width() * 0.5f, layer->height() * 0.5f};
  const int count = std::min(rewardVal, MaxCount);
  ui::Ref<ui::Object> end = endNode->ref();
  for (int i = 0; i < count; ++i) {
    const float delay = 0.1f + 0.01f * static_cast<float>(i);
    LayerTimer(layer, 0.05f + 0.01f * static_cast<float>(i)).OnComplete([this, end, showIconName, delay, xy] {
      CreateIcon(end, showIconName, delay, xy);
    });
  }
}

// Tries the holder that landed longest ago first and drops those destroyed meanwhile. A new one is
// built when none is left; null means the address gave no picture.
ui::Component* TipsAnimation::TakeHolder(ui::Component& layer, const std::string& address) {
  auto& unused = unuseList[address];
  while (!unused.empty()) {
    ui::Ref<ui::Component> holder = unused.front();
    unused.erase(unused.begin());
    if (ui::Component* h = holder.get()) {
      // Taken again before its landing fade ended: that fade and scale must not run on.
      ui::Stage::Current().tweens().KillTarget(h->ref().key());
      return h;
    }
  }
  ui::Object* icon = ui::Package::CreateObjectFromURL(address);
  if (icon == nullptr) return nullptr;
  auto* holder = ui::Create<ui::Component>();
  holder->SetName("tipsIcon");
  holder->SetTouchable(false);
  icon->SetTouchable(false);
  icon->SetPivot(0.5f, 0.5f, true);
  icon->SetPosition(0, 0);
  holder->AddChild(icon);
  layer.AddChild(holder);
  return holder;
}

void TipsAnimation::CreateIcon(ui::Ref<ui::Object> endRef, const std::string& address, float delay, ui::Vec2 xy) {
  Orvane::STopUILayer* layer = Orvane::STopUILayer::instance();
  ui::Object* endNode = endRef.get();
  if (layer == nullptr || endNode == nullptr || address.empty()) return;
  if (ui::Package::GetItemByURL(address) == nullptr) return;
  ui::Component* holder = TakeHolder(*layer, address);
  if (holder == nullptr) return;
  // A reused holder comes back from its landing at alpha 0 and scale 2.
  holder->SetAlpha(1.f);
  holder->SetScale(1.f, 1.f);
  ui::Ref<ui::Component> ref(holder);
  showList[address].push_back(ref);
  holder->SetPosition(xy.x, xy.y);

  const ui::Vec2 target = Orvane::SUiKitExtend::ConvertToTargetXY(endNode, layer, 0.5f, 0.5f);
  const ui::Vec2 burst = RunTextUtil::BurstPoint(xy, RunTextUtil::DrawBurst());
  tween::Sequence seq = ui::Stage::Current().tweens().manager().NewSequence();
  seq.SetTarget(ref.key(), [ref] { return ref.alive(); });
  seq.Append(holder->TweenMove(burst.x, burst.y, delay + 0.2f).SetEase(tween::Ease::OutQuart));
  seq.Append(holder->TweenMove(target.x, target.y, 0.8f).SetEase(tween::Ease::OutQuart));
  // The holder is back in the pool before its fade starts, so a new flight may take it at once. It
  // stays on the layer, invisible, until then.
  seq.AppendCallback([this, address, ref] {
    Land(address, ref);
    if (ui::Component* h = ref.get()) {
      h->TweenFade(0.f, 0.2f).SetEase(tween::Ease::Linear);
      h->TweenScale(2.f, 2.f, 0.3f).SetEase(tween::Ease::Linear);
    }
  });
}

void TipsAnimation::Land(const std::string& address, const ui::Ref<ui::Component>& holder) {
  auto& shown = showList[address];
  shown.erase(std::remove_if(shown.begin(), shown.end(),
                             [&](const ui::Ref<ui::Component>& r) { return r.key() == holder.key(); }),
              shown.end());
  unuseList[address].push_back(holder);
}
