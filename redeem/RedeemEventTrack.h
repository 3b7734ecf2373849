#pragma once

// The redeem module's tracking events. Names and values are an external interface and stay
// exactly as they are; numbers go as decimal text, a game by its code (FF).

#include <cstdint>
#include <optional>
#include <string>

#include "game/RedeemGameType.h"
#include "redeem/RedeemConfig.h"
#include "sdk/Track.h"

class RedeemEventTrack {
 public:
  // Sends one event (the module's sending call, also used by the account input and the
  // scratch cards); writes a log line first while logging is on.
  static void Track512(const std::string& eventName, const std::optional<std::string>& ebk1 = std::nullopt,
                       const std::optional<std::string>& ebk2 = std::nullopt, const sdk::TrackPairs* expands = nullptr);

  static void ClickRedeem(int enterType, int val2);
  static void ClickDouble(int enterType);
  static void GuideDouble();
  static void DoubleFirstEnough();
  static void ShowRedeem();
  static void ShowRedeemOk(RedeemGameType type, GameOutType outType);
  static void ShowRedeemOkV5(RedeemGameType type, GameOutType outType);
  static void ShowCashOutInfo();
  static void EnterRedeemNewGuide();
  static void GetRedeemNewGuide();
  static void ClickRedeemIcon();
  static void ClickRedeemClose();
  static void ClickRedeemIcon_Guide();
  static void ClickRedeemClose_Guide();
  static void ShowGuide(int guideId);
  static void TrackGuideEventV6(int key);
  static void TrackGuideEventV3(int key);
  static void ChooseFirstGame(RedeemGameType type);
  static void ChooseNextGame(RedeemGameType type, RedeemGameType type2);
  static void OnChooseFirstDialogShow();
  static void OnChooseNextDialogShow();
  static void OnClickReselectGameBtn();
  static void OnReselectGameDialogShow();
  static void CancelReselectMainGame();
  static void SubmitReselectMainGame(RedeemGameType gameType);
  static void ClickDailyDiamondOpen();
  static void OnDailyDiamondDialogShow();
  static void ClickDailyDiamondClaim();
  static void TrackGuideEventV5_Session(int index);
  static void TrackGuideEventV5_CardClick();
  static void ShowGuideRewardV5();
  static void GetGuideRewardV5();
  static void ShowRedeemV5_Finger();
  static void ShowRedeemV5_First();
  static void TrackGuideEventV5_Redeem_ID();
  static void TrackGuideEventV5_Redeem_Reward();
  static void TrackGuideEventV5_Redeem_Task();
  static void ShowRedeemV5_Back();
  static void ClickRedeemV5_Back();
  static void ShowRecordV5();
  static void OnGetKeyV5(std::int64_t count);
};
