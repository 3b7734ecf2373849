#pragma once

// Index
//   [SECTION] Events      the listener and its two callback tables
//   [SECTION] Showing     pre-show, rewarded videos, interstitials, banners
//   [SECTION] Counters    the stored record, daily caps
//   [SECTION] Start-up    the configured slots and the life cycle

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/SDataManager.h"
#include "framework/SLockList.h"
#include "framework/SPresenter.h"
#include "sdk/AdData.h"
#include "sdk/AdFilter.h"
#include "sdk/AdPosition.h"
#include "sdk/AdSdkIdentify.h"
#include "sdk/SdkConfigure.h"

namespace GameSdk {

// The presenter through which every feature shows ads, and the first presenter of the game:
// its start-up also starts the native SDK bridge and sets the framework's empty-package,
// log and test-mode switches.
class AdSdkPresenter : public Orvane::Presenter<AdSdkPresenter> {
 public:
  using SdkIdentify = Configure::Ad::SdkIdentify;
  using Callback = std::function<void()>;
  using UsedType = Bean::UsedType;

  // [SECTION] Events
  enum class EventType { OnVideoAdReward = 0, OnFullAdFinish = 1, OnRewardAdFinish = 2 };

  class Listener : public Orvane::SEventDispatch<EventType> {
   public:
    using VideoCallback = std::function<void(const SdkIdentify&)>;

    // A rewarded video has paid out; the argument is the identity that was shown, which
    // subscribers compare with their own.
    void OnVideoAdReward(const void* owner, VideoCallback callback) {
      videoADItems.Add(owner, EventType::OnVideoAdReward, std::move(callback));
    }
    // An interstitial or the app-open ad was shown (or counted by the test switch).
    void OnFullAdFinish(const void* owner, Callback callback) {
      ADItems.Add(owner, EventType::OnFullAdFinish, std::move(callback));
    }
    // A rewarded video was counted.
    void OnRewardAdFinish(const void* owner, Callback callback) {
      ADItems.Add(owner, EventType::OnRewardAdFinish, std::move(callback));
    }
    void Remove(const void* owner) override {
      SEventDispatch<EventType>::Remove(owner);
      videoADItems.Remove(owner);
      ADItems.Remove(owner);
    }
    void RemoveGone(const void* owner) override {
      SEventDispatch<EventType>::RemoveGone(owner);
      videoADItems.RemoveGone(owner);
      ADItems.RemoveGone(owner);
    }
    void EmitVideoAdReward(const SdkIdentify& adkey) {
      videoADItems.ForEach(EventType::OnVideoAdReward, [&adkey](VideoCallback& c) { c(adkey); });
    }
    void Emit(EventType eventType) {
      ADItems.ForEach(eventType, [](Callback& c) { c(); });
    }

    Orvane::SLockList<EventType, VideoCallback> videoADItems;
    Orvane::SLockList<EventType, Callback> ADItems;
  };

  // The app-open slot, made when first asked for: its first check after installation
  // refuses, so the very first start shows no app-open ad.
  static const SdkIdentify& fl_0();

  static constexpr const char* _saveKeyPrefix = "AD_";

  int Priority() override { return 1000; }
  Orvane::ISRemoveAbleContainer* listenerContainer() override { return &_listener; }
  Listener& listener() { return _listener; }

  // Test switches, effective only while Util::IsTestMode is on.
  bool Test_FREE_VIDEO = false;
  bool Test_FREE_FULL = false;

  // [SECTION] Showing
  void PreShow(const SdkIdentify& adkey, sdk::ad::AdEvent* adEvent = nullptr);
  // Answers whether an ad was shown; `closeAction` runs at the ad's close, and never when
  // the SDK had no ad ready.
  bool CheckShowFull(const SdkIdentify& adkey, Callback closeAction = nullptr, sdk::ad::AdEvent* adEvent = nullptr);
  // The payout (rewardAction, the counters, OnVideoAdReward) happens when the SDK reports
  // the reward; a closed or failed video pays nothing.
  void CheckShowReward(const SdkIdentify& adkey, Callback rewardAction = nullptr, Callback failAction = nullptr,
                       sdk::ad::AdEvent* adEvent = nullptr);
  void SetBannerVisible(bool v);
  // The first configured slot of class T: an app-open one is pre-shown, any other loaded.
  template <class T>
  void PreloadAd() {
    for (auto& [name, position] : _adPostionDict) {
      if (auto* typed = dynamic_cast<T*>(position.get())) {
        if (auto* open = dynamic_cast<sdk::ad::position::OpenAd*>(typed)) {
          open->PreShow();
        } else {
          typed->LoadAd();
        }
        return;
      }
    }
  }

