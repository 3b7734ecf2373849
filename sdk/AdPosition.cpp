/*
 * Takes an ad slot through its steps: a pre-show that loads the ad, a show request handed to the
 * shared Mgr, and the bookkeeping afterwards. Filters are asked in the order they were added. For
 * app-open and interstitial slots, a show that Mgr accepts goes straight on to OnFilterShow, which
 * counts it and tells the filters; a rewarded slot gets there later, through a listener on the
 * AdShow event.
 */
#include "sdk/AdPosition.h"

#include <stdexcept>

#include "engine/Preferences.h"
#include "framework/EngineAccess.h"
#include "sdk/Mgr.h"
#include "sdk/Sdk.h"

namespace sdk::ad::position {

using bridge::Mgr;

// [SECTION] Common

AdPosition::AdPosition(std::string name, int32_t positionId)
    : _positionId(positionId), _name(std::move(name)), _key("Daily_Count_" + _name) {
  _dailyCount = Orvane::EngineAccess::Prefs().GetInt(_key, 0);
}

std::string AdPosition::Tag(const char* kind) const {
  return std::string("[") + kind + ",name:" + _name + ",pId:" + std::to_string(_positionId) + "]";
}

void AdPosition::LoadAd() { Mgr::Instance().LoadAd(_positionId); }

bool AdPosition::HadCache() { return Mgr::Instance().HadCache(_positionId); }

AdPosition& AdPosition::AddAdFilter(std::shared_ptr<IAdFilter> adFilter) {
  // The walks below call through these pointers without a check, so null is stopped here.
  if (!adFilter) {
    throw std::logic_error("AdPosition::AddAdFilter: null filter on slot \"" + _name +
                           "\" (an optional filter passed without a check?)");
  }
  if (!_adFilters) _adFilters.emplace();
  _adFilters->push_back(std::move(adFilter));
  return *this;
}

AdPosition& AdPosition::AddAdFilter(std::initializer_list<std::shared_ptr<IAdFilter>> adFilters) {
  for (const auto& f : adFilters) AddAdFilter(f);
  return *this;
}

// Asking changes stored state: first-chance and count filters record the check, so walk the
// filters once per attempt to show.
bool AdPosition::CheckFilter4Show() {
  if (!_adFilters) return true;
  for (const auto& f : *_adFilters) {
    if (!f->Filter(*this)) return false;
  }
  return true;
}

bool AdPosition::CheckVipFilters() {
  if (!_adFilters) return true;
  for (const auto& f : *_adFilters) {
    // The type test comes first so that counting filters are not asked, and do not count, when an
    // ad is merely being loaded.
    if (dynamic_cast<filter::AdFilterVip*>(f.get()) != nullptr && !f->Filter(*this)) return false;
  }
  return true;
}

void AdPosition::OnFilterShow() {
  ++_dailyCount;
  Orvane::EngineAccess::Prefs().SetInt(_key, _dailyCount);
  if (!_adFilters) return;
  for (const auto& f : *_adFilters) f->OnShow(*this);
}

void AdPosition::OnNewDay() {
  _dailyCount = 0;
  Orvane::EngineAccess::Prefs().SetInt(_key, 0);
  if (!_adFilters) return;
  for (const auto& f : *_adFilters) f->Reset();
}

AdEvent& AdPosition::NamedEvent(AdEvent* adEvent, AdEvent& own) const {
  AdEvent& event = adEvent != nullptr ? *adEvent : own;
  event.Put1(_name);
  return event;
}

void AdPosition::AddAdListener(int32_t positionId, bridge::AdAction action) {
  Mgr::Instance().AddAdListener(positionId, std::move(action));
}

void AdPosition::RemoveAdListener(int32_t positionId, const bridge::AdAction& action) {
  Mgr::Instance().RemoveAdListener(positionId, action);
}

// [SECTION] App-open

bool OpenAd::PreShow() {
  if (CheckFilter4Show()) {
    _hasLoadOpen = true;
    LoadAd();
    return true;
  }
  _hasLoadOpen = false;
  return false;
}

bool OpenAd::CheckShow(bridge::Callback onClose, AdEvent* adEvent) {
  // Asking the filters again would use up another chance. With a first-chance filter of 1,
  // PreShow's walk is refused as check 1, and a second walk here would pass as check 2 although no
  // ad had been loaded.
  if (!_hasLoadOpen) return false;
  AdEvent own;
  AdEvent& event = NamedEvent(adEvent, own);
  if (!Mgr::Instance().Load2ShowAd(PositionId(), &event, std::move(onClose))) return false;
  OnFilterShow();
  return true;
}

// [SECTION] Interstitial

bool FullAd::PreShow(AdEvent* adEvent) {
  AdEvent own;
  AdEvent& event = NamedEvent(adEvent, own);
  Mgr::Instance().AdPageShow(PositionId(), &event);
  if (!CheckFilter4Load()) return false;
  LoadAd();
  return true;
}

bool FullAd::CheckShow(bridge::Callback onClose, AdEvent* adEvent) {
  if (!CheckFilter4Show()) return false;
  AdEvent own;
  AdEvent& event = NamedEvent(adEvent, own);
  // The filters have already recorded this check even if Mgr now refuses; only an accepted show
  // restarts their intervals.
  if (!Mgr::Instance().Load2ShowAd(PositionId(), &event, std::move(onClose))) return false;
  OnFilterShow();
  return true;
}

int32_t FullAd::GetFullAdTimes() { return Mgr::Instance().GetInt("FullAdTimes"); }

// [SECTION] Rewarded video

void RewardAd::PreShow(AdEvent* adEvent) {
  AdEvent own;
  AdEvent& event = NamedEvent(adEvent, own);
  Mgr::Instance().AdPageShow(PositionId(), &event);
  _hasPerShow = true;
  LoadAd();
}

void RewardAd::Load2ShowRewardAd(bridge::Callback rewardAction, bridge::Callback failAction, AdEvent* adEvent) {
  AdEvent own;
  AdEvent& event = NamedEvent(adEvent, own);
  // A click is reported only when PreShow has announced the page, and once per PreShow, since the
  // flag is cleared next.
  if (_hasPerShow) Mgr::Instance().AdPageClick(PositionId(), &event);
  _hasPerShow = false;
  if (!_adAction) {
    // The manager outlives any one position (tests make many), so the listener holds the
    // position weakly.
    std::weak_ptr<AdPosition> self = weak_from_this();
    _adAction = bridge::MakeAdAction([self](bridge::AdType type) {
      if (auto position = self.lock()) static_cast<RewardAd&>(*position).OnAdAdAction(type);
    });
  }
  // Registered before the request, so that an AdShow event raised during that call is not missed.
  AddAdListener(PositionId(), _adAction);
  Mgr::Instance().Load2ShowRewardAd(PositionId(), &event, std::move(rewardAction), std::move(failAction));
}

void RewardAd::OnAdAdAction(bridge::AdType type) {
  switch (type) {
    case bridge::AdType::AdShow: OnFilterShow(); break;
    case bridge::AdType::AdReward:
    case bridge::AdType::AdClose:
    // The first reward, close or failure ends the listening. Removal passes the same stored action
    // that was added, and the next request registers it again.
    case bridge::AdType::AdFail: RemoveAdListener(PositionId(), _adAction); break;
    case bridge::AdType::AdClick: break;
  }
}

int32_t RewardAd::GetRewardAdTimes() { return Mgr::Instance().GetInt("RewardAdTimes"); }

// [SECTION] Banner

bool BannerAd::PreShow() {
  if (!CheckFilter4Load()) return false;
  LoadAd();
  return true;
}

void BannerAd::SetVisible(bool visible, AdEvent* adEvent) {
  // Returns before the filters are asked, so repeated calls use up no checks.
  if (visible == _hasVisible) {
    SdkLog::Line(LogTag(), "visible:", visible, ",hasVisible:", _hasVisible);
    return;
  }
  if (visible) {
    // A refusal leaves _hasVisible false, so the next call with true asks the filters again.
    if (!CheckFilter4Show()) return;
    _hasVisible = true;
    AdEvent own;
    AdEvent& event = NamedEvent(adEvent, own);
    if (!_hasLoading) Mgr::Instance().Load2ShowBanner(PositionId(), &event);
    _hasLoading = true;
    Mgr::Instance().SetBannerVisible(true);
    return;
  }
  SdkLog::Line(LogTag(), "SetBannerVisible: false");
  Mgr::Instance().SetBannerVisible(false);
  _hasVisible = false;
}

}  // namespace sdk::ad::position
