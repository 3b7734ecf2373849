#pragma once

// The scratch cards' place on the main screen: the bottom bar's scratch button (its entry,
// given by the presenter, opens the dialog and shows the key count), the dialog's openers
// at once and from the wait list, the finger guide on the button, the flight of a level
// reward's key to it, and the payout of a card an earlier run left unpaid. Started once a
// session from the layout-6 side features.

#include "framework/Session.h"
#include "ui/Ref.h"
#include "ui/Types.h"

namespace ui {
class Object;
}

class ScrapeHelper {
 public:
  // The key icon that flies from the level reward to the scratch button.
  static constexpr const char* kKeyIconUrl = "ui://Main/keyIcon";

  // Keeps the button (the bottom bar's own when none is given), pays an unpaid card, and
  // shows the guide when it is due. A second call does nothing.
  static void Init(ui::Object* button);
  static bool inited();
  static ui::Object* scrapeBtn();

  // Open the scratch dialog with the presenter's key count and cooldown, once every redeem
  // guide is done: now, or behind the dialogs already open.
  static void OpenScrape();
  static void OpenScrapeDelay();
  // The finger guide on the button: money mode on, the redeem guides done, keys held and
  // none ever spent.
  static void CheckGuide();

  // The level reward's key: granted at the claim, and flown from `from` to the scratch button
  // when the reward dialog closes.
  static void GrantLevelKey();
  static void FlyLevelKey(ui::Object* from);

 private:
  struct State {
    bool inited = false;
    ui::Ref<ui::Object> button;
  };
  static inline Orvane::SessionValue<State> s_state{};
};
