/*
 * Joins a host's counters to the wallet's events: a plain balance change is copied straight into
 * the shown number, while a gain plays coins or a short wait and then rolls it. The flyCount of
 * each AnimationEntry picks the path. The wallet raises the flight or roll event before it changes
 * the balance, so flyCount is already above 0 when the count change arrives, and the jump is
 * skipped. Landings then read the new balance and start the roll, which Update advances frame by
 * frame.
 */
#include "economy/RewardRefreshAnimation.h"

#include <cmath>
#include <numbers>

#include "economy/RewardPresenter.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/RandomUtil.h"
#include "framework/SAudioManager.h"
#include "framework/SPlayer.h"
#include "framework/STopUILayer.h"
#include "framework/SUiKitExtend.h"
#include "framework/SVibrationManager.h"
#include "framework/tw.h"
#include "ui/Component.h"
#include "ui/Package.h"
#include "ui/Stage.h"
#include "ui/Widgets.h"

namespace Reward {

namespace {

using AnimationType = RewardRefreshAnimation::AnimationType;
using Orvane::tw;

constexpr std::int64_t kAtomsPerUnit = 10000;
// The coins' picture widths; other types keep the picture's own size.
constexpr float kFlyGoldSize = 78.f;
constexpr float kFlyCashSize = 98.f;

constexpr AnimationType kWalletTypes[] = {AnimationType::Gold, AnimationType::Cash, AnimationType::Amazon,
                                          AnimationType::Diamond};

RewardItemType ToItemType(AnimationType type) {
  switch (type) {
    case AnimationType::Cash: return RewardItemType::Cash;
    case AnimationType::Amazon: return RewardItemType::Amazon;
    case AnimationType::Diamond: return RewardItemType::Diamond;
    default: return RewardItemType::Gold;
  }
}

}  // namespace

// [SECTION] Entries

void RewardRefreshAnimation::AnimationEntry::RefreshValue(std::int64_t newValue) {
  // A landing that finds the balance already shown starts nothing. Otherwise the roll starts
  // afresh from the number on screen, even in the middle of an earlier roll, so closely spaced
  // landings join up without a jump.
  if (newValue == curValue) return;
  passTime = 0;
  targetValue = newValue;
  startValue = curValue;
  deltaValue = newValue - curValue;
  duration = kRollDuration;
  running = true;
  isValueChange = true;
}

// Moves linearly from startValue to targetValue. In the last frame isValueChange stays true, so
// the exact target still reaches the text; the next frame clears it.
void RewardRefreshAnimation::AnimationEntry::Update(float dt) {
  if (!running) {
    isValueChange = false;
    return;
  }
  passTime += dt;
  isValueChange = true;
  if (passTime >= duration) {
    curValue = targetValue;
    passTime = duration;
    running = false;
    return;
  }
  const double p = passTime / duration;
  const auto atoms = static_cast<std::int64_t>(p * static_cast<double>(deltaValue) + static_cast<double>(startValue));
  // From 12500 to 50000 atoms, a tenth of the way gives 16250, cut to 10000, which is below the
  // start, so 12500 stays; a quarter gives 21875 and shows 20000. A target such as 52500 rolls
  // through raw atoms instead.
  if (isUpdateValueWith10000 && targetValue % kAtomsPerUnit == 0) {
    // Whole units on the way to a whole target. A start between two units is held until the
    // roll reaches the next unit: cutting it down first would show the counter falling
    // below what it showed before a gain.
    const std::int64_t whole = atoms / kAtomsPerUnit * kAtomsPerUnit;
    const bool behindStart = deltaValue > 0 ? whole < startValue : whole > startValue;
    curValue = behindStart ? startValue : whole;
  } else {
    curValue = atoms;
  }
}

// [SECTION] Life cycle

RewardRefreshAnimation::RewardRefreshAnimation(IConfig& config) : _config(config) {
  // The index doubles as the type, which entry() relies on. Diamond and Other keep
  // isUpdateValueWith10000 false and so roll through fractions of a unit.
  for (size_t i = 0; i < _entries.size(); ++i) {
    AnimationEntry& e = _entries[i];
    e.animationType = static_cast<AnimationType>(i);
    e.isUpdateValueWith10000 = e.animationType == AnimationType::Gold || e.animationType == AnimationType::Cash ||
                               e.animationType == AnimationType::Amazon;
  }
  Orvane::SPlayer::listener().OnUpdate(this, [this] { Update(); });
  auto& wallet = RewardPresenter::Instance();
  for (AnimationType type : kWalletTypes) {
    const RewardItemType item = ToItemType(type);
    wallet.listener.OnCountChange(this, item, [this, type] { CheckAndSyncCurrentValue(type); });
    wallet.listener.OnShowFlyEffect(this, item, [this, type] { ShowFlyEffect(type); });
    wallet.listener.OnNumberRoll(this, item, [this, type] { ShowNumberRoll(type); });
  }
  _config.InitOtherListener(
      *this, [this] { CheckAndSyncCurrentValueOther(); }, [this] { ShowFlyEffectOther(); },
      [this] { ShowNumberRollOther(); });
  for (const AnimationEntry& e : _entries) SyncCurrentValue(e.animationType);
}

// The flag goes down first: tweens on the layer can outlive the animation, and their callbacks
// test it before they touch this.
RewardRefreshAnimation::~RewardRefreshAnimation() {
  *_alive = false;
  Dispose();
}

void RewardRefreshAnimation::Dispose() {
  if (_disposed) return;
  _disposed = true;
  // Gone: an emit under way skips what is left of the animation's callbacks.
  Orvane::SPlayer::RemoveAllListenerGone(this);
  _timer.Clear();
}

RewardRefreshAnimation::AnimationType RewardRefreshAnimation::FromItemType(RewardItemType type) {
  switch (type) {
    case RewardItemType::Gold: return AnimationType::Gold;
    case RewardItemType::Cash: return AnimationType::Cash;
    case RewardItemType::Amazon: return AnimationType::Amazon;
    case RewardItemType::Diamond: return AnimationType::Diamond;
    case RewardItemType::WzDiamond: break;
  }
  throw std::logic_error("RewardRefreshAnimation: the wallet kind " + std::to_string(static_cast<int>(type)) +
                         " has no counter animation");
}

const char* RewardRefreshAnimation::TypeName(AnimationType type) {
  switch (type) {
    case AnimationType::Gold: return "Gold";
    case AnimationType::Cash: return "Cash";
    case AnimationType::Amazon: return "Amazon";
    case AnimationType::Diamond: return "Diamond";
    case AnimationType::Other: return "Other";
    case AnimationType::MaxCount: break;
  }
  return "MaxCount";
}

// [SECTION] Counters

void RewardRefreshAnimation::SyncCurrentValue(AnimationType type) {
  AnimationEntry& e = entry(type);
  e.curValue = _config.GetCurrentValue(type);
  _config.UpdateCurrentText(type, e.curValue);
}

// A jump during a flight would show the new balance before the first coin lands and leave the roll
// nothing to do.
void RewardRefreshAnimation::CheckAndSyncCurrentValue(AnimationType type) {
  if (entry(type).flyCount == 0) SyncCurrentValue(type);
}

// Entries move before the timer runs, so a roll started by the timer in this frame does not also
// take this frame's dt. The texts come last and show the result of both.
void RewardRefreshAnimation::Update() {
  if (_disposed) return;
  const float dt = engine::Engine::Current().GetTime().deltaTime();
  for (AnimationEntry& e : _entries) e.Update(dt);
  _timer.Update(dt);
  for (const AnimationEntry& e : _entries) {
    if (e.isValueChange) _config.UpdateCurrentText(e.animationType, e.curValue);
  }
}

// [SECTION] Flights and rolls

void RewardRefreshAnimation::ShowFlyEffect(AnimationType type, std::int64_t /*rewardVal*/) {
  SVibrationManager::ShortVibrate();
  _timer.SetTimer(0.1f, [this, type] { SAudioManager::PlayUISound(_config.GetRewardSound(type)); });
  // Must equal the count passed to ShowFlyAni, since each landing takes one off. Flights add up: a
  // second one started before any landing makes 40.
  entry(type).flyCount += kFlyCoins;
  float startX = 0.f, startY = 0.f;
  ui::Component* layer = nullptr;
  if (ui::Stage::HasCurrent()) {
    const ui::Component* root = ui::Stage::Current().root();
    startX = root->width() / 2.f;
    startY = root->height() / 2.f;
    layer = Orvane::STopUILayer::instance();
  }
  // Without a layer all the coins land inside this call, while the wallet still holds the old
  // balance. No roll starts, flyCount drops back, and the count change that follows sets the
  // counter if nothing else is pending.
  ShowFlyAni(type, layer, kFlyCoins, startX, startY, [this](AnimationType t) { OnFlyAnimationFinish(t); });
}

// Coin i is made after 0.05 + 0.01 * i seconds, and its delay of 0.1 + 0.01 * i lengthens its
// burst as well: the first of twenty lands after about 1.15 s, the last after about 1.53 s.
void RewardRefreshAnimation::ShowFlyAni(AnimationType type, ui::Component* parent, int count, float startX,
                                        float startY, const std::function<void(AnimationType)>& onFinish) {
  const std::string tickKey = std::string("show_fly_ani_") + TypeName(type);
  if (parent == nullptr) {
    // No layer to fly on: every coin lands at once, so the counter still reaches the balance.
    for (int i = 0; i < count; ++i) CreateFlyCoin(type, parent, 0.f, startX, startY, onFinish);
    return;
  }
  ui::Ref<ui::Component> parentRef(parent);
  std::weak_ptr<bool> alive = _alive;
  for (int i = 0; i < count; ++i) {
    const float delay = 0.1f + 0.01f * static_cast<float>(i);
    // The copy capture also copies onFinish, a reference to the caller's temporary that would
    // dangle by the time the tween fires.
    tw::RunTween(parent, tw::Callback(0.05f + 0.01f * static_cast<float>(i), [=, this] {
                   if (alive.expired() || !*alive.lock()) return;
                   CreateFlyCoin(type, parentRef.get(), delay, startX, startY, onFinish);
                   SVibrationManager::ShortVibrateLimit(tickKey, kBurstTickInterval, 1);
                 }));
  }
}

void RewardRefreshAnimation::CreateFlyCoin(AnimationType type, ui::Component* parent, float delay, float startX,
                                           float startY, const std::function<void(AnimationType)>& onFinish) {
  ui::Object* icon = _config.GetEndIcon(type);
  const std::string url = _config.GetAnimationUrl(type);
  ui::Object* picture = nullptr;
  if (parent != nullptr && icon != nullptr && !url.empty()) picture = ui::Package::CreateObjectFromURL(url);
  if (picture == nullptr) {
    // A coin that cannot fly (no layer, no counter icon, no picture) lands at once: its
    // landing was counted in flyCount, and one never made would freeze the counter on the
    // old balance for good.
    if (parent != nullptr && icon != nullptr && !url.empty()) {
      engine::Log::Warning("RewardRefreshAnimation: no coin picture at '" + url + "' (missing from its package?)");
    }
    if (onFinish) onFinish(type);
    return;
  }
  auto* coin = ui::Create<ui::Component>();
  coin->SetTouchable(false);
  coin->SetFocusable(false);
  coin->SetOpaque(false);
  parent->AddChild(coin);
  const ui::Vec2 end = Orvane::SUiKitExtend::ConvertToTargetXY(icon, parent, 0.5f, 0.5f);
  coin->AddChild(picture);
  picture->SetPivot(0.5f, 0.5f, true);
  // Height follows width in proportion: a gold picture of 156 by 120 becomes 78 by 60. The test on
  // the picture's width avoids a division by zero.
  const float width = type == AnimationType::Cash ? kFlyCashSize : type == AnimationType::Gold ? kFlyGoldSize : 0.f;
  if (width > 0.f && picture->width() > 0.f) picture->SetSize(width, width * picture->height() / picture->width());
  coin->SetPosition(startX, startY);

  // Picks a burst point on a flat ellipse around the start: directions in steps of 20 degrees, a
  // reach of 80 to 250 across but 48 to 150 down, plus a small jitter. Step 9 with rx 10 points
  // 100 to the left.
  const int step = Orvane::RandomUtil::FromTo(0, 18);
  const int rx = Orvane::RandomUtil::FromTo(8, 25);
  const int ry = Orvane::RandomUtil::FromTo(8, 25);
  const int jx = Orvane::RandomUtil::FromTo(-10, 10);
  const int jy = Orvane::RandomUtil::FromTo(-2, 4);
  const double angle = 20.0 * step * std::numbers::pi / 180.0;
  const float burstX = static_cast<float>(std::cos(angle) * rx * 10.0) + startX + static_cast<float>(jx);
  const float burstY = static_cast<float>(std::sin(angle) * ry * 6.0) + startY + static_cast<float>(jy);

  ui::Ref<ui::Object> coinRef(coin);
  ui::Ref<ui::Object> pictureRef(picture);
  std::weak_ptr<bool> alive = _alive;
  // The coin belongs to the layer, so it still fades and grows when the animation is gone; just
  // the report through onFinish is left out then.
  auto land = [coinRef, pictureRef, alive, onFinish, type] {
    if (auto* clip = dynamic_cast<ui::MovieClip*>(pictureRef.get())) {
      clip->SetPlaying(false);
      clip->SetFrame(kLandingFrame);
    }
    if (!alive.expired() && *alive.lock() && onFinish) onFinish(type);
    if (ui::Object* c = coinRef.get()) {
      tw::RunTween(c, tw::AlphaTo(0.2f, 0.f));
      tw::RunTween(c, tw::ScaleTo(0.3f, 2.f));
    }
  };
  tw::RunTween(coin, tw::Sequence({tw::MoveTo(delay + 0.2f, burstX, burstY, tw::Ease::OutQuart),
                                   tw::MoveTo(0.8f, end.x, end.y, tw::Ease::OutQuart), tw::Callback(land),
                                   tw::RemoveSelf(0.3f)}));
}

void RewardRefreshAnimation::OnFlyAnimationFinish(AnimationType type) {
  SVibrationManager::ShortVibrateLimit("show_fly_ani_finish", kFinishSoundInterval, 1);
  const std::string sound = _config.GetFlyFinishSound(type);
  if (!sound.empty()) SAudioManager::PlayUISoundLimit(sound, kFinishSoundInterval, 1);
  AnimationEntry& e = entry(type);
  e.RefreshValue(_config.GetCurrentValue(type));
  // A count below 0 would fail the test for 0 in CheckAndSyncCurrentValue and lock out plain
  // updates.
  if (e.flyCount > 0) --e.flyCount;
}

// Counts two steps: the one at 0.1 s starts the roll, when the wallet has already stored the new
// balance, and the one at 0.3 s just releases the counter. Plain changes are held off until then.
void RewardRefreshAnimation::ShowNumberRoll(AnimationType type) {
  entry(type).flyCount += 2;
  _timer.SetTimer(0.1f, [this, type] { OnFlyAnimationFinish(type); });
  _timer.SetTimer(0.3f, [this, type] {
    AnimationEntry& e = entry(type);
    if (e.flyCount > 0) --e.flyCount;
  });
}

}  // namespace Reward
