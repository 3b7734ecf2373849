#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/AdFilter.h"
#include "sdk/IBridge.h"
#include "sdk/Track.h"

namespace sdk::ad::position {

using filter::IAdFilter;

// One ad slot in the native SDK's terms: a name, the SDK's position number (1 app-open,
// 2 interstitial, 3 rewarded video, 4 banner), ordered gating filters and a show counter.
// Positions are made with std::make_shared and live for the process; filters may be shared
// between positions.
class AdPosition : public std::enable_shared_from_this<AdPosition> {
 public:
  AdPosition(std::string name, int32_t positionId);
  virtual ~AdPosition() = default;
  AdPosition(const AdPosition&) = delete;
  AdPosition& operator=(const AdPosition&) = delete;

  virtual std::string LogTag() const = 0;

  int32_t PositionId() const { return _positionId; }
  const std::string& Name() const { return _name; }
  // Shows counted under "Daily_Count_" + name; read when the position is made and never
  // cleared by the game, despite the name.
  int32_t dailyCount() const { return _dailyCount; }
  // Absent until the first filter is added.
  const std::optional<std::vector<std::shared_ptr<IAdFilter>>>& AdFilters() const { return _adFilters; }

  void LoadAd();
  bool HadCache();
  AdPosition& AddAdFilter(std::shared_ptr<IAdFilter> adFilter);
  AdPosition& AddAdFilter(std::initializer_list<std::shared_ptr<IAdFilter>> adFilters);

  virtual bool CheckFilter4Load() { return true; }
  // Every filter in order; the first refusal ends the walk, so the filters behind it keep
  // their state.
  bool CheckFilter4Show();
  void OnFilterShow();
  void OnNewDay();

  static void AddAdListener(int32_t positionId, bridge::AdAction action);
  static void RemoveAdListener(int32_t positionId, const bridge::AdAction& action);

 protected:
  // Only the VIP filters gate loading.
  bool CheckVipFilters();
  // The caller's event, or `own` when none is given, with the slot name as its first value.
  AdEvent& NamedEvent(AdEvent* adEvent, AdEvent& own) const;
  std::string Tag(const char* kind) const;

 private:
  int32_t _positionId;
  std::string _name;
  std::string _key;
  int32_t _dailyCount = 0;
  std::optional<std::vector<std::shared_ptr<IAdFilter>>> _adFilters;
};

class OpenAd : public AdPosition {
 public:
  OpenAd(std::string name, int32_t positionId) : AdPosition(std::move(name), positionId) {}
  std::string LogTag() const override { return Tag("OpenAd"); }
  bool CheckFilter4Load() override { return CheckFilter4Show(); }
  // Runs the filters and loads when they pass; the answer decides every later CheckShow.
  bool PreShow();
  // Shows only after a passed pre-show, without asking the filters again.
  bool CheckShow(bridge::Callback onClose, AdEvent* adEvent);
  bool hasLoadOpen() const { return _hasLoadOpen; }

 private:
  bool _hasLoadOpen = false;
};

class FullAd : public AdPosition {
 public:
  FullAd(std::string name, int32_t positionId) : AdPosition(std::move(name), positionId) {}
  std::string LogTag() const override { return Tag("FullAd"); }
  bool CheckFilter4Load() override { return CheckVipFilters(); }
  bool PreShow(AdEvent* adEvent);
  bool CheckShow(bridge::Callback onClose, AdEvent* adEvent);
  int32_t GetFullAdTimes();
};

class RewardAd : public AdPosition {
 public:
  RewardAd(std::string name, int32_t positionId) : AdPosition(std::move(name), positionId) {}
  std::string LogTag() const override { return Tag("RewardAd"); }
  bool IsCanShow() { return CheckFilter4Show(); }
  void PreShow(AdEvent* adEvent);
  // Never refused here: whether the video plays is the SDK's answer through the callbacks.
  void Load2ShowRewardAd(bridge::Callback rewardAction, bridge::Callback failAction, AdEvent* adEvent);
  void OnAdAdAction(bridge::AdType type);
  int32_t GetRewardAdTimes();
  bool hasPerShow() const { return _hasPerShow; }

 private:
  bool _hasPerShow = false;
  bridge::AdAction _adAction;  // made once, so the manager holds it once per position
};

class BannerAd : public AdPosition {
 public:
  BannerAd(std::string name, int32_t positionId) : AdPosition(std::move(name), positionId) {}
  std::string LogTag() const override { return Tag("BannerAd"); }
  bool CheckFilter4Load() override { return CheckVipFilters(); }
  bool PreShow();
  // The banner is loaded and placed once per process; later calls switch the native
  // banner's visibility, which is one switch for every banner position.
  void SetVisible(bool visible, AdEvent* adEvent);
  bool hasVisible() const { return _hasVisible; }

 private:
  bool _hasLoading = false;
  bool _hasVisible = false;
};

}  // namespace sdk::ad::position
