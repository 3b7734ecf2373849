/*
 * Answers feature questions from A/B values. The audit and rate queries read their groups on each
 * call, while the money-mode flag is cached: it stays false until UpdateAllowGameFun runs, then
 * follows the "eid" group through a listener.
 */
#include "sdk/SdkAb.h"

#include <nlohmann/json.hpp>

#include "engine/JsonDepth.h"
#include "sdk/Mgr.h"
#include "sdk/Sdk.h"

namespace sdk {

using bridge::Mgr;

void SdkAb::OnGameInit() {
  // The stored callback doubles as the "already initialised" mark, so a repeated call adds no
  // second listener.
  if (*_eidABCallback) return;
  UpdateAllowGameFun();
  _eidABCallback = bridge::MakeAbAction([](bool) { UpdateAllowGameFun(); });
  AddAbListener("eid", (*_eidABCallback));
}

void SdkAb::UpdateAllowGameFun() {
  const std::string content = Sdk::GetAbContent("eid");
  if (!Mgr::Instance().Is("AllowGameFun") || content.empty()) {
    _allowGameFun = false;
    return;
  }
  nlohmann::ordered_json jo = engine::JsonNestsTooDeep(content)
                                  ? nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded)
                                  : nlohmann::ordered_json::parse(content, nullptr, false);
  if (jo.is_discarded() || !jo.is_object()) {
    _allowGameFun = false;
    return;
  }
  bool on = false;
  // One switch equal to 1 is enough, and a missing one reads as 0: {"value_state":1} alone turns
  // the flag on.
  for (const char* member : {"lucky_gold_switch", "game_gold_switch", "value_state", "wz_state"}) {
    if (Mgr::Instance().GetJsonValue<int32_t>(&jo, member, 0) == 1) on = true;
  }
  _allowGameFun = on;
}

bool SdkAb::IsAuditMode() {
  // 9 means "no value here". A switch of 0 therefore answers false at once, even with a state of
  // 1; the state decides only when the switch yields 9.
  const int32_t sw = GetFunAb<int32_t>("audit_mode", "audit_mode_switch", 9);
  if (sw != 9) return sw == 1;
  return GetFunAb<int32_t>("audit_mode", "audit_mode_state", 9) == 1;
}

bool SdkAb::IsRateOpen() {
  if (GetFunAb<int32_t>("rate", "fun_rate_switch", 2) == 1) return true;
  return GetFunAb<int32_t>("rate", "fun_rate_state", 2) == 1;
}

template <class T>
T SdkAb::GetFunAb(const std::string& serverName, const std::string& key, const T& defaultValue) {
  return Mgr::Instance().GetAb<T>(serverName, key, defaultValue);
}

template int32_t SdkAb::GetFunAb<int32_t>(const std::string&, const std::string&, const int32_t&);
template std::string SdkAb::GetFunAb<std::string>(const std::string&, const std::string&, const std::string&);

void SdkAb::AddAbListener(const std::string& serverName, bridge::AbAction action) {
  Mgr::Instance().AddAbListener(serverName, std::move(action));
}

void SdkAb::RemoveAbListener(const std::string& serverName, const bridge::AbAction& action) {
  Mgr::Instance().RemoveAbListener(serverName, action);
}

}  // namespace sdk
