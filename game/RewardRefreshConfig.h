#pragma once

// The top bar's side of the counter animation: its gold and diamond icons are where coins
// land, its gold and diamond texts the counters the animation writes. Other wallet kinds
// have no counter on the bar.

#include <cstdint>
#include <string>

#include "economy/RewardRefreshAnimation.h"
#include "ui/Ref.h"

class TopView;
namespace ui {
class TextField;
}

class RewardRefreshConfig : public Reward::RewardRefreshAnimation::IConfig {
 public:
  using AnimationType = Reward::RewardRefreshAnimation::AnimationType;
  using Action = Reward::RewardRefreshAnimation::Action;

  static constexpr const char* kGoldCoinUrl = "ui://Main/金币";
  static constexpr const char* kDiamondCoinUrl = "ui://Main/钻石";
  static constexpr const char* kGoldFinishSound = "audio/reward_fly/fly_finish_gold";
  static constexpr const char* kDiamondFinishSound = "audio/reward_fly/fly_finish_diamond";

  explicit RewardRefreshConfig(TopView* topView);

  ui::Object* GetEndIcon(AnimationType type) override;
  std::string GetAnimationUrl(AnimationType type) override;
  std::string GetFlyFinishSound(AnimationType type) override;
  std::int64_t GetCurrentValue(AnimationType type) override;
  std::string GetRewardSound(AnimationType type) override;
  // The bar's counter of the type shows `value` atoms as the wallet formats them.
  void UpdateCurrentText(AnimationType type, std::int64_t value) override;
  void InitOtherListener(Reward::RewardRefreshAnimation&, Action, Action, Action) override {}
  // The counter text of the type, or null.
  ui::TextField* GetText(AnimationType type);

 private:
  ui::Ref<TopView> _topView;
};
