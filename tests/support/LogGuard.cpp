// Fails any test that logs an error or exception it did not expect. A test expects them by
// holding an engine::LogCapture while they are written (and usually asserting on it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"

namespace {

class LogGuard : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
    unexpected_.clear();
    key_ = engine::Log::AddSink([this](const engine::LogEntry& e) {
      bool serious = e.level == engine::LogLevel::Error || e.level == engine::LogLevel::Exception;
      if (serious && engine::LogCapture::ActiveCount() == 0) {
        unexpected_.push_back(std::string(engine::LogLevelName(e.level)) + ": " + e.text);
      }
    });
  }

  void OnTestEnd(const testing::TestInfo&) override {
    engine::Log::RemoveSink(key_);
    for (const auto& line : unexpected_) {
      ADD_FAILURE() << "unexpected log line (hold an engine::LogCapture where it is expected): "
                    << line;
    }
    unexpected_.clear();
  }

 private:
  int key_ = 0;
  std::vector<std::string> unexpected_;
};

struct Install {
  Install() { testing::UnitTest::GetInstance()->listeners().Append(new LogGuard); }
};

// Linked into every test executable through the support library.
const Install g_install;

}  // namespace
