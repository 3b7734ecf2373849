#pragma once

// The other games whose currencies and skins the redeem section pays out. The value names are
// also icon addresses, controller pages and the names of level objects (the card level).

#include <functional>
#include <string>

#include "framework/Session.h"

enum class RedeemGameType : int {
  Error = -1,
  ML = 1,
  FF = 2,
  RB = 3,
  LOL = 4,
  PM = 5,
  BS = 6,
  LM = 7,
  CC = 8,
  CD = 9,
};

// The value's name; a value without a name (0 when no game is chosen) gives its decimal
// digits, so "0" never matches a named object.
inline std::string RedeemGameTypeName(RedeemGameType type) {
  switch (type) {
    case RedeemGameType::Error: return "Error";
    case RedeemGameType::ML: return "ML";
    case RedeemGameType::FF: return "FF";
    case RedeemGameType::RB: return "RB";
    case RedeemGameType::LOL: return "LOL";
    case RedeemGameType::PM: return "PM";
    case RedeemGameType::BS: return "BS";
    case RedeemGameType::LM: return "LM";
    case RedeemGameType::CC: return "CC";
    case RedeemGameType::CD: return "CD";
  }
  return std::to_string(static_cast<int>(type));
}

// Where the player's main chosen game comes from: the redeem presenter installs its stored
// choice (slot 1) here when it starts, so the levels read the one state without knowing the
// module. Held per session: a later run never reaches an ended run's presenter. Unset: no
// game is chosen.
inline Orvane::SessionValue<std::function<RedeemGameType()>> FirstSelectGameSource;

// The main chosen game; value 0 while none is chosen.
inline RedeemGameType FirstSelectGame() {
  const std::function<RedeemGameType()>& source = FirstSelectGameSource.get();
  return source ? source() : static_cast<RedeemGameType>(0);
}
