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
