/*
 * Converts between 100 ns ticks, calendar parts, Unix stamps and text. The calendar accessors
 * split ticks into whole days and time of day, and std::chrono turns the days into year, month and
 * day. Zone conversions ask the device for its offset. There are two families of stamp conversion:
 * DateToTimeStamp and TimeStampToDate use the offset in force at the given moment, while
 * TimeStamp2DateTime and DateTime2TimeStampSecond use the fixed offset of LocalEpoch. Mixing them
 * can shift a result, for example by an hour under daylight saving.
 */
#include "framework/TimeUtil.h"

#include <chrono>

#include "engine/Device.h"
#include "framework/EngineAccess.h"

namespace GameBase {

namespace {

// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kEpochDays = DateTime::kUnixEpochTicks / DateTime::kTicksPerDay;

// Rounds down where C++ division rounds towards zero: FloorDiv(-1, 10) is -1, not 0. Ticks before
// a day boundary therefore fall in the earlier day. b must not be zero.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

std::chrono::year_month_day Civil(int64_t ticks) {
  const int64_t days = FloorDiv(ticks, DateTime::kTicksPerDay) - kEpochDays;
  return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{days}}};
}

// Stays within 0 to kTicksPerDay - 1 even for negative ticks: -1 gives the last tick of the
// previous day.
int64_t TimeOfDayTicks(int64_t ticks) { return ticks - FloorDiv(ticks, DateTime::kTicksPerDay) * DateTime::kTicksPerDay; }

// Pads but never cuts: 5 at width 2 gives "05", 2024 at width 3 stays "2024".
std::string Padded(int64_t v, size_t width) {
  std::string text = std::to_string(v);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

std::string TwoDigits(int64_t v) { return Padded(v, 2); }

}  // namespace

// [SECTION] DateTime

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
  // The parts are not checked. The month has to be 1 to 12; a day past the month's end runs on
  // into the next, so 31 April becomes 1 May.
  const std::chrono::sys_days d = std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                                  std::chrono::day{static_cast<unsigned>(day)};
  const int64_t days = d.time_since_epoch().count() + kEpochDays;
  return {days * kTicksPerDay + (int64_t{hour} * 3600 + int64_t{minute} * 60 + second) * kTicksPerSecond, kind};
}

int DateTime::year() const { return static_cast<int>(Civil(ticks).year()); }
int DateTime::month() const { return static_cast<int>(static_cast<unsigned>(Civil(ticks).month())); }
int DateTime::day() const { return static_cast<int>(static_cast<unsigned>(Civil(ticks).day())); }
int DateTime::hour() const { return static_cast<int>(TimeOfDayTicks(ticks) / (3600 * kTicksPerSecond)); }
int DateTime::minute() const { return static_cast<int>(TimeOfDayTicks(ticks) / (60 * kTicksPerSecond) % 60); }
int DateTime::second() const { return static_cast<int>(TimeOfDayTicks(ticks) / kTicksPerSecond % 60); }

// Adding 1 puts Sunday at 0 as the enum expects. 1970-01-01 is day 719162, and 719163 % 7 is 4,
// Thursday.
DayOfWeek DateTime::dayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<DayOfWeek>((FloorDiv(ticks, kTicksPerDay) + 1) % 7);
}

DateTime DateTime::ToUniversalTime() const {
  if (kind == DateTimeKind::Utc) return *this;
  engine::LocalDateTime local{year(), month(), day(), hour(), minute(), second()};
  const int64_t unix = Orvane::EngineAccess::Device().FromLocal(local);
  // LocalDateTime is filled with whole seconds only, so the fraction is carried past the device
  // call and added back.
  const int64_t subSecond = TimeOfDayTicks(ticks) % kTicksPerSecond;
  return {kUnixEpochTicks + unix * kTicksPerSecond + subSecond, DateTimeKind::Utc};
}