  // [SECTION] Counters
  static std::string GetSaveKey(const std::string& key, UsedType type);
  void AddRealCount(const SdkIdentify& adkey, UsedType type, int32_t count);
  // BUY and FREE only.
  void AddCount(const SdkIdentify& adkey, UsedType type, int32_t count);
  void AddForceCount(const SdkIdentify& adkey, UsedType type, int32_t count) { AddRealCount(adkey, type, count); }
  int32_t GetTotalCount(const SdkIdentify& adkey, UsedType type) const;
  int32_t GetDailyCount(const SdkIdentify& adkey, UsedType type) const;
  // The cap of the first count entry of that usage in the slot's configuration, else 0.
  int32_t GetMaxCount(const SdkIdentify& adkey, UsedType type) const;
  Ad::Bean::ValidAdCountResult GetValidAdCountResult(const SdkIdentify& adkey) const;

  int32_t totalRewardAdPlayCount() const { return data().totalRewardAdPlayCount; }
  int32_t dailyRewardAdPlayCount() const { return data().dailyRewardAdPlayCount; }
  int32_t totalFullAdPlayCount() const { return data().totalFullAdPlayCount; }
  int32_t dailyFullAdPlayCount() const { return data().dailyFullAdPlayCount; }
  int32_t totalAdPlayCount() const { return totalRewardAdPlayCount() + totalFullAdPlayCount(); }
  int32_t dailyAdPlayCount() const { return dailyRewardAdPlayCount() + dailyFullAdPlayCount(); }
  void set_totalRewardAdPlayCount(int32_t v) { Store(data().totalRewardAdPlayCount, v); }
  void set_dailyRewardAdPlayCount(int32_t v) { Store(data().dailyRewardAdPlayCount, v); }
  void set_totalFullAdPlayCount(int32_t v) { Store(data().totalFullAdPlayCount, v); }
  void set_dailyFullAdPlayCount(int32_t v) { Store(data().dailyFullAdPlayCount, v); }

  // [SECTION] Start-up
  // Builds the configured slots and their filters; none for an absent configuration.
  void BuildConfigure(std::optional<SdkConfigure> configure);
  const std::optional<SdkConfigure>& configure() const { return _configure; }
  // The configured slot of that name, or null.
  std::shared_ptr<sdk::ad::position::AdPosition> ConfiguredPosition(const std::string& name) const;
  const Bean::SdkAdConfigure* ConfiguredEntry(const std::string& name) const;
  const std::map<std::string, std::shared_ptr<sdk::ad::filter::IAdFilter>>& filterDict() const { return _filterDict; }

  void OnAwake() override;
  void OnInit() override;
  void OnEnterMainScene() override;
  void OnNewDay() override;

 private:
  // The identity's own slot, else the configured one of its name, else null.
  std::shared_ptr<sdk::ad::position::AdPosition> Resolve(const SdkIdentify& adkey) const;
  void PayReward(const Callback& rewardAction, const SdkIdentify& adkey);
  void CountFullShow();
  void AdjustLog();
  static void StartCrashReporter();
  Ad::Bean::AdData& data();
  const Ad::Bean::AdData& data() const;
  void Store(int32_t& field, int32_t v);
  std::shared_ptr<sdk::ad::filter::IAdFilter> SharedFilter(const Bean::SdkAdConfigure& entry,
                                                           const Bean::SdkFilterConfigure& config);

  Listener _listener;
  std::optional<SdkConfigure> _configure;
  // Slot tables in configuration order (banners are switched in this order).
  std::vector<std::pair<std::string, Bean::SdkAdConfigure>> _configureDict;
  std::vector<std::pair<std::string, std::shared_ptr<sdk::ad::position::AdPosition>>> _adPostionDict;
  std::map<std::string, std::shared_ptr<sdk::ad::filter::IAdFilter>> _filterDict;
  Orvane::SDataOption<Ad::Bean::AdData>* _option = nullptr;
};

}  // namespace GameSdk
