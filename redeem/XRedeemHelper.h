#pragma once

// The redeem module's entry: the facade XRedeemHelper (declared with its adapter registry in
// XRedeemConfigAdapter.h), the start of the layout-6 side features, and the calls the entry
// makes into the skin chips and the side features. Those belong to modules of their own;
// until one fills its call, the call answers "nothing": no skin button wiring, no skin rows to
// preload, the skin chips off, no reward widget, no side-feature start.

#include <functional>

#include "framework/Session.h"
#include "redeem/XRedeemConfigAdapter.h"

namespace ui {
class Object;
}
class RewardRefreshConfig;

struct XRedeemSkinSeams {
  // Layout 1: loads the skin-chip page's package and makes its rows ahead of time.
  static inline Orvane::SessionValue<std::function<void()>> PreloadSkinRowsV1{nullptr};
  // The reward widgets with a multiplier, started with their appear effect.
  static inline Orvane::SessionValue<std::function<ui::Object*(int)>> GetSkinRewardGroup{nullptr};
  static inline Orvane::SessionValue<std::function<ui::Object*(int)>> GetSkinRewardSingle{nullptr};
};

// Layout 6 only: the mystery items, the scratch cards and the blind box, started once a
// session with the top bar's counter configuration and their three buttons.
class XRedeemHelperV6 {
 public:
  static void Init(RewardRefreshConfig* rewardConfig, ui::Object* mysteryBtn, ui::Object* scrapeBtn,
                   ui::Object* blindBoxBtn);
  static bool hasInit() { return _hasInit; }
  static RewardRefreshConfig* rewardConfig() { return _rewardConfig; }
  static bool OpenMoney();

 private:
  static inline Orvane::SessionValue<bool> _hasInit{false};
  static inline Orvane::SessionValue<RewardRefreshConfig*> _rewardConfig{nullptr};
};
