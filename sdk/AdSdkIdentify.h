#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "sdk/AdFilter.h"
#include "sdk/AdPosition.h"

namespace GameSdk {

// Names an ad slot. A slot built in code travels with its identity; an identity without
// one finds its slot by name among the configured slots. Identities are equal by name
// alone, so one made separately with the same name finds and means the same slot.
class AdSdkIdInfo {
 public:
  AdSdkIdInfo() = default;
  virtual ~AdSdkIdInfo() = default;

  std::shared_ptr<sdk::ad::position::AdPosition> AdPosition;
  std::string Name;

  bool Equals(const AdSdkIdInfo& other) const { return Name == other.Name; }
  // Absent identities (null) are equal to each other and unequal to every present one.
  static bool Equals(const AdSdkIdInfo* a, const AdSdkIdInfo* b) {
    if (a == nullptr || b == nullptr) return a == b;
    return a->Equals(*b);
  }
  friend bool operator==(const AdSdkIdInfo& a, const AdSdkIdInfo& b) { return a.Equals(b); }
  size_t GetHashCode() const { return std::hash<std::string>{}(Name); }
  const std::string& ToString() const { return Name; }
};

// Factories of identities of class T (the concrete identity class itself).
template <class T>
class AdSdkIdentify : public AdSdkIdInfo {
 public:
  // No slot object: the slot is looked up by name among the configured slots.
  static T Make(std::string name) {
    T id;
    id.Name = std::move(name);
    return id;
  }
  static T MakeRewardAd(std::string name) {
    T id;
    id.Name = std::move(name);
    id.AdPosition = std::make_shared<sdk::ad::position::RewardAd>(id.Name, 3);
    return id;
  }
  // `adFilter` may be null (no filter).
  static T MakeFullAd(std::string name, std::shared_ptr<sdk::ad::filter::IAdFilter> adFilter) {
    T id;
    id.Name = std::move(name);
    id.AdPosition = std::make_shared<sdk::ad::position::FullAd>(id.Name, 2);
    if (adFilter) id.AdPosition->AddAdFilter(std::move(adFilter));
    return id;
  }
  // The slot's first check after installation refuses, every later one passes.
  static T MakeOpenAd(std::string name) {
    T id;
    id.Name = std::move(name);
    id.AdPosition = std::make_shared<sdk::ad::position::OpenAd>(id.Name, 1);
    id.AdPosition->AddAdFilter(std::make_shared<sdk::ad::filter::AdFilterFirstNoShow>(id.Name, "", "", 1, false));
    return id;
  }

  T& AddAdFilter(std::shared_ptr<sdk::ad::filter::IAdFilter> filter) {
    if (!AdPosition) {
      throw std::logic_error("AdSdkIdentify::AddAdFilter: identity \"" + Name +
                             "\" has no slot of its own (filters of configured slots come from the ad configuration)");
    }
    AdPosition->AddAdFilter(std::move(filter));
    return static_cast<T&>(*this);
  }
};

}  // namespace GameSdk

template <>
struct std::hash<GameSdk::AdSdkIdInfo> {
  size_t operator()(const GameSdk::AdSdkIdInfo& id) const { return id.GetHashCode(); }
};

namespace Configure::Ad {

// The game's named slots; their kinds, filters and daily caps come from the ad
// configuration asset.
class SdkIdentify : public GameSdk::AdSdkIdentify<SdkIdentify> {
 public:
  static const SdkIdentify ji_1;  // hint dialog
  static const SdkIdentify ji_2;  // sign-in and task rewards
  static const SdkIdentify ji_3;  // scratch card
  static const SdkIdentify ji_4;  // top bar skip and video buttons
  static const SdkIdentify fl_1;  // after the level reward
  static const SdkIdentify fl_3;  // scratch card
  static const SdkIdentify fl_4;  // blind-box reward
  static const SdkIdentify bn_1;  // banners are switched as a whole
};

inline const SdkIdentify SdkIdentify::ji_1 = Make("ji_1");
inline const SdkIdentify SdkIdentify::ji_2 = Make("ji_2");
inline const SdkIdentify SdkIdentify::ji_3 = Make("ji_3");
inline const SdkIdentify SdkIdentify::ji_4 = Make("ji_4");
inline const SdkIdentify SdkIdentify::fl_1 = Make("fl_1");
inline const SdkIdentify SdkIdentify::fl_3 = Make("fl_3");
inline const SdkIdentify SdkIdentify::fl_4 = Make("fl_4");
inline const SdkIdentify SdkIdentify::bn_1 = Make("bn_1");

}  // namespace Configure::Ad
