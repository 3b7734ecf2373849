#pragma once

// What the guides take from the redeem entry wiring: the top bar's redeem button, the object
// redeem rewards fly to (the button when none is given), and the main scene's stop of the
// double-payout check. A missing button ends the guide step that points at it.

namespace ui {
class Object;
}

struct RedeemGuideSeams {
  static ui::Object* redeemButton();
  static ui::Object* endNode();
  static void stopCheckDoubleGuide();
};
