/*
 * Turns skin-chip moments into tracking calls, with chip amounts formatted by
 * SkinUtil::ToTrackString. Guide steps go straight to the SDK's commit call; the other events go
 * through RedeemEventTrack.
 */
#include "redeem_side/SkinChipEventTrack.h"

#include <string>

#include "redeem/RedeemEventTrack.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem_side/SkinUtil.h"

void SkinChipEventTrack::ShowSkinRedeem() {
  RedeemEventTrack::Track512("skin_redeem", std::to_string(XRedeemPresenter::Instance().xRedeemVersion()));
}

void SkinChipEventTrack::ShowSkinReward(RedeemGameType game, int id) {
  RedeemEventTrack::Track512("skin_show", RedeemGameTypeName(game), std::to_string(id));
}

void SkinChipEventTrack::ShowSuccess(RedeemGameType game) {
  RedeemEventTrack::Track512("s_redeem_sus", RedeemGameTypeName(game));
}

void SkinChipEventTrack::OnSkinChipReward(std::int64_t curCount, RedeemGameType game, SkinFromId fromId, int id) {
  // The game goes out as its enum number here, while the show and success events send its name, so
  // renumbering the enum would change the reported skin_type.
  const sdk::TrackPairs pairs = {{"skin_type", std::to_string(static_cast<int>(game))},
                                 {"skin_id", std::to_string(id)}};
  RedeemEventTrack::Track512("get_skin", SkinUtil::ToTrackString(curCount), std::to_string(static_cast<int>(fromId)),
                             &pairs);
}

void SkinChipEventTrack::OnSkinChipRewardV5(std::int64_t curCount) {
  // Shares the event name with OnSkinChipReward but sends no source and no skin pairs.
  RedeemEventTrack::Track512("get_skin", SkinUtil::ToTrackString(curCount));
}

void SkinChipEventTrack::ShowGuide(int step) { sdk::SdkTrack::Track512Commit("s_guide", step); }
