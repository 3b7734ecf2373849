#pragma once

// The redeem screens other parts open without knowing their classes: the entry facade picks
// one by layout, the homes open the guides, the guides open the homes. Each function is
// defined beside the dialog it opens; a screen that is not part of the game yet is defined
// in RedeemScreensPending.cpp, where it logs that it is unavailable and opens nothing.

namespace RedeemScreens {

// The redeem homes: layout 1 (and the stored layout 4), 2, 3, 5 and 6.
void OpenXRedeemDialog();
void OpenXRedeemDialogV2();
void OpenXRedeemDialogV3();
void OpenXRedeemDialogV5();
void OpenXRedeemDialogV6();

// The skin-chip page of a layout.
void OpenSkinChipDialog(int layoutVersion);

// The redeem guide at a step, and the new-player gift dialog (every layout but 5).
void OpenRedeemGuideDialog(int guideId);
void OpenRedeemGuideRewardDialogs();

// The scripted guide of layout 5 at a step; whether it is open.
void OpenRedeemGuideDialogV5(int guideId);
bool IsRedeemGuideDialogV5Open();

// The double-payout guide.
void OpenDoubleGuideDialog();

// The redeem test panel (test mode only).
void OpenXRedeemTestModeDialog();

}  // namespace RedeemScreens
