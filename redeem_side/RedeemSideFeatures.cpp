#include "redeem_side/RedeemSideFeatures.h"

#include "redeem_side/ScrapeHelper.h"

void RedeemSideFeatures::Init(ui::Object* mysteryBtn, ui::Object* scrapeBtn, ui::Object* blindBoxBtn) {
  (void)mysteryBtn;
  ScrapeHelper::Init(scrapeBtn);
  (void)blindBoxBtn;
}

bool RedeemSideFeatures::HasScratchCards() { return true; }
