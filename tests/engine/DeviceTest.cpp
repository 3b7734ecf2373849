/*
 * Checks the platform facts, clock and time zone that Device reports, with values fed in by the
 * tests or, for the system zone, through the TZ variable. ToLocal and FromLocal are compared with
 * worked dates and with each other, including local times that a daylight saving change skips or
 * repeats. Instants are Unix seconds, but the injected clock gives milliseconds.
 */
#include "engine/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

using engine::Device;
using engine::LocalDateTime;

constexpr int64_t kT = 1700000000;  // 2023-11-14 22:13:20 UTC

TEST(Device, DefaultsAndInjectedFacts) {
  Device device;
  EXPECT_EQ(device.Platform(), engine::PlatformId::Desktop);
  EXPECT_EQ(device.SystemLanguage(), "English");
  device.SetPlatform(engine::PlatformId::Android);
  device.SetSystemLanguage("ChineseSimplified");
  EXPECT_STREQ(engine::PlatformName(device.Platform()), "Android");
  EXPECT_EQ(device.SystemLanguage(), "ChineseSimplified");
}

TEST(Device, InjectedClockGivesSecondsRoundedTowardThePast) {
  Device device;
  int64_t nowMs = kT * 1000 + 999;
  // The clock captures nowMs by reference, so assigning to it later moves the time without setting
  // the clock again.
  device.SetClock([&] { return nowMs; });
  EXPECT_EQ(device.UnixTimeMilliseconds(), kT * 1000 + 999);
  EXPECT_EQ(device.UnixTimeSeconds(), kT);
  nowMs = -1;  // just before 1970
  // Plain integer division would turn -1 ms into second 0, which is after the instant; rounding
  // down gives -1.
  EXPECT_EQ(device.UnixTimeSeconds(), -1);
}

// Offsets are in seconds, positive east of UTC and negative west of it.
struct ZoneCase {
  const char* label;
  int32_t offset;
  LocalDateTime atT;  // kT in that zone
};

TEST(Device, FixedZonesEastAndWestConvertAndRoundTrip) {
  const ZoneCase cases[] = {
      {"UTC+8", 8 * 3600, {2023, 11, 15, 6, 13, 20}},
      {"UTC+5:30", 19800, {2023, 11, 15, 3, 43, 20}},
      {"UTC-5", -5 * 3600, {2023, 11, 14, 17, 13, 20}},
      {"UTC-3:30", -12600, {2023, 11, 14, 18, 43, 20}},
      {"UTC+14", 14 * 3600, {2023, 11, 15, 12, 13, 20}},
  };
  // Covers both sides of 1970 and two leap days. The third value is 1968-12-31 23:59:53 UTC.
  const int64_t instants[] = {0, -1, -86400 * 365 - 7, 951782400 /* 2000-02-29 */, 1709164800 /* 2024-02-29 */,
                              kT, 4102444799 /* 2099-12-31 23:59:59 */};
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.label);
    Device device;
    device.SetFixedZone(c.offset);
    EXPECT_EQ(device.StandardUtcOffsetSeconds(), c.offset);
    EXPECT_EQ(device.ToLocal(kT), c.atT);
    EXPECT_EQ(device.FromLocal(c.atT), kT);
    for (int64_t t : instants) EXPECT_EQ(device.FromLocal(device.ToLocal(t)), t) << t;
  }
}

TEST(Device, FromLocalCarriesFieldsOutsideTheirRange) {
  Device device;
  device.SetFixedZone(0);
  // January 32 is one day past the month's end, so it becomes February 1.
  EXPECT_EQ(device.ToLocal(device.FromLocal({2023, 1, 32, 0, 0, 0})), (LocalDateTime{2023, 2, 1, 0, 0, 0}));
  // Month 13 of 2023 is January 2024, and hour 24 then moves the 1st on to the 2nd.
  EXPECT_EQ(device.ToLocal(device.FromLocal({2023, 13, 1, 24, 0, 0})), (LocalDateTime{2024, 1, 2, 0, 0, 0}));
  // Day 0 of March 2024 is February 29; second -1 steps back across midnight to the end of the
  // 28th.
  EXPECT_EQ(device.ToLocal(device.FromLocal({2024, 3, 0, 0, 0, -1})), (LocalDateTime{2024, 2, 28, 23, 59, 59}));
}

