#include "engine/Device.h"

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <vector>

namespace engine {

const char* PlatformName(PlatformId id) {
  switch (id) {
    case PlatformId::Android: return "Android";
    case PlatformId::IPhone: return "IPhone";
    case PlatformId::Desktop: return "Desktop";
  }
  return "Desktop";
}

namespace {

constexpr int64_t kDay = 86400;

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

int64_t SystemMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int32_t SystemOffsetAt(int64_t unixSeconds) {
  ::tzset();  // pick up a changed TZ; localtime_r need not do it itself
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (::localtime_r(&t, &local) == nullptr) return 0;
  return static_cast<int32_t>(local.tm_gmtoff);
}

// Days since 1970-01-01 of a civil date; months outside 1..12 carry into the year.
int64_t DaysFromCivil(int64_t year, int64_t month) {
  using namespace std::chrono;
  year += FloorDiv(month - 1, 12);
  month = month - 1 - FloorDiv(month - 1, 12) * 12 + 1;
  if (year < -32767 || year > 32767) {
    throw std::logic_error("Device::FromLocal: year " + std::to_string(year) + " is outside -32767 .. 32767");
  }
  sys_days d = std::chrono::year(static_cast<int>(year)) / std::chrono::month(static_cast<unsigned>(month)) / 1;
  return d.time_since_epoch().count();
}

struct Civil {
  LocalDateTime date;
  int weekday = 0;    // 0 = Sunday
  int yearDay = 0;    // 0 = 1 January
};

Civil CivilFromLocalSeconds(int64_t localSeconds) {
  using namespace std::chrono;
  const int64_t dayNumber = FloorDiv(localSeconds, kDay);
  const int64_t secondOfDay = localSeconds - dayNumber * kDay;
  const sys_days day{days{dayNumber}};
  const year_month_day ymd{day};
  Civil c;
  c.date.year = static_cast<int>(ymd.year());
  c.date.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  c.date.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  c.date.hour = static_cast<int>(secondOfDay / 3600);
  c.date.minute = static_cast<int>(secondOfDay / 60 % 60);
  c.date.second = static_cast<int>(secondOfDay % 60);
  c.weekday = static_cast<int>(weekday{day}.c_encoding());
  c.yearDay = static_cast<int>((day - sys_days{ymd.year() / January / 1}).count());
  return c;
}

}  // namespace

Device::Device() = default;

int64_t Device::UnixTimeMilliseconds() const { return clock_ ? clock_() : SystemMilliseconds(); }

int64_t Device::UnixTimeSeconds() const { return FloorDiv(UnixTimeMilliseconds(), 1000); }

void Device::SetClock(Clock unixMilliseconds) { clock_ = std::move(unixMilliseconds); }

int32_t Device::UtcOffsetSecondsAt(int64_t unixSeconds) const {
  return offsetAt_ ? offsetAt_(unixSeconds) : SystemOffsetAt(unixSeconds);
}

int32_t Device::StandardUtcOffsetSeconds() const {
  if (standardOffset_) return *standardOffset_;
  // Daylight saving moves clocks forward, in January south of the equator and in July north
  // of it: the smaller of the two offsets of this year is the standard one.
  const int year = CivilFromLocalSeconds(UnixTimeSeconds()).date.year;
  const int64_t january = DaysFromCivil(year, 1) * kDay;
  const int64_t july = DaysFromCivil(year, 7) * kDay;
  return std::min(SystemOffsetAt(january), SystemOffsetAt(july));
}

void Device::SetFixedZone(int32_t offsetSeconds) {
  offsetAt_ = [offsetSeconds](int64_t) { return offsetSeconds; };
  standardOffset_ = offsetSeconds;
}

void Device::SetZone(OffsetAt offsetAt, int32_t standardOffsetSeconds) {
  if (!offsetAt) throw std::logic_error("Device::SetZone: null offset function (use UseSystemZone for the system's)");
  offsetAt_ = std::move(offsetAt);
  standardOffset_ = standardOffsetSeconds;
}

void Device::UseSystemZone() {
  offsetAt_ = nullptr;
  standardOffset_.reset();
}

LocalDateTime Device::ToLocal(int64_t unixSeconds) const {
  return CivilFromLocalSeconds(unixSeconds + UtcOffsetSecondsAt(unixSeconds)).date;
}

int64_t Device::FromLocal(const LocalDateTime& local) const {
  const int64_t localSeconds = (DaysFromCivil(local.year, local.month) + local.day - 1) * kDay +
                               int64_t{local.hour} * 3600 + int64_t{local.minute} * 60 + local.second;
  // Offsets a day before and after cover any single change of offset around this time.
  const int32_t before = UtcOffsetSecondsAt(localSeconds - kDay);
  const int32_t after = UtcOffsetSecondsAt(localSeconds + kDay);
  const int64_t withBefore = localSeconds - before;
  const int64_t withAfter = localSeconds - after;
  const bool beforeFits = UtcOffsetSecondsAt(withBefore) == before;
  const bool afterFits = UtcOffsetSecondsAt(withAfter) == after;
  if (beforeFits && afterFits) return std::min(withBefore, withAfter);
  if (afterFits) return withAfter;
  return withBefore;  // fits, or the local time was skipped
}

std::string Device::FormatLocal(int64_t unixSeconds, std::string_view format) const {
  if (format.empty()) return {};
  const int32_t offset = UtcOffsetSecondsAt(unixSeconds);
  const Civil c = CivilFromLocalSeconds(unixSeconds + offset);
  std::tm tm{};
  tm.tm_year = c.date.year - 1900;
  tm.tm_mon = c.date.month - 1;
  tm.tm_mday = c.date.day;
  tm.tm_hour = c.date.hour;
  tm.tm_min = c.date.minute;
  tm.tm_sec = c.date.second;
  tm.tm_wday = c.weekday;
  tm.tm_yday = c.yearDay;
  tm.tm_isdst = offset != StandardUtcOffsetSeconds() ? 1 : 0;
  tm.tm_gmtoff = offset;  // for %z
  tm.tm_zone = "";        // the zone's abbreviation is not known for an injected zone
  const std::string fmt(format);
  // strftime gives 0 both for "too small" and for an empty result: grow a few times, then
  // take the empty result as real (a format of only "%p" in a locale without AM/PM).
  for (size_t size = 64 + fmt.size() * 4; size <= (size_t{1} << 20); size *= 4) {
    std::vector<char> buffer(size);
    const size_t n = std::strftime(buffer.data(), buffer.size(), fmt.c_str(), &tm);
    if (n > 0) return std::string(buffer.data(), n);
  }
  return {};
}

}  // namespace engine
