/*
 * Maps a collect kind to a wallet item and passes the amount on to the RewardPresenter singleton,
 * keeping no state of its own. Adds, tests and spends share that mapping, so a kind without an
 * item ends there and never reaches the wallet. Amounts are in atoms, 10000 to a unit.
 */
#include "redeem/XRedeemRewardUtil.h"

#include <optional>

#include "economy/RewardPresenter.h"
#include "framework/Util.h"

namespace {

using Reward::RewardPresenter;

std::optional<RewardItemType> WalletItem(GameOutType type) {
  if (type == GameOutType::Gold) return RewardItemType::Gold;
  if (type == GameOutType::Diamond) return RewardItemType::Diamond;
  return std::nullopt;
}

}  // namespace

std::int64_t XRedeemRewardUtil::goldAtom() { return RewardPresenter::Instance().goldAtom(); }
std::int64_t XRedeemRewardUtil::diamondAtom() { return RewardPresenter::Instance().diamondAtom(); }
std::string XRedeemRewardUtil::goldStr() { return RewardPresenter::Instance().goldString(); }
std::string XRedeemRewardUtil::diamondStr() { return RewardPresenter::Instance().diamondString(); }

void XRedeemRewardUtil::AddRewardAtom(GameOutType type, std::int64_t atomV, bool showEffect) {
  if (auto item = WalletItem(type)) RewardPresenter::Instance().AddAtom(*item, atomV, showEffect ? 1 : 0, 0);
}

void XRedeemRewardUtil::AddReward(GameOutType type, double v, bool showEffect) {
  // The cast drops what is left below one atom: 1.23456 gives 12345.6 and adds 12345.
  AddRewardAtom(type, static_cast<std::int64_t>(v * 10000), showEffect);
}

bool XRedeemRewardUtil::HasRewardAtom(GameOutType type, std::int64_t atomV) {
  auto item = WalletItem(type);
  // The mapping is tested first, so item is dereferenced only when it holds a value.
  return item && RewardPresenter::Instance().HasCountAtom(*item, atomV);
}

bool XRedeemRewardUtil::CostRewardAtom(GameOutType type, std::int64_t atomV) {
  auto item = WalletItem(type);
  return item && RewardPresenter::Instance().CostAtom(*item, atomV, 0);
}

std::string XRedeemRewardUtil::ToDiamondAtomString(std::int64_t dAtom) {
  return Orvane::Util::ToThousandAtomString(dAtom, RewardPresenter::Instance().GetKeepPointCount());
}

std::string XRedeemRewardUtil::ToGoldAtomString(std::int64_t gAtom) {
  // Gold passes a fixed 0, while the diamond text asks the wallet for its count on each call.
  return Orvane::Util::ToThousandAtomString(gAtom, 0);
}