TEST(Device, InjectedZoneWithDaylightSavingKeepsItsStandardOffset) {
  // A zone at UTC-5 that moves to UTC-4 from t = 1000000 on.
  Device device;
  // The function maps a UTC instant to its offset. The standard offset is passed separately and is
  // what StandardUtcOffsetSeconds returns.
  device.SetZone([](int64_t t) { return t < 1000000 ? -5 * 3600 : -4 * 3600; }, -5 * 3600);
  EXPECT_EQ(device.StandardUtcOffsetSeconds(), -18000);
  EXPECT_EQ(device.UtcOffsetSecondsAt(2000000), -14400);
  // Local 1000000-18000 .. +3600 is skipped; a time inside maps as if not yet changed.
  const LocalDateTime skipped = device.ToLocal(1000000 - 1800);  // half an hour before the change
  // In local seconds this is 980200; one hour more gives 983800, inside the gap from 982000 to
  // 985600. Read at UTC-5 it is 983800 + 18000 = 1001800.
  LocalDateTime inGap = skipped;
  inGap.hour += 1;
  EXPECT_EQ(device.FromLocal(inGap), 1000000 + 1800);
}

// Sets TZ for one test and restores it, so that the system zone can be checked.
class ScopedTz {
 public:
  explicit ScopedTz(const char* tz) {
    // The old value is copied because setenv may invalidate the text that getenv points to.
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~ScopedTz() {
    // A variable that was not set must be removed again, as an empty TZ is not the same as none.
    if (old_) {
      ::setenv("TZ", old_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  // Holds no value if TZ was not set before.
  std::optional<std::string> old_;
};

TEST(Device, SystemZoneGivesTheStandardOffsetWhateverTheSeason) {
  struct Case {
    const char* tz;
    int32_t standard;
  };
  const Case cases[] = {
      {"America/New_York", -18000}, {"Australia/Sydney", 36000}, {"Asia/Kolkata", 19800}, {"Asia/Shanghai", 28800}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tz);
    // Lives for one pass of the loop, so TZ is restored before the next zone is set.
    ScopedTz tz(c.tz);
    // New York has summer time in July and Sydney in January, so the two dates catch both zones in
    // and out of it.
    for (int64_t now : {int64_t{1704067200} /* January 2024 */, int64_t{1719792000} /* July 2024 */}) {
      Device device;
      device.SetClock([now] { return now * 1000; });
      EXPECT_EQ(device.StandardUtcOffsetSeconds(), c.standard);
    }
  }
}

// The skipped 02:30 is read at UTC-5, giving 07:30 UTC, which shows as 03:30 EDT. The repeated
// 01:30 is read at UTC-4, giving 05:30 UTC.
TEST(Device, SystemZoneConvertsAcrossDaylightSavingChanges) {
  ScopedTz tz("America/New_York");
  Device device;
  EXPECT_EQ(device.ToLocal(1720000000), (LocalDateTime{2024, 7, 3, 5, 46, 40}));  // EDT, UTC-4
  // 2024-03-10 02:30 does not exist there: read as 03:30 EDT.
  EXPECT_EQ(device.FromLocal({2024, 3, 10, 2, 30, 0}), 1710055800);
  // 2024-11-03 01:30 happens twice: the earlier one (EDT) is taken.
  EXPECT_EQ(device.FromLocal({2024, 11, 3, 1, 30, 0}), 1730611800);
}

TEST(Device, FormatsLikeStrftimeInTheLocalZone) {
  Device device;
  device.SetFixedZone(8 * 3600);
  EXPECT_EQ(device.FormatLocal(kT, "%Y/%m/%d/%H:%M:%S"), "2023/11/15/06:13:20");
  // November 15 is day 319 of 2023: 304 days up to the end of October, plus 15.
  EXPECT_EQ(device.FormatLocal(kT, "%a %j %z %%"), "Wed 319 +0800 %");
  device.SetFixedZone(-12600);
  EXPECT_EQ(device.FormatLocal(kT, "%F %T %z"), "2023-11-14 18:43:20 -0330");
  EXPECT_EQ(device.FormatLocal(kT, ""), "");
}

}  // namespace