DateTime DateTime::ToLocalTime() const {
  if (kind == DateTimeKind::Local) return *this;
  // Rounding down picks the second that contains the moment, also before 1970, where plain
  // division would pick the one after it.
  const int64_t unix = FloorDiv(ticks - kUnixEpochTicks, kTicksPerSecond);
  const int64_t offset = Orvane::EngineAccess::Device().UtcOffsetSecondsAt(unix);
  return {ticks + offset * kTicksPerSecond, DateTimeKind::Local};
}

// [SECTION] Stamps and dates

int64_t TimeUtil::localTimeStamp() { return Orvane::EngineAccess::Device().UnixTimeSeconds(); }
int64_t TimeUtil::localTimeStampMill() { return Orvane::EngineAccess::Device().UnixTimeMilliseconds(); }

int64_t TimeUtil::DateToTimeStamp(const DateTime& date) {
  return (date.ToUniversalTime().ticks - DateTime::kUnixEpochTicks) / DateTime::kTicksPerSecond;
}

int64_t TimeUtil::DateToTimeStampMill(const DateTime& date) {
  // One millisecond is 10,000 ticks of 100 ns.
  return (date.ToUniversalTime().ticks - DateTime::kUnixEpochTicks) / 10'000;
}

DateTime TimeUtil::TimeStampToDate(int64_t secondTick) {
  return DateTime{DateTime::kUnixEpochTicks, DateTimeKind::Utc}.AddSeconds(secondTick).ToLocalTime();
}

std::string TimeUtil::TimeStampFormat(int64_t timeStamp, std::string_view format) {
  return FormatDate(TimeStampToDate(timeStamp), format);
}

// Each run of one repeated character is a single field, and its length is the minimum width: in
// March "M" gives "3" and "MMM" gives "003". There is no quoting, so a y, M, d, H, m or s in
// literal text is replaced too.
std::string TimeUtil::FormatDate(const DateTime& date, std::string_view format) {
  std::string out;
  for (size_t i = 0; i < format.size();) {
    const char c = format[i];
    size_t run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    switch (c) {
      // Three or more letters write the full year, fewer its last two digits: 2024 gives "2024"
      // for yyyy and "24" for yy.
      case 'y': out += run >= 3 ? Padded(date.year(), run) : Padded(date.year() % 100, run); break;
      case 'M': out += Padded(date.month(), run); break;
      case 'd': out += Padded(date.day(), run); break;
      case 'H': out += Padded(date.hour(), run); break;
      case 'm': out += Padded(date.minute(), run); break;
      case 's': out += Padded(date.second(), run); break;
      default: out.append(run, c); break;
    }
    i += run;
  }
  return out;
}

// The unspecified kind makes ToLocalTime add the zone's offset: with UTC+8 in force in 1970, this
// is 08:00 on 1970-01-01.
DateTime TimeUtil::LocalEpoch() { return DateTime{DateTime::kUnixEpochTicks, DateTimeKind::Unspecified}.ToLocalTime(); }

DateTime TimeUtil::TimeStamp2DateTime(int64_t timeStamp) {
  // Length alone decides the unit, so second stamps below 1,000,000,000 (before 9 September 2001)
  // are not recognised.
  const size_t digits = std::to_string(timeStamp).size();
  if (digits == 13) return LocalEpoch().AddMilliseconds(timeStamp);
  if (digits == 10) return LocalEpoch().AddSeconds(timeStamp);
  return DateTime::MinValue();
}

double TimeUtil::GetTimeStamp(const DateTime& self) {
  return static_cast<double>(self.ticks - DateTime::kUnixEpochTicks) / static_cast<double>(DateTime::kTicksPerSecond);
}

int64_t TimeUtil::DateTime2TimeStampSecond(const DateTime& dateTime) {
  return (dateTime.ticks - LocalEpoch().ticks) / DateTime::kTicksPerSecond;
}

