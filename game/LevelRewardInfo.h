#pragma once

// One level's reward. The amounts paid are goldReward x goldMul and diamondReward x
// diamondMul.
struct LevelRewardInfo {
  double goldReward = 0;     // whole units, at least 1
  double diamondReward = 0;  // 0 when the diamond limit is reached
  double goldMul = 0;
  double diamondMul = 0;     // 0 when no diamonds are paid
  bool hasSkin = false;      // a skin-chip card comes with the reward
  bool hasKey = false;       // a scratch-card key comes with the reward

  double goldAmount() const { return goldReward * goldMul; }
  double diamondAmount() const { return diamondReward * diamondMul; }
};
