#pragma once

#include <any>
#include <atomic>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/SEventDispatch.h"
#include "framework/Session.h"
#include "sdk/IBridge.h"

namespace sdk {

// The SDK logger: "SdkMgr:" followed by the values' texts without separators, written as
// one ordinary engine line, only while the SDK's log flag is on. Safe from any thread.
class SdkLog {
 public:
  static constexpr const char* LogTag = "SdkMgr:";
  static void Log(const Orvane::Args& values);
  static void LogError(const Orvane::Args& values);
  template <class... V>
  static void Line(const V&... values) {
    if (Enabled()) Log(Orvane::Args{std::any(values)...});
  }
  static bool Enabled();
};

// A one-second debounce on the engine's unscaled time.
class QuickUtils {
 public:
  static constexpr float IntervalTime = 1.0f;
  static bool IsValid();

 private:
  static inline Orvane::SessionValue<float> _lastTime{0.f};
};

// The SDK's test switches, read once at game start from its test configuration.
class TestMgr {
 public:
  static TestMgr& Instance();
  void OnGameInit();
  // A member of the test configuration as T (bool, int32_t or std::string); the default for
  // an empty configuration or key, a text that is not a JSON object, or a missing member.
  template <class T>
  T GetTest(const std::string& key, const T& defaultVal) const;

  std::string _testConfig;
  std::atomic<bool> NeedLog{false};
  bool TestMode = false;
};

// Static facade of the native SDK for everything that is not an ad slot, A/B or tracking.
class Sdk {
 public:
  static constexpr const char* Version = "SDK_13.0.2";

  static void OnGameInit();
  static void OnGameEnter();
  static bool IsEmptyPackage();
  static void On(const std::string& key);

  // [SECTION] Queries
  static bool IsSdkReady();
  static bool IsNetworkOk();
  static bool HadInitNtpTime();
  static int64_t GetCurrentNtpTime();
  static bool IsUpdateUser();
  static bool HasAmazon();
  static bool Is(const std::string& key);
  static std::string GetAbContent(const std::string& serverName);
  static std::string GetTestConfig();
  static std::string GetConfigCrashReportId();
  static std::string GetAppName();
  static std::string GetSysLanguageCode();
  static std::string GetNetCountryCode();
  static std::string GetHost();
  static std::string GetHeader();
  static std::string GetSysCountryCode();
  static std::string GetEmail();
  static std::string GetGaId();
  static std::string GetMediaSource();
  static std::string GetMediaSourceAdSet();
  static std::string GetString(const std::string& key, const std::string& str);
  static std::string getString(const std::string& key);
  static int32_t GetFullAdTimes();
  static int32_t GetRewardAdTimes();
  static int32_t GetNotchScreen();
  static int32_t GetInt(const std::string& key);

  // [SECTION] Settings handed to the native side
  static void SetAppLanguageCode(const std::string& code);
  static void SetAppCurrency(const std::string& unit, float rate, int32_t decimalPoint);
  static void SetNeedLog(bool log);
  static void SetTestMode(bool testMode);
  static void PrintLog(const std::string& msg);
  static void CopyTextToClipboard(const std::string& text);
  static void SetKeyVal(const std::string& key, const std::string& val);
  static void SetTestKeyVal(const std::string& key, const std::string& val);

  // [SECTION] Page jumps
  static void Jump2Email(const std::string& eMail);
  static void Jump2PrivacyCenter(const std::string& url);
  static void Jump2TermsUse(const std::string& url);
  static void Jump2GpMark();
  static void Jump2FbPage();
  static void Jump2Amazon();
  static void Jump(const std::string& key, const std::string& url);

  // [SECTION] iPhone only
  static void IOS_SetAudioAction(bridge::Callback audioPause, bridge::Callback audioResume);
  static void IOS_SetIdfaRewardCallback(std::function<void(int32_t)> callback);
  static void IOS_SetIsHideIdfaReward(std::function<bool()> isHide);
  static void IOS_SetIDFACallback(bridge::Callback callback);
  static void IOS_SetAddTipsCallback(std::function<void(const std::string&)> callback);

  // [SECTION] Log switches
  static bool NeedLog();
  static void Log(const std::any& message);

  // The native SDK's key for the crash reporter's app id.
  static constexpr const char* CrashReportIdKey = "CrashReportId";
};

}  // namespace sdk
