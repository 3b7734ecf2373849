#pragma once

// The counters of a host view kept in step with the wallet, and the animation of gains: a
// gain with the flight effect bursts twenty coins out of the screen centre that fly to the
// counter's icon, and the counter rolls to the new balance as they land; a gain with the roll
// effect only rolls. While coins or a roll are pending, plain balance changes do not jump
// the counter. The host plugs in through IConfig (the top bar's is RewardRefreshConfig).
//
// It is the one subscriber of the wallet events for its host and the only writer of the
// host's counters. Subscriptions are keyed by the animation; the destructor drops them.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "economy/RewardItemType.h"
#include "framework/STimer.h"

namespace ui {
class Object;
class Component;
}  // namespace ui

namespace Reward {

class RewardRefreshAnimation {
 public:
  enum class AnimationType { Gold = 0, Cash = 1, Amazon = 2, Diamond = 3, Other = 4, MaxCount = 5 };
  using Action = std::function<void()>;

  // Coins of one flight, and the spacing of their starts.
  static constexpr int kFlyCoins = 20;
  static constexpr double kRollDuration = 0.5;
  static constexpr float kFinishSoundInterval = 0.15f;
  static constexpr float kBurstTickInterval = 0.3f;
  // A landing coin picture that is a movie clip stops on this frame.
  static constexpr int kLandingFrame = 14;

  struct AnimationEntry {
    double passTime = 0;
    std::int64_t targetValue = 0;
    std::int64_t startValue = 0;
    std::int64_t deltaValue = 0;
    bool running = false;
    double duration = kRollDuration;
    std::int64_t curValue = 0;
    bool isValueChange = false;
    // Pending landings and roll steps; while above 0 the counter ignores balance changes.
    int flyCount = 0;
    // Roll in whole units when the target is whole.
    bool isUpdateValueWith10000 = false;
    AnimationType animationType = AnimationType::Gold;

    void RefreshValue(std::int64_t newValue);
    void Update(float dt);
  };

  // What a host view gives the animation. Null icons or addresses mean "no coins for this
  // type"; an empty sound plays nothing.
  class IConfig {
   public:
    virtual ~IConfig() = default;
    virtual ui::Object* GetEndIcon(AnimationType type) = 0;
    virtual std::string GetAnimationUrl(AnimationType type) = 0;
    virtual std::string GetFlyFinishSound(AnimationType type) = 0;
    virtual std::int64_t GetCurrentValue(AnimationType type) = 0;
    virtual std::string GetRewardSound(AnimationType type) = 0;
    virtual void UpdateCurrentText(AnimationType type, std::int64_t value) = 0;
    // Hands the host the sync, flight and roll of its own `Other` counter.
    virtual void InitOtherListener(RewardRefreshAnimation& refresh, Action onCountChange, Action onShowFlyEffect,
                                   Action onNumberRoll) = 0;
  };

  // Subscribes to the frame and the wallet and shows the balances at once. The config must
  // outlive the animation.
  explicit RewardRefreshAnimation(IConfig& config);
  ~RewardRefreshAnimation();
  RewardRefreshAnimation(const RewardRefreshAnimation&) = delete;
  RewardRefreshAnimation& operator=(const RewardRefreshAnimation&) = delete;

  static AnimationType FromItemType(RewardItemType type);
  static const char* TypeName(AnimationType type);

  void SyncCurrentValue(AnimationType type);
  void CheckAndSyncCurrentValue(AnimationType type);
  void ShowFlyEffect(AnimationType type, std::int64_t rewardVal = 0);
  void ShowNumberRoll(AnimationType type);
  void ShowFlyAni(AnimationType type, ui::Component* parent, int count, float startX, float startY,
                  const std::function<void(AnimationType)>& onFinish);
  void CreateFlyCoin(AnimationType type, ui::Component* parent, float delay, float startX, float startY,
                     const std::function<void(AnimationType)>& onFinish);
  void OnFlyAnimationFinish(AnimationType type);
  void CheckAndSyncCurrentValueOther() { CheckAndSyncCurrentValue(AnimationType::Other); }
  void ShowFlyEffectOther() { ShowFlyEffect(AnimationType::Other); }
  void ShowNumberRollOther() { ShowNumberRoll(AnimationType::Other); }

  // The per-frame step (subscribed to the framework's frame event).
  void Update();
  // Ends every subscription of the animation; it then follows nothing.
  void Dispose();

  const AnimationEntry& entry(AnimationType type) const { return _entries[Index(type)]; }
  AnimationEntry& entry(AnimationType type) { return _entries[Index(type)]; }
  Orvane::STimer& timer() { return _timer; }

 private:
  static size_t Index(AnimationType type) { return static_cast<size_t>(type); }

  IConfig& _config;
  std::array<AnimationEntry, static_cast<size_t>(AnimationType::MaxCount)> _entries;
  Orvane::STimer _timer;
  // Callbacks of coins and timers still under way check it: the animation may be gone.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  bool _disposed = false;
};

}  // namespace Reward
