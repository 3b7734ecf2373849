// Screens that are not part of the game yet: each call logs a warning and opens nothing.
// A screen's own file defines its function and removes it from here.

#include <string>

#include "engine/Log.h"
#include "redeem/RedeemScreens.h"

namespace RedeemScreens {
namespace {
void Unavailable(const char* screen) { engine::Log::Warning(std::string("redeem screen not available: ") + screen); }
}  // namespace

void OpenSkinChipDialog(int) { Unavailable("SkinChipDialog"); }

}  // namespace RedeemScreens
