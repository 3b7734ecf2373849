#include "framework/SDateManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "framework/Base64.h"
#include "framework/Session.h"
#include "framework/Util.h"
#include "support/FrameworkFixture.h"

namespace {

using Orvane::SDateManager;

constexpr int64_t kHour = 3600;
// 2023-11-14 00:00:00 UTC
constexpr int64_t kMidnightUtc = 1699920000;

TEST(SDateManager, NextLocalMidnightForEveryZone) {
  struct Row {
    int64_t offset;
    int64_t t;
    int64_t expected;
  };
  const Row rows[] = {
      {8 * kHour, kMidnightUtc + 20 * kHour, kMidnightUtc + 40 * kHour},  // +8, 20:00 UTC -> 16:00 UTC next day
      {8 * kHour, kMidnightUtc + 10 * kHour, kMidnightUtc + 16 * kHour},  // +8, 10:00 UTC -> 16:00 UTC same day
      {-5 * kHour, kMidnightUtc + 2 * kHour, kMidnightUtc + 5 * kHour},   // -5, 21:00 local -> 05:00 UTC
      {-5 * kHour, kMidnightUtc + 6 * kHour, kMidnightUtc + 29 * kHour},  // -5, 01:00 local -> next local midnight
      {0, kMidnightUtc, kMidnightUtc + 24 * kHour},                       // exactly midnight: the next one
      {0, kMidnightUtc - 1, kMidnightUtc},
      {-10 * kHour, kMidnightUtc + 9 * kHour, kMidnightUtc + 10 * kHour},  // 23:00 local -> one hour later
  };
  for (const Row& r : rows) {
    EXPECT_EQ(SDateManager::GetNextNewDayWithLocalTime(r.t, r.offset), r.expected) << r.offset << " " << r.t;
  }
}

TEST(SDateManager, RequestIntervals) {
  const int expected[] = {0, 1, 2, 3, 5, 8, 11, 15, 20, 25, 31, 37, 44, 51, 59, 60, 60};
  for (int n = 0; n < 17; ++n) EXPECT_EQ(SDateManager::RequestInterval(n), expected[n]) << n;
}

struct ClockFixture {
  explicit ClockFixture(int32_t zone = 0) : f({}, 1700000000000, zone) {}
  void Start() {
    clock.CheckInit();
    clock.AddRequestServerTimeImpl([this] {
      requestsAt.push_back(seconds);
      clock.OnTimeResponse(network == 0 ? 0 : network + seconds);
    });
    clock.AddTimeUpdateCallback([this](int64_t t) { events.push_back("time " + std::to_string(t)); });
    clock.AddNewDayCallback([this] { events.push_back("newday"); });
    clock.SendGetTimeRequest();
  }
  void Seconds(int n) {
    for (int i = 0; i < n; ++i) {
      ++seconds;
      clock.Update(1.f);
    }
  }

  testsupport::FrameworkFixture f;
  SDateManager& clock = SDateManager::instance();
  int64_t network = 0;  // the SDK's time at second 0 of the test; 0: none yet
  int seconds = 0;
  std::vector<int> requestsAt;
  std::vector<std::string> events;
};

TEST(SDateManager, RequestScheduleWithAndWithoutNetworkTime) {
  ClockFixture c;
  c.Start();
  c.Seconds(12);
  EXPECT_EQ(c.requestsAt, (std::vector<int>{1, 2, 4, 7, 12}));
  EXPECT_EQ(c.clock.curTime(), 0);
  EXPECT_TRUE(c.events.empty());

  c.network = 1700000000;
  c.requestsAt.clear();
  c.Seconds(8);  // the request at 20 s is answered
  ASSERT_EQ(c.requestsAt, (std::vector<int>{20}));
  EXPECT_EQ(c.clock.requestCount(), 16);
  c.Seconds(60);
  EXPECT_EQ(c.requestsAt, (std::vector<int>{20, 80}));
}

TEST(SDateManager, FirstTimeOfANewInstallationIsANewDay) {
  ClockFixture c;
  c.network = 1700000000;
  c.Start();
  c.Seconds(1);
  EXPECT_EQ(c.requestsAt, (std::vector<int>{1}));
  EXPECT_EQ(c.clock.requestCount(), 11);
  EXPECT_EQ(c.events, (std::vector<std::string>{"time 1700000001", "newday"}));
  EXPECT_EQ(c.clock.offlineTime(), 0);
  c.events.clear();
  c.Seconds(37);
  EXPECT_EQ(c.requestsAt, (std::vector<int>{1, 38}));
  // The record is written every clock second.
  auto text = Orvane::Base64Decode(c.f.prefs->GetString(SDateManager::kPrefKey));
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->substr(0, 11), std::to_string(c.clock.curTime()) + ",");
}

TEST(SDateManager, RollsOverALocalMidnightOnce) {
  ClockFixture c(-5 * static_cast<int32_t>(kHour));
  // 23:59:58 local time (UTC-5) at the first request.
  c.network = kMidnightUtc + 5 * kHour - 3;
  c.Start();
  c.Seconds(1);
  c.events.clear();
  c.Seconds(2);
  EXPECT_EQ(c.events, (std::vector<std::string>{"time " + std::to_string(kMidnightUtc + 5 * kHour - 1),
                                                "time " + std::to_string(kMidnightUtc + 5 * kHour), "newday"}));
  EXPECT_EQ(c.clock.countdownNewDay(), 86400);
}

