/*
 * Starts the redeem feature for a session and opens its screens; the layout number from
 * XRedeemPresenter picks both the UI package to load and the screen to open. Init loads packages
 * first, then wires the redeem button, and fills the skin-chip hooks before the skin button is set
 * up. Opening a page or the double-payout guide needs the money switch of the A/B record. Calls to
 * the reward widgets and the row preload go through function slots that may be empty, so a caller
 * can get null back.
 */
#include "redeem/XRedeemHelper.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "framework/SDialogManager.h"
#include "framework/Session.h"
#include "game/CoreDataPresenter.h"
#include "game/GameAbData.h"
#include "redeem/RedeemEventTrack.h"
#include "redeem/RedeemGuideDialog.h"
#include "redeem/RedeemInitMgr.h"
#include "redeem/RedeemScreens.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem/XRedeemRewardUtil.h"
#include "redeem_side/SkinChipEventTrack.h"
#include "redeem_side/RedeemSideFeatures.h"
#include "redeem_side/SkinChipInitMgr.h"
#include "redeem_side/SkinChipPresenter.h"
#include "ui/Package.h"

namespace {

// A missing A/B record counts as money off, so the pages stay shut until there is a record.
bool MoneyOn() {
  const auto ab = CoreDataPresenter::GameAbData();
  return ab != nullptr && ab->openMoney();
}

void AddPackage(const std::string& name) {
  try {
    ui::Package::AddPackage("ui/" + name);
  } catch (const std::exception& ex) {
    // A screen of the package then finds no content and names it; the game plays on.
    engine::Log::Error("XRedeemHelper: the UI package " + name + " did not load: " + ex.what());
  }
}

// The double-payout switch, read once per A/B record: the check runs ten times a second and
// reading the switch parses the A/B group's text.
bool DoubleRedeemOpen() {
  // Holding the shared_ptr keeps the compared record alive, so a new record cannot take over its
  // address and pass for the one already read.
  struct Cached {
    std::shared_ptr<const GameAbData> record;
    bool open = false;
  };
  Cached& c = Orvane::Session::Current().Get<Cached>();
  auto ab = CoreDataPresenter::GameAbData();
  // The null test is needed because a fresh cache also holds null: without it the two would match
  // and the default false would be returned unread. While there is no record, the switch is read
  // on each call.
  if (ab == nullptr || ab != c.record) {
    c.record = ab;
    c.open = XRedeemAbUtil::openDoubleRedeem();
  }
  return c.open;
}

}  // namespace

// [SECTION] Start

void XRedeemHelper::Init(ui::Object* redeemBtn, ui::Object* skinBtn) { Init(redeemBtn, redeemBtn, skinBtn, skinBtn); }

void XRedeemHelper::Init(ui::Object* redeemBtn, ui::Object* redeemEndNode, ui::Object* skinBtn,
                         ui::Object* skinEndNode) {
  if (_hasInit) return;
  // Set before the work starts, so a second call in the session returns at once, even if it brings
  // other buttons.
  _hasInit = true;
  PreloadUi();
  RedeemInitMgr::InitRedeem(redeemBtn, redeemEndNode);
  // The skin-chip button opens the page through this facade, and waits while the redeem
  // guide points at the redeem button (a test may have put its own in place).
  if (!SkinChipInitMgr::OpenSkinDialog.get()) SkinChipInitMgr::OpenSkinDialog = std::function<void()>(OpenSkinDialog);
  if (!SkinChipInitMgr::RedeemGuideHoldsTaps.get()) {
    SkinChipInitMgr::RedeemGuideHoldsTaps = std::function<bool()>([] {
      const RedeemGuideDialog* guide = Orvane::SDialogManager::instance().GetDialog<RedeemGuideDialog>();
      return guide != nullptr && guide->guideId() == XRedeemGuideId::gid1001;
    });
  }
  SkinChipInitMgr::InitSkinChip(skinBtn, skinEndNode);
}

