/*
 * Builds, formats and strictly parses local date-times with a fixed layout, so the text does not
 * depend on the device's regional settings.
 */
#include "game/data/InvariantDateTime.h"

#include <charconv>
#include <ctime>
#include <fmt/format.h>

namespace game {

using namespace std::chrono;

DateTime InvariantDateTime::MinValue() { return Make(1, 1, 1); }

DateTime InvariantDateTime::Make(int year, int month, int day, int hour, int minute, int second) {
  local_days d{std::chrono::year{year} / month / day};
  return d + hours{hour} + minutes{minute} + seconds{second};
}

std::string InvariantDateTime::Format(DateTime t) {
  // floor rounds down before 1970 too: one second before the epoch is -1 s, which gives day -1 and
  // 23:59:59, not a negative time.
  local_days d = floor<days>(t);
  year_month_day ymd{d};
  hh_mm_ss hms{t - d};
  return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", static_cast<unsigned>(ymd.month()),
                     static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()), hms.hours().count(),
                     hms.minutes().count(), hms.seconds().count());
}

bool InvariantDateTime::TryParse(std::string_view s, DateTime& out) {
  size_t i = 0;
  // Reads at most maxDigits digits from i onward and needs at least one; a longer number then
  // fails at the next separator.
  auto number = [&](int maxDigits, int& v) {
    size_t start = i;
    v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && static_cast<int>(i - start) < maxDigits)
      v = v * 10 + (s[i++] - '0');
    return i > start;
  };
  auto expect = [&](char c) {
    if (i < s.size() && s[i] == c) return ++i, true;
    return false;
  };
  int mo, d, y, h = 0, mi = 0, se = 0;
  if (!number(2, mo) || !expect('/') || !number(2, d) || !expect('/') || !number(4, y)) return false;
  if (i < s.size()) {
    if (!expect(' ') || !number(2, h) || !expect(':') || !number(2, mi)) return false;
    // Seconds may be left out, as in "3/7/2026 9:05", but a second colon must be followed by
    // digits.
    if (expect(':') && !number(2, se)) return false;
  }
  if (i != s.size()) return false;
  year_month_day ymd{std::chrono::year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // ok() refuses dates such as 02/30, while year 0, valid to chrono, needs its own test. out is
  // written only after this.
  if (y < 1 || !ymd.ok() || h > 23 || mi > 59 || se > 59) return false;
  out = local_days{ymd} + hours{h} + minutes{mi} + seconds{se};
  return true;
}

DateTime InvariantDateTime::DeviceNow() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // tm counts years from 1900 and months from 0.
  return Make(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

}  // namespace game
