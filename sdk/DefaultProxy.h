#pragma once

#include <memory>

#include "sdk/StubProxy.h"

namespace sdk::bridge::proxy {

// The bridge off device (desktop builds): canned answers that let the whole game run,
// money mode included, without the native SDK. Its test configuration ("log", "testmode",
// "adtest") is off unless the session asked for test mode (the app's --test-mode): the log
// flag is the game's test mode, and a player must not get test buttons and debug lines.
class DefaultProxy : public StubProxy {
 public:
  static std::unique_ptr<DefaultProxy> Create() { return std::make_unique<DefaultProxy>(); }
  static void SetTestJson(nlohmann::ordered_json json) { s_testJson() = std::move(json); }
  static const nlohmann::ordered_json& GetTestJson() { return s_testJson(); }
  // Read when the game starts the SDK; set it before. Kept per session, off by default.
  static void SetTestSwitchesOn(bool on);
  static bool TestSwitchesOn();

  std::string TypeName() const override { return "sdk.bridge.proxy.DefaultProxy"; }
  void Jump(const std::string& key, const std::string& url) override;
  void SetFissionListener(ShareAction action) override;

 protected:
  bool ShowAnswer() const override { return true; }
  bool TestSwitches() const override { return TestSwitchesOn(); }
  const nlohmann::ordered_json& TestJson() const override { return s_testJson(); }
  std::string GaId() const override { return "test"; }
  std::string Host() const override { return "test-host.example.com"; }
  std::string Header() const override;

 private:
  static nlohmann::ordered_json& s_testJson();
  static bool& s_testSwitches();
  ShareAction _shareAction;
};

}  // namespace sdk::bridge::proxy
