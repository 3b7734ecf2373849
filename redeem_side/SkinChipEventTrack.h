#pragma once

// The skin chips' tracking events. Names and values are an external interface; every call
// goes through the redeem module's sending call (RedeemEventTrack::Track512).

#include <cstdint>

#include "game/RedeemGameType.h"
#include "redeem_side/SkinChipPresenter.h"

class SkinChipEventTrack {
 public:
  static void ShowSkinRedeem();                             // "skin_redeem", layout version
  static void ShowSkinReward(RedeemGameType game, int id);  // "skin_show", game, skin id
  static void ShowSuccess(RedeemGameType game);             // "s_redeem_sus", game
  static void OnSkinChipReward(std::int64_t curCount, RedeemGameType game, SkinFromId fromId, int id);  // "get_skin"
  static void OnSkinChipRewardV5(std::int64_t curCount);  // "get_skin", universal total
  static void ShowGuide(int step);                        // "s_guide", 9001 / 9002
};
