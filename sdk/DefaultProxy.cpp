/*
 * Supplies the canned data of the desktop bridge and plays the share flow without an SDK. The test
 * JSON and the test-switch flag live in session storage behind reference-returning accessors, so
 * the static setters assign straight through them. The share listener belongs to the proxy object
 * instead, and has to be set before Jump can reach it.
 */
#include "sdk/DefaultProxy.h"

#include "framework/Session.h"

namespace sdk::bridge::proxy {

nlohmann::ordered_json& DefaultProxy::s_testJson() {
  // Settable by tests, so kept per session.
  struct Slot {
    // These values hold until SetTestJson assigns over them. The assignment replaces the whole
    // object, so a key missing from the new JSON is gone rather than back at its default.
    nlohmann::ordered_json json = {{"fun_rate_switch", 1},
                                   {"lucky_gold_switch", 2},
                                   {"audit_mode_switch", 2},
                                   {"lucky_gift_switch", 1},
                                   {"game_gold_switch", 1}};
  };
  return Orvane::Session::Current().Get<Slot>().json;
}

bool& DefaultProxy::s_testSwitches() {
  struct Slot {
    bool on = false;
  };
  return Orvane::Session::Current().Get<Slot>().on;
}

void DefaultProxy::SetTestSwitchesOn(bool on) { s_testSwitches() = on; }
bool DefaultProxy::TestSwitchesOn() { return s_testSwitches(); }

void DefaultProxy::Jump(const std::string& key, const std::string&) {
  // The listener is called before Jump returns. It receives reward type 2 with value 0.0,
  // animation type 1, both switches on and a balance of 10.0; without a listener, or with another
  // key, nothing happens.
  if (key == "EnterShare" && _shareAction) _shareAction(ShareType::RewardAnim, 2, 0.0, 1, true, true, 10.0);
}

void DefaultProxy::SetFissionListener(ShareAction action) {
  // Copy first: the next line moves from the argument, and a std::function that has been moved
  // from can't be relied on to hold its target.
  _shareAction = action;
  StubProxy::SetFissionListener(std::move(action));
}

std::string DefaultProxy::Header() const {
  // A sample of the device facts a phone would send; placeholders only.
  nlohmann::ordered_json header = {{"version_code", 1},
                                   {"media_source", "organic"},
                                   {"dpi", 420},
                                   {"imsi", ""},
                                   {"screen_height", 2400},
                                   {"country", "US"},
                                   {"adset", ""},
                                   {"is_upgrade_user", 0},
                                   {"imei", ""},
                                   {"google_aid", "test"},
                                   {"uuid", "00000000-0000-0000-0000-000000000000"},
                                   {"os", "android"},
                                   {"version_name", "1.0.0"},
                                   {"package_name", "com.example.brainteaser"},
                                   {"screen_width", 1080},
                                   {"android_id", "test"},
                                   {"os_language", "en"},
                                   {"product_id", 0},
                                   {"stats_sdk_version", "1"},
                                   {"net", "wifi"},
                                   {"idfv", ""},
                                   {"adgroup", ""},
                                   {"os_version", "13"},
                                   {"phone_model", "desktop"},
                                   {"install_days", 0},
                                   {"ab_test", ""},
                                   {"campaign", ""}};
  return header.dump();
}

}  // namespace sdk::bridge::proxy
