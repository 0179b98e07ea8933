/*
 * Checks calendar arithmetic on a 64-bit tick count that starts at 0 on 1 January of year 1. The
 * conversions are first pinned by known instants, then by a walk over the whole calendar and a
 * comparison with gmtime_r. The later tests use Ticks to build their inputs and expected values,
 * so a fault there shows up in them too. Ticks and the parsers answer an empty optional for input
 * they refuse, whereas Fields and the Add functions clamp to the supported range.
 */
#include "engine/platform/DateTime.h"

#include <gtest/gtest.h>

#include <ctime>

using engine::DateFields;
using engine::DateTime;

TEST(DateTime, KnownInstantsConvertBothWays) {
  struct Row {
    DateFields f;
    int64_t ticks;
  };
  // The last row ends in 9'999 because a millisecond is 10'000 ticks: the final millisecond of the
  // calendar begins 9'999 ticks before kMaxTicks. Weekdays count from Sunday as 0, so the 1 in the
  // first row is a Monday. The second row is 364 days later, exactly 52 weeks, and is a Monday
  // again.
  const Row rows[] = {
      {{1, 1, 1, 0, 0, 0, 0, 1}, 0},
      {{1, 12, 31, 23, 59, 59, 999, 1}, 365 * DateTime::kTicksPerDay - DateTime::kTicksPerMillisecond},
      {{1900, 1, 1, 0, 0, 0, 0, 1}, DateTime::kNtpEpochTicks},
      {{1970, 1, 1, 0, 0, 0, 0, 4}, DateTime::kUnixEpochTicks},
      {{2000, 2, 29, 12, 34, 56, 789, 2}, 630'874'244'967'890'000},
      {{2024, 1, 1, 0, 0, 0, 0, 1}, 638'396'640'000'000'000},
      {{9999, 12, 31, 23, 59, 59, 999, 5}, DateTime::kMaxTicks - 9'999},
  };
  for (const Row& r : rows) {
    // Names the failing row by its tick count, since the checks below share the same lines for
    // each row.
    SCOPED_TRACE(r.ticks);
    EXPECT_EQ(DateTime::Ticks(r.f), r.ticks);
    DateFields f = DateTime::Fields(r.ticks);
    EXPECT_EQ(f.year, r.f.year);
    EXPECT_EQ(f.month, r.f.month);
    EXPECT_EQ(f.day, r.f.day);
    EXPECT_EQ(f.hour, r.f.hour);
    EXPECT_EQ(f.minute, r.f.minute);
    EXPECT_EQ(f.second, r.f.second);
    EXPECT_EQ(f.millisecond, r.f.millisecond);
    EXPECT_EQ(f.dayOfWeek, r.f.dayOfWeek);
  }
  EXPECT_EQ(DateTime::Fields(-5).year, 1);  // clamped
  EXPECT_EQ(DateTime::Fields(INT64_MAX).year, 9999);
}

// Every day of the calendar converts back to itself, days follow each other without gaps and
// the week turns every seventh day.
TEST(DateTime, EveryDayOfTheCalendarRoundTrips) {
  // Counts the days before the current date, independently of the code under test. It advances
  // together with d, so it must equal the date's ticks divided by kTicksPerDay.
  int64_t days = 0;
  for (int y = 1; y <= 9999; ++y)
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= DateTime::DaysInMonth(y, m); ++d, ++days) {
        auto t = DateTime::Ticks(y, m, d);
        ASSERT_TRUE(t && *t == days * DateTime::kTicksPerDay) << y << "-" << m << "-" << d;
        // Uses the last tick of the day rather than the first, so a conversion that rounds up
        // would land on the next date and fail.
        DateFields f = DateTime::Fields(*t + DateTime::kTicksPerDay - 1);
        ASSERT_TRUE(f.year == y && f.month == m && f.day == d && f.hour == 23) << y << "-" << m << "-" << d;
        // Day 0 is a Monday, hence the + 1: day 0 gives 1, and day 6 gives 7 % 7 = 0, a Sunday.
        ASSERT_EQ(f.dayOfWeek, (days + 1) % 7);
      }
  // After the loop days is 3'652'059, the length of the whole calendar, so the tick before the
  // next midnight has to be the largest one.
  EXPECT_EQ(days * DateTime::kTicksPerDay - 1, DateTime::kMaxTicks);
}

TEST(DateTime, AgreesWithTheCLibraryFrom1900To2100) {
  // The bounds are the starts of 1900 and 2100 in Unix seconds, with the end excluded. The step is
  // 91 days, 15 hours, 59 minutes and 53 seconds, so successive samples differ in time of day as
  // well as in date.
  for (int64_t s = -2'208'988'800; s < 4'102'444'800; s += 7'919'993) {
    time_t t = static_cast<time_t>(s);
    tm g{};
    gmtime_r(&t, &g);
    DateFields f = DateTime::Fields(DateTime::kUnixEpochTicks + s * DateTime::kTicksPerSecond);
    // The C structure counts years from 1900 and months from 0, so both are shifted before
    // comparing. Its weekday already starts at Sunday = 0.
    ASSERT_TRUE(f.year == g.tm_year + 1900 && f.month == g.tm_mon + 1 && f.day == g.tm_mday && f.hour == g.tm_hour &&
                f.minute == g.tm_min && f.second == g.tm_sec && f.dayOfWeek == g.tm_wday)
        << s;
  }
}

TEST(DateTime, LeapYearsAndInvalidFields) {
  EXPECT_TRUE(DateTime::IsLeapYear(2000));
  EXPECT_TRUE(DateTime::IsLeapYear(1600));
  EXPECT_TRUE(DateTime::IsLeapYear(2024));
  EXPECT_FALSE(DateTime::IsLeapYear(1900));
  EXPECT_FALSE(DateTime::IsLeapYear(2100));
  EXPECT_FALSE(DateTime::IsLeapYear(2023));
  EXPECT_TRUE(DateTime::Ticks(2024, 2, 29));
  // Each row puts one field just outside its range, and fields left out take their defaults. 1900
  // is divisible by 4 but is no leap year, because centuries need to be divisible by 400.
  const DateFields bad[] = {
      {2023, 2, 29}, {1900, 2, 29}, {0, 1, 1},      {10000, 1, 1},          {2024, 13, 1},          {2024, 0, 1},
      {2024, 4, 31}, {2024, 1, 0},  {2024, 1, 1, 24}, {2024, 1, 1, 0, 60}, {2024, 1, 1, 0, 0, 60}, {2024, 1, 1, 0, 0, 0, 1000},
  };
  // The message prints the date alone, so the rows with a bad hour, minute, second or millisecond
  // all show as 2024-1-1.
  for (const DateFields& f : bad) EXPECT_FALSE(DateTime::Ticks(f)) << f.year << "-" << f.month << "-" << f.day;
}

TEST(DateTime, ArithmeticKeepsFractionsAndClampsAtTheEnds) {
  const int64_t t = *DateTime::Ticks(2024, 12, 31, 23, 59, 59);
  EXPECT_EQ(DateTime::FormatStamp(DateTime::AddSeconds(t, 1)), "01/01/2025 00:00:00");
  EXPECT_EQ(DateTime::AddSeconds(t, 0.5) - t, DateTime::kTicksPerSecond / 2);
  // One day plus a quarter second backwards: the fraction must survive next to a large whole part
  // and keep its sign.
  EXPECT_EQ(DateTime::AddSeconds(t, -86400.25), t - DateTime::kTicksPerDay - DateTime::kTicksPerSecond / 4);
  // 1e300 seconds has no int64_t equivalent, and converting such a double is undefined in C++, so
  // the limit has to apply before the conversion.
  EXPECT_EQ(DateTime::AddSeconds(t, 1e300), DateTime::kMaxTicks);
  EXPECT_EQ(DateTime::AddSeconds(t, -1e300), DateTime::kMinTicks);
  // The plain sum would overflow int64_t, so clamping the result afterwards would be too late.
  EXPECT_EQ(DateTime::AddTicks(DateTime::kMaxTicks, INT64_MAX), DateTime::kMaxTicks);
  EXPECT_EQ(DateTime::AddTicks(5, -10), 0);
  // The result is the second argument minus the first, so swapping them flips the sign.
  EXPECT_DOUBLE_EQ(DateTime::DiffSeconds(t, DateTime::AddSeconds(t, 1.5)), 1.5);
  EXPECT_DOUBLE_EQ(DateTime::DiffSeconds(DateTime::AddSeconds(t, 1.5), t), -1.5);
  EXPECT_NEAR(DateTime::DiffSeconds(DateTime::kMinTicks, t), 6.39e10, 0.01e10);  // "very long ago"
  // The offset is in seconds. Eight hours ahead carries 23:59:59 into the next year, while five
  // hours behind gives 18:59:59 on the same day.
  EXPECT_EQ(DateTime::FormatStamp(DateTime::UtcToLocal(t, 8 * 3600)), "01/01/2025 07:59:59");
  EXPECT_EQ(DateTime::FormatDate(DateTime::UtcToLocal(t, -5 * 3600)), "2024-12-31");
  EXPECT_EQ(DateTime::Date(t), *DateTime::Ticks(2024, 12, 31));
  EXPECT_EQ(DateTime::FromUnixMilliseconds(1500), DateTime::kUnixEpochTicks + 1500 * DateTime::kTicksPerMillisecond);
}

TEST(DateTime, FormatsAndParsesTheStoredTexts) {
  const int64_t t = *DateTime::Ticks(2024, 1, 2, 3, 4, 5, 678);
  EXPECT_EQ(DateTime::FormatDate(t), "2024-01-02");
  EXPECT_EQ(DateTime::FormatStamp(t), "01/02/2024 03:04:05");
  EXPECT_EQ(DateTime::FormatDate(0), "0001-01-01");
  EXPECT_EQ(DateTime::FormatStamp(0), "01/01/0001 00:00:00");
  EXPECT_EQ(DateTime::FormatStamp(DateTime::kMaxTicks), "12/31/9999 23:59:59");
  // The stamp has no millisecond part, so parsing it back loses the 678 ms.
  EXPECT_EQ(DateTime::ParseStamp(DateTime::FormatStamp(t)), t - 678 * DateTime::kTicksPerMillisecond);
  EXPECT_EQ(DateTime::ParseDate(DateTime::FormatDate(t)), *DateTime::Ticks(2024, 1, 2));

  struct Row {
    const char* text;
    std::optional<int64_t> stamp;
  };
  // The accepted rows show what may vary: one-digit parts, spaces around the text, and a missing
  // seconds part or whole time. The year must have exactly four digits, and leftover text makes
  // the stamp invalid instead of being ignored.
  const Row stamps[] = {
      {"12/31/9999 23:59:59", DateTime::Ticks(9999, 12, 31, 23, 59, 59)},
      {"02/29/2024 00:00:00", DateTime::Ticks(2024, 2, 29)},
      {"1/2/2024 3:04:05", DateTime::Ticks(2024, 1, 2, 3, 4, 5)},
      {" 01/02/2024 03:04 ", DateTime::Ticks(2024, 1, 2, 3, 4)},
      {"01/02/2024", DateTime::Ticks(2024, 1, 2)},
      {"", std::nullopt},
      {"02/29/2023 00:00:00", std::nullopt},
      {"13/01/2024 00:00:00", std::nullopt},
      {"01/02/24 00:00:00", std::nullopt},
      {"01/02/20245 00:00:00", std::nullopt},
      {"01/02/2024 24:00:00", std::nullopt},
      {"01/02/2024 03:04:05 PM", std::nullopt},
      {"01/02/2024 03:04:5x", std::nullopt},
      {"01/02/2024 03:", std::nullopt},
      {"01/02/2024T03:04:05", std::nullopt},
      {"01-02-2024 03:04:05", std::nullopt},
      {"-1/02/2024 03:04:05", std::nullopt},
  };
  for (const Row& r : stamps) EXPECT_EQ(DateTime::ParseStamp(r.text), r.stamp) << "'" << r.text << "'";

  // One-digit months and days pass here too, but three digits do not, even when the value is in
  // range as in 001.
  const Row dates[] = {
      {"2024-02-29", DateTime::Ticks(2024, 2, 29)}, {"0001-01-01", 0},
      {"2024-1-5", DateTime::Ticks(2024, 1, 5)},    {"2023-02-29", std::nullopt},
      {"24-01-01", std::nullopt},                   {"2024-01-01x", std::nullopt},
      {"2024/01/01", std::nullopt},                 {"2024-001-01", std::nullopt},
      {"", std::nullopt},
  };
  for (const Row& r : dates) EXPECT_EQ(DateTime::ParseDate(r.text), r.stamp) << "'" << r.text << "'";
}