TEST(SDateManager, EarlierTimesAreIgnoredWhileRunning) {
  ClockFixture c;
  c.network = 1700000000;
  c.Start();
  c.Seconds(1);
  const int64_t now = c.clock.curTime();
  c.clock.OnTimeResponse(now - 1);
  EXPECT_EQ(c.clock.curTime(), now);
  c.clock.OnTimeResponse(now);
  c.clock.OnTimeResponse(now + 1);
  EXPECT_EQ(c.clock.curTime(), now + 1);
  c.clock.OnTimeResponse(1000);  // before the placeholder time
  EXPECT_EQ(c.clock.curTime(), now + 1);
}

TEST(SDateManager, ReturnAfterTwoHoursReportsTheGapAndTheDay) {
  ClockFixture c;
  c.network = kMidnightUtc - kHour;  // 23:00 UTC
  c.Start();
  c.Seconds(1);
  c.events.clear();
  c.network += 2 * kHour;  // back two hours later, past midnight UTC
  c.clock.EnterForeground();
  EXPECT_EQ(c.clock.offlineTime(), 2 * kHour);
  EXPECT_EQ(c.events.back(), "newday");
}

// While the clock runs, a network time ten seconds or more past the last write is written
// and logged at once, before the time update goes out; a smaller jump waits for the
// per-second save. (The first time after a start or a return is written whatever the gap.)
TEST(SDateManager, AJumpOfTenSecondsIsWrittenAtOnce) {
  for (const int64_t gap : {9, 10, 11}) {
    Orvane::Session session;  // each case a run of its own
    ClockFixture c;
    Orvane::Util::IsLog = true;
    c.network = 1700000000;
    c.Start();
    c.Seconds(3);  // running, written every second
    const int64_t now = c.clock.curTime();
    std::string storedAtUpdate;
    c.clock.AddTimeUpdateCallback([&](int64_t) {
      storedAtUpdate = Orvane::Base64Decode(c.f.prefs->GetString(SDateManager::kPrefKey)).value_or("");
    });
    engine::LogCapture log;
    c.clock.OnTimeResponse(now + gap);
    EXPECT_EQ(c.clock.offlineTime(), gap);
    const bool atOnce = gap >= 10;
    EXPECT_EQ(storedAtUpdate.starts_with(std::to_string(now + gap) + ","), atOnce) << gap << ": " << storedAtUpdate;
    EXPECT_EQ(log.Contains(engine::LogLevel::Info, "DateManager-> set offline time:" + std::to_string(gap)), atOnce)
        << gap;
  }
}

TEST(SDateManager, StoredRecordIsRead) {
  ClockFixture c;
    c.f.prefs->SetString(SDateManager::kPrefKey, Orvane::Base64Encode("1600000000,1500000000,77,0"));
    c.Start();
    EXPECT_EQ(c.clock.data().time, 1600000000);
    EXPECT_EQ(c.clock.data().createTime, 1500000000);
    EXPECT_FLOAT_EQ(c.clock.playTime(), 77.f);
}

TEST(SDateManager, CorruptRecordLogsAndKeepsDefaults) {
  ClockFixture c;
  c.f.prefs->SetString(SDateManager::kPrefKey, Orvane::Base64Encode("12,abc,3,4"));
  engine::LogCapture capture;
  c.Start();
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "S_GameTimeData"));
  EXPECT_EQ(c.clock.data().time, SDateManager::kPlaceholderTime);
  EXPECT_EQ(c.clock.data().createTime, 1700000000);  // device clock fills a missing create time
  EXPECT_EQ(c.f.prefs->GetString("S_GameTimeData.corrupt-1"), Orvane::Base64Encode("12,abc,3,4"));
}

TEST(SDateManager, PartsOutOfRangeTakeTheirDefaultsAndTheTextIsKeptAside) {
  ClockFixture c;
  const std::string stored = Orvane::Base64Encode("1600000000,-5,99999999999999,0");
  c.f.prefs->SetString(SDateManager::kPrefKey, stored);
  engine::LogCapture capture;
  c.Start();
  EXPECT_EQ(c.clock.data().time, 1600000000);
  EXPECT_EQ(c.clock.data().createTime, 1700000000);  // back to 0, then filled from the device clock
  EXPECT_EQ(c.clock.data().playTime, 0);
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "createTime, playTime"));
  EXPECT_EQ(c.f.prefs->GetString("S_GameTimeData.corrupt-1"), stored);
}

TEST(SDateManager, ShortRecordKeepsDefaultsQuietly) {
  ClockFixture c;
  c.f.prefs->SetString(SDateManager::kPrefKey, Orvane::Base64Encode("1600000000,5"));
  c.Start();
  EXPECT_EQ(c.clock.data().time, SDateManager::kPlaceholderTime);
}

}  // namespace
