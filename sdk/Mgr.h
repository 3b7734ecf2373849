#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/IBridge.h"

namespace sdk::bridge {

// The game's one road to the native SDK: chooses the bridge at game start, keeps the
// game-side listener tables and writes one "SdkMgr:" line per forwarded call.
class Mgr {
 public:
  static Mgr& Instance();

  // Chooses and starts the bridge; any failure leaves the empty fallback bridge in place.
  void OnGameInit();
  bool IsEmptyPackage() const;
  IBridge* getBridge() const { return _bridge.get(); }
  void OnGameEnter();
  void SetAppCurrency(const std::string& unit, float rate, int32_t decimalPoint);

  // [SECTION] Listeners (delivered over a copy, so a listener may change the lists)
  void AddAbListener(const std::string& abName, AbAction action);
  void RemoveAbListener(const std::string& abName, const AbAction& action);
  void PostAbListener(const std::string& abName, bool isCache);
  void PostAllAbListener(bool isCache);
  void PostAbRequest(const std::string& serverIdName);
  void AddAdListener(int32_t position, AdAction action);
  void RemoveAdListener(int32_t position, const AdAction& action);
  void PostAdListener(int32_t position, AdType adType);
  void AddNtpListener(NtpAction action);
  void RemoveNtpListener(const NtpAction& action);
  void OnNtpCallback();
  bool HadInitNtpTime();

  // [SECTION] A/B values: the default when the group is empty or not a JSON object, or the
  // member is missing, empty or does not convert. T is int32_t or std::string.
  template <class T>
  T GetAb(const std::string& serverName, const std::string& childKey, const T& defaultValue);
  template <class T>
  T GetJsonValue(const nlohmann::ordered_json* object, const std::string& childKey, const T& defaultValue);

  // [SECTION] Forwarding
  void On(const std::string& key);
  void LoadAd(int32_t position);
  void LoadRewardAd(int32_t position);
  bool HadCache(int32_t position);
  bool Load2ShowAd(int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback);
  bool ShowOpenAd(int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback);
  bool ShowAd(int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback);
  bool ShowRewardAd(int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback, Callback sdkFailCallback);
  void Load2ShowRewardAd(int32_t position, const ad::AdEvent* adEvent, Callback action, Callback failAction);
  void Load2ShowBanner(int32_t position, const ad::AdEvent* adEvent);
  void SetBannerVisible(bool isVisible);
  void AdPageShow(int32_t position, const ad::AdEvent* adEvent);
  void AdPageClick(int32_t position, const ad::AdEvent* adEvent);
  void Track(int16_t src, const std::string& eventName, const std::string& expands);
  void Jump(const std::string& key, const std::string& url);
  bool Is(const std::string& key);
  std::string GetString(const std::string& key, const std::string& str);
  int32_t GetInt(const std::string& key);
  int64_t GetLong(const std::string& key);
  void SetKeyVal(const std::string& key, const std::string& val);
  void IOS_SetIsHideIdfaReward(std::function<bool()> isHide);
  void IOS_SetIdfaRewardCallback(std::function<void(int32_t)> callback);
  void IOS_SetIDFACallback(Callback callback);
  void IOS_SetAddTipsCallback(std::function<void(const std::string&)> callback);
  void IOS_SetAudioAction(Callback audioPause, Callback audioResume);

 private:
  IBridge& bridge() const;

  std::unique_ptr<IBridge> _bridge;
  std::map<std::string, std::vector<AbAction>> _abCallbacks;
  std::map<int32_t, std::vector<AdAction>> _adCallbacks;
  std::optional<std::vector<NtpAction>> _ntpCallbacks;
};

}  // namespace sdk::bridge
