#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class PlatformId { Android, IPhone, Desktop };

const char* PlatformName(PlatformId id);

// A calendar date and time of day. From Device::FromLocal, fields outside their range carry
// over as with mktime: day 32 of January is 1 February, hour 24 is midnight of the next day.
struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1 .. 12
  int day = 1;    // 1 .. 31
  int hour = 0;
  int minute = 0;
  int second = 0;

  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// Facts about the device the game runs on. Each one comes from the system by default and
// can be replaced for tests:
//   device.SetClock([&] { return nowMs; });
//   device.SetFixedZone(8 * 3600);   // UTC+8 with no daylight saving
class Device {
 public:
  using Clock = std::function<int64_t()>;               // Unix time in milliseconds
  using OffsetAt = std::function<int32_t(int64_t)>;     // UTC offset in seconds at a Unix time

  Device();

  PlatformId Platform() const { return platform_; }
  void SetPlatform(PlatformId id) { platform_ = id; }

  // Unix time of the device clock; seconds round toward the past.
  int64_t UnixTimeSeconds() const;
  int64_t UnixTimeMilliseconds() const;
  // A null clock restores the system clock.
  void SetClock(Clock unixMilliseconds);

  // The local zone's standard offset from UTC in seconds, daylight saving not applied
  // (UTC+8 gives 28800, New York gives -18000 in summer and in winter).
  int32_t StandardUtcOffsetSeconds() const;
  // The offset in force at `unixSeconds`, daylight saving included.
  int32_t UtcOffsetSecondsAt(int64_t unixSeconds) const;

  // Local dates use the zone's real offset, daylight saving included. A local time that
  // happens twice (clocks going back) maps to the earlier instant; one skipped by clocks
  // going forward maps as if the change had not happened yet (02:30 -> 03:30).
  LocalDateTime ToLocal(int64_t unixSeconds) const;
  int64_t FromLocal(const LocalDateTime& local) const;
  // strftime formatting of the local time: FormatLocal(t, "%Y/%m/%d/%H:%M:%S").
  std::string FormatLocal(int64_t unixSeconds, std::string_view format) const;

  // The zone: the system's (tzdata through the C library) by default.
  void SetFixedZone(int32_t offsetSeconds);
  void SetZone(OffsetAt offsetAt, int32_t standardOffsetSeconds);
  void UseSystemZone();

  const std::string& SystemLanguage() const { return language_; }
  void SetSystemLanguage(std::string name) { language_ = std::move(name); }

 private:
  PlatformId platform_ = PlatformId::Desktop;
  Clock clock_;
  OffsetAt offsetAt_;                       // null: the system zone
  std::optional<int32_t> standardOffset_;   // null: the system zone's
  std::string language_ = "English";
};

}  // namespace engine
