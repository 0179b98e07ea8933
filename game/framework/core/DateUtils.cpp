/*
 * Keeps a clock by fixing the boot moment once and adding the device's uptime on every read.
 * InitDate tries a time-server reading less the uptime, then the stored boot moment, then the
 * device clock less the uptime. GetNetworkTime builds, sends and decodes the query, and reports
 * through IsNetworkTime whether its result came from the server, which InitDate checks before
 * storing anything. Until InitDate has run, stamps count from the minimum date-time.
 */
#include "game/framework/core/DateUtils.h"

#include "engine/core/Log.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Device.h"
#include "engine/platform/UdpTransport.h"
#include "engine/prefs/PrefsStore.h"
#include "game/framework/core/QuindleUtils.h"

namespace game {
namespace {

using engine::DateTime;

struct TimeServers {
  std::string chinese = DateUtils::kDefaultChineseTimeServer;
  std::string other = DateUtils::kDefaultTimeServer;
};
// Built on the first call, so the defaults are in place however early a caller asks.
TimeServers& Servers() {
  static TimeServers s;
  return s;
}

int64_t UptimeTicks() { return engine::Device::Current().UptimeMilliseconds() * DateTime::kTicksPerMillisecond; }

// The caller must ensure at + 3 is inside the buffer. Each byte is widened to unsigned before the
// shift, since a promoted int would overflow for a top byte of 128 or more. Bytes 0, 0, 1, 2 give
// 258.
uint32_t ReadBigEndian32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | uint32_t{b[at + 3]};
}

}  // namespace

std::string DateUtils::GetDateToday() { return DateTime::FormatDate(engine::Device::Current().LocalNowTicks()); }

std::string DateUtils::GetTrustedDateToday() { return DateTime::FormatDate(GetDateTimeNowCheckCheat()); }

void DateUtils::SaveTimeNow(std::string_view key) {
  engine::Prefs::SetString(key, DateTime::FormatStamp(GetDateTimeNowCheckCheat()));
}

int64_t DateUtils::GetTimeByKey(std::string_view key) {
  std::string text = engine::Prefs::GetString(key, "");
  if (text.empty()) return DateTime::kMinTicks;
  if (auto ticks = DateTime::ParseStamp(text)) return *ticks;
  // Read as never stored rather than aborting the caller's timer.
  engine::Log::Error("time stamp \"{}\" under \"{}\" cannot be read; taken as never stored", text, key);
  return DateTime::kMinTicks;
}

double DateUtils::GetTimeDiff(int64_t before, int64_t after) { return DateTime::DiffSeconds(before, after); }

uint32_t DateUtils::SwapEndianness(uint64_t x) {
  // The cast drops the high half; 0x11223344 then becomes 0x44332211.
  const auto v = static_cast<uint32_t>(x);
  return ((v & 0x000000ffu) << 24) | ((v & 0x0000ff00u) << 8) | ((v & 0x00ff0000u) >> 8) | ((v & 0xff000000u) >> 24);
}

std::vector<uint8_t> DateUtils::BuildSntpRequest() {
  std::vector<uint8_t> request(48, 0);
  request[0] = 27;
  return request;
}

std::optional<int64_t> DateUtils::DecodeSntpReply(const std::vector<uint8_t>& reply, std::string* error) {
  auto refuse = [error](std::string why) -> std::optional<int64_t> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // Must come first: the reads below reach up to byte 47.
  if (reply.size() < 48) return refuse(fmt::format("reply of {} bytes, 48 expected", reply.size()));
  // The low three bits are the mode. A first byte of 28 gives 4 and passes; the request's own 27
  // echoed back gives 3 and is refused.
  const int mode = reply[0] & 0x7;
  if (mode != 4 && mode != 5) return refuse(fmt::format("reply of mode {}, not a server's", mode));
  const uint64_t seconds = ReadBigEndian32(reply, 40);
  const uint64_t fraction = ReadBigEndian32(reply, 44);
  if (seconds == 0 && fraction == 0) return refuse("reply without a transmit time");
  // The fraction counts units of 1/2^32 second, so 0x80000000 gives 500 ms. The product needs 64
  // bits, and anything below a millisecond is cut off.
  const uint64_t ms = seconds * 1000 + ((fraction * 1000) >> 32);
  return DateTime::AddTicks(DateTime::kNtpEpochTicks, static_cast<int64_t>(ms) * DateTime::kTicksPerMillisecond);
}

// Call before InitDate for the new names to affect its query.
void DateUtils::SetTimeServers(std::string chineseServer, std::string otherServer) {
  Servers().chinese = std::move(chineseServer);
  Servers().other = std::move(otherServer);
}

const std::string& DateUtils::TimeServer(bool chinese) { return chinese ? Servers().chinese : Servers().other; }

int64_t DateUtils::GetNetworkTime() {
  engine::Device& device = engine::Device::Current();
  const std::string host = TimeServer(QuindleUtils::GetLanguage() == "chinese");
  std::string error;
  engine::UdpTransport& net = engine::UdpTransport::Current();
  if (auto address = net.ResolveIPv4(host, kTimeoutMs)) {
    if (auto reply = net.Exchange(*address, kSntpPort, BuildSntpRequest(), kTimeoutMs, kTimeoutMs)) {
      if (auto utc = DecodeSntpReply(*reply, &error)) {
        const int64_t reading = device.UtcToLocalTicks(*utc);
        engine::Log::Info("获取网络时间成功: {}", DateTime::FormatStamp(reading));
        IsNetworkTime = true;
        return reading;
      }
    } else {
      error = fmt::format("no answer from {} ({}) within {} ms", host, *address, kTimeoutMs);
    }
  } else {
    error = fmt::format("cannot resolve {}", host);
  }
  // Reached by all three failures (lookup, exchange, refused reply), each having left its reason
  // in `error`.
  engine::Log::Warn("获取网络时间失败: {}", error);
  IsNetworkTime = false;
  return device.LocalNowTicks();
}

int64_t DateUtils::GetSystemStartupTime() {
  return DateTime::AddTicks(engine::Device::Current().LocalNowTicks(), -UptimeTicks());
}

int64_t DateUtils::GetDateTimeNowCheckCheat() {
  // device now - (device now - uptime - oldStartupTime): the device clock cancels out.
  return DateTime::AddTicks(oldStartupTime, UptimeTicks());
}

void DateUtils::InitDate() {
  IsNetworkTime = false;
  if (engine::Device::Current().InternetReachable()) {
    const int64_t reading = GetNetworkTime();
    if (IsNetworkTime) {
      // A reading of 12:00 after 10 minutes of uptime gives 11:50; at 25 minutes of uptime the
      // trusted now is 12:15.
      oldStartupTime = DateTime::AddTicks(reading, -UptimeTicks());
      engine::Prefs::SetString(kStartupTimeKey, DateTime::FormatStamp(oldStartupTime));
      return;
    }
  }
  // After a failed query the reading was only the device clock, so it is dropped in favour of the
  // stored value.
  oldStartupTime = GetTimeByKey(kStartupTimeKey);
  // The minimum covers a missing, empty or unreadable stamp alike. This fallback is not written to
  // the preferences, so a device-clock guess does not pass for a server-based one in a later run.
  if (oldStartupTime == DateTime::kMinTicks) oldStartupTime = GetSystemStartupTime();
}

}  // namespace game
