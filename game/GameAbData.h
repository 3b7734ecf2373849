#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// The A/B record: the switches of the four A/B groups, filled by field name. Rebuilt as a
// whole at every sync, so readers take it anew after each update.
class GameAbData {
 public:
  static constexpr const char* AbServerEid = "eid";
  static constexpr const char* AbServerGame = "ab_ad_interval";
  static constexpr const char* AbServerRate = "fun_rate_switch";
  static constexpr const char* AbServerAudit = "audit_mode";
  static constexpr const char* CoreConfigAbKey = "numerical_version";
  static constexpr std::array<const char*, 4> AbArray = {AbServerEid, AbServerGame, AbServerRate, AbServerAudit};

  int Mode = 2;  // 2: the configuration travels whole through A/B; 1: a built-in variant by version
  int lucky_gold_switch = 2;
  int lucky_gold_state = 2;
  int fun_rate_switch = 2;
  int fun_rate_state = 2;
  int audit_mode_switch = 2;
  int audit_mode_state = 2;
  int badge_switch = 2;
  std::string function_switch = "0";  // "1" newbie tasks, "2" lucky box, "3" lottery

  bool openMoney() const;
  bool openRate() const { return fun_rate_switch == 1 || fun_rate_state == 1; }
  bool openAuditMode() const;
  bool openBadge() const { return badge_switch == 1; }
  bool openNewbie() const { return HasFunction("1"); }
  bool openLuckybox() const { return HasFunction("2"); }
  bool openLottery() const { return HasFunction("3"); }

  // "{" + name=value of every field joined by "," + "}".
  std::string ToString() const;

  // Fills the fields named in one group's JSON text. Values whose text is empty (an empty
  // string or null) are skipped; a text that is not a JSON object, or a value that does not
  // convert, is logged under the group's name and the field keeps its value.
  void LoadAbText(const std::string& group, std::string_view jsonText);

  // The built-in A/B test values that the stub bridge answers with, built on first use from
  // the texts "ab_test_data" and "game_core_config": "numerical_version" is the Base64 of
  // the shipped configuration text itself, so the two cannot drift apart.
  static nlohmann::ordered_json& testJson();
  // The same from the two texts: members holding arrays or objects become their JSON text.
  static nlohmann::ordered_json BuildTestJson(std::string_view abTestText, std::string_view coreConfigText);

 private:
  bool HasFunction(std::string_view item) const;
};
