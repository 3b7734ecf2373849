/*
 * Turns what happens in the redeem screens into named tracking events, most with no more than two
 * text values. Nearly all the event methods end in Track512, directly or through Send, which logs,
 * adds any extra pairs and commits; three go straight to the SDK's commit call and so write no log
 * line here. Values that callers do not pass, such as the layout version, are read from the
 * presenter at the moment of sending.
 */
#include "redeem/RedeemEventTrack.h"

#include <any>

#include "framework/Util.h"
#include "redeem/XRedeemPresenter.h"

namespace {

std::string Num(std::int64_t v) { return std::to_string(v); }
std::string Code(RedeemGameType type) { return RedeemGameTypeName(type); }
int Version() { return XRedeemPresenter::Instance().xRedeemVersion(); }
void Send(const std::string& name) { RedeemEventTrack::Track512(name); }

}  // namespace

void RedeemEventTrack::Track512(const std::string& eventName, const std::optional<std::string>& ebk1,
                                const std::optional<std::string>& ebk2, const sdk::TrackPairs* expands) {
  // The log arguments are put together only while logging is on. An absent value goes in as an
  // empty std::any, which keeps it apart from a value that is present but an empty string.
  if (Orvane::Util::IsLog) {
    std::string args = "arg:";
    if (expands != nullptr) {
      for (const auto& [key, value] : *expands) args += "[" + key + "=" + value + "]";
    }
    const std::any none;
    Orvane::Util::LogDebug(
        "RedeemEventTrack",
        Orvane::Args{std::any("Statics512:" + eventName), ebk1 ? std::any(" key1=" + *ebk1) : none,
                     ebk2 ? std::any(" key2=" + *ebk2) : none, expands != nullptr ? std::any(args) : none});
  }
  sdk::analy::Track track = sdk::SdkTrack::Track512(eventName, ebk1, ebk2);
  // The extra pairs go on the track before Commit, its last use here. A null expands leaves the
  // event with just its name and keys.
  if (expands != nullptr) {
    for (const auto& [key, value] : *expands) track.Put(key, value);
  }
  track.Commit();
}

void RedeemEventTrack::ClickRedeem(int enterType, int val2) { Track512("c_redeem", Num(enterType), Num(val2)); }
void RedeemEventTrack::ClickDouble(int enterType) { sdk::SdkTrack::Track512Commit("d_redeem", Num(enterType)); }
void RedeemEventTrack::GuideDouble() { sdk::SdkTrack::Track512Commit("redeem_enough_diamond"); }
void RedeemEventTrack::DoubleFirstEnough() { sdk::SdkTrack::Track512Commit("redemption_popup"); }
void RedeemEventTrack::ShowRedeem() { Track512("s_redeem", Num(Version())); }
void RedeemEventTrack::ShowRedeemOk(RedeemGameType type, GameOutType outType) {
  Track512("d_redeem_sus", Code(type), Num(static_cast<int>(outType)));
}
// Shares its event name with ShowRedeemOk and differs in one value: GameOutType::Key goes out as 4
// whatever number the enum gives it, while the other types keep their enum number.
void RedeemEventTrack::ShowRedeemOkV5(RedeemGameType type, GameOutType outType) {
  const int sent = outType == GameOutType::Key ? 4 : static_cast<int>(outType);
  Track512("d_redeem_sus", Code(type), Num(sent));
}
void RedeemEventTrack::ShowCashOutInfo() { Send("s_instructions"); }
void RedeemEventTrack::EnterRedeemNewGuide() {
  Track512("s_new_gift", Code(XRedeemPresenter::Instance().firstSelectGame()));
}
void RedeemEventTrack::GetRedeemNewGuide() { Send("get_new_gift"); }
void RedeemEventTrack::ClickRedeemIcon() { Send("c_redeem_enter"); }
void RedeemEventTrack::ClickRedeemClose() { Send("redeem_close"); }
void RedeemEventTrack::ClickRedeemIcon_Guide() { Send("c_redeem_enter_new_v1"); }
void RedeemEventTrack::ClickRedeemClose_Guide() { Send("redeem_close_new_v1"); }

