#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "economy/RewardPresenter.h"
#include "engine/Log.h"
#include "framework/SAssetsManager.h"
#include "framework/SPlayer.h"
#include "game/CoreDataPresenter.h"
#include "game/LevelPresenter.h"
#include "redeem/RedeemConfig.h"
#include "redeem/XRedeemPresenter.h"
#include "sdk/SdkAb.h"
#include "support/CoreDataFixture.h"

namespace testsupport {

// The shipped configuration in use after the main scene, a fresh wallet, level presenter
// and redeem presenter, the clock at a known second, and the A/B values `ab`.
struct RedeemFixture {
  explicit RedeemFixture(nlohmann::ordered_json ab = nlohmann::ordered_json::object(), bool enterMain = true)
      : fx(std::move(ab)) {
    sdk::SdkAb::UpdateAllowGameFun();
    core().OnInit();
    if (enterMain) core().OnEnterMainScene();
    wallet().OnInit();
    LevelPresenter::Instance().OnInit();
    redeem().OnInit();
    if (enterMain) redeem().OnEnterMainScene();
    Orvane::SPlayer::curTime = kNow;
  }

  static constexpr std::int64_t kNow = 1700000000;

  static CoreDataPresenter& core() { return CoreDataPresenter::Instance(); }
  static Reward::RewardPresenter& wallet() { return Reward::RewardPresenter::Instance(); }
  static XRedeemPresenter& redeem() { return XRedeemPresenter::Instance(); }

  // The shipped configuration text with its "redeems" object changed by `edit`, held by the
  // module in place of the shipped one.
  template <class Edit>
  static void UseRedeems(Edit edit) {
    auto text = SAssetsManager::instance().LoadJsonMetaAsset("game_core_config");
    auto whole = nlohmann::ordered_json::parse(*text);
    edit(whole["redeems"]);
    XRedeemAbUtil::instance().ReadFrom(whole.dump());
  }

  static void SetAb(nlohmann::ordered_json ab) {
    CoreDataFixture::SetAb(std::move(ab));
    sdk::SdkAb::UpdateAllowGameFun();
  }

  // Sets both balances in whole units.
  static void Balances(std::int64_t gold, std::int64_t diamonds) {
    wallet().Clear(RewardItemType::Gold);
    wallet().Clear(RewardItemType::Diamond);
    wallet().Add(RewardItemType::Gold, gold);
    wallet().Add(RewardItemType::Diamond, diamonds);
  }

  CoreDataFixture fx;
};

// The SDK's log line of a sent tracking event.
inline std::string TrackLine(const std::string& name, const std::string& expands) {
  return "--Track-eventName:" + name + "--espands:" + expands;
}

}  // namespace testsupport
