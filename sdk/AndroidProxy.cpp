/*
 * Passes ad, A/B, NTP, share and tracking requests to a Java bridge object by method name, and
 * turns the bridge's callbacks into work on the main thread. The activity's text supplies the
 * class names as JSON; On("GameInit") uses them to find the bridge instance, and calls that go
 * through Bridge() throw until that has succeeded. Callback objects are host proxies whose
 * handlers copy or store what arrived and queue the rest through Loom. One ad callback object is
 * kept per position and re-armed before a show, so the newest show's actions replace those of an
 * earlier one.
 */
#include "sdk/AndroidProxy.h"

#include <sstream>
#include <thread>

#include "framework/Session.h"
#include "sdk/Loom.h"
#include "sdk/Mgr.h"
#include "sdk/Sdk.h"

namespace sdk::bridge::proxy {

using engine::HostArgs;
using engine::HostCall;
using engine::HostError;
using engine::HostGet;
using engine::HostRef;
using engine::HostValue;
using utils::Loom;

namespace {

// A null event becomes empty text, so the bridge method still receives its full number of
// arguments.
std::string EventText(const ad::AdEvent* adEvent) { return adEvent != nullptr ? adEvent->ToString() : ""; }

std::string ThreadText() {
  std::ostringstream out;
  out << std::this_thread::get_id();
  return out.str();
}

// Checks the index before converting, so a short argument list raises a readable HostError instead
// of reading past the end. With one argument given to OnAbSuccess, reading index 1 throws
// "OnAbSuccess: missing argument 1".
template <class T>
T Arg(const HostArgs& args, size_t index, const char* method) {
  if (index >= args.size()) throw HostError(std::string(method) + ": missing argument " + std::to_string(index));
  return HostGet<T>(args[index], method);
}

// The table lives in the current Session, not in a static, so registrations are looked up in
// whichever session is current at the call. Slot is local to this function, which keeps other code
// from naming it.
std::map<std::string, std::shared_ptr<AbAndroidCallbackImp>>& AbCallbackMap() {
  struct Slot {
    std::map<std::string, std::shared_ptr<AbAndroidCallbackImp>> map;
  };
  return Orvane::Session::Current().Get<Slot>().map;
}

}  // namespace

// [SECTION] AndroidClass

AndroidClass::AndroidClass() {
  engine::Host* host = engine::Host::Current();
  if (host == nullptr) throw HostError("no host interop on this platform");
  HostRef activity = host->CurrentActivity();
  if (!activity) throw HostError("the host has no current activity");
  const std::string text = activity->ToString();
  // The false argument turns parse exceptions off: malformed text yields a discarded value, which
  // the next check reports together with the text itself.
  _jo = nlohmann::json::parse(text, nullptr, false);
  if (_jo.is_discarded() || !_jo.is_object()) {
    throw HostError("the activity's class-name text is not a JSON object: " + text);
  }
  SdkLog::Line("clazz:", _jo.dump());
}

// An absent key and a non-string value both give nullopt. Callers choose how serious that is: On
// throws, SetFissionListener gives up quietly, and the callback factories go on with an empty
// interface name.
std::optional<std::string> AndroidClass::Get(const char* key) const {
  auto it = _jo.find(key);
  if (it == _jo.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// [SECTION] Callback objects

AdAndroidCallbackImp::AdAndroidCallbackImp(std::string interfaceName, int32_t position)
    : HostProxy(std::move(interfaceName)), Position(position) {
  // The handlers capture plain this because shared_from_this() cannot be used while the
  // constructor runs. Arrive takes the owning pointer later, when an event comes in.
  Define("OnRewarded", [this](const HostArgs& a) {
    Arrive(a, AdType::AdReward, "--OnRewarded,");
    return HostValue{};
  });
  Define("OnAdClosed", [this](const HostArgs& a) {
    Arrive(a, AdType::AdClose, "--OnAdClosed,");
    return HostValue{};
  });
  Define("OnAdFail", [this](const HostArgs& a) {
    Arrive(a, AdType::AdFail, "--OnAdFail,");
    return HostValue{};
  });
  Define("OnAdClick", [this](const HostArgs& a) {
    Arrive(a, AdType::AdClick, "--OnAdClick,");
    return HostValue{};
  });
  Define("OnAdShow", [this](const HostArgs& a) {
    Arrive(a, AdType::AdShow, "--OnAdShow,");
    return HostValue{};
  });
}

// Runs on whichever thread the host calls from, so it leaves the stored actions alone. An event
// for another position is dropped: an object with Position 5 ignores an event for 3 without
// logging it.
void AdAndroidCallbackImp::Arrive(const HostArgs& args, AdType type, const char* line) {
  const int32_t position = Arg<int32_t>(args, 0, line);
  if (position != Position) return;
  SdkLog::Line(line, position, "--thread:", ThreadText());
  // The captured self keeps this object alive until the queued work runs. Deliver reads the
  // actions at that time, not at the time of arrival.
  Loom::QueueOnMainThread([self = shared_from_this(), type] { self->Deliver(type); });
}

// Picks at most one action, clears the stored ones, then runs it, so a show ends once. For a
// rewarded video, OnRewarded runs Action and a later OnAdClosed finds nothing left; if the close
// comes first, both actions are cleared and nothing is paid. For other ads the close itself runs
// Action.
void AdAndroidCallbackImp::Deliver(AdType type) {
  Callback run;
  switch (type) {
    case AdType::AdReward:
      if (IsReward) run = Action;
      Action = nullptr;
      FailAction = nullptr;
      break;
    case AdType::AdClose:
      if (!IsReward) run = Action;
      Action = nullptr;
      FailAction = nullptr;
      break;
    case AdType::AdFail:
      run = FailAction;
      Action = nullptr;
      FailAction = nullptr;
      break;
    // Showing and clicking do not end the ad, so the actions stay armed for the reward, close or
    // failure that follows.
    case AdType::AdShow:
    case AdType::AdClick: break;
  }
  // The members were cleared before this call, so an action may start another show at the same
  // position without having its new callbacks wiped. Mgr's listeners hear of the event after the
  // action has run.
  if (run) run();
  Mgr::Instance().PostAdListener(Position, type);
}

AbAndroidCallbackImp::AbAndroidCallbackImp(std::string interfaceName, std::string abName)
    : HostProxy(std::move(interfaceName)), _abName(std::move(abName)) {
  Define("OnAbSuccess", [this](const HostArgs& args) {
    const std::string name = Arg<std::string>(args, 0, "OnAbSuccess");
    const bool isCache = Arg<bool>(args, 1, "OnAbSuccess");
    if (name == _abName) {
      // Captures the name by value and not this, so the queued post does not depend on the
      // callback object still existing.
      Loom::QueueOnMainThread([group = _abName, isCache] { Mgr::Instance().PostAbListener(group, isCache); });
    }
    return HostValue{};
  });
}

NtpAndroidCallbackImp::NtpAndroidCallbackImp(std::string interfaceName, Callback action)
    : HostProxy(std::move(interfaceName)), _action(std::move(action)) {
  Define("OnNtpGet", [this](const HostArgs&) {
    Loom::QueueOnMainThread(_action);
    return HostValue{};
  });
}

ShareAndroidCallbackImpl::ShareAndroidCallbackImpl(std::string interfaceName, ShareAction action)
    : HostProxy(std::move(interfaceName)), _shareAction(std::move(action)) {
  // The inner scope releases the lock before Queue takes the same non-recursive mutex; holding it
  // across the call would deadlock.
  Define("ShowFissionRewardAnimation", [this](const HostArgs& a) {
    {
      std::lock_guard<std::mutex> lock(_lock);
      _rewardType = Arg<int32_t>(a, 0, "ShowFissionRewardAnimation");
      _rewardVal = Arg<double>(a, 1, "ShowFissionRewardAnimation");
    }
    Queue(ShareType::RewardAnim);
    return HostValue{};
  });
  Define("ShowIconAnimation", [this](const HostArgs& a) {
    {
      std::lock_guard<std::mutex> lock(_lock);
      _animType = Arg<int32_t>(a, 0, "ShowIconAnimation");
    }
    Queue(ShareType::IconAnim);
    return HostValue{};
  });
  Define("OnFissionSwitchStateChange", [this](const HostArgs& a) {
    {
      std::lock_guard<std::mutex> lock(_lock);
      _fissionSwitchOpen = Arg<bool>(a, 0, "OnFissionSwitchStateChange");
      _crossSwitchOpen = Arg<bool>(a, 1, "OnFissionSwitchStateChange");
      _withdrawBalance = Arg<double>(a, 2, "OnFissionSwitchStateChange");
    }
    Queue(ShareType::StateChage);
    return HostValue{};
  });
}

// Sends a snapshot of all six values, though an event updates just its own. After
// ShowFissionRewardAnimation(1, 0.5), ShowIconAnimation(2) queues IconAnim with at = 2 and still
// rt = 1, rv = 0.5. Copying under the lock keeps values from different events from mixing halfway.
void ShareAndroidCallbackImpl::Queue(ShareType type) {
  std::lock_guard<std::mutex> lock(_lock);
  Loom::QueueOnMainThread([action = _shareAction, type, rt = _rewardType, rv = _rewardVal, at = _animType,
                           fo = _fissionSwitchOpen, co = _crossSwitchOpen, wb = _withdrawBalance] {
    if (action) action(type, rt, rv, at, fo, co, wb);
  });
}

// [SECTION] AndroidProxy

AndroidClass& AndroidProxy::Classes() {
  // Built on first use. If the constructor throws, the pointer stays null and the next call tries
  // again.
  if (!_classes) _classes = std::make_unique<AndroidClass>();
  return *_classes;
}

engine::HostObject& AndroidProxy::Bridge() const {
  if (!_androidJavaObject) throw HostError("AndroidProxy used before On(\"GameInit\") found the bridge object");
  return *_androidJavaObject;
}

// Keys other than GameInit and GameEnter are ignored. GameInit must come first, since GameEnter
// already needs the bridge.
void AndroidProxy::On(const std::string& key) {
  if (key == "GameInit") {
    std::optional<std::string> className = Classes().getBridgeClass();
    if (!className || className->empty()) throw HostError("the class-name text has no \"bridge\"");
    std::shared_ptr<engine::HostClass> clazz = engine::Host::Current()->FindClass(*className);
    if (!clazz) throw HostError("bridge class not found: " + *className);
    HostRef instance = HostGet<HostRef>(clazz->GetStatic("sInstance"), "sInstance");
    if (!instance) throw HostError(*className + ".sInstance is null");
    // Stored before the bridge is told about GameInit, so anything that calls back into this proxy
    // during that call finds Bridge() ready.
    _androidJavaObject = instance;
    HostCall(*_androidJavaObject, "On", std::string("GameInit"));
  } else if (key == "GameEnter") {
    HostCall(Bridge(), "On", std::string("GameEnter"));
  }
}

// Reuses one object per position, so the bridge is given the same callback for a show, a rewarded
// show and a listener. Its actions are whatever the last show armed.
std::shared_ptr<AdAndroidCallbackImp> AndroidProxy::GetSdkAdCallback(int32_t position) {
  auto it = _adCallbacks.find(position);
  if (it != _adCallbacks.end()) return it->second;
  auto created = std::make_shared<AdAndroidCallbackImp>(Classes().getIAdClass().value_or(""), position);
  _adCallbacks[position] = created;
  return created;
}

std::shared_ptr<AdAndroidCallbackImp> AndroidProxy::AdCallbackOf(int32_t position) const {
  auto it = _adCallbacks.find(position);
  return it == _adCallbacks.end() ? nullptr : it->second;
}

std::shared_ptr<AbAndroidCallbackImp> AndroidProxy::AbCallbackOf(const std::string& abName) {
  auto it = AbCallbackMap().find(abName);
  return it == AbCallbackMap().end() ? nullptr : it->second;
}

// Asks HadCache first, arms the callback, then makes the show call, because events may arrive as
// soon as that call starts. When HadCache answers false the show is still requested and its result
// returned, but no close action is armed. FailAction and IsReward are reset because the same
// object may last have served a rewarded video.
bool AndroidProxy::ShowCached(const char* method, int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback) {
  // The close callback is only kept when an ad is ready: an ad that cannot show never closes.
  const bool cached = HostCall<bool>(Bridge(), "HadCache", position);
  auto callback = GetSdkAdCallback(position);
  callback->Action = cached ? std::move(sdkCallback) : nullptr;
  callback->FailAction = nullptr;
  callback->IsReward = false;
  return HostCall<bool>(Bridge(), method, position, EventText(adEvent), HostRef(callback));
}

// Keeps the callbacks without asking HadCache, unlike ShowCached, so a video that cannot play can
// still report through FailAction. IsReward makes Deliver run Action on the reward and not on the
// close.
std::shared_ptr<AdAndroidCallbackImp> AndroidProxy::SetRewardCallbacks(int32_t position, Callback sdkCallback,
                                                                       Callback sdkFailCallback) {
  auto callback = GetSdkAdCallback(position);
  callback->Action = std::move(sdkCallback);
  callback->FailAction = std::move(sdkFailCallback);
  callback->IsReward = true;
  return callback;
}

void AndroidProxy::LoadAd(int32_t position) { HostCall(Bridge(), "LoadAd", position); }

bool AndroidProxy::Load2ShowAd(int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback) {
  return ShowCached("Load2ShowAd", position, adEvent, std::move(sdkCallback));
}

void AndroidProxy::LoadRewardAd(int32_t position) { HostCall(Bridge(), "LoadRewardAd", position); }

// Returns nothing; the caller learns the outcome through the two callbacks alone.
void AndroidProxy::Load2ShowRewardAd(int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback,
                                     Callback sdkFailCallback) {
  auto callback = SetRewardCallbacks(position, std::move(sdkCallback), std::move(sdkFailCallback));
  HostCall(Bridge(), "Load2ShowRewardAd", position, EventText(adEvent), HostRef(callback));
}

bool AndroidProxy::ShowOpenAd(int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback) {
  return ShowCached("ShowOpenAd", position, adEvent, std::move(sdkCallback));
}

bool AndroidProxy::ShowAd(int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback) {
  return ShowCached("ShowAd", position, adEvent, std::move(sdkCallback));
}

// A false result runs neither callback here. The fail callback waits for OnAdFail from the bridge.
bool AndroidProxy::ShowRewardAd(int32_t position, const ad::AdEvent* adEvent, Callback sdkCallback,
                                Callback sdkFailCallback) {
  auto callback = SetRewardCallbacks(position, std::move(sdkCallback), std::move(sdkFailCallback));
  return HostCall<bool>(Bridge(), "ShowRewardAd", position, EventText(adEvent), HostRef(callback));
}

void AndroidProxy::Load2ShowBanner(int32_t position, const ad::AdEvent* adEvent) {
  HostCall(Bridge(), "Load2ShowBanner", position, EventText(adEvent));
}

void AndroidProxy::SetBannerVisible(bool isVisible) { HostCall(Bridge(), "SetBannerVisible", isVisible); }
bool AndroidProxy::HadCache(int32_t position) { return HostCall<bool>(Bridge(), "HadCache", position); }
void AndroidProxy::AdPageShow(int32_t position, const ad::AdEvent* adEvent) {
  HostCall(Bridge(), "AdPageShow", position, EventText(adEvent));
}
void AndroidProxy::AdPageClick(int32_t position, const ad::AdEvent* adEvent) {
  HostCall(Bridge(), "AdPageClick", position, EventText(adEvent));
}

// Registers the same per-position object that shows use, so these events also end in Deliver and
// reach listeners through Mgr.
void AndroidProxy::AddAdListener(int32_t position, AdAction) {
  HostCall(Bridge(), "AddAdListener", position, HostRef(GetSdkAdCallback(position)));
}

void AndroidProxy::PostAbRequest(const std::string& serverIdName) { HostCall(Bridge(), "PostAbRequest", serverIdName); }

// The table keeps the object so that RemoveAbListener can hand the bridge the very one it was
// given. Adding a name again replaces the entry, and a later removal passes the newer object.
void AndroidProxy::AddAbListener(const std::string& abName, AbAction) {
  auto callback = std::make_shared<AbAndroidCallbackImp>(Classes().getIAbClass().value_or(""), abName);
  AbCallbackMap()[abName] = callback;
  HostCall(Bridge(), "AddAbListener", abName, HostRef(callback));
}

// For a name that was never added, the bridge still gets the call, with a null reference.
void AndroidProxy::RemoveAbListener(const std::string& abName) {
  HostCall(Bridge(), "RemoveAbListener", abName, HostRef(AbCallbackOf(abName)));
}

void AndroidProxy::AddNtpListener(Callback action) {
  auto callback = std::make_shared<NtpAndroidCallbackImp>(Classes().getINtpClass().value_or(""), std::move(action));
  HostCall(Bridge(), "AddNtpListener", HostRef(callback));
}

void AndroidProxy::Track(int32_t src, const std::string& eventName, const std::string& expands) {
  HostCall(Bridge(), "Track", src, eventName, expands);
}

void AndroidProxy::Jump(const std::string& key, const std::string& url) { HostCall(Bridge(), "Jump", key, url); }
bool AndroidProxy::Is(const std::string& key) { return HostCall<bool>(Bridge(), "Is", key); }

// Calls the bridge directly instead of through HostCall, so that a null answer can be turned into
// an empty string before HostGet insists on a string.
std::string AndroidProxy::GetString(const std::string& key, const std::string& str) {
  HostValue answer = Bridge().Call("getString", HostArgs{key, str});
  if (std::holds_alternative<std::monostate>(answer)) return "";
  return HostGet<std::string>(answer, "getString");
}

int32_t AndroidProxy::GetInt(const std::string& key) { return HostCall<int32_t>(Bridge(), "getInt", key); }
int64_t AndroidProxy::GetLong(const std::string& key) { return HostCall<int64_t>(Bridge(), "getLong", key); }
void AndroidProxy::SetKeyVal(const std::string& key, const std::string& val) {
  HostCall(Bridge(), "SetKeyVal", key, val);
}

// any_cast matches exact types only, so a const char* or a float throws logic_error instead of
// being converted. An empty any is let through and sends a default HostValue.
void AndroidProxy::SetObject(const std::string& key, std::any ob) {
  HostValue value;
  if (auto* ref = std::any_cast<HostRef>(&ob)) {
    value = *ref;
  } else if (auto* s = std::any_cast<std::string>(&ob)) {
    value = *s;
  } else if (auto* b = std::any_cast<bool>(&ob)) {
    value = *b;
  } else if (auto* i = std::any_cast<int32_t>(&ob)) {
    value = *i;
  } else if (auto* l = std::any_cast<int64_t>(&ob)) {
    value = *l;
  } else if (auto* d = std::any_cast<double>(&ob)) {
    value = *d;
  } else if (ob.has_value()) {
    throw std::logic_error(std::string("AndroidProxy::SetObject: no host form for a ") + ob.type().name());
  }
  Bridge().Call("SetObject", HostArgs{key, value});
}

void AndroidProxy::SetFissionListener(ShareAction action) {
  try {
    std::optional<std::string> name = Classes().getIShareClass();
    if (!name || name->empty()) return;
    auto callback = std::make_shared<ShareAndroidCallbackImpl>(*name, std::move(action));
    // The explicit HostRef matters: a shared_ptr to the concrete callback type inside the any
    // would not match SetObject's first test and would throw.
    SetObject("SetFissionListener", std::any(HostRef(callback)));
  } catch (const std::exception&) {
    // Sharing is optional: without a share listener the share module stays quiet.
  }
}

}  // namespace sdk::bridge::proxy
