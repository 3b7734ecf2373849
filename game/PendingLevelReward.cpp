/*
 * Holds at most one unclaimed level reward in the data store. Keep overwrites the record, Stored
 * runs it through Problem before returning a copy, and Clear puts the defaults back. levelNum
 * doubles as the occupied mark, so 0 means nothing waits, whatever the other fields say. Changes
 * only mark the option dirty; the writing itself is left to the store.
 */
#include "game/PendingLevelReward.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/Log.h"

namespace {

Orvane::SDataOption<PendingLevelReward>& Option() { return Orvane::SDataManager::GetOption<PendingLevelReward>(); }

// Both bounds are inclusive; NaN and the infinities are out of range.
bool InRange(double value, double low, double high) { return std::isfinite(value) && value >= low && value <= high; }

}  // namespace

LevelRewardInfo PendingLevelReward::info() const {
  LevelRewardInfo out;
  out.goldReward = goldReward;
  out.diamondReward = diamondReward;
  out.goldMul = goldMul;
  out.diamondMul = diamondMul;
  out.hasSkin = hasSkin;
  out.hasKey = hasKey;
  return out;
}

void PendingLevelReward::Keep(const LevelRewardInfo& info, bool isPrize, int levelNum) {
  // Refused before the store is touched: a record kept with level 0 would read back as empty.
  if (levelNum < 1) {
    throw std::logic_error("PendingLevelReward::Keep: level " + std::to_string(levelNum) +
                           " is not a level that can be solved (a reward kept before the first level loaded?)");
  }
  auto& option = Option();
  PendingLevelReward& r = option.data;
  r.levelNum = levelNum;
  r.isPrize = isPrize;
  r.goldReward = info.goldReward;
  r.diamondReward = info.diamondReward;
  r.goldMul = info.goldMul;
  r.diamondMul = info.diamondMul;
  r.hasSkin = info.hasSkin;
  r.hasKey = info.hasKey;
  // Saved as the level's progress is, so both are written with the same frame's records.
  option.SetDirty(true);
}

void PendingLevelReward::Clear() {
  auto& option = Option();
  if (option.data.levelNum == 0) return;
  option.data = PendingLevelReward{};
  option.SetDirty(true);
}

std::string PendingLevelReward::Problem() const {
  // Each field is within its declared range (the store checked it on reading); what is left
  // are the limits across fields.
  if (levelNum < 1) return "level " + std::to_string(levelNum) + " is below 1";
  // Two fields that each pass their own range can still multiply too far: 1e9 gold times 1e3 is
  // 1e12, above kMaxAmount.
  if (!InRange(goldReward * goldMul, 0, kMaxAmount)) return "its gold is not a payable amount";
  if (!InRange(diamondReward * diamondMul, 0, kMaxAmount)) return "its diamonds are not a payable amount";
  // A zero multiple cancels its amount, so 50 gold with goldMul 0 needs diamonds, a key or a skin
  // beside it.
  if (goldReward * goldMul <= 0 && diamondReward * diamondMul <= 0 && !hasKey && !hasSkin) return "it holds no reward";
  return {};
}

std::optional<PendingLevelReward> PendingLevelReward::Stored() {
  auto& option = Option();
  const PendingLevelReward& r = option.data;
  if (r.levelNum == 0) return std::nullopt;
  if (std::string problem = r.Problem(); !problem.empty()) {
    engine::Log::Error("PendingLevelReward: the stored reward of an unclaimed level cannot be paid (" + problem +
                       "); it is dropped, no reward dialog is shown");
    // r refers to the stored record, so this resets it too; the reason was logged beforehand.
    Clear();
    return std::nullopt;
  }
  return r;
}
