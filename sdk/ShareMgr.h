#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/IBridge.h"

namespace sdk::bridge::interf {

// A share listener: a shared callback compared by address, so that it can be added once
// and removed again.
using ShareListener = std::shared_ptr<const ShareAction>;
inline ShareListener MakeShareListener(ShareAction fn) { return std::make_shared<const ShareAction>(std::move(fn)); }

// The last state the SDK reported; replayed with the fission switch as allowed now.
class StateChageCache {
 public:
  bool _fissionSwitchOpenCache = false;
  bool _crossSwitchOpenCache = false;
  double _withdrawBalanceCache = 0.0;
  void Call(const ShareAction& action, bool sharePermission) const;
};

class IconAnimCache {
 public:
  int32_t _animTypeCache = 0;
  void Call(const ShareAction& action) const;
};

// A reward that arrived while nobody listened; celebrated by one listener only.
class RewardAnimCache {
 public:
  int32_t _rewardTypeCache = 0;
  double _rewardVal = 0.0;
  bool _hasCall = false;
  void Call(const ShareAction& action);
};

// Connects the game to the SDK's share campaign: sends the sharing permission, opens the
// share page and keeps the last callback of each kind for listeners that come late.
// Sharing is allowed exactly when money mode is on and audit mode is off.
class ShareMgr {
 public:
  // Where the manager reaches the SDK; empty members use the SDK itself (tests pass fakes).
  struct Deps {
    std::function<IBridge*()> bridge;
    std::function<bool()> allowGameFun;
    std::function<bool()> isAuditMode;
    std::function<void(AbAction)> addEidListener;
  };

  static ShareMgr& Instance();
  explicit ShareMgr(Deps deps = {});

  void CheckInit();
  bool SharePermission() const;
  void SetShareAppSwitch(bool on);
  void CheckShare();
  void EnterShare(int32_t from);
  void setMainGameAndBaseWithdrawThreshold(int32_t mainGameID, double thresholdMoney, double money2Coin);
  void setFissionGameWithIDs(const std::vector<int32_t>& gameIDs);
  void AddListener(const ShareListener& action);
  bool RemoveListener(const ShareListener& action);

  // The bridge's callback, on the main thread.
  void OnShareCallback(ShareType shareType, int32_t rewardType, double rewardVal, int32_t animType,
                       bool fissionSwitchOpen, bool crossSwitchOpen, double withdrawBalance);

 private:
  void AbListener();
  IBridge& bridge();

  Deps _deps;
  std::optional<std::vector<ShareListener>> _shareCallbacks;
  bool _isInit = false;
  AbAction _abListener;
  std::optional<StateChageCache> _stateChageCache;
  std::optional<IconAnimCache> _iconAnimCache;
  std::optional<RewardAnimCache> _rewardAnimCache;
};

// Static facade: each call except the listener ones first sends the sharing permission.
class SdkShare {
 public:
  static void CheckShare();
  // `from`: 1 the share button, 2 the follow-up after a reward.
  static void EnterShare(int32_t from);
  static void setMainGameAndBaseWithdrawThreshold(int32_t mainGameID, double thresholdMoney, double money2Coin);
  static void setFissionGameWithIDs(const std::vector<int32_t>& gameIDs);
  static void AddListener(const ShareListener& action);
  static bool RemoveListener(const ShareListener& action);
};

}  // namespace sdk::bridge::interf
