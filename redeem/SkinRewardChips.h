#pragma once

// What a dialog that embeds a skin-chip reward widget (made by
// XRedeemHelper::GetSkinRewardGroup or GetSkinRewardSingle) asks of it. The widget draws its
// cards when it is made and grants them once; a dialog reaches it through this interface so
// that it does not depend on the widget's class.

class SkinRewardChips {
 public:
  virtual ~SkinRewardChips() = default;
  // How many cards the widget shows ("card_1" .. "card_<n>").
  virtual int SkinCount() const = 0;
  // Grants the shown chips times `mul` and flies the cards away; later calls grant nothing.
  virtual void RewardChip(int mul) = 0;
};
