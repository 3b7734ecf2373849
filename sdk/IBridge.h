/*
 * Sets the contract between the game and a bridge to the native SDK. The game calls down through
 * pure virtual operations, and answers come back as return values or through callables handed over
 * earlier. Ad and A/B listeners are shared pointers built with the Make helpers, while completions
 * and the share, ntp and iOS hooks are plain functions. A bridge can't be instantiated until it
 * implements every operation, so one that has no use for some gives them empty bodies, as
 * AndroidProxy does for the iOS hooks.
 */
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "sdk/Track.h"

namespace sdk::bridge {

enum class AdType { AdShow = 0, AdReward = 1, AdClose = 2, AdFail = 3, AdClick = 4 };
enum class ShareType { RewardAnim = 0, IconAnim = 1, StateChage = 2 };

using Callback = std::function<void()>;
// Listeners are shared objects compared by address: adding the same one twice keeps it once.
using AbAction = std::shared_ptr<const std::function<void(bool isCache)>>;
using AdAction = std::shared_ptr<const std::function<void(AdType type)>>;
using NtpAction = std::shared_ptr<const std::function<void()>>;
using ShareAction = std::function<void(ShareType shareType, int32_t rewardType, double rewardVal, int32_t animType,
                                       bool shareSwitchOpen, bool crossSwitchOpen, double withdrawBalance)>;

// Each call creates a new object, so wrapping the same lambda twice gives two different listeners.
// Keep the returned pointer if the same listener may be added again.
inline AbAction MakeAbAction(std::function<void(bool)> fn) {
  return std::make_shared<const std::function<void(bool)>>(std::move(fn));
}
inline AdAction MakeAdAction(std::function<void(AdType)> fn) {
  return std::make_shared<const std::function<void(AdType)>>(std::move(fn));
}
inline NtpAction MakeNtpAction(std::function<void()> fn) {
  return std::make_shared<const std::function<void()>>(std::move(fn));
}

// The native SDK as the game sees it: 32 operations. An ad event may be absent (nullptr).
class IBridge {
 public:
  // Needed because bridges are owned as std::unique_ptr<IBridge>, which deletes them through this
  // base.
  virtual ~IBridge() = default;
  // Full type name, written in the start-up log line.
  virtual std::string TypeName() const = 0;

  virtual void On(const std::string& key) = 0;
  virtual void LoadAd(int32_t position) = 0;
  virtual bool Load2ShowAd(int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback) = 0;
  virtual void LoadRewardAd(int32_t position) = 0;
  virtual void Load2ShowRewardAd(int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback,
                                 Callback sdkFailCallback) = 0;
  virtual bool ShowOpenAd(int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback) = 0;
  virtual bool ShowAd(int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback) = 0;
  virtual bool ShowRewardAd(int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback,
                            Callback sdkFailCallback) = 0;
  virtual void Load2ShowBanner(int32_t position, const ad::AdEvent* adEvent) = 0;
  virtual void SetBannerVisible(bool isVisible) = 0;
  virtual bool HadCache(int32_t position) = 0;
  virtual void AdPageShow(int32_t position, const ad::AdEvent* adEvent) = 0;
  virtual void AdPageClick(int32_t position, const ad::AdEvent* adEvent) = 0;
  virtual void AddAdListener(int32_t position, AdAction action) = 0;
  virtual void PostAbRequest(const std::string& serverIdName) = 0;
  virtual void AddAbListener(const std::string& abName, AbAction action) = 0;
  virtual void RemoveAbListener(const std::string& abName) = 0;
  // Takes a plain function, which has no equality, so a repeated listener can't be recognised by
  // comparison.
  virtual void AddNtpListener(Callback action) = 0;
  virtual void Track(int32_t src, const std::string& eventName, const std::string& expands) = 0;
  virtual void Jump(const std::string& key, const std::string& url) = 0;
  virtual bool Is(const std::string& key) = 0;
  virtual std::string GetString(const std::string& key, const std::string& str) = 0;
  virtual int32_t GetInt(const std::string& key) = 0;
  // For values beyond GetInt's limit of 2147483647, such as a present-day time in milliseconds.
  virtual int64_t GetLong(const std::string& key) = 0;
  virtual void SetKeyVal(const std::string& key, const std::string& val) = 0;
  // The bridge can take the value out only as the exact type put in, so both sides must agree on
  // it per key: a string literal arrives as const char*, not std::string, and an int can't be read
  // as int64_t.
  virtual void SetObject(const std::string& key, std::any ob) = 0;
  virtual void SetFissionListener(ShareAction action) = 0;
  // Takes a function rather than a bool, so the answer can be asked for when it is needed and may
  // change between calls.
  virtual void IOS_SetIsHideIdfaReward(std::function<bool()> isHide) = 0;
  virtual void IOS_SetIdfaRewardCallback(std::function<void(int32_t)> callback) = 0;
  virtual void IOS_SetIDFACallback(Callback callback) = 0;
  virtual void IOS_SetAddTipsCallback(std::function<void(const std::string&)> callback) = 0;
  virtual void IOS_SetAudioAction(Callback audioPause, Callback audioResume) = 0;
};

}  // namespace sdk::bridge
