/*
 * Stands in as the current device from construction to destruction, holding a UTC tick count and a
 * separate uptime. Advancing moves both; setting a date moves only the ticks.
 */
#include "tests/support/FakeDevice.h"

#include "engine/core/AppPaths.h"

#include <stdexcept>

namespace testing_support {

using engine::DateTime;

namespace {
int64_t Checked(std::optional<int64_t> t) {
  if (!t) throw std::invalid_argument("FakeDevice: not a calendar date");
  return *t;
}
}  // namespace

FakeDevice::FakeDevice() : previous_(&engine::Device::Current()), utcTicks_(*DateTime::Ticks(2024, 1, 1)) {
  engine::Device::SetCurrent(this);
}

FakeDevice::~FakeDevice() { engine::Device::SetCurrent(previous_); }

void FakeDevice::AdvanceSeconds(double seconds) {
  int64_t before = utcTicks_;
  utcTicks_ = DateTime::AddSeconds(utcTicks_, seconds);
  // Uses the ticks the clock really moved, so both follow the same rounding; a remainder below one
  // millisecond is dropped.
  uptimeMs_ += (utcTicks_ - before) / DateTime::kTicksPerMillisecond;
}

void FakeDevice::AdvanceMilliseconds(int64_t ms) {
  utcTicks_ = DateTime::AddTicks(utcTicks_, ms * DateTime::kTicksPerMillisecond);
  uptimeMs_ += ms;
}

void FakeDevice::SetUtcNow(int year, int month, int day, int hour, int minute, int second) {
  utcTicks_ = Checked(DateTime::Ticks(year, month, day, hour, minute, second));
}

void FakeDevice::SetLocalNow(int year, int month, int day, int hour, int minute, int second) {
  // The negated offset turns local into UTC: at +120 minutes, 20:30 is stored as 18:30. Set the
  // offset first, since changing it later shifts the local reading.
  utcTicks_ = DateTime::UtcToLocal(Checked(DateTime::Ticks(year, month, day, hour, minute, second)), -offsetSeconds_);
}

std::string FakeDevice::PersistentDataPath() {
  return dataPath_.empty() ? engine::AppPaths::DataDirectory() : dataPath_;
}

}  // namespace testing_support
