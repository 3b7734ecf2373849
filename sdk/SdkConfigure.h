#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace GameSdk::Bean {

enum class SdkAdConfigureType : int32_t { Open = 0, Full = 1, Reward = 2, Banner = 3 };
enum class SdkFilterConfigureType : int32_t { FirstNoShow = 0, CountInterval = 1, TimeInterval = 2 };
// The usage a daily cap counts: watched a video, bought, free.
enum class UsedType : int32_t { AD = 0, BUY = 1, FREE = 2 };

// The name of a known value, or its number for any other.
std::string ToName(SdkAdConfigureType type);
std::string ToName(SdkFilterConfigureType type);
std::string ToName(UsedType type);

struct SdkFilterConfigure {
  static constexpr const char* kServerIdName = "ab_ad_interval";

  Bean::SdkFilterConfigureType SdkFilterConfigureType = Bean::SdkFilterConfigureType::FirstNoShow;
  bool NeedResetEverDay = false;
  std::string SaveKey;        // empty: the slot's StatictKey
  std::string ControllerKey;  // the member of the A/B group that overrides DefaultContent
  int32_t DefaultContent = 0;

  // Every configured filter reads its number from this A/B group.
  std::string ServerIdName() const { return kServerIdName; }
  std::string ToString() const;
};

struct SdkCountConfigure {
  Bean::UsedType UsedType = Bean::UsedType::AD;
  bool NeedResetEverDay = false;
  int32_t MaxCount = 0;

  std::string ToString() const;
};

struct SdkAdConfigure {
  Bean::SdkAdConfigureType SdkAdConfigureType = Bean::SdkAdConfigureType::Open;
  std::string StatictKey;
  std::vector<SdkFilterConfigure> AdFilterConfigures;
  std::vector<SdkCountConfigure> AdCountConfigures;

  // The SDK's position number: the kind plus one, and 4 for an unknown kind.
  int32_t position() const;
  std::string ToString() const;
};

}  // namespace GameSdk::Bean

// The ad configuration asset: one entry per named slot, with its kind, gating filters and
// daily caps. Authored as JSON (docs/ad-configuration.md); a malformed field is logged with
// the file, the entry and the field, and keeps its default.
class SdkConfigure {
 public:
  static constexpr const char* kAssetPath = "config/SdkConfigure";

  std::vector<GameSdk::Bean::SdkAdConfigure> AdConfigures;

  // The built-in asset of the running engine, or nothing when there is no engine, no asset
  // or no readable JSON (each logged by the loader).
  static std::optional<SdkConfigure> Load();
  // `source` names the text in log lines. A root that is not an object yields no entries;
  // an entry whose StatictKey is empty or repeats an earlier one is dropped.
  static SdkConfigure FromJson(const nlohmann::ordered_json& root, std::string_view source);
  static SdkConfigure FromText(std::string_view text, std::string_view source);

  std::string ToString() const;
};
