#pragma once
// A device whose clocks and facts the test sets by hand. Installed as Device::Current() while
// it lives (the one before it comes back afterwards). Time moves only when the test says so.
#include "engine/platform/DateTime.h"
#include "engine/platform/Device.h"

#include <string>

namespace testing_support {

class FakeDevice : public engine::Device {
 public:
  // Starts at 2024-01-01 00:00:00 UTC, zone offset 0, one hour after boot, English, offline,
  // 60 Hz, data path = AppPaths::DataDirectory() unless set.
  FakeDevice();
  ~FakeDevice() override;
  FakeDevice(const FakeDevice&) = delete;
  FakeDevice& operator=(const FakeDevice&) = delete;

  // Real time passing: the device clock and the uptime both move.
  void AdvanceSeconds(double seconds);
  void AdvanceMilliseconds(int64_t ms);
  // The user (or the network) sets the device clock: the uptime does not move.
  void SetUtcNow(int64_t utcTicks) { utcTicks_ = utcTicks; }
  void SetUtcNow(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  // Sets the device clock so that its local time reads this.
  void SetLocalNow(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  void SetLocalOffsetMinutes(int minutes) { offsetSeconds_ = minutes * 60; }
  void SetUptime(int64_t ms) { uptimeMs_ = ms; }
  void SetLanguage(std::string language) { language_ = std::move(language); }
  void SetInternetReachable(bool on) { reachable_ = on; }
  void SetPersistentDataPath(std::string path) { dataPath_ = std::move(path); }
  void SetScreenRefreshRate(int hz) { refreshRate_ = hz; }

  int64_t UtcNowTicks() override { return utcTicks_; }
  int64_t LocalNowTicks() override { return UtcToLocalTicks(utcTicks_); }
  int64_t UtcToLocalTicks(int64_t utcTicks) override { return engine::DateTime::UtcToLocal(utcTicks, offsetSeconds_); }
  int64_t UptimeMilliseconds() override { return uptimeMs_; }
  std::string SystemLanguage() override { return language_; }
  bool InternetReachable() override { return reachable_; }
  std::string PersistentDataPath() override;
  int ScreenRefreshRate() override { return refreshRate_; }

 private:
  engine::Device* previous_;
  int64_t utcTicks_;
  int offsetSeconds_ = 0;
  int64_t uptimeMs_ = 3'600'000;
  std::string language_ = "English";
  bool reachable_ = false;
  std::string dataPath_;
  int refreshRate_ = 60;
};

}  // namespace testing_support
