// Every test runs in a session of its own, as each run of the program has one: what a test
// leaves in the game's session state ends with it. A restart test makes its own sessions one
// after another inside its test; each hides this one while it lives.
#include <gtest/gtest.h>

#include <memory>

#include "framework/Session.h"

namespace {

class SessionGuard : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override { session_ = std::make_unique<Orvane::Session>(); }
  void OnTestEnd(const testing::TestInfo&) override { session_.reset(); }

 private:
  std::unique_ptr<Orvane::Session> session_;
};

struct Install {
  Install() { testing::UnitTest::GetInstance()->listeners().Append(new SessionGuard); }
};

// Linked into every test executable through the support library.
const Install g_install;

}  // namespace
