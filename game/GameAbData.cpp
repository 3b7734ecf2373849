/*
 * Fills the switch record from the JSON texts of the A/B groups and answers the questions that
 * combine switches. LoadAbText parses a group's text, then passes each value through ValueText and
 * ToInt before storing it by key. The group name serves only the log lines, so a known key is
 * accepted from whichever group carries it, and a later text overwrites an earlier one.
 * BuildTestJson and testJson produce the built-in values, kept once per session.
 */
#include "game/GameAbData.h"

#include <cmath>
#include <limits>
#include <optional>

#include "engine/JsonDepth.h"
#include "engine/Log.h"
#include "framework/Base64.h"
#include "framework/CsText.h"
#include "framework/SAssetsManager.h"
#include "framework/Session.h"
#include "framework/Util.h"
#include "sdk/SdkAb.h"

namespace {

using Json = nlohmann::ordered_json;

// The type names the A/B fault line reports.
const char* ValueTypeName(const Json& v) {
  switch (v.type()) {
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "Integer";
    case Json::value_t::number_float: return "Float";
    case Json::value_t::string: return "String";
    case Json::value_t::boolean: return "Boolean";
    case Json::value_t::object: return "Object";
    case Json::value_t::array: return "Array";
    case Json::value_t::null: return "Null";
    default: return "Undefined";
  }
}

// Strings come back without JSON quotes, and null becomes empty text, which LoadAbText takes as
// "no value". Integers, arrays and objects keep their JSON form.
std::string ValueText(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return "";
  if (v.is_boolean()) return Orvane::CsText(v.get<bool>());
  if (v.is_number_float()) return Orvane::CsText(v.get<double>());
  return v.dump();
}

// Integer conversion as the A/B values were written for: numbers (floats rounded half to
// even), integer texts and bools.
std::optional<int> ToInt(const Json& v) {
  try {
    if (v.is_number_integer()) {
      auto n = v.get<std::int64_t>();
      // The check is made on 64 bits before narrowing, so a number such as 3000000000 is refused
      // instead of wrapping.
      if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
      return static_cast<int>(n);
    }
    if (v.is_number_float()) return Orvane::CsToInt32(v.get<double>());
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    if (v.is_string()) {
      const auto& s = v.get_ref<const std::string&>();
      size_t used = 0;
      // stoll throws on text without leading digits and on overflow; the catch below turns both
      // into "no value".
      long long n = std::stoll(s, &used, 10);
      while (used < s.size() && (s[used] == ' ' || s[used] == '\t')) ++used;
      if (used != s.size() || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
        return std::nullopt;
      }
      return static_cast<int>(n);
    }
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

}  // namespace

bool GameAbData::openMoney() const { return sdk::SdkAb::AllowGameFun(); }

// Each platform reads its own field: iOS the state, the others the switch. Only the value 1 opens
// the mode, so the default 2 keeps it closed.
bool GameAbData::openAuditMode() const {
  return Orvane::Util::IsIOS() ? audit_mode_state == 1 : audit_mode_switch == 1;
}

// Compares whole items between commas, so "12" does not match "1". With "1,3" and item "3", the
// first pass compares "1", start moves to 2, no further comma is found and the rest "3" matches.
// Blanks are not trimmed: "1, 3" does not contain "3".
bool GameAbData::HasFunction(std::string_view item) const {
  if (function_switch.empty()) return false;
  size_t start = 0;
  // start may equal the size after a trailing comma; substr then yields an empty item, which is
  // still valid.
  while (start <= function_switch.size()) {
    size_t comma = function_switch.find(',', start);
    size_t end = comma == std::string::npos ? function_switch.size() : comma;
    if (std::string_view(function_switch).substr(start, end - start) == item) return true;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return false;
}

std::string GameAbData::ToString() const {
  return "{Mode=" + std::to_string(Mode) + ",lucky_gold_switch=" + std::to_string(lucky_gold_switch) +
         ",lucky_gold_state=" + std::to_string(lucky_gold_state) +
         ",fun_rate_switch=" + std::to_string(fun_rate_switch) + ",fun_rate_state=" + std::to_string(fun_rate_state) +
         ",audit_mode_switch=" + std::to_string(audit_mode_switch) +
         ",audit_mode_state=" + std::to_string(audit_mode_state) + ",badge_switch=" + std::to_string(badge_switch) +
         ",function_switch=" + function_switch + "}";
}

void GameAbData::LoadAbText(const std::string& group, std::string_view jsonText) {
  // Nesting is measured before parsing, and text that is too deep is treated like a syntax error.
  // The parser runs without exceptions and reports failure as a discarded value.
  auto json =
      engine::JsonNestsTooDeep(jsonText) ? Json(Json::value_t::discarded) : Json::parse(jsonText, nullptr, false);
  if (json.is_discarded() || !(json.is_object() || json.is_null())) {
    engine::Log::Error("SdkAb->GetAbContent Failed AB ServerName:" + group);
    Orvane::Util::LogDebugValues("GameSyncData", "SdkAb->GetAbContent Failed jsonObj is null AB ServerName:" + group);
    return;
  }
  // A JSON null is accepted as a group without values: it leaves a debug line but no error, and
  // the fields stay as they are.
  if (json.is_null()) {
    Orvane::Util::LogDebugValues("GameSyncData", "SdkAb->GetAbContent Failed jsonObj is null AB ServerName:" + group);
    return;
  }
  struct IntField {
    const char* name;
    int GameAbData::*member;
  };
  // A new integer switch needs a row here to be filled; names must match exactly, including case.
  // function_switch is text and is handled apart in the loop.
  static const IntField kInts[] = {
      {"Mode", &GameAbData::Mode},
      {"lucky_gold_switch", &GameAbData::lucky_gold_switch},
      {"lucky_gold_state", &GameAbData::lucky_gold_state},
      {"fun_rate_switch", &GameAbData::fun_rate_switch},
      {"fun_rate_state", &GameAbData::fun_rate_state},
      {"audit_mode_switch", &GameAbData::audit_mode_switch},
      {"audit_mode_state", &GameAbData::audit_mode_state},
      {"badge_switch", &GameAbData::badge_switch},
  };
  for (auto it = json.begin(); it != json.end(); ++it) {
    const Json& value = *it;
    if (ValueText(value).empty()) continue;
    if (it.key() == "function_switch") {
      // Stored as text whatever its JSON type, so both 3 and "3" make openLottery true.
      function_switch = ValueText(value);
      continue;
    }
    for (const auto& field : kInts) {
      if (it.key() != field.name) continue;
      // A failed conversion affects this field alone; the loop goes on with the remaining keys.
      // For example, "1" under badge_switch stores 1 and openBadge becomes true.
      if (auto n = ToInt(value)) {
        this->*(field.member) = *n;
      } else {
        engine::Log::Error("SdkAb->Failed Set AB ServerName:" + group + ", AB Key:" + it.key() +
                           ", Value:" + ValueText(value) + ", Value Type:" + ValueTypeName(value));
      }
      break;
    }
  }
}

Json GameAbData::BuildTestJson(std::string_view abTestText, std::string_view coreConfigText) {
  auto json = Json::parse(abTestText, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    engine::Log::Error("GameAbData: ab_test_data is not a JSON object; the test values hold the configuration only");
    json = Json::object();
  }
  for (auto& [key, value] : json.items()) {
    // Only values are replaced during the walk, no keys are added. An array [1,2] becomes the
    // string "[1,2]".
    if (value.is_array() || value.is_object()) value = value.dump();
  }
  // Written after the loop because adding a key can move the storage being iterated. It replaces
  // an entry of that name from the test text.
  json[CoreConfigAbKey] = Orvane::Base64Encode(coreConfigText);
  return json;
}

// The reference is to the session's shared object, so a change made through it is seen by later
// callers in that session.
Json& GameAbData::testJson() {
  // Built once per session from the session's assets.
  struct Slot {
    Json json;
  };
  return Orvane::Session::Current()
      .GetWith<Slot>([] {
        auto slot = std::make_unique<Slot>();
        slot->json = [] {
          auto& assets = SAssetsManager::instance();
          auto ab = assets.LoadJsonMetaAsset("ab_test_data");
          auto core = assets.LoadJsonMetaAsset("game_core_config");
          if (!ab) engine::Log::Error("Not Found Json File:ab_test_data");
          if (!core) engine::Log::Error("Not Found Json File:game_core_config");
          // A missing test text counts as an empty object and a missing configuration as empty
          // text, so an object is still returned after the errors are logged.
          return BuildTestJson(ab.value_or("{}"), core.value_or(""));
        }();
        return slot;
      })
      .json;
}
