/*
 * Exercises the real device against the process environment and the system clock, then the fake
 * one that replaces it. The real device is reached through Device::Current(), which answers the
 * fake while one is alive. The real tests change process-wide state, so EnvGuard restores the
 * environment, and the language override is cleared by hand. The fake test follows one clock
 * through a series of steps, so each expected value builds on the steps before it.
 */
#include "engine/core/AppPaths.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Device.h"
#include "tests/support/FakeDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

using engine::DateTime;
using engine::Device;
using testing_support::FakeDevice;

namespace {

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
 public:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // Copies the old value before setenv runs, as the pointer from getenv may not stay valid after
    // a change. An empty optional means the variable was unset, which differs from being set to an
    // empty string.
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvGuard() {
    // Goes backwards so that the oldest value wins when a name was set twice. With TZ set to XYZ-8
    // and then to EST5EDT, the saved XYZ-8 goes back first and the original value last.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
    // The C library keeps its own time zone state, which has to be reread once TZ is back.
    tzset();
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST(Device, LanguageFromLocale) {
  // Either separator works, and a charset or modifier suffix is ignored. Chinese depends on region
  // or script, with plain zh staying undivided. The zhx row shows that the language code must
  // match as a whole, not as a prefix.
  const std::pair<const char*, const char*> rows[] = {
      {"zh_CN.UTF-8", "ChineseSimplified"}, {"zh_SG", "ChineseSimplified"}, {"zh-Hans", "ChineseSimplified"},
      {"zh_TW.Big5", "ChineseTraditional"}, {"zh_HK", "ChineseTraditional"}, {"zh-Hant-TW", "ChineseTraditional"},
      {"zh", "Chinese"},                    {"en_US.UTF-8", "English"},      {"en_GB@euro", "English"},
      {"C", "English"},                     {"C.UTF-8", "English"},          {"POSIX", "English"},
      {"", "English"},                      {"ja_JP.eucJP", "Japanese"},     {"pt_BR", "Portuguese"},
      {"de_DE", "German"},                  {"xx_YY", "Unknown"},            {"zhx_CN", "Unknown"},
  };
  for (auto& [locale, name] : rows) EXPECT_EQ(Device::LanguageFromLocale(locale), name) << locale;
}

TEST(Device, RealLanguageFollowsTheOverrideThenTheEnvironment) {
  EnvGuard env;
  // Clears the variables that outrank LANG, or a value from the machine running the test would
  // win. The steps below then add them from weakest to strongest, and each answer must change at
  // once, so the result cannot be cached.
  env.Set("GOOLER_LANGUAGE", nullptr);
  env.Set("LC_ALL", nullptr);
  env.Set("LC_MESSAGES", nullptr);
  env.Set("LANG", "zh_CN.UTF-8");
  Device& real = Device::Current();
  EXPECT_EQ(real.SystemLanguage(), "ChineseSimplified");
  env.Set("LC_MESSAGES", "ja_JP.UTF-8");
  EXPECT_EQ(real.SystemLanguage(), "Japanese");
  env.Set("LC_ALL", "en_US.UTF-8");
  EXPECT_EQ(real.SystemLanguage(), "English");
  // This variable holds a language name as the game uses it, not a locale.
  env.Set("GOOLER_LANGUAGE", "Chinese");
  EXPECT_EQ(real.SystemLanguage(), "Chinese");
  Device::SetLanguageOverride("French");
  EXPECT_EQ(real.SystemLanguage(), "French");
  // An empty override removes it, so the environment decides again. EnvGuard does not cover the
  // override, and leaving it set would leak into later tests.
  Device::SetLanguageOverride("");
  EXPECT_EQ(real.SystemLanguage(), "Chinese");
}

TEST(Device, RealClocksReadTheSystem) {
  EnvGuard env;
  Device& real = Device::Current();
  // std::time counts whole seconds, so this lower bound may lie up to a second behind the real
  // instant.
  const int64_t before = DateTime::kUnixEpochTicks + static_cast<int64_t>(std::time(nullptr)) * DateTime::kTicksPerSecond;
  const int64_t utc = real.UtcNowTicks();
  EXPECT_GE(utc, before);
  EXPECT_LT(utc, before + 5 * DateTime::kTicksPerSecond);

  // POSIX zone strings count the offset westwards, so -8 means ahead of UTC.
  env.Set("TZ", "XYZ-8");  // eight hours ahead of UTC, no daylight saving
  tzset();
  EXPECT_EQ(real.UtcToLocalTicks(utc) - utc, 8 * DateTime::kTicksPerHour);
  // The two clocks are read one after the other, so the difference is only near eight hours.
  EXPECT_NEAR(static_cast<double>(real.LocalNowTicks() - real.UtcNowTicks()), 8.0 * DateTime::kTicksPerHour,
              5.0 * DateTime::kTicksPerSecond);
  // Summer time runs from the second Sunday in March to the first Sunday in November, which puts
  // January at -5 hours and July at -4.
  env.Set("TZ", "EST5EDT,M3.2.0,M11.1.0");  // the offset at each instant, summer time included
  tzset();
  const int64_t winter = *DateTime::Ticks(2024, 1, 15, 12), summer = *DateTime::Ticks(2024, 7, 15, 12);
  EXPECT_EQ(real.UtcToLocalTicks(winter) - winter, -5 * DateTime::kTicksPerHour);
  EXPECT_EQ(real.UtcToLocalTicks(summer) - summer, -4 * DateTime::kTicksPerHour);

  const int64_t up = real.UptimeMilliseconds();
  EXPECT_GT(up, 0);
  EXPECT_GE(real.UptimeMilliseconds(), up);
  EXPECT_EQ(real.PersistentDataPath(), engine::AppPaths::DataDirectory());
  EXPECT_EQ(real.ScreenRefreshRate(), 60);
}

TEST(FakeDevice, InstallsItselfAndMovesOnlyWhenTold) {
  Device* real = &Device::Current();
  {
    FakeDevice dev;
    EXPECT_EQ(&Device::Current(), &dev);
    EXPECT_EQ(DateTime::FormatStamp(dev.UtcNowTicks()), "01/01/2024 00:00:00");
    EXPECT_EQ(dev.UptimeMilliseconds(), 3'600'000);
    {
      // Fakes nest: destroying the inner one brings back the outer one, not the real device.
      FakeDevice inner;
      EXPECT_EQ(&Device::Current(), &inner);
    }
    EXPECT_EQ(&Device::Current(), &dev);

    // Moves both clocks. Uptime goes from 3'600'000 to 3'690'500 ms, while the stamp shows 30
    // seconds because it drops the half.
    dev.AdvanceSeconds(90.5);
    EXPECT_EQ(DateTime::FormatStamp(dev.UtcNowTicks()), "01/01/2024 00:01:30");
    EXPECT_EQ(dev.UptimeMilliseconds(), 3'690'500);
    dev.SetUtcNow(2024, 1, 2);  // the clock jumps; uptime does not
    EXPECT_EQ(dev.UptimeMilliseconds(), 3'690'500);
    dev.SetLocalOffsetMinutes(8 * 60);
    EXPECT_EQ(DateTime::FormatStamp(dev.LocalNowTicks()), "01/02/2024 08:00:00");
    // Sets UTC through the offset still in force: 07:30 minus 8 hours is 23:30 the day before, 29
    // February in a leap year.
    dev.SetLocalNow(2024, 3, 1, 7, 30);
    EXPECT_EQ(DateTime::FormatStamp(dev.UtcNowTicks()), "02/29/2024 23:30:00");
    dev.AdvanceMilliseconds(1500);
    EXPECT_EQ(dev.UptimeMilliseconds(), 3'692'000);
    dev.SetLanguage("ChineseSimplified");
    dev.SetInternetReachable(true);
    dev.SetPersistentDataPath("/data");
    EXPECT_EQ(Device::Current().SystemLanguage(), "ChineseSimplified");
    EXPECT_TRUE(Device::Current().InternetReachable());
    EXPECT_EQ(Device::Current().PersistentDataPath(), "/data");
  }
  EXPECT_EQ(&Device::Current(), real);
}
