#pragma once
// Local date-times to the second, and their stored text form "MM/dd/yyyy HH:mm:ss" (24-hour
// clock, no fraction, no time zone), e.g. "03/07/2026 14:05:09". Records and time stamps
// are written in this form and read back in it.
#include <chrono>
#include <string>
#include <string_view>

namespace game {

using DateTime = std::chrono::local_seconds;

class InvariantDateTime {
 public:
  // The earliest date-time: 0001-01-01 00:00:00, what an absent stamp reads as.
  static DateTime MinValue();
  static DateTime Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  static std::string Format(DateTime t);
  // Also takes one-digit months, days and time fields, and a date without a time.
  static bool TryParse(std::string_view text, DateTime& out);

  // The device's local time now (the trusted clock lives with the framework).
  static DateTime DeviceNow();
};

}  // namespace game
