#pragma once
// The game's one source of dates and times, and the trusted clock that stamps every
// real-time timer (egg hatching, cool-downs, shop waits, city defence).
//
// The trusted clock is fixed once at start-up (InitDate) from a time-server reading, else
// from the "StartupTime" stored by an earlier run, else from the device clock, and is then
// advanced only by the device's uptime: moving the device clock while the game runs does
// not shorten a timer.
//
// Date-times are local calendar times in 100 ns ticks since 0001-01-01 (engine::DateTime);
// 0 is the minimum date-time, which also means "never stored".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class DateUtils {
 public:
  // True after a successful time-server reading.
  static inline bool IsNetworkTime = false;
  // The moment the device booted, in trusted local time; 0 until InitDate has run.
  static inline int64_t oldStartupTime = 0;

  // Today's local date from the device clock, "yyyy-MM-dd".
  static std::string GetDateToday();
  // The trusted clock's date, "yyyy-MM-dd": the day of everything booked against the trusted
  // clock (the defence windows), so that moving the device's date neither hides nor repeats it.
  static std::string GetTrustedDateToday();
  // Stores the trusted now under `key` as "MM/dd/yyyy HH:mm:ss" (the fraction is dropped).
  static void SaveTimeNow(std::string_view key);
  // The stamp stored under `key`; 0 when the key is missing or empty, and also (with an
  // error in the log) when it holds something that is not a stamp.
  static int64_t GetTimeByKey(std::string_view key);
  // after - before in seconds, with fractions; negative when after is earlier.
  static double GetTimeDiff(int64_t before, int64_t after);
  // One time-server reading in local time; the device's local now when the query fails
  // (IsNetworkTime tells which).
  static int64_t GetNetworkTime();
  // Device clock now minus uptime.
  static int64_t GetSystemStartupTime();
  // The trusted now: oldStartupTime plus the uptime.
  static int64_t GetDateTimeNowCheckCheat();
  // Fixes oldStartupTime; once per run, before the first frame. Blocks for the name lookup
  // and the exchange (each bounded by 2000 ms time-outs).
  static void InitDate();

  // Reverses the byte order of the low 32 bits of x.
  static uint32_t SwapEndianness(uint64_t x);

  // --- the time-server query (SNTP over UDP port 123) ---------------------------------------
  static constexpr uint16_t kSntpPort = 123;
  static constexpr int kTimeoutMs = 2000;
  // 48 bytes of zeros but the first: 27 (leap indicator 0, version 3, mode 3 = client).
  static std::vector<uint8_t> BuildSntpRequest();
  // The transmit time stamp of a server reply as universal ticks. A reply shorter than 48
  // bytes, of a mode other than server (4) or broadcast (5), or with a zero transmit stamp
  // is refused (nullopt, with the reason in `error`): it must never become the clock.
  static std::optional<int64_t> DecodeSntpReply(const std::vector<uint8_t>& reply, std::string* error = nullptr);

  // The two time servers are settings (the desktop keeps them in "platform.json"): the first
  // is asked when the language is "chinese", the second otherwise.
  static constexpr const char* kDefaultChineseTimeServer = "cn.pool.ntp.org";
  static constexpr const char* kDefaultTimeServer = "pool.ntp.org";
  static void SetTimeServers(std::string chineseServer, std::string otherServer);
  static const std::string& TimeServer(bool chinese);

  static constexpr const char* kStartupTimeKey = "StartupTime";
};

}  // namespace game
