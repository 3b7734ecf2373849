/*
 * Passes the SDK's share events on to the game's listeners and sends share requests to the native
 * bridge. The last event of a kind is cached, so that a listener added later can catch up. The
 * fission switch reaches listeners only combined with the share permission, which is money mode on
 * and audit mode off. SdkShare is the entry for game code and sends that permission ahead of each
 * request. The bridge must exist before ShareMgr is first used, or CheckInit throws.
 */
#include "sdk/ShareMgr.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "framework/Session.h"
#include "framework/Util.h"
#include "sdk/Mgr.h"
#include "sdk/Sdk.h"
#include "sdk/SdkAb.h"

namespace sdk::bridge::interf {

// [SECTION] Caches

void StateChageCache::Call(const ShareAction& action, bool sharePermission) const {
  // The cache holds the SDK's raw switch and the permission is applied at call time, so the same
  // cache gives a new answer after an A/B change. The -1 values fill fields this event has no data
  // for.
  SdkLog::Line("Fission--CacheCall_StateChage:", _fissionSwitchOpenCache, ",", _crossSwitchOpenCache, ",",
               _withdrawBalanceCache);
  action(ShareType::StateChage, -1, -1.0, -1, _fissionSwitchOpenCache && sharePermission, _crossSwitchOpenCache,
         _withdrawBalanceCache);
}

void IconAnimCache::Call(const ShareAction& action) const {
  SdkLog::Line("Fission--CacheCall_IconAnim:", _animTypeCache);
  // There is no "already called" mark as for rewards, so each listener added later gets the last
  // icon animation.
  action(ShareType::IconAnim, -1, -1.0, _animTypeCache, true, false, 0.0);
}

void RewardAnimCache::Call(const ShareAction& action) {
  if (_hasCall) return;
  SdkLog::Line("Fission--CacheCall_RewardAnim:", _rewardTypeCache, "，", _rewardVal);
  // Set before the call, so a listener that adds another one from inside the action cannot have
  // the same reward played twice.
  _hasCall = true;
  action(ShareType::RewardAnim, _rewardTypeCache, _rewardVal, -1, true, false, 0.0);
}

// [SECTION] ShareMgr

ShareMgr& ShareMgr::Instance() {
  return Orvane::Session::Current().GetWith<ShareMgr>([] { return std::unique_ptr<ShareMgr>(new ShareMgr()); });
}

ShareMgr::ShareMgr(Deps deps) : _deps(std::move(deps)) {
  // Only dependencies left empty get a default, so a caller may replace just some of them. The
  // defaults look up their source on each call instead of keeping a result.
  if (!_deps.bridge) _deps.bridge = [] { return Mgr::Instance().getBridge(); };
  if (!_deps.allowGameFun) _deps.allowGameFun = [] { return SdkAb::AllowGameFun(); };
  if (!_deps.isAuditMode) _deps.isAuditMode = [] { return SdkAb::IsAuditMode(); };
  if (!_deps.addEidListener)
    _deps.addEidListener = [](AbAction a) { Mgr::Instance().AddAbListener("eid", std::move(a)); };
}

void ShareMgr::CheckInit() {
  if (_isInit) return;
  // Called for its check alone: it throws when there is no bridge, and as _isInit is still false
  // then, the next call tries again.
  bridge();
  _isInit = true;
  _abListener = MakeAbAction([this](bool) { AbListener(); });
  _deps.addEidListener(_abListener);
}

// Asked of the bridge manager each time: it owns the bridge and may replace it.
IBridge& ShareMgr::bridge() {
  IBridge* in = _deps.bridge();
  if (in == nullptr) throw std::logic_error("ShareMgr: no SDK bridge yet (share used before the SDK's game init?)");
  return *in;
}

bool ShareMgr::SharePermission() const { return _deps.allowGameFun() && !_deps.isAuditMode(); }

void ShareMgr::SetShareAppSwitch(bool on) {
  CheckInit();
  SdkLog::Line("Fission--SetShareAppSwitch:", on);
  SdkLog::Line("Fission--网赚\\游戏币开关:", _deps.allowGameFun());
  SdkLog::Line("Fission--审核模式:", _deps.isAuditMode());
  // The bridge takes text values, hence "true" and "false". The switch is sent on each call,
  // changed or not.
  bridge().SetKeyVal("ShareAppSwitch", on ? "true" : "false");
}

void ShareMgr::CheckShare() {
  CheckInit();
  bridge().On("CheckShare");
}

void ShareMgr::EnterShare(int32_t from) {
  CheckInit();
  bridge().Jump("EnterShare", std::to_string(from));
}

void ShareMgr::setMainGameAndBaseWithdrawThreshold(int32_t mainGameID, double thresholdMoney, double money2Coin) {
  CheckInit();
  SdkLog::Line("Fission--setMainGameAndBaseWithdrawThreshold:", mainGameID, ",", thresholdMoney, ",", money2Coin);
  // The ordered JSON type keeps the members in the order written here. For 5, 10 and 100 the text
  // is {"mainGameID":5,"thresholdMoney":10.0,"money2Coin":100.0}.
  nlohmann::ordered_json text = {
      {"mainGameID", mainGameID}, {"thresholdMoney", thresholdMoney}, {"money2Coin", money2Coin}};
  bridge().SetKeyVal("setMainGameAndBaseWithdrawThreshold", text.dump());
}

void ShareMgr::setFissionGameWithIDs(const std::vector<int32_t>& gameIDs) {
  CheckInit();
  SdkLog::Line("Fission--setFissionGameWithIDs:", Orvane::Util::ListToStr(&gameIDs));
  // The inner braces are one key and value pair, so this builds an object: the ids 3 and 7 give
  // {"gameIDs":[3,7]}.
  nlohmann::ordered_json text = {{"gameIDs", gameIDs}};
  bridge().SetKeyVal("setFissionGameWithIDs", text.dump());
}

void ShareMgr::AddListener(const ShareListener& action) {
  CheckInit();
  SdkLog::Line("Fission--AddShareListener");
  if (!action) return;
  // The first listener creates the list and hooks the bridge. It is stored before the hook is set,
  // so an event arriving during SetFissionListener already finds it. The caches are filled through
  // this hook, so nothing is replayed here.
  if (!_shareCallbacks) {
    _shareCallbacks.emplace();
    _shareCallbacks->push_back(action);
    bridge().SetFissionListener([this](ShareType t, int32_t rt, double rv, int32_t at, bool fs, bool cs, double wb) {
      OnShareCallback(t, rt, rv, at, fs, cs, wb);
    });
    return;
  }
  // A listener already in the list is ignored and gets no replay either.
  if (std::find(_shareCallbacks->begin(), _shareCallbacks->end(), action) != _shareCallbacks->end()) return;
  _shareCallbacks->push_back(action);
  // Replay runs state first, then icon, then reward, so the listener knows its switch and balance
  // before an animation starts.
  if (_stateChageCache) _stateChageCache->Call(*action, SharePermission());
  if (_iconAnimCache) _iconAnimCache->Call(*action);
  if (_rewardAnimCache) _rewardAnimCache->Call(*action);
}

bool ShareMgr::RemoveListener(const ShareListener& action) {
  if (!_shareCallbacks) return false;
  auto it = std::find(_shareCallbacks->begin(), _shareCallbacks->end(), action);
  if (it == _shareCallbacks->end()) return false;
  // The list stays in place even when it becomes empty. That keeps AddListener from hooking the
  // bridge again, and OnShareCallback then stores rewards for the next listener.
  _shareCallbacks->erase(it);
  return true;
}

void ShareMgr::OnShareCallback(ShareType shareType, int32_t rewardType, double rewardVal, int32_t animType,
                               bool fissionSwitchOpen, bool crossSwitchOpen, double withdrawBalance) {
  switch (shareType) {
    case ShareType::RewardAnim:
      // A reward is kept only for a listener yet to come; a present one celebrates it now.
      if (!_shareCallbacks || _shareCallbacks->empty()) {
        SdkLog::Line("Fission--OnShareCallback_RewardAnim:", rewardType, "，", rewardVal);
        // There is room for one reward: another arriving before a listener does replaces it.
        _rewardAnimCache = RewardAnimCache{rewardType, rewardVal, false};
      }
      break;
    case ShareType::IconAnim:
      SdkLog::Line("Fission--OnShareCallback_IconAnim:", animType);
      _iconAnimCache = IconAnimCache{animType};
      break;
    case ShareType::StateChage:
      SdkLog::Line("Fission--OnShareCallback_StateChage:", fissionSwitchOpen, ",", crossSwitchOpen, ",",
                   withdrawBalance);
      _stateChageCache = StateChageCache{fissionSwitchOpen, crossSwitchOpen, withdrawBalance};
      break;
  }
  bool permission = SharePermission();
  // The SDK is told the current permission on each event, before listeners run, and the same value
  // masks the switch they receive.
  SetShareAppSwitch(permission);
  if (!_shareCallbacks) return;
  // Listeners may add or remove listeners while being called; looping over a copy keeps the
  // iteration valid.
  std::vector<ShareListener> copy = *_shareCallbacks;
  for (const auto& listener : copy) {
    (*listener)(shareType, rewardType, rewardVal, animType, fissionSwitchOpen && permission, crossSwitchOpen,
                withdrawBalance);
  }
}

// Runs when the "eid" group changes and sends the cached state again under the new permission. By
// default that permission reads the flag SdkAb refreshes in its own "eid" listener, so SdkAb's
// must run first for the change to show here.
void ShareMgr::AbListener() {
  if (!_stateChageCache || !_shareCallbacks || _shareCallbacks->empty()) return;
  std::vector<ShareListener> copy = *_shareCallbacks;
  bool permission = SharePermission();
  for (const auto& listener : copy) _stateChageCache->Call(*listener, permission);
}

// [SECTION] SdkShare

namespace {
// Sends the permission ahead of a request, so that the SDK handles the request with the current
// value.
void SendPermission() {
  ShareMgr& mgr = ShareMgr::Instance();
  mgr.SetShareAppSwitch(mgr.SharePermission());
}
}  // namespace

void SdkShare::CheckShare() {
  SendPermission();
  ShareMgr::Instance().CheckShare();
}

void SdkShare::EnterShare(int32_t from) {
  SendPermission();
  ShareMgr::Instance().EnterShare(from);
}

void SdkShare::setMainGameAndBaseWithdrawThreshold(int32_t mainGameID, double thresholdMoney, double money2Coin) {
  SendPermission();
  ShareMgr::Instance().setMainGameAndBaseWithdrawThreshold(mainGameID, thresholdMoney, money2Coin);
}

void SdkShare::setFissionGameWithIDs(const std::vector<int32_t>& gameIDs) {
  SendPermission();
  ShareMgr::Instance().setFissionGameWithIDs(gameIDs);
}

// Adding and removing go straight through, as no request is sent to the SDK; AddListener works out
// the permission itself when it replays.
void SdkShare::AddListener(const ShareListener& action) { ShareMgr::Instance().AddListener(action); }

bool SdkShare::RemoveListener(const ShareListener& action) { return ShareMgr::Instance().RemoveListener(action); }

}  // namespace sdk::bridge::interf
