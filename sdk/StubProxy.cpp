/*
 * Answers bridge calls without any SDK: the ad methods run the success callback first and then
 * update the counters, which GetInt reads back. The failure callbacks are unnamed parameters and
 * never run. String answers come from fixed values or from the subclass's protected methods, and
 * an unknown key gets an empty string, 0 or false.
 */
#include "sdk/StubProxy.h"

#include "engine/Log.h"
#include "framework/UtilPlatform.h"

namespace sdk::bridge::proxy {

namespace {
void Run(const Callback& callback) {
  if (callback) callback();
}
}  // namespace

// The callback runs before the count goes up, so during the first ad it still reads FullAdTimes as
// 0. It runs even when ShowAnswer() is false.
bool StubProxy::Load2ShowAd(int32_t, const ad::AdEvent*, Callback sdkCallback) {
  Run(sdkCallback);
  ++fullAdTimes;
  return ShowAnswer();
}

void StubProxy::Load2ShowRewardAd(int32_t, const ad::AdEvent*, Callback sdkCallback, Callback) {
  Run(sdkCallback);
  ++rewardAdTimes;
}

bool StubProxy::ShowOpenAd(int32_t, const ad::AdEvent*, Callback sdkCallback) {
  Run(sdkCallback);
  return false;
}

bool StubProxy::ShowAd(int32_t, const ad::AdEvent*, Callback sdkCallback) {
  Run(sdkCallback);
  return ShowAnswer();
}

bool StubProxy::ShowRewardAd(int32_t, const ad::AdEvent*, Callback sdkCallback, Callback) {
  Run(sdkCallback);
  ++rewardAdTimes;
  return true;
}

void StubProxy::AddNtpListener(Callback action) { Run(action); }

bool StubProxy::Is(const std::string& key) {
  return key == "NetworkOk" || key == "LoadingReady" || key == "InitNtpTime" || key == "AllowGameFun";
}

std::string StubProxy::GetString(const std::string& key, const std::string& str) {
  if (key.empty()) return "";
  if (key == "TestConfig") {
    const bool on = TestSwitches();
    nlohmann::ordered_json config;
    config["log"] = on;
    config["testmode"] = on;
    config["adtest"] = on;
    return config.dump(2);
  }
  if (key == "SysLanguageCode") return "en";
  if (key == "SysCountryCode" || key == "NetCountryCode") return "US";
  if (key == "AppName") return "Brain Teaser";
  if (key == "Email") return "player@example.com";
  // Only whether str is empty matters; its content does not select anything.
  if (key == "AbContent") return str.empty() ? "" : TestJson().dump();
  if (key == "GaId") return GaId();
  if (key == "Host") return Host();
  if (key == "Header") return Header();
  return "";
}

int32_t StubProxy::GetInt(const std::string& key) {
  if (key == "RewardAdTimes") return rewardAdTimes;
  if (key == "FullAdTimes") return fullAdTimes;
  return 0;
}

int64_t StubProxy::GetLong(const std::string& key) {
  if (key == "CurrentNtpTime") return Orvane::UtilPlatform::NowMilliseconds();
  return 0;
}

void StubProxy::SetKeyVal(const std::string& key, const std::string& val) {
  if (key == "PrintLog") engine::Log::Info(val);
}

// Reports one state during registration and does not keep the action, so whatever the listener
// uses must be ready before this call. The -1 values fill the reward and animation arguments; the
// switches are true and false, the balance 10.0.
void StubProxy::SetFissionListener(ShareAction action) {
  if (action) action(ShareType::StateChage, -1, -1.0, -1, true, false, 10.0);
}

}  // namespace sdk::bridge::proxy
