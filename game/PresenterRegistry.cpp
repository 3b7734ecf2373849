/*
 * Lists the game's presenters as pairs of a type and a factory, without creating any of them.
 * Entry makes one row from a presenter class, and PresenterRegistry gathers the rows into a table
 * that is built once and shared by its callers.
 */
#include "game/PresenterRegistry.h"

#include "economy/AwardPresenter.h"
#include "economy/BadgePresenter.h"
#include "economy/CalcPresenter.h"
#include "economy/EvaluatePresenter.h"
#include "economy/LotteryPresenter.h"
#include "economy/LuckyBoxPresenter.h"
#include "economy/NewbieTaskPresenter.h"
#include "economy/RewardPresenter.h"
#include "framework/SPresenter.h"
#include "game/CoreDataPresenter.h"
#include "game/GamePresenter.h"
#include "game/LevelPresenter.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem_side/BlindboxPresenter.h"
#include "redeem_side/MysteryItemPresenter.h"
#include "redeem_side/ScrapePresenter.h"
#include "redeem_side/SkinChipPresenter.h"
#include "sdk/AdSdkPresenter.h"

namespace {

// The type key and the factory come from the same T, so they cannot disagree. T must derive from
// SPresenter and have a default constructor. The lambda names its return type so that it yields
// the base pointer for any T; each call makes a new object owned by the caller.
template <class T>
Orvane::PresenterRegistration Entry() {
  return {typeid(T), [] { return std::unique_ptr<Orvane::SPresenter>(new T()); }};
}

}  // namespace

// Built on the first call; the reference stays valid afterwards. Moving a row changes the creation
// order and, among presenters of equal priority, the sorted order too.
const std::vector<Orvane::PresenterRegistration>& PresenterRegistry() {
  // Presenters join this table as their features are built, in this order: AdSdkPresenter,
  // CoreDataPresenter, LotteryPresenter, RewardPresenter, ScrapePresenter,
  // MysteryItemPresenter, BlindboxPresenter, SkinChipPresenter, XRedeemPresenter,
  // LevelPresenter, GamePresenter, CalcPresenter, NewbieTaskPresenter, LuckyBoxPresenter,
  // BadgePresenter, EvaluatePresenter, AwardPresenter.
  static const std::vector<Orvane::PresenterRegistration> table = {
      Entry<GameSdk::AdSdkPresenter>(),
      Entry<CoreDataPresenter>(),
      Entry<LotteryPresenter>(),
      Entry<Reward::RewardPresenter>(),
      Entry<ScrapePresenter>(),
      Entry<MysteryItemPresenter>(),
      Entry<BlindboxPresenter>(),
      Entry<SkinChipPresenter>(),
      Entry<XRedeemPresenter>(),
      Entry<LevelPresenter>(),
      Entry<GamePresenter>(),
      Entry<CalcPresenter>(),
      Entry<BadgePresenter>(),
      Entry<NewbieTaskPresenter>(),
      Entry<LuckyBoxPresenter>(),
      Entry<EvaluatePresenter>(),
      Entry<Award::AwardPresenter>(),
  };
  return table;
}
