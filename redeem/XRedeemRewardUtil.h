#pragma once

// The redeem module's one road to the wallet: balances, gains, tests and spends given as a
// collect kind, and the texts of amounts. Only Gold and Diamond reach wallet items; every
// other kind is ignored (answers false, adds nothing). Spends use the wallet's way 0.

#include <cstdint>
#include <string>

#include "redeem/RedeemConfig.h"

class XRedeemRewardUtil {
 public:
  static std::int64_t goldAtom();
  static std::int64_t diamondAtom();
  static std::string goldStr();
  static std::string diamondStr();
  static std::int64_t ToAtomUnit(std::int64_t v) { return v * 10000; }

  // showEffect: the wallet's coin flight (effect 1), else no effect.
  static void AddRewardAtom(GameOutType type, std::int64_t atomV, bool showEffect);
  static void AddReward(GameOutType type, std::int64_t v, bool showEffect) {
    AddRewardAtom(type, ToAtomUnit(v), showEffect);
  }
  // Truncates v x 10000 toward zero, with no rounding term (unlike the wallet's own Add).
  static void AddReward(GameOutType type, double v, bool showEffect);
  static bool HasRewardAtom(GameOutType type, std::int64_t atomV);
  // True when it spent: a Gold or Diamond amount above 0 that the balance holds.
  static bool CostRewardAtom(GameOutType type, std::int64_t atomV);

  static std::string ToDiamondAtomString(std::int64_t dAtom);
  static std::string ToDiamondString(std::int64_t v) { return ToDiamondAtomString(ToAtomUnit(v)); }
  static std::string ToDiamondString(double v) { return ToDiamondAtomString(static_cast<std::int64_t>(v * 10000)); }
  static std::string ToGoldAtomString(std::int64_t gAtom);
  static std::string ToGoldString(double v) { return ToGoldAtomString(static_cast<std::int64_t>(v * 10000)); }
};
