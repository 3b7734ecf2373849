#pragma once

#include <cstdint>
#include <string_view>

// Wallet item kinds. The numbers are stored and travel in configuration rows.
enum class RewardItemType : std::int32_t {
  Cash = 1,
  Gold = 2,
  Amazon = 3,
  WzDiamond = 4,
  Diamond = 5,
};

inline RewardItemType ToRewardItemType(int value) { return static_cast<RewardItemType>(value); }

// The kind's value name, as records and log lines write it ("" for a number outside the kinds).
inline std::string_view RewardItemTypeName(RewardItemType type) {
  switch (type) {
    case RewardItemType::Cash: return "Cash";
    case RewardItemType::Gold: return "Gold";
    case RewardItemType::Amazon: return "Amazon";
    case RewardItemType::WzDiamond: return "WzDiamond";
    case RewardItemType::Diamond: return "Diamond";
  }
  return "";
}