// The general event goes out for any id and layout, the milestone just for layouts 3 and 6 and
// five ids. Id 3002 in layout 6 sends yxb_show_guide with 3002 and then exchange_guide_v6_3; id
// 2001 stops at the default case. The numbers left out, 2, 4, 6 and 9, are sent on taps by
// RedeemGuideDialog::ClickToNextGuide, so the two tables belong together.
void RedeemEventTrack::ShowGuide(int guideId) {
  Track512("yxb_show_guide", Num(guideId));
  const int version = Version();
  if (version != 6 && version != 3) return;
  int milestone = 0;
  switch (guideId) {
    case 1001: milestone = 1; break;
    case 3002: milestone = 3; break;
    case 3003: milestone = 5; break;
    case 3004: milestone = 7; break;
    case 3005: milestone = 8; break;
    default: return;
  }
  if (version == 6) {
    TrackGuideEventV6(milestone);
  } else {
    TrackGuideEventV3(milestone);
  }
}

void RedeemEventTrack::TrackGuideEventV6(int key) { Send("exchange_guide_v6_" + Num(key)); }
void RedeemEventTrack::TrackGuideEventV3(int key) { Send("exchange_guide_v3_" + Num(key)); }
void RedeemEventTrack::ChooseFirstGame(RedeemGameType type) { Track512("choose_first_game", Code(type)); }
void RedeemEventTrack::ChooseNextGame(RedeemGameType type, RedeemGameType type2) {
  Track512("choose_next_game", Code(type), Code(type2));
}
void RedeemEventTrack::OnChooseFirstDialogShow() { Track512("s_choose_first_game", Num(Version())); }
void RedeemEventTrack::OnChooseNextDialogShow() { Send("s_choose_next_game"); }
void RedeemEventTrack::OnClickReselectGameBtn() { Send("c_reselect_game"); }
void RedeemEventTrack::OnReselectGameDialogShow() { Send("s_reselect_game"); }
void RedeemEventTrack::CancelReselectMainGame() { Send("cancel_reselect_game"); }
// A game selected at most once so far, a count of 0 included, is sent as "2", and one selected
// more often as "1". The count is read here, so the moment of the call relative to the counting
// decides the value.
void RedeemEventTrack::SubmitReselectMainGame(RedeemGameType gameType) {
  const bool firstTime = XRedeemPresenter::Instance().GetGameSelectTimes(gameType) <= 1;
  Track512("reselect_game", Code(gameType), std::string(firstTime ? "2" : "1"));
}
void RedeemEventTrack::ClickDailyDiamondOpen() { Send("c_daily_reward"); }
void RedeemEventTrack::OnDailyDiamondDialogShow() { Send("s_daily_reward"); }
void RedeemEventTrack::ClickDailyDiamondClaim() { Send("claim_daily_reward"); }
// Index 1 gives first_lead and 2 gives second_lead; any other number, not just 3, is reported as
// third_lead.
void RedeemEventTrack::TrackGuideEventV5_Session(int index) {
  Send(std::string(index == 1 ? "first" : index == 2 ? "second" : "third") + "_lead");
}
void RedeemEventTrack::TrackGuideEventV5_CardClick() { Send("click_card"); }
void RedeemEventTrack::ShowGuideRewardV5() { Send("show_new_gift"); }
void RedeemEventTrack::GetGuideRewardV5() { Send("get_new_gift_v5"); }
void RedeemEventTrack::ShowRedeemV5_Finger() { Send("show_finger_click"); }
void RedeemEventTrack::ShowRedeemV5_First() { Send("c_redeem_enter_v5"); }
void RedeemEventTrack::TrackGuideEventV5_Redeem_ID() { Send("player_id_lead"); }
void RedeemEventTrack::TrackGuideEventV5_Redeem_Reward() { Send("apply_reward_lead"); }
void RedeemEventTrack::TrackGuideEventV5_Redeem_Task() { Send("apply_task_lead"); }
void RedeemEventTrack::ShowRedeemV5_Back() { Send("back_apply_show"); }
void RedeemEventTrack::ClickRedeemV5_Back() { Send("back_apply_click"); }
void RedeemEventTrack::ShowRecordV5() { Send("show_record"); }
void RedeemEventTrack::OnGetKeyV5(std::int64_t count) { Track512("get_key", Num(count)); }
