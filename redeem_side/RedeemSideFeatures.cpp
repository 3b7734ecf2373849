#include "redeem_side/RedeemSideFeatures.h"

#include "redeem_side/BlindboxHelper.h"
#include "redeem_side/MysteryItemPresenter.h"

void RedeemSideFeatures::Init(ui::Object* mysteryBtn, ui::Object* scrapeBtn, ui::Object* blindBoxBtn) {
  MysteryItemHelper::Init(mysteryBtn);
  (void)scrapeBtn;
  BlindboxHelper::Init(blindBoxBtn);
}

bool RedeemSideFeatures::HasScratchCards() { return false; }
