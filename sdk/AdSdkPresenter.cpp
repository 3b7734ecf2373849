/*
 * Turns slot identities into ad positions, shows them and keeps the counters of ads shown and of
 * rewards watched, bought or given free. An identity with its own position uses that one; others
 * are found by name among the slots that BuildConfigure makes. OnAwake builds the slots and sets
 * the global flags, OnInit fetches the counter record, and OnEnterMainScene loads ads and shows
 * the app-open one. Whatever reads or changes a counter goes through that record, so it has to
 * wait for OnInit.
 */
#include "sdk/AdSdkPresenter.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Log.h"
#include "framework/SAudioManager.h"
#include "framework/SPlayer.h"
#include "framework/Util.h"
#include "game/GameAbData.h"
#include "sdk/CrashReporter.h"
#include "sdk/DefaultProxy.h"
#include "sdk/Mgr.h"
#include "sdk/Sdk.h"

namespace GameSdk {

using namespace sdk::ad::position;
using namespace sdk::ad::filter;
using Bean::SdkAdConfigureType;
using Bean::SdkFilterConfigureType;
using sdk::bridge::Mgr;

// Built on first use, because making the position reads the preference store, and kept as one
// object: the PreShow in OnAwake and the CheckShow in OnEnterMainScene have to meet the same
// _hasLoadOpen flag.
const AdSdkPresenter::SdkIdentify& AdSdkPresenter::fl_0() {
  static const SdkIdentify id = SdkIdentify::MakeOpenAd("fl_0");
  return id;
}

// [SECTION] Showing

std::shared_ptr<AdPosition> AdSdkPresenter::Resolve(const SdkIdentify& adkey) const {
  if (adkey.AdPosition) return adkey.AdPosition;
  return ConfiguredPosition(adkey.Name);
}

// Acts on rewarded and interstitial slots alone; an unknown slot gives a null position, which
// fails both casts and, like an app-open or banner slot, does nothing.
void AdSdkPresenter::PreShow(const SdkIdentify& adkey, sdk::ad::AdEvent* adEvent) {
  std::shared_ptr<AdPosition> position = Resolve(adkey);
  if (auto* reward = dynamic_cast<RewardAd*>(position.get())) {
    reward->PreShow(adEvent);
  } else if (auto* full = dynamic_cast<FullAd*>(position.get())) {
    full->PreShow(adEvent);
  }
}

void AdSdkPresenter::CheckShowReward(const SdkIdentify& adkey, Callback rewardAction, Callback failAction,
                                     sdk::ad::AdEvent* adEvent) {
  std::shared_ptr<AdPosition> position = Resolve(adkey);
  auto* reward = dynamic_cast<RewardAd*>(position.get());
  if (reward == nullptr) return;
  // Pays at once without asking the SDK, so failAction is not run on this path.
  if (Orvane::Util::IsTestMode && Test_FREE_VIDEO) {
    PayReward(rewardAction, adkey);
    return;
  }
  // The identity is copied into the payout: the caller's may be gone when the SDK answers.
  reward->Load2ShowRewardAd([this, rewardAction = std::move(rewardAction), adkey] { PayReward(rewardAction, adkey); },
                            std::move(failAction), adEvent);
}

void AdSdkPresenter::PayReward(const Callback& rewardAction, const SdkIdentify& adkey) {
  // The callback comes before the counting, so while it runs GetDailyCount does not yet include
  // this video.
  if (rewardAction) rewardAction();
  AddRealCount(adkey, UsedType::AD, 1);
  _listener.EmitVideoAdReward(adkey);
}

bool AdSdkPresenter::CheckShowFull(const SdkIdentify& adkey, Callback closeAction, sdk::ad::AdEvent* adEvent) {
  std::shared_ptr<AdPosition> position = Resolve(adkey);
  if (!position) return false;
  // Counts a show but answers false and leaves closeAction unrun, so the caller has to go on as if
  // no ad had appeared.
  if (Orvane::Util::IsTestMode && Test_FREE_FULL) {
    CountFullShow();
    return false;
  }
  bool shown = false;
  if (auto* full = dynamic_cast<FullAd*>(position.get())) {
    shown = full->CheckShow(std::move(closeAction), adEvent);
  } else if (auto* open = dynamic_cast<OpenAd*>(position.get())) {
    shown = open->CheckShow(std::move(closeAction), adEvent);
  }
  // Refusals by a filter or by the SDK are not counted. A rewarded or banner slot fails both casts
  // and also answers false.
  if (shown) CountFullShow();
  return shown;
}

void AdSdkPresenter::CountFullShow() {
  Ad::Bean::AdData& d = data();
  ++d.totalFullAdPlayCount;
  ++d.dailyFullAdPlayCount;
  _option->SetDirty(true);
  _listener.Emit(EventType::OnFullAdFinish);
}

void AdSdkPresenter::SetBannerVisible(bool v) {
  for (auto& [name, position] : _adPostionDict) {
    if (auto* banner = dynamic_cast<BannerAd*>(position.get())) banner->SetVisible(v, nullptr);
  }
}

// [SECTION] Counters

Ad::Bean::AdData& AdSdkPresenter::data() {
  if (_option == nullptr) {
    throw std::logic_error("AdSdkPresenter: ad counters used before OnInit (an ad call during another presenter's OnAwake?)");
  }
  return _option->data;
}

const Ad::Bean::AdData& AdSdkPresenter::data() const { return const_cast<AdSdkPresenter*>(this)->data(); }

void AdSdkPresenter::Store(int32_t& field, int32_t v) {
  field = v;
  _option->SetDirty(true);
}

// Part of the saved format: writing, reading and the daily reset build the same key here, so a
// change to its make-up orphans counters already stored.
std::string AdSdkPresenter::GetSaveKey(const std::string& key, UsedType type) {
  return std::string(_saveKeyPrefix) + Bean::ToName(type) + "_" + key;
}

void AdSdkPresenter::AddRealCount(const SdkIdentify& adkey, UsedType type, int32_t count) {
  Ad::Bean::AdData& d = data();
  const std::string key = GetSaveKey(adkey.Name, type);
  if (type == UsedType::AD) {
    d.totalRewardAdPlayCount += count;
    d.dailyRewardAdPlayCount += count;
    _listener.Emit(EventType::OnRewardAdFinish);
  }
  // operator[] starts a missing counter at 0, whereas the getters search with find and create
  // nothing.
  d.totalCounts[key] += count;
  d.dailyCounts[key] += count;
  _option->SetDirty(true);
}

void AdSdkPresenter::AddCount(const SdkIdentify& adkey, UsedType type, int32_t count) {
  // UsedType::AD is dropped because PayReward already counts watched videos; counting them here
  // too would use up the cap twice as fast.
  if (type == UsedType::BUY || type == UsedType::FREE) AddRealCount(adkey, type, count);
}

namespace {
int32_t ValueOr0(const std::map<std::string, int32_t>& counts, const std::string& key) {
  auto it = counts.find(key);
  return it == counts.end() ? 0 : it->second;
}
}  // namespace

int32_t AdSdkPresenter::GetTotalCount(const SdkIdentify& adkey, UsedType type) const {
  return ValueOr0(data().totalCounts, GetSaveKey(adkey.Name, type));
}

int32_t AdSdkPresenter::GetDailyCount(const SdkIdentify& adkey, UsedType type) const {
  return ValueOr0(data().dailyCounts, GetSaveKey(adkey.Name, type));
}

int32_t AdSdkPresenter::GetMaxCount(const SdkIdentify& adkey, UsedType type) const {
  const Bean::SdkAdConfigure* entry = ConfiguredEntry(adkey.Name);
  if (entry == nullptr) return 0;
  for (const auto& count : entry->AdCountConfigures) {
    if (count.UsedType == type) return count.MaxCount;
  }
  return 0;
}

Ad::Bean::ValidAdCountResult AdSdkPresenter::GetValidAdCountResult(const SdkIdentify& adkey) const {
  // With a cap of 5 and 3 used today, 2 remain; with 7 used, max turns -2 into 0. A usage missing
  // from the configuration has cap 0 and so nothing left.
  auto rest = [&](UsedType type, int32_t cap) { return std::max(cap - GetDailyCount(adkey, type), 0); };
  Ad::Bean::ValidAdCountResult result;
  result.maxFreeCount = GetMaxCount(adkey, UsedType::FREE);
  result.maxAdCount = GetMaxCount(adkey, UsedType::AD);
  result.maxBuyCount = GetMaxCount(adkey, UsedType::BUY);
  result.validFreeCount = rest(UsedType::FREE, result.maxFreeCount);
  result.validAdCount = rest(UsedType::AD, result.maxAdCount);
  result.validBuyCount = rest(UsedType::BUY, result.maxBuyCount);
  return result;
}

// [SECTION] Start-up

std::shared_ptr<AdPosition> AdSdkPresenter::ConfiguredPosition(const std::string& name) const {
  // A duplicate name resolves to its first entry; ConfiguredEntry searches the same way, so
  // position and caps come from the same slot.
  for (const auto& [key, position] : _adPostionDict) {
    if (key == name) return position;
  }
  return nullptr;
}

const Bean::SdkAdConfigure* AdSdkPresenter::ConfiguredEntry(const std::string& name) const {
  for (const auto& [key, entry] : _configureDict) {
    if (key == name) return &entry;
  }
  return nullptr;
}

std::shared_ptr<IAdFilter> AdSdkPresenter::SharedFilter(const Bean::SdkAdConfigure& entry,
                                                        const Bean::SdkFilterConfigure& config) {
  // Without a SaveKey the state is stored under the slot's own key. Two slots with the same
  // SaveKey and filter kind get one filter, so a differing number, A/B name or reset flag on the
  // later slot has no effect.
  const std::string key = config.SaveKey.empty() ? entry.StatictKey : config.SaveKey;
  const std::string abName = config.ServerIdName();
  std::shared_ptr<IAdFilter> made;
  switch (config.SdkFilterConfigureType) {
    case SdkFilterConfigureType::FirstNoShow:
      made = std::make_shared<AdFilterFirstNoShow>(key, abName, config.ControllerKey, config.DefaultContent,
                                                   config.NeedResetEverDay);
      break;
    case SdkFilterConfigureType::CountInterval:
      made = std::make_shared<AdFilterCount>(key, abName, config.ControllerKey, config.DefaultContent,
                                             config.NeedResetEverDay);
      break;
    case SdkFilterConfigureType::TimeInterval:
      made = std::make_shared<AdFilterTime>(key, abName, config.ControllerKey, config.DefaultContent,
                                            config.NeedResetEverDay);
      break;
  }
  if (!made) return nullptr;
  // Slots naming the same stored counter share one filter; the first one made wins.
  return _filterDict.emplace(made->GetRecordKey(), made).first->second;
}

void AdSdkPresenter::BuildConfigure(std::optional<SdkConfigure> configure) {
  _configure = std::move(configure);
  if (!_configure) return;
  // One callback for every slot: the game has no VIP players.
  static const VipAction notVip = [] { return false; };
  const auto vip = std::make_shared<AdFilterVip>(notVip);
  for (const Bean::SdkAdConfigure& entry : _configure->AdConfigures) {
    std::shared_ptr<AdPosition> position;
    switch (entry.SdkAdConfigureType) {
      case SdkAdConfigureType::Open: position = std::make_shared<OpenAd>(entry.StatictKey, entry.position()); break;
      case SdkAdConfigureType::Full: position = std::make_shared<FullAd>(entry.StatictKey, entry.position()); break;
      case SdkAdConfigureType::Reward: position = std::make_shared<RewardAd>(entry.StatictKey, entry.position()); break;
      case SdkAdConfigureType::Banner: position = std::make_shared<BannerAd>(entry.StatictKey, entry.position()); break;
    }
    if (!position) {
      engine::Log::Error("SdkConfigure: slot \"" + entry.StatictKey + "\" has the unknown kind " +
                         std::to_string(static_cast<int32_t>(entry.SdkAdConfigureType)) + "; slot skipped");
      continue;
    }
    position->AddAdFilter(vip);
    // The order goes by kind, not by configuration, and matters because a refusal ends the walk:
    // while first chances are being refused, the count filter's state does not move.
    for (SdkFilterConfigureType kind :
         {SdkFilterConfigureType::FirstNoShow, SdkFilterConfigureType::CountInterval,
          SdkFilterConfigureType::TimeInterval}) {
      for (const auto& config : entry.AdFilterConfigures) {
        if (config.SdkFilterConfigureType == kind) position->AddAdFilter(SharedFilter(entry, config));
      }
    }
    for (const auto& config : entry.AdFilterConfigures) {
      const auto t = static_cast<int32_t>(config.SdkFilterConfigureType);
      // The loop above silently passes over kinds it does not name; this one only reports them,
      // and the slot is kept without that filter.
      if (t < 0 || t > 2) {
        engine::Log::Error("SdkConfigure: slot \"" + entry.StatictKey + "\" has a filter of the unknown kind " +
                           std::to_string(t) + "; filter skipped");
      }
    }
    // Both lists are filled together, so a skipped slot has neither a position nor caps.
    _adPostionDict.emplace_back(entry.StatictKey, position);
    _configureDict.emplace_back(entry.StatictKey, entry);
  }
}

void AdSdkPresenter::AdjustLog() {
  const std::string config = sdk::Sdk::GetTestConfig();
  if (config.empty()) return;
  // With exceptions off, malformed text gives a discarded value, which is not an object, so the
  // log switch stays as it was.
  const auto parsed = nlohmann::json::parse(config, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object()) return;
  auto it = parsed.find("log");
  if (it == parsed.end() || !it->is_boolean()) return;
  sdk::Sdk::SetNeedLog(it->get<bool>());
}

void AdSdkPresenter::StartCrashReporter() {
  const std::string appId = sdk::Sdk::GetConfigCrashReportId();
  if (appId.empty()) return;
  sdk::CrashReporter::Start(appId);
  sdk::CrashReporter::EnableExceptionHandler();
  if (Orvane::Util::IsLog) engine::Log::Info("CrashReporter:start:" + appId);
}

void AdSdkPresenter::OnAwake() {
  sdk::bridge::proxy::DefaultProxy::SetTestJson(GameAbData::testJson());
  BuildConfigure(SdkConfigure::Load());
  sdk::Sdk::OnGameInit();
  // Before any record is first requested: the flag chooses the records' key prefix.
  Orvane::SPlayer::IsEmptyPackage = Mgr::Instance().IsEmptyPackage();
  // Has to precede the lines below: it may change the switch that NeedLog answers, and
  // StartCrashReporter in turn reads IsLog.
  AdjustLog();
  Orvane::Util::IsLog = sdk::Sdk::NeedLog();
  Orvane::Util::IsTestMode = sdk::Sdk::NeedLog();
  StartCrashReporter();
  // On the first run the one-chance filter refuses, so nothing is loaded here and OnEnterMainScene
  // shows no app-open ad; on the second run PreShow passes and loads it.
  if (auto* open = dynamic_cast<OpenAd*>(Resolve(fl_0()).get())) open->PreShow();
  if (Orvane::Util::IsIOS()) sdk::Sdk::IOS_SetAudioAction(&SAudioManager::Pause, &SAudioManager::Resume);
}

// Comes after OnAwake, which sets the flag that chooses the key prefix; data() throws until this
// has run.
void AdSdkPresenter::OnInit() { _option = &Orvane::SDataManager::GetOption<Ad::Bean::AdData>(); }

void AdSdkPresenter::OnEnterMainScene() {
  sdk::Sdk::OnGameEnter();
  // 2 and 3 are the SDK's position numbers for interstitial and rewarded video; these direct calls
  // ask no filter.
  Mgr::Instance().LoadAd(2);
  Mgr::Instance().LoadAd(3);
  if (auto* open = dynamic_cast<OpenAd*>(Resolve(fl_0()).get())) {
    // This does not go through CheckShowFull, so the show is counted here; the answer is false
    // unless PreShow passed.
    if (open->CheckShow(nullptr, nullptr)) CountFullShow();
  }
  SetBannerVisible(true);
}

void AdSdkPresenter::OnNewDay() {
  Presenter<AdSdkPresenter>::OnNewDay();
  Ad::Bean::AdData& d = data();
  d.dailyRewardAdPlayCount = 0;
  d.dailyFullAdPlayCount = 0;
  for (const auto& [name, entry] : _configureDict) {
    for (const auto& count : entry.AdCountConfigures) {
      // A usage without the flag keeps its count overnight, so its cap holds for good rather than
      // per day.
      if (!count.NeedResetEverDay) continue;
      auto it = d.dailyCounts.find(GetSaveKey(name, count.UsedType));
      if (it != d.dailyCounts.end()) it->second = 0;
    }
  }
  _option->SetDirty(true);
}

}  // namespace GameSdk
