#pragma once
// Calendar arithmetic on 100 ns ticks counted from 0001-01-01 00:00:00 (proleptic Gregorian
// calendar, no leap seconds), and the two texts the game stores: "yyyy-MM-dd" and
// "MM/dd/yyyy HH:mm:ss". Pure functions: the zone offset is always passed in (the device
// knows the zone, see Device::UtcToLocalTicks).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct DateFields {
  int year = 1;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int dayOfWeek = 1;  // 0 = Sunday .. 6 = Saturday; 0001-01-01 was a Monday
};

class DateTime {
 public:
  static constexpr int64_t kTicksPerMillisecond = 10'000;
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
  static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;
  static constexpr int64_t kMinTicks = 0;                         // 0001-01-01 00:00:00
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01
  static constexpr int64_t kNtpEpochTicks = 599'266'080'000'000'000;   // 1900-01-01

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);
  static bool IsValid(const DateFields& f);  // day of week is not checked

  // Ticks outside [kMinTicks, kMaxTicks] are clamped first.
  static DateFields Fields(int64_t ticks);
  // nullopt for a field out of range (month 13, February 30, year 0 or 10000 ...).
  static std::optional<int64_t> Ticks(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                      int millisecond = 0);
  static std::optional<int64_t> Ticks(const DateFields& f) {
    return Ticks(f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond);
  }

  // Moves by seconds (fractions kept to the tick), clamped to the representable range.
  static int64_t AddSeconds(int64_t ticks, double seconds);
  static int64_t AddTicks(int64_t ticks, int64_t delta);
  // after - before, in seconds with fractions; negative when after is earlier.
  static double DiffSeconds(int64_t before, int64_t after);
  // The same instant on a clock that is offsetSeconds ahead of universal time.
  static int64_t UtcToLocal(int64_t utcTicks, int offsetSeconds) {
    return AddTicks(utcTicks, offsetSeconds * kTicksPerSecond);
  }
  // Midnight at the start of the tick's day.
  static int64_t Date(int64_t ticks) { return ticks - ticks % kTicksPerDay; }

  static int64_t FromUnixMilliseconds(int64_t ms);

  // "yyyy-MM-dd"
  static std::string FormatDate(int64_t ticks);
  static std::optional<int64_t> ParseDate(std::string_view text);
  // "MM/dd/yyyy HH:mm:ss" (24-hour, no fraction: the fraction of a second is dropped)
  static std::string FormatStamp(int64_t ticks);
  // Also takes one-digit fields, surrounding blanks and a date without time ("MM/dd/yyyy").
  static std::optional<int64_t> ParseStamp(std::string_view text);
};

}  // namespace engine
