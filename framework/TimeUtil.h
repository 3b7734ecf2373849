#pragma once

// Unix time stamps against calendar date-times, and short duration texts.
//
// A date-time carries a kind, as the game's date arithmetic expects: converting a local or
// unspecified one to UTC treats it as local time, converting a UTC or unspecified one to
// local time treats it as UTC. Local time is the device zone's (engine::Device), daylight
// saving included.

#include <cstdint>
#include <string>
#include <string_view>

namespace GameBase {

enum class DateTimeKind { Unspecified, Utc, Local };
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A point on the proleptic Gregorian calendar in ticks of 100 ns from 0001-01-01 00:00:00.
struct DateTime {
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
  // 1970-01-01 00:00:00.
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;

  // 0001-01-01 00:00:00, unspecified.
  static constexpr DateTime MinValue() { return {}; }
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                            DateTimeKind kind = DateTimeKind::Unspecified);

  int year() const;
  int month() const;
  int day() const;
  int hour() const;
  int minute() const;
  int second() const;
  DayOfWeek dayOfWeek() const;
  // 00:00 of the same day, same kind.
  DateTime Date() const { return {ticks - ticks % kTicksPerDay, kind}; }
  DateTime AddSeconds(int64_t seconds) const { return {ticks + seconds * kTicksPerSecond, kind}; }
  DateTime AddMilliseconds(int64_t ms) const { return {ticks + ms * 10'000, kind}; }

  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;

  friend bool operator==(const DateTime&, const DateTime&) = default;
};

class TimeUtil {
 public:
  // Seconds (milliseconds) since the Unix epoch now, by the device clock.
  static int64_t localTimeStamp();
  static int64_t localTimeStampMill();
  // Seconds (milliseconds) since the epoch of `date` converted to UTC, truncated.
  static int64_t DateToTimeStamp(const DateTime& date);
  static int64_t DateToTimeStampMill(const DateTime& date);
  // The local date-time of a stamp in seconds.
  static DateTime TimeStampToDate(int64_t secondTick);
  // TimeStampToDate written with a date pattern: yyyy (yy) year, MM (M) month, dd (d) day,
  // HH (H) hour 0 to 23, mm (m) minute, ss (s) second; other characters as they are.
  static std::string TimeStampFormat(int64_t timeStamp, std::string_view format = "yyyy-MM-dd HH:mm:ss");
  static std::string FormatDate(const DateTime& date, std::string_view format);

  // "1d 1h 1m " style: at most maxCount units; a zero unit between two non-zero ones is
  // written; every unit but the seconds ends with a blank (3600 gives "1h 0m ").
  static std::string FormatSeconds(int64_t seconds, int maxCount = 3);
  // "01:02:05", with "1D " in front from a day on.
  static std::string FormatSecondsWithDay(int64_t seconds);
  // Hours not wrapped at 24; each part two digits at least.
  static void FormatSeconds(int64_t seconds, std::string& hourStr, std::string& minStr, std::string& secStr);
  static void FormatSeconds(int64_t seconds, std::string& minStr, std::string& secStr);

  // The date-time of a stamp from the local epoch: 13 digits are milliseconds, 10 digits
  // seconds, any other length gives DateTime::MinValue().
  static DateTime TimeStamp2DateTime(int64_t timeStamp);
  static double DateTime2TimeStamp(const DateTime& dateTime) { return GetTimeStamp(dateTime); }
  // Seconds from 1970-01-01 00:00:00 to `self`, no zone conversion.
  static double GetTimeStamp(const DateTime& self);
  // Seconds from the local epoch to `dateTime`, truncated: the inverse of TimeStamp2DateTime.
  static int64_t DateTime2TimeStampSecond(const DateTime& dateTime);
  static DateTime GetDateTimeStartOfDay(int64_t timeStamp);
  static int64_t GetTimeStampSecondStartOfDay(int64_t timeStamp);

  // Short and long weekday names; nullptr for a value outside the week.
  static const char* ToChineseWeek1(DayOfWeek day);
  static const char* ToChineseWeek2(DayOfWeek day);

 private:
  // The epoch in the local zone with the offset in force in 1970, so that stamps and
  // midnights line up with the game clock's local days.
  static DateTime LocalEpoch();
};

}  // namespace GameBase
