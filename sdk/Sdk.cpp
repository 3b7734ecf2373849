/*
 * Gives the game one static entry point to the native SDK and keeps the local test and log
 * switches. Nearly all Sdk methods forward to the bridge's Mgr under a fixed text key, so those
 * keys are the contract with the other side. TestMgr, kept in the session, reads a JSON test
 * configuration from the same bridge. Its NeedLog flag decides whether SdkLog writes anything, so
 * messages logged before the flag is set are dropped.
 */
#include "sdk/Sdk.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/CsText.h"
#include "framework/Session.h"
#include "framework/Util.h"
#include "sdk/Mgr.h"
#include "sdk/SdkAb.h"

namespace sdk {

using bridge::Mgr;

// [SECTION] SdkLog

namespace {
// Starts with the tag and appends the values without separators; empty std::any entries are
// skipped.
std::string Joined(const Orvane::Args& values) {
  std::string text = SdkLog::LogTag;
  for (const std::any& v : values) {
    if (v.has_value()) text += Orvane::CsText(v);
  }
  return text;
}
}  // namespace

bool SdkLog::Enabled() { return Sdk::NeedLog(); }

void SdkLog::Log(const Orvane::Args& values) {
  // The text is built only when logging is on, so a switched-off log costs no formatting.
  if (Enabled()) engine::Log::Info(Joined(values));
}

void SdkLog::LogError(const Orvane::Args& values) {
  if (Enabled()) engine::Log::Error(Joined(values));
}

// [SECTION] QuickUtils

bool QuickUtils::IsValid() {
  // Unscaled time keeps running when the game is paused or slowed through its time scale. Without
  // an engine the clock reads 0.
  const float now = engine::Engine::HasCurrent() ? engine::Engine::Current().GetTime().unscaledTime() : 0.f;
  // A refused call leaves _lastTime alone, so the interval runs from the last accepted call and
  // rapid tapping cannot extend it. The absolute value also accepts a clock that went back by at
  // least IntervalTime.
  if (std::fabs(now - _lastTime) < IntervalTime) return false;
  _lastTime = now;
  return true;
}

// [SECTION] TestMgr

TestMgr& TestMgr::Instance() {
  return Orvane::Session::Current().GetWith<TestMgr>([] { return std::unique_ptr<TestMgr>(new TestMgr()); });
}

namespace {

// The result points into root, so callers must keep root in a named variable while they use it.
// Null stands for both a missing key and a root that is not an object.
const nlohmann::json* Member(const nlohmann::json& root, const std::string& key) {
  if (!root.is_object()) return nullptr;
  auto it = root.find(key);
  return it == root.end() ? nullptr : &*it;
}

// Malformed text gives a discarded value instead of an exception; Member then sees no object, and
// the caller ends up with its default.
nlohmann::json ParseOrNull(const std::string& text) {
  return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
}

}  // namespace

// Accepts the loose forms a hand-written configuration may use. A number is true unless it is 0,
// and the texts "true" and "false" count in any letter case. Anything else, such as the text "1"
// or null, gives the default.
template <>
bool TestMgr::GetTest<bool>(const std::string& key, const bool& defaultVal) const {
  if (_testConfig.empty() || key.empty()) return defaultVal;
  nlohmann::json root = ParseOrNull(_testConfig);
  const nlohmann::json* v = Member(root, key);
  if (v == nullptr) return defaultVal;
  if (v->is_boolean()) return v->get<bool>();
  if (v->is_number()) return v->get<double>() != 0.0;
  if (v->is_string()) {
    const std::string& s = v->get_ref<const std::string&>();
    if (Orvane::Util::EqualsIgnoreCase(s, "true")) return true;
    if (Orvane::Util::EqualsIgnoreCase(s, "false")) return false;
  }
  return defaultVal;
}

// Stricter than the bool form: only JSON integers count, so 3.0 and "3" both give the default.
template <>
int32_t TestMgr::GetTest<int32_t>(const std::string& key, const int32_t& defaultVal) const {
  if (_testConfig.empty() || key.empty()) return defaultVal;
  nlohmann::json root = ParseOrNull(_testConfig);
  const nlohmann::json* v = Member(root, key);
  if (v == nullptr || !v->is_number_integer()) return defaultVal;
  return v->get<int32_t>();
}

// Strings come back without quotes, and other values as their JSON text, so the number 5 gives "5"
// and an object its serialised form. Null counts as missing.
template <>
std::string TestMgr::GetTest<std::string>(const std::string& key, const std::string& defaultVal) const {
  if (_testConfig.empty() || key.empty()) return defaultVal;
  nlohmann::json root = ParseOrNull(_testConfig);
  const nlohmann::json* v = Member(root, key);
  if (v == nullptr || v->is_null()) return defaultVal;
  return v->is_string() ? v->get<std::string>() : v->dump();
}

void TestMgr::OnGameInit() {
  // Must come first: GetTest reads _testConfig and returns defaults while it is empty.
  _testConfig = Mgr::Instance().GetString("TestConfig", "");
  // A log switch that is already on is kept; the configuration can turn logging on but not off.
  if (!NeedLog) {
    bool log = GetTest<bool>("unitylog", false);
    // "log" is consulted whenever "unitylog" is not true, so {"unitylog": false, "log": true}
    // still turns logging on.
    if (!log) log = GetTest<bool>("log", false);
    NeedLog = log;
  }
  Mgr::Instance().SetKeyVal("testMode", TestMode ? "1" : "0");
}

// [SECTION] Life cycle

void Sdk::OnGameInit() {
  // The bridge is initialised before SdkAb and before the version message, which appears only if
  // logging is on by then.
  Mgr::Instance().OnGameInit();
  SdkAb::OnGameInit();
  Log(std::string("OnGameInit():SDK:") + Version);
}

void Sdk::OnGameEnter() { Mgr::Instance().OnGameEnter(); }
bool Sdk::IsEmptyPackage() { return Mgr::Instance().IsEmptyPackage(); }
void Sdk::On(const std::string& key) { Mgr::Instance().On(key); }

// [SECTION] Queries

bool Sdk::IsSdkReady() { return Mgr::Instance().Is("LoadingReady"); }
bool Sdk::IsNetworkOk() { return Mgr::Instance().Is("NetworkOk"); }
bool Sdk::HadInitNtpTime() { return Mgr::Instance().HadInitNtpTime(); }
int64_t Sdk::GetCurrentNtpTime() { return Mgr::Instance().GetLong("CurrentNtpTime"); }
bool Sdk::IsUpdateUser() { return Mgr::Instance().Is("UpdateUser"); }
bool Sdk::HasAmazon() { return Mgr::Instance().Is("HasAmazon"); }
bool Sdk::Is(const std::string& key) { return Mgr::Instance().Is(key); }
// The server name travels in GetString's second parameter, where most queries here pass an empty
// text.
std::string Sdk::GetAbContent(const std::string& serverName) {
  return Mgr::Instance().GetString("AbContent", serverName);
}
std::string Sdk::GetTestConfig() { return Mgr::Instance().GetString("TestConfig", ""); }
std::string Sdk::GetConfigCrashReportId() { return Mgr::Instance().GetString(CrashReportIdKey, ""); }
std::string Sdk::GetAppName() { return Mgr::Instance().GetString("AppName", ""); }
std::string Sdk::GetSysLanguageCode() { return Mgr::Instance().GetString("SysLanguageCode", ""); }
std::string Sdk::GetNetCountryCode() { return Mgr::Instance().GetString("NetCountryCode", ""); }
std::string Sdk::GetHost() { return Mgr::Instance().GetString("Host", ""); }
std::string Sdk::GetHeader() { return Mgr::Instance().GetString("Header", ""); }
std::string Sdk::GetSysCountryCode() { return Mgr::Instance().GetString("SysCountryCode", ""); }
std::string Sdk::GetEmail() { return Mgr::Instance().GetString("Email", ""); }
std::string Sdk::GetGaId() { return Mgr::Instance().GetString("GaId", ""); }
std::string Sdk::GetMediaSource() { return Mgr::Instance().GetString("MediaSource", ""); }
std::string Sdk::GetMediaSourceAdSet() { return Mgr::Instance().GetString("MediaSourceAdSet", ""); }
std::string Sdk::GetString(const std::string& key, const std::string& str) {
  return Mgr::Instance().GetString(key, str);
}
std::string Sdk::getString(const std::string& key) { return Mgr::Instance().GetString(key, ""); }
int32_t Sdk::GetFullAdTimes() { return Mgr::Instance().GetInt("FullAdTimes"); }
int32_t Sdk::GetRewardAdTimes() { return Mgr::Instance().GetInt("RewardAdTimes"); }
int32_t Sdk::GetNotchScreen() { return Mgr::Instance().GetInt("NotchScreen"); }
int32_t Sdk::GetInt(const std::string& key) { return Mgr::Instance().GetInt(key); }

// [SECTION] Settings

void Sdk::SetAppLanguageCode(const std::string& code) { Mgr::Instance().SetKeyVal("AppLanguageCode", code); }
void Sdk::SetAppCurrency(const std::string& unit, float rate, int32_t decimalPoint) {
  Mgr::Instance().SetAppCurrency(unit, rate, decimalPoint);
}
// Sets the switch on both sides, as "1" or "0" for the bridge and as the flag that SdkLog reads.
// The bridge goes first, so if it throws, the local flag keeps its old value.
void Sdk::SetNeedLog(bool log) {
  Mgr::Instance().SetKeyVal("unitylog", log ? "1" : "0");
  TestMgr::Instance().NeedLog = log;
}
// The key here is the one TestMgr::OnGameInit sends, so both report the mode in the same form.
void Sdk::SetTestMode(bool testMode) {
  Mgr::Instance().SetKeyVal("testMode", testMode ? "1" : "0");
  TestMgr::Instance().TestMode = testMode;
}
// Writes whether or not NeedLog is set. On iOS the bridge prints the message, and the engine log
// is used there only if the bridge throws a std::exception.
void Sdk::PrintLog(const std::string& msg) {
  if (Orvane::Util::IsIOS()) {
    try {
      Mgr::Instance().SetKeyVal("PrintLog", msg);
      return;
    } catch (const std::exception&) {
      // Fall through to the engine log.
    }
  }
  engine::Log::Info(msg);
}
// A command sent as a key and value pair: the bridge receives the text to copy as the value.
void Sdk::CopyTextToClipboard(const std::string& text) { Mgr::Instance().SetKeyVal("CopyTextToClipboard", text); }
void Sdk::SetKeyVal(const std::string& key, const std::string& val) { Mgr::Instance().SetKeyVal(key, val); }
void Sdk::SetTestKeyVal(const std::string& key, const std::string& val) { Mgr::Instance().SetKeyVal(key, val); }

// [SECTION] Jumps

void Sdk::Jump2Email(const std::string& eMail) { Mgr::Instance().Jump("Email", eMail); }
void Sdk::Jump2PrivacyCenter(const std::string& url) { Mgr::Instance().Jump("PrivacyCenter", url); }
// The bridge key can differ from the method name, as here and in Jump2GpMark, which sends
// "Market"; renaming a method must leave its key alone.
void Sdk::Jump2TermsUse(const std::string& url) { Mgr::Instance().Jump("TermsUseCenter", url); }
void Sdk::Jump2GpMark() { Mgr::Instance().Jump("Market", ""); }
void Sdk::Jump2FbPage() { Mgr::Instance().Jump("FbPage", ""); }
void Sdk::Jump2Amazon() { Mgr::Instance().Jump("Amazon", ""); }
void Sdk::Jump(const std::string& key, const std::string& url) { Mgr::Instance().Jump(key, url); }

// [SECTION] iPhone

void Sdk::IOS_SetAudioAction(bridge::Callback audioPause, bridge::Callback audioResume) {
  Mgr::Instance().IOS_SetAudioAction(std::move(audioPause), std::move(audioResume));
}
void Sdk::IOS_SetIdfaRewardCallback(std::function<void(int32_t)> callback) {
  Mgr::Instance().IOS_SetIdfaRewardCallback(std::move(callback));
}
void Sdk::IOS_SetIsHideIdfaReward(std::function<bool()> isHide) {
  Mgr::Instance().IOS_SetIsHideIdfaReward(std::move(isHide));
}
void Sdk::IOS_SetIDFACallback(bridge::Callback callback) { Mgr::Instance().IOS_SetIDFACallback(std::move(callback)); }
void Sdk::IOS_SetAddTipsCallback(std::function<void(const std::string&)> callback) {
  Mgr::Instance().IOS_SetAddTipsCallback(std::move(callback));
}

// [SECTION] Log switches

bool Sdk::NeedLog() { return TestMgr::Instance().NeedLog.load(); }
// Wraps the message as a single-element list, so it gets the same tag and obeys the same switch as
// other SdkLog output.
void Sdk::Log(const std::any& message) { SdkLog::Log(Orvane::Args{message}); }

}  // namespace sdk
