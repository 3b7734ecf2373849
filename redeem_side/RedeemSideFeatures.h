#pragma once

// The side features of redeem layout 6 (blind box, mystery items, scratch cards) start here,
// once a session, from the redeem entry with the buttons they live on (any may be absent).

namespace ui {
class Object;
}

struct RedeemSideFeatures {
  static void Init(ui::Object* mysteryBtn, ui::Object* scrapeBtn, ui::Object* blindBoxBtn);
  // Whether the scratch cards are part of the game: a level reward then carries their key.
  static bool HasScratchCards();
};
