/*
 * Implements IBridge with two kinds of method: those with empty bodies here, which drop their
 * arguments, and those defined in the .cpp, which run callbacks or look up an answer by key. The
 * class stays abstract, because the protected methods at the end must come from a subclass. ShowAd
 * and Load2ShowAd ask ShowAnswer, while GetString asks the other five.
 */
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/IBridge.h"

namespace sdk::bridge::proxy {

// What the two stub bridges share: every call answers at once from fixed values and every
// callback runs inside the call. The subclasses differ in a few answers.
class StubProxy : public IBridge {
 public:
  void On(const std::string&) override {}
  void LoadAd(int32_t) override {}
  bool Load2ShowAd(int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback) override;
  void LoadRewardAd(int32_t) override {}
  void Load2ShowRewardAd(int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback,
                         Callback sdkFailCallback) override;
  bool ShowOpenAd(int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback) override;
  bool ShowAd(int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback) override;
  bool ShowRewardAd(int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback,
                    Callback sdkFailCallback) override;
  void Load2ShowBanner(int32_t, const ad::AdEvent*) override {}
  void SetBannerVisible(bool) override {}
  // True without an earlier load, which is why LoadAd and LoadRewardAd can be empty: a caller that
  // checks the cache before showing goes on.
  bool HadCache(int32_t) override { return true; }
  void AdPageShow(int32_t, const ad::AdEvent*) override {}
  void AdPageClick(int32_t, const ad::AdEvent*) override {}
  void AddAdListener(int32_t, AdAction) override {}
  void PostAbRequest(const std::string&) override {}
  // The listener is dropped, so PostAbRequest brings no callback; the content can be had only by
  // asking GetString for AbContent.
  void AddAbListener(const std::string&, AbAction) override {}
  void RemoveAbListener(const std::string&) override {}
  void AddNtpListener(Callback action) override;
  void Track(int32_t, const std::string&, const std::string&) override {}
  void Jump(const std::string&, const std::string&) override {}
  bool Is(const std::string& key) override;
  std::string GetString(const std::string& key, const std::string& str) override;
  int32_t GetInt(const std::string& key) override;
  int64_t GetLong(const std::string& key) override;
  void SetKeyVal(const std::string& key, const std::string& val) override;
  void SetObject(const std::string&, std::any) override {}
  void SetFissionListener(ShareAction action) override;
  void IOS_SetIsHideIdfaReward(std::function<bool()>) override {}
  void IOS_SetIdfaRewardCallback(std::function<void(int32_t)>) override {}
  void IOS_SetIDFACallback(Callback) override {}
  void IOS_SetAddTipsCallback(std::function<void(const std::string&)>) override {}
  void IOS_SetAudioAction(Callback, Callback) override {}

  // Raised by Load2ShowAd only; ShowAd and ShowOpenAd leave it alone.
  int32_t fullAdTimes = 0;
  // Raised by both Load2ShowRewardAd and ShowRewardAd.
  int32_t rewardAdTimes = 0;

 protected:
  // Answers where the two stubs differ.
  virtual bool ShowAnswer() const = 0;
  // One answer for three settings: GetString writes it as log, testmode and adtest.
  virtual bool TestSwitches() const = 0;
  // Returned by reference, so the subclass must keep the object alive after the call, for example
  // as a static or a member.
  virtual const nlohmann::ordered_json& TestJson() const = 0;
  virtual std::string GaId() const = 0;
  virtual std::string Host() const = 0;
  virtual std::string Header() const = 0;
};

}  // namespace sdk::bridge::proxy
