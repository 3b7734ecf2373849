/*
 * Checks time texts, time stamps and weekday names against fixed expected values. The tests that
 * depend on the clock or the zone build a fixture with a set time and an offset of eight hours, so
 * that results do not vary with the machine. Stamps are converted to local date-times and back,
 * which shows where the offset is applied and where it is not.
 */
#include "framework/TimeUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FrameworkFixture.h"

namespace {

using GameBase::DateTime;
using GameBase::DateTimeKind;
using GameBase::DayOfWeek;
using GameBase::TimeUtil;

TEST(TimeUtil, UnitTextsWriteUpToTheLimitOfUnits) {
  struct Row {
    int64_t seconds;
    int maxCount;
    const char* text;
  };
  // A zero remainder ends the text after one more unit, so 3600 gives "1h 0m " without seconds,
  // while 86461 passes over 0h because 61 seconds remain. The limit cuts the rest: 3601 with two
  // units loses its second. Texts that stop before the seconds keep their trailing space. Zero is
  // "0s" even with a limit of 0, but 45 is then empty.
  const std::vector<Row> rows = {
      {0, 3, "0s"},        {59, 3, "59s"},          {60, 3, "1m 0s"},          {3600, 3, "1h 0m "},
      {3661, 3, "1h 1m 1s"}, {86400, 3, "1d 0h "},  {90061, 3, "1d 1h 1m "},   {90061, 4, "1d 1h 1m 1s"},
      {86461, 4, "1d 0h 1m 1s"}, {3601, 2, "1h 0m "}, {45, 0, ""},             {0, 0, "0s"},
      {90061, 1, "1d "},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(TimeUtil::FormatSeconds(r.seconds, r.maxCount), r.text) << r.seconds << " max " << r.maxCount;
  }
}

TEST(TimeUtil, ClockTextsPadToTwoDigitsAndShowDays) {
  const std::vector<std::pair<int64_t, const char*>> rows = {
      {0, "00:00:00"}, {86399, "23:59:59"}, {3725, "01:02:05"}, {90061, "1D 01:01:01"}, {36000, "10:00:00"}};
  for (const auto& [seconds, text] : rows) EXPECT_EQ(TimeUtil::FormatSecondsWithDay(seconds), text) << seconds;

  std::string h, m, s;
  TimeUtil::FormatSeconds(90061, h, m, s);
  // There is no part for days here, so they run into the hours: 24 + 1 = 25. The form with two
  // parts does the same with minutes, 60 + 2 = 62.
  EXPECT_EQ(h + "|" + m + "|" + s, "25|01|01");
  TimeUtil::FormatSeconds(3725, m, s);
  EXPECT_EQ(m + "|" + s, "62|05");
}

TEST(TimeUtil, StampsAndLocalDatesInAFixedZone) {
  testsupport::FrameworkFixture f({}, 1700000000000, 8 * 3600);
  // Stamp 0 is midnight UTC, which is 08:00 in this zone.
  EXPECT_EQ(TimeUtil::TimeStampFormat(0), "1970-01-01 08:00:00");
  EXPECT_EQ(TimeUtil::TimeStampFormat(1700000000, "yyyy/MM/dd HH.mm.ss"), "2023/11/15 06.13.20");
  EXPECT_EQ(TimeUtil::localTimeStamp(), 1700000000);
  EXPECT_EQ(TimeUtil::localTimeStampMill(), 1700000000000);

  const DateTime local = TimeUtil::TimeStampToDate(1700000000);
  EXPECT_EQ(local.kind, DateTimeKind::Local);
  EXPECT_EQ(local.hour(), 6);
  EXPECT_EQ(local.dayOfWeek(), DayOfWeek::Wednesday);
  EXPECT_EQ(TimeUtil::DateToTimeStamp(local), 1700000000);
  EXPECT_EQ(TimeUtil::DateToTimeStampMill(local), 1700000000000);
  // An unspecified date-time counts as local; a UTC one is taken as it is.
  EXPECT_EQ(TimeUtil::DateToTimeStamp(DateTime::FromParts(1970, 1, 1, 8)), 0);
  EXPECT_EQ(TimeUtil::DateToTimeStamp(DateTime::FromParts(1970, 1, 2, 0, 0, 0, DateTimeKind::Utc)), 86400);
  // No zone is applied here: one day after the epoch is 86400, although eight hours would be taken
  // off an unspecified date by DateToTimeStamp.
  EXPECT_DOUBLE_EQ(TimeUtil::GetTimeStamp(DateTime::FromParts(1970, 1, 2)), 86400.0);
}

TEST(TimeUtil, StampsFromTheLocalEpochByTheirNumberOfDigits) {
  testsupport::FrameworkFixture f({}, 1700000000000, 8 * 3600);
  // Ten digits are read as seconds and thirteen as milliseconds. Other lengths, such as the eleven
  // and nine below, give MinValue.
  const DateTime fromSeconds = TimeUtil::TimeStamp2DateTime(1700000000);
  EXPECT_EQ(TimeUtil::TimeStamp2DateTime(1700000000000), fromSeconds);
  EXPECT_EQ(TimeUtil::TimeStamp2DateTime(17000000000), DateTime::MinValue());
  EXPECT_EQ(TimeUtil::TimeStamp2DateTime(170000000), DateTime::MinValue());
  EXPECT_EQ(TimeUtil::DateTime2TimeStampSecond(fromSeconds), 1700000000);
  EXPECT_EQ(fromSeconds.hour(), 6);

  // 2023-11-15 23:59 local is 15:59 UTC; its day began at 2023-11-14 16:00 UTC.
  const int64_t lateEvening = 1700063940;
  EXPECT_EQ(TimeUtil::TimeStamp2DateTime(lateEvening).hour(), 23);
  // The day is cut in local time: 1700063940 + 28800 falls in the day starting at 1700006400, and
  // taking the 28800 off again gives 1699977600.
  EXPECT_EQ(TimeUtil::GetTimeStampSecondStartOfDay(lateEvening), 1699977600);
  const DateTime midnight = TimeUtil::GetDateTimeStartOfDay(lateEvening);
  EXPECT_EQ(midnight.day(), 15);
  EXPECT_EQ(midnight.hour(), 0);
}

TEST(TimeUtil, WeekdayNames) {
  const std::vector<std::pair<const char*, const char*>> names = {
      {"周日", "星期日"}, {"周一", "星期一"}, {"周二", "星期二"}, {"周三", "星期三"},
      {"周四", "星期四"}, {"周五", "星期五"}, {"周六", "星期六"}};
  for (int d = 0; d < 7; ++d) {
    EXPECT_STREQ(TimeUtil::ToChineseWeek1(static_cast<DayOfWeek>(d)), names[static_cast<size_t>(d)].first);
    EXPECT_STREQ(TimeUtil::ToChineseWeek2(static_cast<DayOfWeek>(d)), names[static_cast<size_t>(d)].second);
  }
  // Outside 0 to 6 the result is a null pointer, so callers must check before using it as text.
  EXPECT_EQ(TimeUtil::ToChineseWeek1(static_cast<DayOfWeek>(7)), nullptr);
  EXPECT_EQ(TimeUtil::ToChineseWeek2(static_cast<DayOfWeek>(-1)), nullptr);
}

}  // namespace
