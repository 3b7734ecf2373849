#pragma once

// What the submit and game-choice dialogs need from parts built elsewhere: the skin chips
// and the account input dialogs. Each call is a session value; until its owner fills it,
// it answers "nothing" (a skin spend fails, an account dialog does not open), so the
// dialogs keep working on their own and tests can put recorders in place.

#include <functional>

#include "framework/Session.h"
#include "game/RedeemGameType.h"

namespace ui {
class Object;
}

struct RedeemDialogSeams {
  // Spends the chips of a skin item; true when they were spent.
  static inline Orvane::SessionValue<std::function<bool(RedeemGameType, int)>> CostSkinChip{nullptr};
  // Spends the universal chips of layout 5 for the game's skin.
  static inline Orvane::SessionValue<std::function<bool(RedeemGameType)>> CostSkinChipV5{nullptr};
  // The skin-chip success tracking.
  static inline Orvane::SessionValue<std::function<void(RedeemGameType)>> ShowSkinSuccess{nullptr};
  // Opens the layout-3 account dialog over the choice dialog.
  static inline Orvane::SessionValue<std::function<void(RedeemGameType)>> OpenAccountInputV3{nullptr};
  // Opens the layout-6 account dialog and answers it (or nullptr); the choice dialog hides
  // it during the banner flight and then calls RevealAccountInputV6 with it.
  static inline Orvane::SessionValue<std::function<ui::Object*(RedeemGameType)>> OpenAccountInputV6{nullptr};
  static inline Orvane::SessionValue<std::function<void(ui::Object*)>> RevealAccountInputV6{nullptr};

  // The next step of the redeem guide, run when the layout-1 and 2 choice dialog closes.
  static inline Orvane::SessionValue<std::function<void()>> CheckXRedeemGuide{nullptr};

  static bool SpendSkin(RedeemGameType game, int skinId) {
    const auto& f = CostSkinChip.get();
    return f ? f(game, skinId) : false;
  }
  static bool SpendSkinV5(RedeemGameType game) {
    const auto& f = CostSkinChipV5.get();
    return f ? f(game) : false;
  }
};
