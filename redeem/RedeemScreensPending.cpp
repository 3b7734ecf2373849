// Screens that are not part of the game yet: each call logs a warning and opens nothing.
// A screen's own file defines its function and removes it from here.

#include <string>

#include "engine/Log.h"
#include "redeem/RedeemScreens.h"

namespace RedeemScreens {
namespace {
void Unavailable(const char* screen) { engine::Log::Warning(std::string("redeem screen not available: ") + screen); }
}  // namespace

void OpenXRedeemDialog() { Unavailable("XRedeemDialog"); }

void OpenXRedeemDialogV2() { Unavailable("XRedeemDialogV2"); }

void OpenXRedeemDialogV3() { Unavailable("XRedeemDialogV3"); }

void OpenXRedeemDialogV5() { Unavailable("XRedeemDialogV5"); }

void OpenXRedeemDialogV6() { Unavailable("XRedeemDialogV6"); }

void OpenSkinChipDialog(int) { Unavailable("SkinChipDialog"); }

void OpenRedeemGuideDialog(int) { Unavailable("RedeemGuideDialog"); }

void OpenRedeemGuideRewardDialogs() { Unavailable("RedeemGuideRewardDialogs"); }

void OpenRedeemGuideDialogV5(int) { Unavailable("RedeemGuideDialogV5"); }

bool IsRedeemGuideDialogV5Open() { return false; }

void OpenDoubleGuideDialog() { Unavailable("DoubleGuideDialog"); }


}  // namespace RedeemScreens
