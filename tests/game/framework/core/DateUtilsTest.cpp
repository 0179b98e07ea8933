/*
 * Checks how the game gets a clock that the player cannot move. The SNTP tests cover building a
 * request and decoding a reply; the fixture tests then run the whole path, from name lookup and
 * exchange to a startup time kept in memory and in the preferences. The trusted now is that
 * startup time plus the device's uptime, which is why changing the wall clock does not affect it.
 * DateUtils, the preferences and the log settings are static, so the fixture points them at its
 * fakes before each test, and InitDate has to run before the trusted time is read.
 */
#include "game/framework/core/DateUtils.h"

#include "engine/platform/DateTime.h"
#include "engine/platform/Device.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/FakeTransport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using engine::DateTime;
using game::DateUtils;
using testing_support::FakeDevice;
using testing_support::FakeTransport;

namespace {

// Dereferences the optional without a check, so pass valid dates only.
int64_t T(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) { return *DateTime::Ticks(y, mo, d, h, mi, s, ms); }

// A server reply: mode 4, the given transmit stamp.
std::vector<uint8_t> Reply(uint32_t seconds, uint32_t fraction, uint8_t firstByte = 0x1C, size_t size = 48) {
  // The size checks below let a reply be cut anywhere, even inside the stamp, but the first byte
  // is always written, so size must be at least 1.
  std::vector<uint8_t> r(size, 0);
  r[0] = firstByte;
  // Both words go out in network byte order, high byte first. kSecondsAt2024 is 0xE93C7F00, so
  // bytes 40 to 43 become E9 3C 7F 00.
  for (int i = 0; i < 4; ++i) {
    if (size > 40u + i) r[40 + i] = static_cast<uint8_t>(seconds >> (24 - 8 * i));
    if (size > 44u + i) r[44 + i] = static_cast<uint8_t>(fraction >> (24 - 8 * i));
  }
  return r;
}

// 124 years of 365 days plus 30 leap days (1900 was not one) make 45290 days, times 86400 seconds.
constexpr uint32_t kSecondsAt2024 = 3913056000u;  // 2024-01-01 00:00:00 UTC on the 1900 epoch

struct ClockFixture : ::testing::Test {
  // The fixture owns the store while Prefs is handed a bare pointer, so TearDown takes it back
  // before the members are destroyed.
  std::unique_ptr<engine::PrefsStore> store = engine::PrefsStore::InMemory();
  FakeDevice device;
  FakeTransport net;
  testing_support::LogCapture log;
  void SetUp() override {
    engine::Prefs::SetStore(store.get());
    engine::Device::SetLanguageOverride("");
    engine::Log::SetConsole(false);
    // The two servers resolve to different addresses, so a test can tell which one was contacted.
    net.SetResolve(DateUtils::TimeServer(false), "192.0.2.10");
    net.SetResolve(DateUtils::TimeServer(true), "192.0.2.20");
  }
  void TearDown() override {
    engine::Prefs::SetStore(nullptr);
    engine::Log::SetConsole(true);
  }
};

TEST(Sntp, RequestIsFortyEightBytesOfAClientQuery) {
  std::vector<uint8_t> r = DateUtils::BuildSntpRequest();
  ASSERT_EQ(r.size(), 48u);
  // 27 is 0x1B: leap indicator 0, version 3, mode 3 for a client.
  EXPECT_EQ(r[0], 27);
  for (size_t i = 1; i < r.size(); ++i) EXPECT_EQ(r[i], 0) << i;
}

TEST(Sntp, DecodingTable) {
  struct Row {
    const char* name;
    std::vector<uint8_t> reply;
    // No value means that the decoder must refuse the reply.
    std::optional<int64_t> utc;
  };
  // The fraction counts in units of 1/2^32 s: 0x80000000 is 500 ms, and 0xFFFFFFFF is 999.99 ms,
  // cut to 999. The low three bits of the first byte are the mode: 0x1C and 0x24 are server (4),
  // 0x1D is broadcast (5) and 0x1B is client (3), which is no answer. 47 bytes is one short of a
  // full packet.
  const Row rows[] = {
      {"half a second past 2024-01-01", Reply(kSecondsAt2024, 0x80000000u), T(2024, 1, 1, 0, 0, 0, 500)},
      {"fraction truncates to whole ms", Reply(kSecondsAt2024, 0xFFFFFFFFu), T(2024, 1, 1, 0, 0, 0, 999)},
      {"broadcast mode is a reading", Reply(kSecondsAt2024 + 61, 0, 0x1D), T(2024, 1, 1, 0, 1, 1)},
      {"a longer reply uses its first 48 bytes", Reply(kSecondsAt2024, 0, 0x24, 68), T(2024, 1, 1)},
      {"short reply", Reply(kSecondsAt2024, 0, 0x1C, 47), std::nullopt},
      {"empty reply", {}, std::nullopt},
      {"client mode echoed back", Reply(kSecondsAt2024, 0, 0x1B), std::nullopt},
      {"zero transmit stamp", Reply(0, 0), std::nullopt},
  };
  for (const Row& r : rows) {
    std::string why;
    EXPECT_EQ(DateUtils::DecodeSntpReply(r.reply, &why), r.utc) << r.name;
    // The reason is filled in exactly when the reply is refused; a good reading leaves it empty.
    EXPECT_EQ(why.empty(), r.utc.has_value()) << r.name;
  }
}

TEST(Sntp, SwapEndiannessReversesTheLowFourBytes) {
  EXPECT_EQ(DateUtils::SwapEndianness(0x11223344u), 0x44332211u);
  // The upper four bytes of a 64-bit value are dropped, not swapped into the result.
  EXPECT_EQ(DateUtils::SwapEndianness(0xAABBCCDD11223344ull), 0x44332211u);
}

TEST_F(ClockFixture, QueryAsksTheServerOfTheLanguageAndShowsLocalTime) {
  // 480 minutes is UTC+8, so half a second past midnight UTC must come back as 08:00:00.500 local
  // time.
  device.SetLocalOffsetMinutes(480);
  device.SetLanguage("ChineseSimplified");
  net.QueueReply(Reply(kSecondsAt2024, 0x80000000u));
  EXPECT_EQ(DateUtils::GetNetworkTime(), T(2024, 1, 1, 8, 0, 0, 500));
  EXPECT_TRUE(DateUtils::IsNetworkTime);
  EXPECT_TRUE(log.Contains("获取网络时间成功: "));

  // One name lookup followed by one exchange, with no retry.
  ASSERT_EQ(net.calls().size(), 2u);
  const auto& resolve = net.calls()[0];
  EXPECT_EQ(resolve.host, DateUtils::TimeServer(true));
  EXPECT_EQ(resolve.timeoutMs, 2000);
  const auto& exchange = net.calls()[1];
  EXPECT_EQ(exchange.address, "192.0.2.20");
  EXPECT_EQ(exchange.port, 123);
  EXPECT_EQ(exchange.request, DateUtils::BuildSntpRequest());
  EXPECT_EQ(exchange.sendTimeoutMs, 2000);
  EXPECT_EQ(exchange.receiveTimeoutMs, 2000);

  device.SetLanguage("English");
  // Forgets the first query's calls, so that index 0 below is the lookup made for the English one.
  net.ClearCalls();
  net.QueueTimeout();
  EXPECT_EQ(DateUtils::GetNetworkTime(), device.LocalNowTicks());  // falls back to the device
  EXPECT_FALSE(DateUtils::IsNetworkTime);
  EXPECT_TRUE(log.Contains("获取网络时间失败: "));
  EXPECT_EQ(net.calls()[0].host, DateUtils::TimeServer(false));
}

// What the network does during InitDate. Every value but GoodReply must end without a reading,
// whichever stage fails.
enum class Net { Offline, GoodReply, Timeout, ShortReply, ZeroReply, Unresolved };
// Where the startup time must come from: the server's reading less the uptime, the saved stamp as
// it stands, or the device's local now less the uptime.
enum class Expect { Reading, Stored, DeviceBoot };

struct InitRow {
  const char* name;
  Net net;
  const char* stored;  // "StartupTime" before the start, nullptr for none
  Expect startup;
  bool networkTime;
  int errors;
};

class InitDateFallbacks : public ClockFixture, public ::testing::WithParamInterface<InitRow> {};

TEST_P(InitDateFallbacks, FixTheTrustedClock) {
  const InitRow& row = GetParam();
  // The device clock is a year off; the server knows better.
  device.SetUtcNow(2023, 1, 1, 10, 0, 0);
  device.SetUptime(2 * 3600 * 1000);  // booted two hours ago
  device.SetLocalOffsetMinutes(60);
  const int64_t reading = T(2024, 6, 1, 13, 0, 0, 250);  // local: 12:00:00.250 UTC + 1 h
  if (row.stored) store->SetString("StartupTime", row.stored);
  // The field is static; a value that fits no row shows that InitDate really sets it on every
  // path.
  DateUtils::oldStartupTime = 12345;  // whatever an earlier run of the test left

  device.SetInternetReachable(row.net != Net::Offline);
  switch (row.net) {
    // January to May 2024 have 31 + 29 + 31 + 30 + 31 = 152 days, so this is June 1, 12:00 UTC.
    // The fraction 0x40000000 is a quarter of a second, the 250 ms in the reading.
    case Net::GoodReply: net.QueueReply(Reply(kSecondsAt2024 + 152 * 86400 + 12 * 3600, 0x40000000u)); break;
    case Net::Timeout: net.QueueTimeout(); break;
    // 40 bytes end just where the transmit stamp would begin.
    case Net::ShortReply: net.QueueReply(Reply(kSecondsAt2024, 0, 0x1C, 40)); break;
    case Net::ZeroReply: net.QueueReply(Reply(0, 0)); break;
    case Net::Unresolved: net.SetResolve(DateUtils::TimeServer(false), std::nullopt); break;
    case Net::Offline: break;
  }

  DateUtils::InitDate();

  const int64_t twoHours = 2 * DateTime::kTicksPerHour;
  int64_t expected = 0;
  switch (row.startup) {
    // 13:00:00.250 less two hours of uptime gives a startup at 11:00:00.250.
    case Expect::Reading: expected = reading - twoHours; break;
    // The dereference needs a stamp that parses, so a row that expects Stored must carry a
    // well-formed one.
    case Expect::Stored: expected = *DateTime::ParseStamp(row.stored); break;
    case Expect::DeviceBoot: expected = device.LocalNowTicks() - twoHours; break;
  }
  EXPECT_EQ(DateUtils::oldStartupTime, expected) << row.name;
  EXPECT_EQ(DateUtils::IsNetworkTime, row.networkTime) << row.name;
  // The trusted now adds the uptime back. For the stamp 05/30/2024 21:15:07 that is 23:15:07,
  // whatever the device clock says.
  EXPECT_EQ(DateUtils::GetDateTimeNowCheckCheat(), expected + twoHours) << row.name;
  EXPECT_EQ(log.Errors(), row.errors) << row.name;
  // When offline, not even a name lookup may be tried.
  if (row.net == Net::Offline) {
    EXPECT_TRUE(net.calls().empty()) << row.name;
  }

  // Only a good reading is ever stored; a refused reply leaves the stored stamp alone.
  std::string storedAfter = store->GetString("StartupTime", "<none>");
  // The saved stamp holds whole seconds, 06/01/2024 11:00:00, while the value in memory keeps its
  // 250 ms. The device's own boot time is a stopgap and is not written.
  if (row.startup == Expect::Reading)
    EXPECT_EQ(storedAfter, DateTime::FormatStamp(reading - twoHours)) << row.name;
  else
    EXPECT_EQ(storedAfter, row.stored ? row.stored : "<none>") << row.name;
}

// Failed queries count as no errors; the one logged error is for a stamp that does not parse,
// while an empty stamp passes as nothing stored. The row names hold spaces and commas, which test
// names may not, so the index names the test and the text appears in failure messages.
INSTANTIATE_TEST_SUITE_P(
    Table, InitDateFallbacks,
    ::testing::Values(InitRow{"reachable, good reply", Net::GoodReply, "01/01/2024 08:00:00", Expect::Reading, true, 0},
                      InitRow{"reachable, time-out, stored stamp", Net::Timeout, "05/30/2024 21:15:07", Expect::Stored, false, 0},
                      InitRow{"reachable, time-out, nothing stored", Net::Timeout, nullptr, Expect::DeviceBoot, false, 0},
                      InitRow{"reachable, short reply, stored stamp", Net::ShortReply, "05/30/2024 21:15:07", Expect::Stored, false, 0},
                      InitRow{"reachable, zero stamp, nothing stored", Net::ZeroReply, nullptr, Expect::DeviceBoot, false, 0},
                      InitRow{"reachable, no name resolution, stored stamp", Net::Unresolved, "05/30/2024 21:15:07", Expect::Stored, false, 0},
                      InitRow{"offline, stored stamp", Net::Offline, "05/30/2024 21:15:07", Expect::Stored, false, 0},
                      InitRow{"offline, nothing stored", Net::Offline, nullptr, Expect::DeviceBoot, false, 0},
                      InitRow{"offline, empty stamp", Net::Offline, "", Expect::DeviceBoot, false, 0},
                      InitRow{"offline, malformed stamp", Net::Offline, "yesterday", Expect::DeviceBoot, false, 1}),
    [](const ::testing::TestParamInfo<InitRow>& info) { return "Row" + std::to_string(info.index); });

TEST_F(ClockFixture, OfflineWithNothingStoredTheTrustedNowIsTheDeviceNow) {
  DateUtils::InitDate();
  EXPECT_EQ(DateUtils::GetDateTimeNowCheckCheat(), device.LocalNowTicks());
  // Advancing moves the wall clock and the uptime together, so both ways of telling the time stay
  // equal.
  device.AdvanceSeconds(90);
  EXPECT_EQ(DateUtils::GetDateTimeNowCheckCheat(), device.LocalNowTicks());
}

TEST_F(ClockFixture, MovingTheDeviceClockLeavesTheTrustedNowAlone) {
  device.SetInternetReachable(true);
  net.QueueReply(Reply(kSecondsAt2024, 0));
  DateUtils::InitDate();
  ASSERT_TRUE(DateUtils::IsNetworkTime);
  const int64_t trusted = DateUtils::GetDateTimeNowCheckCheat();
  EXPECT_EQ(trusted, T(2024, 1, 1));
  const std::string today = DateUtils::GetDateToday();

  // Sets the wall clock alone; the uptime, on which the trusted time rests, stays as it was.
  device.SetUtcNow(device.UtcNowTicks() + DateTime::kTicksPerDay);  // the player sets the clock a day ahead
  EXPECT_EQ(DateUtils::GetDateTimeNowCheckCheat(), trusted);
  EXPECT_NE(DateUtils::GetDateToday(), today);  // the date text follows the device clock

  device.AdvanceSeconds(30);  // real time passing still counts
  EXPECT_EQ(DateUtils::GetDateTimeNowCheckCheat(), trusted + 30 * DateTime::kTicksPerSecond);
}

TEST_F(ClockFixture, StampsRoundTripToTheSecondAndDiffsAreSigned) {
  device.SetLocalNow(2024, 3, 9, 14, 5, 6);
  // Adds a fraction that the saved stamp cannot hold. It reappears below as the 0.75 s between the
  // stamp and the trusted now.
  device.AdvanceMilliseconds(750);
  DateUtils::InitDate();
  DateUtils::SaveTimeNow("EggTime");
  EXPECT_EQ(store->GetString("EggTime"), "03/09/2024 14:05:06");
  const int64_t read = DateUtils::GetTimeByKey("EggTime");
  EXPECT_EQ(read, T(2024, 3, 9, 14, 5, 6));
  // The difference is the second argument minus the first, in seconds, so an earlier time followed
  // by a later one is positive.
  EXPECT_DOUBLE_EQ(DateUtils::GetTimeDiff(read, DateUtils::GetDateTimeNowCheckCheat()), 0.75);
  EXPECT_DOUBLE_EQ(DateUtils::GetTimeDiff(DateUtils::GetDateTimeNowCheckCheat(), read), -0.75);

  // A key that was never stored reads as the earliest time there is, so anything waiting on it
  // looks long overdue.
  EXPECT_EQ(DateUtils::GetTimeByKey("NeverStored"), DateTime::kMinTicks);
  // About 738,953 days lie between the two, or 6.385e10 s, well inside the tolerance of 1e8 s.
  EXPECT_NEAR(DateUtils::GetTimeDiff(DateUtils::GetTimeByKey("NeverStored"), read), 6.38e10, 0.01e10);
  EXPECT_EQ(DateUtils::GetDateToday(), "2024-03-09");
}

}  // namespace
