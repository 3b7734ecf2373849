#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/HostInterop.h"
#include "sdk/IBridge.h"

namespace sdk::bridge::proxy {

// The Java side's class names, read from the text the host activity returns from toString().
class AndroidClass {
 public:
  // Throws when there is no host or the text is not a JSON object.
  AndroidClass();
  std::optional<std::string> getBridgeClass() const { return Get("bridge"); }
  std::optional<std::string> getIAdClass() const { return Get("iad"); }
  std::optional<std::string> getIAbClass() const { return Get("iab"); }
  std::optional<std::string> getINtpClass() const { return Get("intp"); }
  std::optional<std::string> getIShareClass() const { return Get("ishare"); }

 private:
  std::optional<std::string> Get(const char* key) const;
  nlohmann::json _jo;
};

// The ad callback object of one slot position. The SDK calls it on its own threads; it only
// checks the position, logs and queues the delivery on the main thread.
class AdAndroidCallbackImp : public engine::HostProxy, public std::enable_shared_from_this<AdAndroidCallbackImp> {
 public:
  AdAndroidCallbackImp(std::string interfaceName, int32_t position);

  const int32_t Position;
  // Main thread only.
  Callback Action;
  Callback FailAction;
  bool IsReward = false;

  // The main-thread half of a callback.
  void Deliver(AdType type);

 private:
  void Arrive(const engine::HostArgs& args, AdType type, const char* line);
};

class AbAndroidCallbackImp : public engine::HostProxy, public std::enable_shared_from_this<AbAndroidCallbackImp> {
 public:
  AbAndroidCallbackImp(std::string interfaceName, std::string abName);
  const std::string _abName;
};

class NtpAndroidCallbackImp : public engine::HostProxy {
 public:
  NtpAndroidCallbackImp(std::string interfaceName, Callback action);

 private:
  Callback _action;
};

class ShareAndroidCallbackImpl : public engine::HostProxy {
 public:
  ShareAndroidCallbackImpl(std::string interfaceName, ShareAction action);

 private:
  void Queue(ShareType type);

  ShareAction _shareAction;
  std::mutex _lock;  // the SDK may call from several threads
  int32_t _rewardType = 0;
  double _rewardVal = 0.0;
  int32_t _animType = 0;
  bool _fissionSwitchOpen = false;
  bool _crossSwitchOpen = false;
  double _withdrawBalance = 0.0;
};

// The bridge to the native SDK's Java bridge object through the host interop.
class AndroidProxy : public IBridge {
 public:
  std::string TypeName() const override { return "sdk.bridge.proxy.AndroidProxy"; }

  void On(const std::string& key) override;
  void LoadAd(int32_t position) override;
  bool Load2ShowAd(int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback) override;
  void LoadRewardAd(int32_t position) override;
  void Load2ShowRewardAd(int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback,
                         Callback sdkFailCallback) override;
  bool ShowOpenAd(int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback) override;
  bool ShowAd(int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback) override;
  bool ShowRewardAd(int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback,
                    Callback sdkFailCallback) override;
  void Load2ShowBanner(int32_t position, const ad::AdEvent* adEvent) override;
  void SetBannerVisible(bool isVisible) override;
  bool HadCache(int32_t position) override;
  void AdPageShow(int32_t position, const ad::AdEvent* adEvent) override;
  void AdPageClick(int32_t position, const ad::AdEvent* adEvent) override;
  void AddAdListener(int32_t position, AdAction action) override;
  void PostAbRequest(const std::string& serverIdName) override;
  void AddAbListener(const std::string& abName, AbAction action) override;
  void RemoveAbListener(const std::string& abName) override;
  void AddNtpListener(Callback action) override;
  void Track(int32_t src, const std::string& eventName, const std::string& expands) override;
  void Jump(const std::string& key, const std::string& url) override;
  bool Is(const std::string& key) override;
  std::string GetString(const std::string& key, const std::string& str) override;
  int32_t GetInt(const std::string& key) override;
  int64_t GetLong(const std::string& key) override;
  void SetKeyVal(const std::string& key, const std::string& val) override;
  void SetObject(const std::string& key, std::any ob) override;
  void SetFissionListener(ShareAction action) override;
  void IOS_SetIsHideIdfaReward(std::function<bool()>) override {}
  void IOS_SetIdfaRewardCallback(std::function<void(int32_t)>) override {}
  void IOS_SetIDFACallback(Callback) override {}
  void IOS_SetAddTipsCallback(std::function<void(const std::string&)>) override {}
  void IOS_SetAudioAction(Callback, Callback) override {}

  // The callback object of a position, or nullptr before its first use.
  std::shared_ptr<AdAndroidCallbackImp> AdCallbackOf(int32_t position) const;
  // The A/B callback object registered last for a group (process-wide).
  static std::shared_ptr<AbAndroidCallbackImp> AbCallbackOf(const std::string& abName);

 private:
  AndroidClass& Classes();
  engine::HostObject& Bridge() const;
  std::shared_ptr<AdAndroidCallbackImp> GetSdkAdCallback(int32_t position);
  bool ShowCached(const char* method, int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback);
  std::shared_ptr<AdAndroidCallbackImp> SetRewardCallbacks(int32_t position, Callback sdkCallback,
                                                           Callback sdkFailCallback);

  std::unique_ptr<AndroidClass> _classes;
  engine::HostRef _androidJavaObject;
  std::map<int32_t, std::shared_ptr<AdAndroidCallbackImp>> _adCallbacks;
};

}  // namespace sdk::bridge::proxy
