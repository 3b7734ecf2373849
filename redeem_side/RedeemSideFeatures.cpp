#include "redeem_side/RedeemSideFeatures.h"

void RedeemSideFeatures::Init(ui::Object* mysteryBtn, ui::Object* scrapeBtn, ui::Object* blindBoxBtn) {
  (void)mysteryBtn;
  (void)scrapeBtn;
  (void)blindBoxBtn;
}

bool RedeemSideFeatures::HasScratchCards() { return false; }
