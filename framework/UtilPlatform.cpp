#include "framework/UtilPlatform.h"

#include <chrono>
#include <ctime>

namespace Orvane {

UtilPlatform::Kind UtilPlatform::Current() { return KindOverride.value_or(Kind::Desktop); }

int64_t UtilPlatform::NowMilliseconds() {
  if (ClockOverride) return ClockOverride();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t UtilPlatform::LocalZoneOffsetSeconds() {
  if (ZoneOffsetOverride) return *ZoneOffsetOverride;
  // Standard offset: measured in January and July, the smaller one is without daylight time.
  auto offsetAt = [](int month) {
    std::tm t{};
    t.tm_year = 124;
    t.tm_mon = month;
    t.tm_mday = 15;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    std::time_t local = timegm(&t);
    std::tm lt{};
    localtime_r(&local, &lt);
    return static_cast<int64_t>(lt.tm_gmtoff);
  };
  const int64_t jan = offsetAt(0);
  const int64_t jul = offsetAt(6);
  return jan < jul ? jan : jul;
}

}  // namespace Orvane
