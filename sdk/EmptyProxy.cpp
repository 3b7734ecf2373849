#include "sdk/EmptyProxy.h"

namespace sdk::bridge::proxy {

nlohmann::ordered_json& EmptyProxy::s_testJson() {
  static nlohmann::ordered_json json = {{"fun_rate_switch", 0},   {"lucky_gold_switch", 0}, {"audit_mode_switch", 0},
                                        {"lucky_gift_switch", 0}, {"game_gold_switch", 0}};
  return json;
}

}  // namespace sdk::bridge::proxy
