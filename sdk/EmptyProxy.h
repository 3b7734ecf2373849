#pragma once

#include <memory>

#include "sdk/StubProxy.h"

namespace sdk::bridge::proxy {

// The fallback bridge when the native one cannot be created or started: no ad shows, every
// show completes at once, events are dropped. Its presence is the empty-package flag.
class EmptyProxy : public StubProxy {
 public:
  static std::unique_ptr<EmptyProxy> Create() { return std::make_unique<EmptyProxy>(); }
  static void SetTestJson(nlohmann::ordered_json json) { s_testJson() = std::move(json); }
  static const nlohmann::ordered_json& GetTestJson() { return s_testJson(); }

  std::string TypeName() const override { return "sdk.bridge.proxy.EmptyProxy"; }

 protected:
  bool ShowAnswer() const override { return false; }
  bool TestSwitches() const override { return false; }
  const nlohmann::ordered_json& TestJson() const override { return s_testJson(); }
  std::string GaId() const override { return ""; }
  std::string Host() const override { return ""; }
  std::string Header() const override { return ""; }

 private:
  static nlohmann::ordered_json& s_testJson();
};

}  // namespace sdk::bridge::proxy