void XRedeemHelper::PreloadUi() {
  AddPackage(commonPkg);
  // Layout 1 has no case of its own: it shares the default with unlisted numbers such as 4, so
  // these also load the V1 package and run the skin-row preload.
  switch (XRedeemPresenter::Instance().xRedeemVersion()) {
    case 2: AddPackage(redeemPkgV2); break;
    case 3: AddPackage(redeemPkgV3); break;
    case 5: AddPackage(redeemPkgV5); break;
    case 6: AddPackage(redeemPkgV6); break;
    default:
      AddPackage(redeemPkgV1);
      // The skin-chip page's package and its rows, made ahead of time, are the skin chips'.
      if (const auto& preload = XRedeemSkinSeams::PreloadSkinRowsV1.get()) preload();
      break;
  }
}

// [SECTION] Screens

void XRedeemHelper::OpenRedeemDialog() {
  if (!MoneyOn()) return;
  const int layout = XRedeemPresenter::Instance().xRedeemVersion();
  RedeemInitMgr::ScreensFor(layout).openHome();
  RedeemEventTrack::ShowRedeem();
}

void XRedeemHelper::OpenSkinDialog() {
  if (!MoneyOn()) return;
  RedeemScreens::OpenSkinChipDialog(
      RedeemInitMgr::ScreensFor(XRedeemPresenter::Instance().xRedeemVersion()).skinLayout);
  SkinChipEventTrack::ShowSkinRedeem();
}

std::string XRedeemHelper::GetGameCoinIcon(RedeemGameType game) {
  return std::string("ui://") + commonPkg + "/coin-" + RedeemGameTypeName(game);
}

std::string XRedeemHelper::GetGameCoinIconBig(RedeemGameType game) {
  return std::string("ui://") + commonPkg + "/coin_big_" + RedeemGameTypeName(game);
}

ui::Object* XRedeemHelper::GetSkinRewardGroup(int mul) {
  const auto& make = XRedeemSkinSeams::GetSkinRewardGroup.get();
  return make ? make(mul) : nullptr;
}

ui::Object* XRedeemHelper::GetSkinRewardSingle(int mul) {
  const auto& make = XRedeemSkinSeams::GetSkinRewardSingle.get();
  return make ? make(mul) : nullptr;
}

bool XRedeemHelper::isSkinChipOff() { return SkinChipPresenter::Instance().isSkinChipOff(); }

// [SECTION] Double payout

bool XRedeemHelper::CheckHaveDouble() {
  const RedeemConfig* config = XRedeemPresenter::redeemConfig();
  return config != nullptr && RedeemConfig::FirstOfKind(config->redeemList, GameOutType::Double) != nullptr;
}

// True once one double item is within reach. The target is in whole diamonds and the balance in
// ten-thousandths, so a collectTarget of 5 is met at 50000 atoms. Only diamonds are compared here,
// and a missing config means false.
bool XRedeemHelper::CheckDoubleState() {
  const RedeemConfig* config = XRedeemPresenter::redeemConfig();
  if (config == nullptr) return false;
  const std::int64_t diamonds = XRedeemRewardUtil::diamondAtom();
  for (const auto& [key, item] : config->redeemList) {
    if (item.kind() == GameOutType::Double && item.collectTarget * 10000 <= diamonds) return true;
  }
  return false;
}

void XRedeemHelper::CheckShowDoubleGuide() {
  // The tests stop at the first that fails, so the config scan and the A/B switch are reached only
  // with no dialog open, money on and the guide not yet ended.
  if (Orvane::SDialogManager::instance().hasAnyDialog() || !MoneyOn()) return;
  if (XRedeemPresenter::Instance().DoubleGuideEnd() || !CheckDoubleState() || !DoubleRedeemOpen()) return;
  RedeemScreens::OpenDoubleGuideDialog();
}

// [SECTION] Layout 6

void XRedeemHelperV6::Init(RewardRefreshConfig* rewardConfig, ui::Object* mysteryBtn, ui::Object* scrapeBtn,
                           ui::Object* blindBoxBtn) {
  if (_hasInit) return;
  _hasInit = true;
  // Kept as a plain pointer that this class does not own, so the configuration must outlive its
  // use through rewardConfig().
  _rewardConfig = rewardConfig;
  RedeemSideFeatures::Init(mysteryBtn, scrapeBtn, blindBoxBtn);
}

bool XRedeemHelperV6::OpenMoney() { return MoneyOn(); }
