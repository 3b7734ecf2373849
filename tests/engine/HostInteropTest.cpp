/*
 * Checks calls by method name on a host object, here a proxy whose method is a lambda, with
 * arguments and results passed as variants.
 */
#include "engine/HostInterop.h"

#include <gtest/gtest.h>

namespace {

using engine::HostArgs;
using engine::HostError;
using engine::HostValue;

TEST(HostInterop, ProxyMethodsAreCalledByName) {
  engine::HostProxy proxy("com.example.ICallback");
  int32_t seen = 0;
  proxy.Define("OnValue", [&](const HostArgs& args) {
    seen = std::get<int32_t>(args.at(0));
    return HostValue{std::string("ok")};
  });
  // HostCall wraps the arguments and unwraps the result as the type asked for.
  EXPECT_EQ(engine::HostCall<std::string>(proxy, "OnValue", int32_t{7}), "ok");
  EXPECT_EQ(seen, 7);
  // Caught by hand because the message matters: it must name both the interface and the missing
  // method.
  try {
    proxy.Call("Missing", {});
    FAIL();
  } catch (const HostError& e) {
    EXPECT_NE(std::string(e.what()).find("com.example.ICallback"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("Missing"), std::string::npos);
  }
  // A result of another type than asked for is a host error naming the method.
  EXPECT_THROW(engine::HostCall<bool>(proxy, "OnValue", int32_t{1}), HostError);
}

TEST(HostInterop, NoHostOnTheDesktop) { EXPECT_EQ(engine::Host::Current(), nullptr); }

}  // namespace
