#pragma once

// The main screen's skin-chip button: visible exactly while money mode is on, showing the
// pictures of the first three shown games in its loaders "role_0" to "role_2", and opening
// the skin page of the layout on a tap. It also keeps the object that flying chip cards aim
// at when a dialog has none of its own. Both are kept per session and set once per run by
// the entry wiring.

#include <functional>

#include "framework/Session.h"

namespace ui {
class Object;
}

class SkinChipInitMgr {
 public:
  // Keeps the button and the fly-to object, wires the tap, and refreshes the button now and
  // on every A/B update and change of the chosen or main game.
  static void InitSkinChip(ui::Object* btn, ui::Object* endNode);
  static ui::Object* BtnSkinChip();
  static ui::Object* EndNode();
  static void RefreshButton();
  // The tap: nothing while money mode is off or while the redeem guide waits at its first
  // step; else the click is tracked and the skin page opens.
  static void OnClickButton();
  // Opens the skin-chip guide when it is due: outside layouts 3, 5 and 6, before its first
  // completion, and while no dialog is open.
  static void CheckSkinChipGuide();

  // Whether the redeem guide dialog is open at the step that points at the redeem button
  // (unset: it is not).
  static inline Orvane::SessionValue<std::function<bool()>> RedeemGuideHoldsTaps{nullptr};
  // Opens the skin page of the current layout and tracks it (the entry facade's call);
  // unset, the page is opened through the redeem screens and tracked here.
  static inline Orvane::SessionValue<std::function<void()>> OpenSkinDialog{nullptr};
};
