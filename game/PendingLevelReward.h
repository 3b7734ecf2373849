#pragma once

// A level solved and not yet claimed. The reward is kept in a record of its own, dirtied in
// the frame that marks the level done, so a kill between the verdict and the claim cannot
// lose it: the next start shows the same reward again. The claim clears it in the frame that
// pays, and the next level's load clears it in the frame that advances the level.

#include <optional>
#include <string>

#include "framework/SDataManager.h"
#include "game/LevelRewardInfo.h"

struct PendingLevelReward {
  static constexpr const char* kStoreName = "PendingLevelReward";

  int levelNum = 0;      // the level solved; 0 while no reward waits
  bool isPrize = false;  // the level was a prize level when it was solved
  double goldReward = 0;
  double diamondReward = 0;
  double goldMul = 0;
  double diamondMul = 0;
  bool hasSkin = false;
  bool hasKey = false;

  // Amounts far above any reward the configuration can produce, and far below the wallet's
  // atom range, so a damaged amount can neither pay a fortune nor overflow the balance. A
  // reward with one part reset is not the reward the player was shown: any field out of
  // range drops the whole record (nothing waits).
  static constexpr double kMaxAmount = 1e9;
  static constexpr double kMaxMultiple = 1e3;

  static void DeclareFields(Orvane::RecordFields<PendingLevelReward>& f) {
    f.Field("levelNum", &PendingLevelReward::levelNum)
        .Within(0, 1e7)
        .Field("isPrize", &PendingLevelReward::isPrize)
        .Field("goldReward", &PendingLevelReward::goldReward)
        .Within(0, kMaxAmount)
        .Field("diamondReward", &PendingLevelReward::diamondReward)
        .Within(0, kMaxAmount)
        .Field("goldMul", &PendingLevelReward::goldMul)
        .Within(0, kMaxMultiple)
        .Field("diamondMul", &PendingLevelReward::diamondMul)
        .Within(0, kMaxMultiple)
        .Field("hasSkin", &PendingLevelReward::hasSkin)
        .Field("hasKey", &PendingLevelReward::hasKey)
        .WholeOnRangeFault();
  }

  LevelRewardInfo info() const;

  // Keeps the reward of level `levelNum` (at least 1) until it is claimed.
  static void Keep(const LevelRewardInfo& info, bool isPrize, int levelNum);
  // Nothing waits any more; a no-op (no save) when nothing waited.
  static void Clear();
  // The reward waiting from an earlier run, if any. The store has dropped a record with a
  // field out of its range; a stored reward whose products (amount times multiple) are
  // beyond any the economy pays, or that holds nothing, is logged and dropped here, so it
  // is neither shown nor paid.
  static std::optional<PendingLevelReward> Stored();
  // Why a stored reward cannot be paid, or empty when it can.
  std::string Problem() const;
};
