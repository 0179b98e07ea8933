/*
 * Converts ticks to calendar fields and text, and back. Two inverse day-count functions do the
 * calendar work on years that start in March, which puts the leap day last; the time of day is
 * split off by plain division. Moving a time clamps to the supported range, while building or
 * parsing one returns nullopt for bad input. Both parsers finish in Ticks, so text and fields pass
 * the same validity check.
 */
#include "engine/platform/DateTime.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

// Days from 0001-01-01 to 1970-01-01; times kTicksPerDay this is kUnixEpochTicks.
constexpr int64_t kDaysTo1970 = 719'162;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil-date algorithms).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // January and February belong to the previous March-based year.
  y -= m <= 2;
  // Rounds down for negative years too, so that yoe stays within 0..399: y = -1 gives era -1 and
  // yoe 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day of the year from March 1: that day gives 0 and January 1 gives 306.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01 has era 4, yoe 369 and doe 135080, and 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. The last day of an era, 146096, becomes 145999
  // and so stays in year 399 instead of spilling into 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts from March = 0, so 10 and 11 are January and February, which belong to the next
  // calendar year.
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

int64_t Clamp(int64_t t) { return t < DateTime::kMinTicks ? DateTime::kMinTicks : t > DateTime::kMaxTicks ? DateTime::kMaxTicks : t; }

// Reads minDigits..maxDigits decimal digits.
struct Cursor {
  std::string_view s;
  size_t i = 0;
  bool Number(int minDigits, int maxDigits, int& out) {
    int n = 0, v = 0;
    while (i < s.size() && n < maxDigits && s[i] >= '0' && s[i] <= '9') {
      v = v * 10 + (s[i++] - '0');
      ++n;
    }
    out = v;
    // A longer run of digits fails rather than being cut: "123" read with at most 2 digits leaves
    // the 3 and returns false. The position is not restored on failure.
    return n >= minDigits && !(i < s.size() && s[i] >= '0' && s[i] <= '9');
  }
  bool Char(char c) {
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  bool AtEnd() const { return i == s.size(); }
};

std::string_view Trim(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

}  // namespace

bool DateTime::IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DateTime::DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // With 0 days, no day of a bad month can pass IsValid.
  if (m < 1 || m > 12) return 0;
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

bool DateTime::IsValid(const DateFields& f) {
  return f.year >= 1 && f.year <= 9999 && f.month >= 1 && f.month <= 12 && f.day >= 1 &&
         f.day <= DaysInMonth(f.year, f.month) && f.hour >= 0 && f.hour < 24 && f.minute >= 0 && f.minute < 60 &&
         f.second >= 0 && f.second < 60 && f.millisecond >= 0 && f.millisecond < 1000;
}

DateFields DateTime::Fields(int64_t ticks) {
  ticks = Clamp(ticks);
  const int64_t days = ticks / kTicksPerDay;
  int64_t rest = ticks % kTicksPerDay;
  DateFields f;
  CivilFromDays(days - kDaysTo1970, f.year, f.month, f.day);
  f.hour = static_cast<int>(rest / kTicksPerHour);
  rest %= kTicksPerHour;
  f.minute = static_cast<int>(rest / kTicksPerMinute);
  rest %= kTicksPerMinute;
  f.second = static_cast<int>(rest / kTicksPerSecond);
  rest %= kTicksPerSecond;
  f.millisecond = static_cast<int>(rest / kTicksPerMillisecond);
  // Day 0 was a Monday, hence the + 1: 1970-01-01 is day 719162 and gives 4, Thursday.
  f.dayOfWeek = static_cast<int>((days + 1) % 7);
  return f;
}

std::optional<int64_t> DateTime::Ticks(int year, int month, int day, int hour, int minute, int second,
                                       int millisecond) {
  DateFields f{year, month, day, hour, minute, second, millisecond, 0};
  if (!IsValid(f)) return std::nullopt;
  const int64_t days = DaysFromCivil(year, month, day) + kDaysTo1970;
  return days * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute + second * kTicksPerSecond +
         millisecond * kTicksPerMillisecond;
}

int64_t DateTime::AddTicks(int64_t ticks, int64_t delta) {
  int64_t out;
  // A sum overflows only when both terms have the same sign, so the sign of delta tells which end
  // was passed.
  if (__builtin_add_overflow(ticks, delta, &out)) out = delta > 0 ? kMaxTicks : kMinTicks;
  return Clamp(out);
}

int64_t DateTime::AddSeconds(int64_t ticks, double seconds) {
  if (std::isnan(seconds)) return Clamp(ticks);
  const double delta = std::round(seconds * static_cast<double>(kTicksPerSecond));
  // Settles huge and infinite values while still in double, since converting one outside int64_t's
  // range is undefined.
  if (delta >= static_cast<double>(kMaxTicks)) return kMaxTicks;
  if (delta <= -static_cast<double>(kMaxTicks)) return kMinTicks;
  return AddTicks(ticks, static_cast<int64_t>(delta));
}

double DateTime::DiffSeconds(int64_t before, int64_t after) {
  return static_cast<double>(after - before) / static_cast<double>(kTicksPerSecond);
}

int64_t DateTime::FromUnixMilliseconds(int64_t ms) {
  // Compared before multiplying, so that ms * kTicksPerMillisecond cannot overflow.
  if (ms > (kMaxTicks - kUnixEpochTicks) / kTicksPerMillisecond) return kMaxTicks;
  if (ms < -kUnixEpochTicks / kTicksPerMillisecond) return kMinTicks;
  return kUnixEpochTicks + ms * kTicksPerMillisecond;
}

std::string DateTime::FormatDate(int64_t ticks) {
  DateFields f = Fields(ticks);
  return fmt::format("{:04}-{:02}-{:02}", f.year, f.month, f.day);
}

std::string DateTime::FormatStamp(int64_t ticks) {
  DateFields f = Fields(ticks);
  return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", f.month, f.day, f.year, f.hour, f.minute, f.second);
}

std::optional<int64_t> DateTime::ParseDate(std::string_view text) {
  Cursor c{Trim(text)};
  int y, m, d;
  if (!c.Number(4, 4, y) || !c.Char('-') || !c.Number(1, 2, m) || !c.Char('-') || !c.Number(1, 2, d) || !c.AtEnd())
    return std::nullopt;
  return Ticks(y, m, d);
}

std::optional<int64_t> DateTime::ParseStamp(std::string_view text) {
  Cursor c{Trim(text)};
  int y, m, d, h = 0, mi = 0, s = 0;
  if (!c.Number(1, 2, m) || !c.Char('/') || !c.Number(1, 2, d) || !c.Char('/') || !c.Number(4, 4, y))
    return std::nullopt;
  // The blanks at the end are already trimmed, so anything left must be a time after at least one
  // space.
  if (!c.AtEnd()) {
    if (!c.Char(' ')) return std::nullopt;
    while (c.Char(' ')) {
    }
    if (!c.Number(1, 2, h) || !c.Char(':') || !c.Number(1, 2, mi)) return std::nullopt;
    // Seconds are optional: "1/2/2024 5:06" reads as 05:06:00. A colon with no digits after it
    // fails.
    if (c.Char(':') && !c.Number(1, 2, s)) return std::nullopt;
    if (!c.AtEnd()) return std::nullopt;
  }
  return Ticks(y, m, d, h, mi, s);
}

}  // namespace engine
