/*
 * Holds the fallback bridge's five switches, all 0 at first, in session storage and returns them
 * by reference, so SetTestJson can replace the whole set.
 */
#include "sdk/EmptyProxy.h"

#include "framework/Session.h"

namespace sdk::bridge::proxy {

nlohmann::ordered_json& EmptyProxy::s_testJson() {
  // Settable by tests, so kept per session.
  struct Slot {
    nlohmann::ordered_json json = {{"fun_rate_switch", 0},
                                   {"lucky_gold_switch", 0},
                                   {"audit_mode_switch", 0},
                                   {"lucky_gift_switch", 0},
                                   {"game_gold_switch", 0}};
  };
  return Orvane::Session::Current().Get<Slot>().json;
}

}  // namespace sdk::bridge::proxy
