#include "redeem_side/RedeemSideFeatures.h"

#include "redeem_side/ScrapeHelper.h"
#include "redeem_side/ScrapePresenter.h"

void RedeemSideFeatures::Init(ui::Object* mysteryBtn, ui::Object* scrapeBtn, ui::Object* blindBoxBtn) {
  (void)mysteryBtn;
  ScrapeHelper::Init(scrapeBtn);
  (void)blindBoxBtn;
}

bool RedeemSideFeatures::HasScratchCards() { return ScrapePresenter::Instance().started(); }
