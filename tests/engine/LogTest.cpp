#include "engine/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(Log, CaptureSeesEntriesInOrderWithLevels) {
  engine::LogCapture capture;
  engine::Log::Info("one");
  engine::Log::Error("two: bad thing");
  engine::Log::Exception(std::runtime_error("three"));
  auto entries = capture.Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].text, "one");
  EXPECT_EQ(entries[1].level, engine::LogLevel::Error);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "bad thing"));
  EXPECT_FALSE(capture.Contains(engine::LogLevel::Info, "bad thing"));
  EXPECT_EQ(capture.Count(engine::LogLevel::Exception), 1u);
}

TEST(Log, RemovedSinkSeesNothing) {
  int calls = 0;
  int key = engine::Log::AddSink([&](const engine::LogEntry&) { ++calls; });
  engine::LogCapture quiet;
  engine::Log::Info("a");
  engine::Log::RemoveSink(key);
  engine::Log::Info("b");
  EXPECT_EQ(calls, 1);
}

}  // namespace

namespace {

// The app's quiet console: info lines stay off the console, also after a capture (which
// switches the console off while it lives) has come and gone; sinks still see everything.
TEST(Log, ConsoleLevelHoldsAcrossCaptures) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  { engine::LogCapture passing; }
  int seen = 0;
  const int key = engine::Log::AddSink([&](const engine::LogEntry&) { ++seen; });
  testing::internal::CaptureStderr();
  engine::Log::Info("quiet line");
  engine::Log::Warning("loud line");
  const std::string console = testing::internal::GetCapturedStderr();
  engine::Log::RemoveSink(key);
  engine::Log::SetConsoleLevel(engine::LogLevel::Info);
  EXPECT_EQ(console, "[warning] loud line\n");
  EXPECT_EQ(seen, 2);
}

}  // namespace
