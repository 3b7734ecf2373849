/*
 * Answers what the counter animation asks about a currency type: where its coins land, which
 * picture and sounds to use, the present balance and how to write a running value. Gold and
 * Diamond are answered in full; Cash and Amazon get only a balance and a reward sound. The top bar
 * is looked up through its Ref on each request, so once it is gone the icon and text come back
 * null and updates do nothing.
 */
#include "game/RewardRefreshConfig.h"

#include "economy/RewardPresenter.h"
#include "game/GameConst.h"
#include "game/TopView.h"

RewardRefreshConfig::RewardRefreshConfig(TopView* topView) : _topView(topView) {}

ui::Object* RewardRefreshConfig::GetEndIcon(AnimationType type) {
  TopView* bar = _topView.get();
  if (bar == nullptr) return nullptr;
  if (type == AnimationType::Gold) return bar->ico_Gold.get();
  if (type == AnimationType::Diamond) return bar->ico_Diamond.get();
  return nullptr;
}

std::string RewardRefreshConfig::GetAnimationUrl(AnimationType type) {
  if (type == AnimationType::Gold) return kGoldCoinUrl;
  if (type == AnimationType::Diamond) return kDiamondCoinUrl;
  return {};
}

std::string RewardRefreshConfig::GetFlyFinishSound(AnimationType type) {
  if (type == AnimationType::Gold) return kGoldFinishSound;
  if (type == AnimationType::Diamond) return kDiamondFinishSound;
  return {};
}

// Counts are in atoms, the same unit UpdateCurrentText takes.
std::int64_t RewardRefreshConfig::GetCurrentValue(AnimationType type) {
  auto& wallet = Reward::RewardPresenter::Instance();
  switch (type) {
    case AnimationType::Gold: return wallet.GetAtomCount(RewardItemType::Gold);
    case AnimationType::Diamond: return wallet.GetAtomCount(RewardItemType::Diamond);
    case AnimationType::Cash: return wallet.GetAtomCount(RewardItemType::Cash);
    case AnimationType::Amazon: return wallet.GetAtomCount(RewardItemType::Amazon);
    default: return 0;
  }
}

// Cash and Amazon get the prize sound too, although they have no coin picture or landing sound.
std::string RewardRefreshConfig::GetRewardSound(AnimationType type) {
  return type == AnimationType::Other ? std::string() : std::string(GameConst::SOUND_GetPrize);
}

ui::TextField* RewardRefreshConfig::GetText(AnimationType type) {
  TopView* bar = _topView.get();
  if (bar == nullptr) return nullptr;
  if (type == AnimationType::Gold) return bar->text_Gold.get();
  if (type == AnimationType::Diamond) return bar->text_Diamond.get();
  return nullptr;
}

void RewardRefreshConfig::UpdateCurrentText(AnimationType type, std::int64_t value) {
  ui::TextField* label = GetText(type);
  if (label == nullptr) return;
  // GetText returns a label only for Gold and Diamond, so whatever is not Gold here is Diamond. A
  // third counter added there needs its own case here, or its value is formatted as diamonds.
  const RewardItemType item = type == AnimationType::Gold ? RewardItemType::Gold : RewardItemType::Diamond;
  label->SetText(Reward::RewardPresenter::Instance().AtomToString(item, value, true, true, -1));
}
