/*
 * Maps each result code to the spelling of its enumerator. Since that spelling is used as a
 * language-table key, renaming an enumerator means changing its string here and the table's key
 * together.
 */
#include "game/ResultCode.h"

std::string ResultCodeName(ResultCode code) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point out a
  // newly added code.
  switch (code) {
    case ResultCode::Ok: return "Ok";
    case ResultCode::Error: return "Error";
    case ResultCode::FirstEnough: return "FirstEnough";
    case ResultCode::NetworkError: return "NetworkError";
    case ResultCode::NotEnough: return "NotEnough";
    case ResultCode::TargetNotReached: return "TargetNotReached";
    case ResultCode::PleaseCheckTheFormat: return "PleaseCheckTheFormat";
    case ResultCode::ContinueTomorrowTps: return "ContinueTomorrowTps";
    case ResultCode::WaitInfo: return "WaitInfo";
    case ResultCode::NotEnoughSkinChip: return "NotEnoughSkinChip";
    case ResultCode::RedeemSelectGameTps: return "RedeemSelectGameTps";
    case ResultCode::Evaluate_Ab_Close: return "Evaluate_Ab_Close";
    case ResultCode::ClearLevelToGetKey: return "ClearLevelToGetKey";
    case ResultCode::BadgeLock: return "BadgeLock";
    case ResultCode::BadgeComplete: return "BadgeComplete";
    case ResultCode::BadgeCollect: return "BadgeCollect";
    case ResultCode::ReserveLuckybox: return "ReserveLuckybox";
  }
  // Reached by numbers without an enumerator: 5 gives "5".
  return std::to_string(static_cast<int>(code));
}
