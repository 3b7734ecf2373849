#pragma once

#include <memory>

#include "sdk/StubProxy.h"

namespace sdk::bridge::proxy {

// The bridge off device (desktop builds): canned answers that let the whole game run,
// money mode included, without the native SDK.
class DefaultProxy : public StubProxy {
 public:
  static std::unique_ptr<DefaultProxy> Create() { return std::make_unique<DefaultProxy>(); }
  static void SetTestJson(nlohmann::ordered_json json) { s_testJson() = std::move(json); }
  static const nlohmann::ordered_json& GetTestJson() { return s_testJson(); }

  std::string TypeName() const override { return "sdk.bridge.proxy.DefaultProxy"; }
  void Jump(const std::string& key, const std::string& url) override;
  void SetFissionListener(ShareAction action) override;

 protected:
  bool ShowAnswer() const override { return true; }
  bool TestSwitches() const override { return true; }
  const nlohmann::ordered_json& TestJson() const override { return s_testJson(); }
  std::string GaId() const override { return "test"; }
  std::string Host() const override { return "test-host.example.com"; }
  std::string Header() const override;

 private:
  static nlohmann::ordered_json& s_testJson();
  ShareAction _shareAction;
};

}  // namespace sdk::bridge::proxy
