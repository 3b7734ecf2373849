#include "redeem/XRedeemConfigAdapter.h"

#include <exception>

#include "economy/CalcPresenter.h"
#include "economy/RewardPresenter.h"
#include "engine/Log.h"
#include "game/LevelPresenter.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem/XRedeemRewardUtil.h"
#include "sdk/AdFilter.h"
#include "sdk/Track.h"

namespace {

std::string Address(const char* package, const char* item) { return std::string("ui://") + package + "/" + item; }

}  // namespace

// [SECTION] Base

int XRedeemConfigAdapterBase::TaskTarget() { return XRedeemAbUtil::abTargetLv(); }

std::string XRedeemConfigAdapterBase::taskProgressStr() {
  return "LV " + std::to_string(TaskTargetCurrentValue()) + "/" + std::to_string(TaskTarget());
}

std::int64_t XRedeemConfigAdapterBase::KeyTargetCurrentValue() { return XRedeemPresenter::Instance().curKeyCount(); }

int XRedeemConfigAdapterBase::KeyTarget() { return XRedeemAbUtil::collectKeyAbV5(); }

double XRedeemConfigAdapterBase::goldProgress() {
  auto& wallet = Reward::RewardPresenter::Instance();
  return static_cast<double>(XRedeemRewardUtil::goldAtom()) / wallet.GetCollectTarget(RewardItemType::Gold);
}

double XRedeemConfigAdapterBase::diamondProgress() {
  auto& wallet = Reward::RewardPresenter::Instance();
  return static_cast<double>(XRedeemRewardUtil::diamondAtom()) / wallet.GetCollectTarget(RewardItemType::Diamond);
}

std::string XRedeemConfigAdapterBase::GetRewardTypeIcon(GameOutType outType) {
  const bool v5 = XRedeemPresenter::Instance().xRedeemVersion() == 5;
  switch (outType) {
    case GameOutType::Gold: return Address(XRedeemHelper::commonPkg, "ico_Gold");
    case GameOutType::Diamond: return Address(XRedeemHelper::commonPkg, "ico_Diamond");
    case GameOutType::Task: return Address(v5 ? XRedeemHelper::redeemPkgV5 : XRedeemHelper::commonPkg, "ico_Task");
    case GameOutType::Skin: return Address(v5 ? XRedeemHelper::redeemPkgV5 : XRedeemHelper::commonPkg, "ico_Skin");
    case GameOutType::Key: return Address(XRedeemHelper::commonPkg, "ico_Key");
    case GameOutType::Double: break;
  }
  return "";
}

// [SECTION] This game's adapter

std::int64_t XRedeemConfigAdapter::TaskTargetCurrentValue() { return LevelPresenter::Instance().LevelNum() - 1; }

double XRedeemConfigAdapter::goldProgress() {
  return Reward::RewardPresenter::Instance().GetCollectRatio(RewardItemType::Gold);
}

double XRedeemConfigAdapter::diamondProgress() {
  return Reward::RewardPresenter::Instance().GetCollectRatio(RewardItemType::Diamond);
}

double XRedeemConfigAdapter::diamondRewardCoef() { return CalcPresenter::Instance().GetDiamondRatio(); }
double XRedeemConfigAdapter::goldRewardCoef() { return CalcPresenter::Instance().GetGoldRatio(); }

std::string XRedeemConfigAdapter::GetRewardTypeIcon(GameOutType outType) {
  switch (outType) {
    case GameOutType::Gold: return "ui://Main/金币";
    case GameOutType::Diamond: return "ui://Main/钻石";
    case GameOutType::Task: return Address(XRedeemHelper::commonPkg, "ico_Task");
    case GameOutType::Skin: return Address(XRedeemHelper::commonPkg, "ico_Skin");
    case GameOutType::Key:
    case GameOutType::Double: break;
  }
  return "";
}

const Configure::Ad::SdkIdentify& XRedeemConfigAdapter::skinChipVideoId() {
  struct Slot {
    Configure::Ad::SdkIdentify id = Configure::Ad::SdkIdentify::MakeRewardAd("ji_skin");
  };
  return Orvane::Session::Current().Get<Slot>().id;
}

const Configure::Ad::SdkIdentify& XRedeemConfigAdapter::skinChipFullId() {
  using namespace sdk::ad::filter;
  struct Slot {
    Configure::Ad::SdkIdentify id = [] {
      auto made = Configure::Ad::SdkIdentify::MakeFullAd(
          "fl_skin", std::make_shared<AdFilterCount>("fl_skin", "ab_ad_interval", "full_piece_bubble", 0, false));
      made.AddAdFilter(
          std::make_shared<AdFilterFirstNoShow>("fl_skin", "ab_ad_interval", "nofull_piece_bubble", 3, false));
      made.AddAdFilter(std::make_shared<AdFilterTime>("split_time_all", "ab_ad_interval", "split_time", 45, false));
      return made;
    }();
  };
  return Orvane::Session::Current().Get<Slot>().id;
}

void XRedeemConfigAdapter::Track_ClickRedeem() { sdk::SdkTrack::Track512Commit("c_index", 4); }
void XRedeemConfigAdapter::Track_ClickSkinChip() { sdk::SdkTrack::Track512Commit("c_index", 5); }

// [SECTION] Registry

const std::vector<XRedeemConfigAdapterFactory>& XRedeemHelper::AdapterRegistry() {
  // This game has one adapter. The table itself holds no run state.
  static const std::vector<XRedeemConfigAdapterFactory> table = {
      [] { return std::unique_ptr<XRedeemConfigAdapterBase>(new XRedeemConfigAdapter()); },
  };
  return table;
}

XRedeemConfigAdapterBase& XRedeemHelper::configAdapter() {
  struct Held {
    std::unique_ptr<XRedeemConfigAdapterBase> adapter;
  };
  Held& held = Orvane::Session::Current().Get<Held>();
  if (held.adapter) return *held.adapter;
  const std::vector<XRedeemConfigAdapterFactory>* table = adapterTable.get();
  for (const auto& make : table != nullptr ? *table : AdapterRegistry()) {
    try {
      if (auto made = make()) held.adapter = std::move(made);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("XRedeemHelper: creating a configuration adapter failed: ") + e.what());
    }
  }
  if (!held.adapter) {
    held.adapter = std::make_unique<XRedeemConfigAdapterBase>();
    engine::Log::Warning(kNoAdapterWarning);
  }
  return *held.adapter;
}
