/*
 * Starts mystery items, scratch cards and blind box in that order, each with its own button, and
 * takes HasScratchCards from the scratch presenter's started state.
 */
#include "redeem_side/RedeemSideFeatures.h"

#include "redeem_side/BlindboxHelper.h"
#include "redeem_side/MysteryItemPresenter.h"
#include "redeem_side/ScrapeHelper.h"
#include "redeem_side/ScrapePresenter.h"

void RedeemSideFeatures::Init(ui::Object* mysteryBtn, ui::Object* scrapeBtn, ui::Object* blindBoxBtn) {
  MysteryItemHelper::Init(mysteryBtn);
  ScrapeHelper::Init(scrapeBtn);
  BlindboxHelper::Init(blindBoxBtn);
}

bool RedeemSideFeatures::HasScratchCards() { return ScrapePresenter::Instance().started(); }