DateTime TimeUtil::GetDateTimeStartOfDay(int64_t timeStamp) { return TimeStamp2DateTime(timeStamp).Date(); }

// With the epoch at UTC+8, 1700000000 is 06:13:20 local time, and the result is 1699977600. A
// stamp of an unrecognised length passes through as MinValue and gives a large negative number.
int64_t TimeUtil::GetTimeStampSecondStartOfDay(int64_t timeStamp) {
  return DateTime2TimeStampSecond(GetDateTimeStartOfDay(timeStamp));
}

// [SECTION] Duration texts

std::string TimeUtil::FormatSeconds(int64_t seconds, int maxCount) {
  static const char* const s_timeFormatStrList[4] = {"d", "h", "m", "s"};
  const int64_t dayRest = seconds % 86400;
  const int64_t hourRest = seconds % 3600;
  std::string out;
  int parts = 0;
  if (seconds >= 86400 && maxCount > 0) {
    out += std::to_string(seconds / 86400) + s_timeFormatStrList[0] + " ";
    parts = 1;
  }
  // Hours follow a day even when they are zero: 86400 gives "1d 0h ".
  if ((seconds >= 86400 || dayRest >= 3600) && parts < maxCount) {
    out += std::to_string(dayRest / 3600) + s_timeFormatStrList[1] + " ";
    ++parts;
  }
  // Minutes are written when they or the hours are non-zero, so 86405 gives "1d 0h 5s" without
  // them.
  if ((dayRest >= 3600 || hourRest >= 60) && parts < maxCount) {
    out += std::to_string(hourRest / 60) + s_timeFormatStrList[2] + " ";
    ++parts;
  }
  // Zero seconds are dropped unless the remainder within the hour is a minute or more: 3600 ends
  // as "1h 0m ", but 60 goes on to "1m 0s". Once maxCount units are written the rest is cut, so
  // 90061 gives "1d 1h 1m " by default.
  if ((hourRest < 60 && seconds % 60 == 0) || parts >= maxCount) {
    if (seconds % 60 == 0 && parts == 0) out = std::string("0") + s_timeFormatStrList[3];
    return out;
  }
  return out + std::to_string(seconds % 60) + s_timeFormatStrList[3];
}

std::string TimeUtil::FormatSecondsWithDay(int64_t seconds) {
  std::string out;
  if (seconds >= 86400) out += std::to_string(seconds / 86400) + "D ";
  const int64_t r = seconds % 86400;
  const int64_t m = r % 3600;
  // The leading zeros follow the remainders (a single-digit hour below 10 h, minute below
  // 10 min), which for these ranges is the same as padding to two digits.
  out += TwoDigits(r / 3600);
  out += ':';
  out += TwoDigits(m / 60);
  out += ':';
  out += TwoDigits(m % 60);
  return out;
}

void TimeUtil::FormatSeconds(int64_t seconds, std::string& hourStr, std::string& minStr, std::string& secStr) {
  hourStr = TwoDigits(seconds / 3600);
  minStr = TwoDigits(seconds % 3600 / 60);
  secStr = TwoDigits(seconds % 60);
}

void TimeUtil::FormatSeconds(int64_t seconds, std::string& minStr, std::string& secStr) {
  // Minutes are not wrapped at 60: 3725 gives "62" and "05".
  minStr = TwoDigits(seconds / 60);
  secStr = TwoDigits(seconds % 60);
}

// [SECTION] Weekdays

const char* TimeUtil::ToChineseWeek1(DayOfWeek day) {
  // Indexed by DayOfWeek, so Sunday has to stay first.
  static const char* const names[7] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
  const int i = static_cast<int>(day);
  return i >= 0 && i < 7 ? names[i] : nullptr;
}

const char* TimeUtil::ToChineseWeek2(DayOfWeek day) {
  static const char* const names[7] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
  const int i = static_cast<int>(day);
  return i >= 0 && i < 7 ? names[i] : nullptr;
}

}  // namespace GameBase
