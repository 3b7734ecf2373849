/*
 * Forwards the game's calls to one platform bridge and keeps the tables of game listeners.
 * OnGameInit must run first: the forwarding methods reach the bridge through bridge(), which
 * throws until one is set. The first listener for an A/B group, an ad position or NTP also
 * registers with the bridge; later ones only join the tables, and the Post methods and
 * OnNtpCallback deliver to them. A/B values take another path: GetAb fetches a group's text from
 * Sdk, parses it and leaves lookup and conversion to GetJsonValue.
 */
#include "sdk/Mgr.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/JsonDepth.h"
#include "engine/Log.h"
#include "framework/CsText.h"
#include "framework/Session.h"
#include "framework/UtilPlatform.h"
#include "sdk/AndroidProxy.h"
#include "sdk/DefaultProxy.h"
#include "sdk/EmptyProxy.h"
#include "sdk/IosClass.h"
#include "sdk/Sdk.h"

namespace sdk::bridge {

using Orvane::CsText;

Mgr& Mgr::Instance() {
  // The instance comes from the current session, not from a function-local static; the lambda is
  // the factory handed over for building it.
  return Orvane::Session::Current().GetWith<Mgr>([] { return std::unique_ptr<Mgr>(new Mgr()); });
}

IBridge& Mgr::bridge() const {
  // Turns a call made too early into an exception that names the cause instead of a null
  // dereference. getBridge() skips this check and returns null then.
  if (!_bridge) {
    throw std::logic_error("sdk::bridge::Mgr used before OnGameInit (the ad presenter starts the bridge)");
  }
  return *_bridge;
}

// [SECTION] Start

void Mgr::OnGameInit() {
  try {
    std::unique_ptr<IBridge> chosen;
    switch (Orvane::UtilPlatform::Current()) {
      case Orvane::UtilPlatform::Kind::Android: chosen = std::make_unique<proxy::AndroidProxy>(); break;
      case Orvane::UtilPlatform::Kind::IPhone: chosen = proxy::IosClass::Create(); break;
      case Orvane::UtilPlatform::Kind::Desktop: chosen = proxy::DefaultProxy::Create(); break;
    }
    // chosen is still null when the platform matches no case or a Create() returned null; throwing
    // sends both down the same path as a constructor that failed.
    if (!chosen) throw std::runtime_error("no native bridge on this platform");
    // The member is set before "GameInit" goes out, so code that calls back into Mgr during the
    // start already finds a bridge. If On throws, the catch replaces this bridge.
    _bridge = std::move(chosen);
    _bridge->On("GameInit");
  } catch (const std::exception& e) {
    _bridge = proxy::EmptyProxy::Create();
    _bridge->On("GameInit");
    engine::Log::Info(std::string("SdkMgr->Init Failed Use EmptyProxy:") + e.what());
  }
  engine::Log::Warning("SdkMgr:bridge:" + _bridge->TypeName());
  // Placed after the try statement so that a bridge is set when it runs, whichever path was taken.
  TestMgr::Instance().OnGameInit();
}

// Decided by the bridge's dynamic type. Before OnGameInit the pointer is null, the cast gives null
// and the answer is false.
bool Mgr::IsEmptyPackage() const { return dynamic_cast<proxy::EmptyProxy*>(_bridge.get()) != nullptr; }

void Mgr::OnGameEnter() {
  SdkLog::Line("--OnGameEnter");
  bridge().On("GameEnter");
}

void Mgr::SetAppCurrency(const std::string& unit, float rate, int32_t decimalPoint) {
  if (unit.empty()) return;
  nlohmann::ordered_json jo;
  jo["currenyUnit"] = unit;
  // The JSON library holds the number as a double, so the widened float shows its full value in
  // the text: 0.1f is written as 0.10000000149011612.
  jo["currencyRate"] = rate;
  jo["decimalPoint"] = decimalPoint;
  SetKeyVal("AppCurrency", jo.dump(2));
}

// [SECTION] Listeners

void Mgr::AddAbListener(const std::string& abName, AbAction action) {
  SdkLog::Line("--AddAbListener:", abName);
  auto it = _abCallbacks.find(abName);
  // A missing key means the bridge has not been told of this group. RemoveAbListener may empty a
  // list but leaves its key, so a group is registered once, however often its listeners come and
  // go.
  if (it == _abCallbacks.end()) {
    // Stored before the bridge is told, so a PostAbListener made during the registration already
    // finds the action. The table takes a copy because the original is moved into the bridge.
    _abCallbacks[abName].push_back(action);
    bridge().AddAbListener(abName, std::move(action));
    return;
  }
  if (std::find(it->second.begin(), it->second.end(), action) == it->second.end()) it->second.push_back(action);
}

void Mgr::RemoveAbListener(const std::string& abName, const AbAction& action) {
  SdkLog::Line("--RemoveAbListener:", abName);
  auto it = _abCallbacks.find(abName);
  if (it == _abCallbacks.end()) return;
  std::erase(it->second, action);
}

void Mgr::PostAbListener(const std::string& abName, bool isCache) {
  auto it = _abCallbacks.find(abName);
  if (it == _abCallbacks.end()) return;
  // Changing the live list inside the loop would invalidate its iterators. With the copy, a
  // listener removed halfway is still called this time, and one added waits for the next delivery.
  const std::vector<AbAction> copy = it->second;
  for (const AbAction& action : copy) {
    // Both the handle and the function behind it can be empty, and calling either would fail, so
    // such entries are skipped.
    if (action && *action) (*action)(isCache);
  }
}

void Mgr::PostAllAbListener(bool isCache) {
  // Names are collected first so the pass covers just the groups known at its start; a group that
  // a listener adds meanwhile waits for the next pass.
  std::vector<std::string> groups;
  for (const auto& [group, list] : _abCallbacks) groups.push_back(group);
  for (const std::string& group : groups) PostAbListener(group, isCache);
}

void Mgr::PostAbRequest(const std::string& serverIdName) { bridge().PostAbRequest(serverIdName); }

void Mgr::AddAdListener(int32_t position, AdAction action) {
  auto it = _adCallbacks.find(position);
  // As with the A/B groups, a position's key outlives its last listener, so the position is
  // registered once.
  if (it == _adCallbacks.end()) {
    _adCallbacks[position].push_back(action);
    bridge().AddAdListener(position, std::move(action));
    return;
  }
  if (std::find(it->second.begin(), it->second.end(), action) == it->second.end()) it->second.push_back(action);
}

void Mgr::RemoveAdListener(int32_t position, const AdAction& action) {
  auto it = _adCallbacks.find(position);
  if (it != _adCallbacks.end()) std::erase(it->second, action);
}

void Mgr::PostAdListener(int32_t position, AdType adType) {
  auto it = _adCallbacks.find(position);
  if (it == _adCallbacks.end()) return;
  const std::vector<AdAction> copy = it->second;
  for (const AdAction& action : copy) {
    if (action && *action) (*action)(adType);
  }
}

void Mgr::AddNtpListener(NtpAction action) {
  SdkLog::Line("--AddNtpListener:");
  // Once the time is ready the action runs right here, before this method returns. It is not
  // stored, so there is nothing to remove later.
  if (HadInitNtpTime()) {
    if (action && *action) (*action)();
    return;
  }
  // An empty optional means the bridge has no NTP callback yet. It stays set after the first
  // registration, even with an empty list, so the bridge is asked once.
  if (!_ntpCallbacks) {
    _ntpCallbacks.emplace();
    _ntpCallbacks->push_back(std::move(action));
    // Unlike the other two kinds, the bridge gets a callback to this object and not the listener
    // itself. It captures this, so the Mgr must live as long as the bridge may call it.
    bridge().AddNtpListener([this] { OnNtpCallback(); });
    return;
  }
  if (std::find(_ntpCallbacks->begin(), _ntpCallbacks->end(), action) == _ntpCallbacks->end()) {
    _ntpCallbacks->push_back(std::move(action));
  }
}

void Mgr::RemoveNtpListener(const NtpAction& action) {
  SdkLog::Line("--RemoveNtpListener:");
  if (_ntpCallbacks) std::erase(*_ntpCallbacks, action);
}

void Mgr::OnNtpCallback() {
  if (!_ntpCallbacks) return;
  // The member list is not cleared after delivery, so a second callback from the bridge calls the
  // listeners again.
  const std::vector<NtpAction> copy = *_ntpCallbacks;
  for (const NtpAction& action : copy) {
    if (action && *action) (*action)();
  }
}

// Asks the bridge directly and not through Is(), so the check writes no log line.
bool Mgr::HadInitNtpTime() { return bridge().Is("InitNtpTime"); }

// [SECTION] A/B values

namespace {

// These values count as a missing member. 0 and false do not, so a configured 0 wins over the
// default.
bool IsEmptyMember(const nlohmann::ordered_json& v) {
  return v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty());
}

// An empty result makes the caller use its default. true gives 1 and " 42 " gives 42, while
// 3000000000 does not fit and gives nothing; arrays and objects fall through to the last return.
std::optional<int32_t> ToInt32(const nlohmann::ordered_json& v) {
  try {
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    if (v.is_number_integer()) {
      const int64_t i = v.is_number_unsigned() ? static_cast<int64_t>(v.get<uint64_t>()) : v.get<int64_t>();
      if (i < INT32_MIN || i > INT32_MAX) return std::nullopt;
      return static_cast<int32_t>(i);
    }
    if (v.is_number_float()) return Orvane::CsToInt32(v.get<double>());
    if (v.is_string()) {
      const std::string& s = v.get_ref<const std::string&>();
      size_t begin = s.find_first_not_of(" \t\r\n");
      size_t end = s.find_last_not_of(" \t\r\n");
      if (begin == std::string::npos) return std::nullopt;
      const std::string trimmed = s.substr(begin, end - begin + 1);
      // std::stoll stops at the first character it cannot use, so its count is compared with the
      // whole text: "12px" uses 2 of 4 characters and is refused. Trailing blanks would fail that
      // test too, hence the trim.
      size_t used = 0;
      // Throws when the text does not start with a number or exceeds long long; the empty catch
      // turns both into no value.
      long long parsed = std::stoll(trimmed, &used);
      if (used != trimmed.size() || parsed < INT32_MIN || parsed > INT32_MAX) return std::nullopt;
      return static_cast<int32_t>(parsed);
    }
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// A string is returned as its bare characters, since dump() would put quotes round it. Arrays and
// objects become compact JSON text.
std::string MemberText(const nlohmann::ordered_json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return CsText(v.get<bool>());
  if (v.is_number_float()) return CsText(v.get<double>());
  return v.dump();
}

std::string ValueText(int32_t v) { return std::to_string(v); }
std::string ValueText(const std::string& v) { return v; }

// The second argument is a null pointer used just for its type: it selects the overload for T, as
// overloads cannot differ by return type alone.
std::optional<int32_t> Convert(const nlohmann::ordered_json& v, const int32_t*) { return ToInt32(v); }
std::optional<std::string> Convert(const nlohmann::ordered_json& v, const std::string*) { return MemberText(v); }

}  // namespace

template <class T>
T Mgr::GetJsonValue(const nlohmann::ordered_json* object, const std::string& childKey, const T& defaultValue) {
  if (object == nullptr || !object->is_object()) return defaultValue;
  auto it = object->find(childKey);
  if (it == object->end() || IsEmptyMember(*it)) return defaultValue;
  std::optional<T> converted = Convert(*it, static_cast<const T*>(nullptr));
  T answer = converted.value_or(defaultValue);
  SdkLog::Line("--GetAb-GetJsonValue:jo:", object->dump(), "--childKey:", childKey,
               "--defaultValue:", ValueText(defaultValue), "--result:", ValueText(answer));
  return answer;
}

template <class T>
T Mgr::GetAb(const std::string& serverName, const std::string& childKey, const T& defaultValue) {
  const std::string content = Sdk::GetAbContent(serverName);
  if (content.empty()) {
    SdkLog::Line("--GetAb-default:serverName:", serverName, "--value:", ValueText(defaultValue));
    return defaultValue;
  }
  // Checked on the raw text, before the parser builds a tree that recursive calls such as dump()
  // would have to follow.
  if (engine::JsonNestsTooDeep(content)) return defaultValue;
  // With exceptions off, malformed text comes back as a discarded value; the next line sends that,
  // and valid non-objects such as [1], to the default.
  nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(content, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return defaultValue;
  return GetJsonValue<T>(&parsed, childKey, defaultValue);
}

// The template bodies are in this source file, so the instantiations other sources link against
// are listed here. Another T needs its own lines plus matching Convert and ValueText overloads.
template int32_t Mgr::GetAb<int32_t>(const std::string&, const std::string&, const int32_t&);
template std::string Mgr::GetAb<std::string>(const std::string&, const std::string&, const std::string&);
template int32_t Mgr::GetJsonValue<int32_t>(const nlohmann::ordered_json*, const std::string&, const int32_t&);
template std::string Mgr::GetJsonValue<std::string>(const nlohmann::ordered_json*, const std::string&,
                                                    const std::string&);

// [SECTION] Forwarding

void Mgr::On(const std::string& key) {
  SdkLog::Line("--On-", key);
  bridge().On(key);
}

void Mgr::LoadAd(int32_t position) {
  SdkLog::Line("--loadFullAd");
  bridge().LoadAd(position);
}

void Mgr::LoadRewardAd(int32_t position) {
  SdkLog::Line("--LoadRewardAd");
  bridge().LoadRewardAd(position);
}

bool Mgr::HadCache(int32_t position) {
  SdkLog::Line("--HadCache,", position);
  return bridge().HadCache(position);
}

bool Mgr::Load2ShowAd(int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback) {
  // Asked just for the log line; the bridge is called whether or not an ad is cached. HadCache
  // logs as well, so one attempt writes two lines.
  const bool cached = HadCache(position);
  SdkLog::Line("--load2ShowFullAd--hadCache:", cached);
  return bridge().Load2ShowAd(position, adEvent, std::move(sdkCallback));
}

bool Mgr::ShowOpenAd(int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback) {
  const bool cached = HadCache(position);
  SdkLog::Line("--ShowOpenAd--hadCache:", cached);
  return bridge().ShowOpenAd(position, adEvent, std::move(sdkCallback));
}

bool Mgr::ShowAd(int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback) {
  const bool cached = HadCache(position);
  SdkLog::Line("--ShowFullAd--hadCache:", cached);
  return bridge().ShowAd(position, adEvent, std::move(sdkCallback));
}

bool Mgr::ShowRewardAd(int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback, Callback sdkFailCallback) {
  const bool cached = HadCache(position);
  SdkLog::Line("--ShowRewardAd--hadCache:", cached);
  return bridge().ShowRewardAd(position, adEvent, std::move(sdkCallback), std::move(sdkFailCallback));
}

void Mgr::Load2ShowRewardAd(int32_t position, const ad::AdEvent* adEvent, Callback action, Callback failAction) {
  // A null event is allowed and passed on unchanged; the test only keeps ToString() from being
  // called on it.
  if (adEvent == nullptr) {
    SdkLog::Line("--Load2ShowRewsardAd--staticsBean==null");
  } else {
    SdkLog::Line("--Load2ShowRewsardAd--staticsBean==", adEvent->ToString());
  }
  const bool cached = HadCache(position);
  SdkLog::Line("--Load2ShowRewsardAd--hadCache:", cached);
  bridge().Load2ShowRewardAd(position, adEvent, std::move(action), std::move(failAction));
}

void Mgr::Load2ShowBanner(int32_t position, const ad::AdEvent* adEvent) {
  const bool cached = HadCache(position);
  SdkLog::Line("--Load2ShowBanner--hadCache:", cached);
  bridge().Load2ShowBanner(position, adEvent);
}

void Mgr::SetBannerVisible(bool isVisible) {
  SdkLog::Line("--setBannerVisible,", isVisible);
  bridge().SetBannerVisible(isVisible);
}

void Mgr::AdPageShow(int32_t position, const ad::AdEvent* adEvent) {
  SdkLog::Line("--AdPageShow,", position);
  bridge().AdPageShow(position, adEvent);
}

void Mgr::AdPageClick(int32_t position, const ad::AdEvent* adEvent) {
  SdkLog::Line("--AdPageClick,", position);
  bridge().AdPageClick(position, adEvent);
}

void Mgr::Track(int16_t src, const std::string& eventName, const std::string& expands) {
  SdkLog::Line("--Track-eventName:", eventName, "--espands:", expands);
  bridge().Track(static_cast<int32_t>(src), eventName, expands);
}

void Mgr::Jump(const std::string& key, const std::string& url) {
  SdkLog::Line("--Jump-", key, "--url:", url);
  bridge().Jump(key, url);
}

bool Mgr::Is(const std::string& key) {
  // Fetched first so that the log line can carry the answer; if the bridge throws, no line is
  // written.
  const bool answer = bridge().Is(key);
  SdkLog::Line("--Is-key:", key, "-", answer);
  return answer;
}

std::string Mgr::GetString(const std::string& key, const std::string& str) {
  std::string answer = bridge().GetString(key, str);
  SdkLog::Line("--getString-", key, ",", str, ":", answer);
  return answer;
}

int32_t Mgr::GetInt(const std::string& key) {
  const int32_t answer = bridge().GetInt(key);
  SdkLog::Line("--getInt-", key, ":", answer);
  return answer;
}

int64_t Mgr::GetLong(const std::string& key) {
  const int64_t answer = bridge().GetLong(key);
  SdkLog::Line("--getLong-", key, ":", answer);
  return answer;
}

void Mgr::SetKeyVal(const std::string& key, const std::string& val) {
  // This one key is forwarded without a log line.
  if (key != "PrintLog") SdkLog::Line("--SetKeyVal-", key, ":", val);
  bridge().SetKeyVal(key, val);
}

// The iOS callbacks are moved on to the bridge and not kept here, so setting one before OnGameInit
// throws and it has to be set again.
void Mgr::IOS_SetIsHideIdfaReward(std::function<bool()> isHide) { bridge().IOS_SetIsHideIdfaReward(std::move(isHide)); }
void Mgr::IOS_SetIdfaRewardCallback(std::function<void(int32_t)> callback) {
  bridge().IOS_SetIdfaRewardCallback(std::move(callback));
}
void Mgr::IOS_SetIDFACallback(Callback callback) { bridge().IOS_SetIDFACallback(std::move(callback)); }
void Mgr::IOS_SetAddTipsCallback(std::function<void(const std::string&)> callback) {
  bridge().IOS_SetAddTipsCallback(std::move(callback));
}
void Mgr::IOS_SetAudioAction(Callback audioPause, Callback audioResume) {
  bridge().IOS_SetAudioAction(std::move(audioPause), std::move(audioResume));
}

}  // namespace sdk::bridge
