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

  static void DeclareFields(Orvane::RecordFields<PendingLevelReward>& f) {
    f.Field("levelNum", &PendingLevelReward::levelNum)
        .Field("isPrize", &PendingLevelReward::isPrize)
        .Field("goldReward", &PendingLevelReward::goldReward)
        .Field("diamondReward", &PendingLevelReward::diamondReward)
        .Field("goldMul", &PendingLevelReward::goldMul)
        .Field("diamondMul", &PendingLevelReward::diamondMul)
        .Field("hasSkin", &PendingLevelReward::hasSkin)
        .Field("hasKey", &PendingLevelReward::hasKey);
  }

  LevelRewardInfo info() const;

  // Keeps the reward of level `levelNum` (at least 1) until it is claimed.
  static void Keep(const LevelRewardInfo& info, bool isPrize, int levelNum);
  // Nothing waits any more; a no-op (no save) when nothing waited.
  static void Clear();
  // The reward waiting from an earlier run, if any. A stored reward that cannot be paid as
  // it stands (a level below 1, an amount that is negative, not finite or beyond any the
  // economy pays) is logged and dropped, so it is neither shown nor paid.
  static std::optional<PendingLevelReward> Stored();
  // Why a stored reward cannot be paid, or empty when it can.
  std::string Problem() const;
};
