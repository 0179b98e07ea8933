#pragma once
// Facts about the device the game runs on: clocks, language, network reachability, where it
// keeps its files. Game code asks Device::Current(); tests install a fake with the clocks in
// their hands (tests/support/FakeDevice.h).
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Device {
 public:
  virtual ~Device();

  // 100 ns ticks since 0001-01-01 00:00 UTC (see DateTime).
  virtual int64_t UtcNowTicks() = 0;
  // The same in local time: UTC plus the zone's offset at that instant.
  virtual int64_t LocalNowTicks() = 0;
  // The device's local time at a universal instant (its zone's offset at that instant).
  virtual int64_t UtcToLocalTicks(int64_t utcTicks) = 0;
  // Milliseconds since boot, counting time spent suspended.
  virtual int64_t UptimeMilliseconds() = 0;
  // "English", "Chinese", "ChineseSimplified", "ChineseTraditional", "Japanese", ... or
  // "Unknown". The language override wins over what the system says.
  virtual std::string SystemLanguage() = 0;
  virtual bool InternetReachable() = 0;
  // AppPaths::DataDirectory() on the real device.
  virtual std::string PersistentDataPath() = 0;
  virtual int ScreenRefreshRate() { return 60; }

  // The real device unless a fake is set.
  static Device& Current();
  // nullptr restores the real one. Not owned.
  static void SetCurrent(Device* d);

  // A language chosen by the player or the command line instead of the system's; empty
  // clears it. The environment variable GOOLER_LANGUAGE does the same for a whole run.
  static void SetLanguageOverride(std::string language);
  static const std::string& LanguageOverride();
  // The language name of a POSIX locale text: "zh_CN.UTF-8" -> "ChineseSimplified",
  // "en_US" -> "English", "C" or empty -> "English", an unknown code -> "Unknown".
  static std::string LanguageFromLocale(std::string_view locale);
};

}  // namespace engine
