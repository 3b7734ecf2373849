#pragma once

// What the guides need from the redeem entry wiring: the top bar's redeem button, the object
// redeem rewards fly to, and the main scene's stop of the double-payout check. Each is a
// session value that the entry wiring fills; until then the button and the node are missing
// (a guide step that points at them ends the guide) and the stop does nothing.

#include <functional>

#include "framework/Session.h"

namespace ui {
class Object;
}

struct RedeemGuideSeams {
  static inline Orvane::SessionValue<std::function<ui::Object*()>> BtnRedeem{nullptr};
  static inline Orvane::SessionValue<std::function<ui::Object*()>> EndNode{nullptr};
  static inline Orvane::SessionValue<std::function<void()>> StopCheckDoubleGuide{nullptr};

  static ui::Object* redeemButton() {
    const auto& f = BtnRedeem.get();
    return f ? f() : nullptr;
  }
  // The end node, or the redeem button when none is given.
  static ui::Object* endNode() {
    const auto& f = EndNode.get();
    ui::Object* node = f ? f() : nullptr;
    return node != nullptr ? node : redeemButton();
  }
  static void stopCheckDoubleGuide() {
    if (const auto& f = StopCheckDoubleGuide.get()) f();
  }
};
