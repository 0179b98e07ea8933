/*
 * Answers questions about clocks, language, network and data path from the operating system,
 * unless another Device is installed. Current picks between the two at each call, and
 * SystemLanguage consults the override before the environment. The real device, the installed
 * pointer and the override are function-local statics, so they exist on first use even during
 * static initialisation. The pointer and the override have no lock, so set them before other
 * threads ask.
 */
#include "engine/platform/Device.h"

#include "engine/core/AppPaths.h"
#include "engine/platform/DateTime.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <utility>

namespace engine {
namespace {

int64_t TicksOf(const timespec& ts) {
  // A tick is 100 ns, so the remainder below that is dropped: 250 ns counts as 2.
  return DateTime::kUnixEpochTicks + static_cast<int64_t>(ts.tv_sec) * DateTime::kTicksPerSecond +
         ts.tv_nsec / 100;
}

// A default route in one of the kernel's routing tables (IPv4 destination 0, IPv6 ::/0 that
// does not point at the loopback device).
bool HasDefaultRoute() {
  // If the table cannot be opened, the reads simply fail and the IPv6 table is tried next.
  std::ifstream v4("/proc/net/route");
  std::string line;
  std::getline(v4, line);  // header
  while (std::getline(v4, line)) {
    std::istringstream in(line);
    std::string iface, dest;
    // Destinations are printed as eight hex digits, so the default route is all zeros.
    if (in >> iface >> dest && dest == "00000000" && iface != "lo") return true;
  }
  std::ifstream v6("/proc/net/ipv6_route");
  while (std::getline(v6, line)) {
    std::istringstream in(line);
    std::string dest, destLen, src, srcLen, next, metric, ref, use, flags, iface;
    // This table has no header line, and all ten columns must be read to reach the flags and the
    // interface name.
    if (in >> dest >> destLen >> src >> srcLen >> next >> metric >> ref >> use >> flags >> iface &&
        dest == std::string(32, '0') && destLen == "00" && iface != "lo") {
      unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
      if ((f & 0x0200) == 0) return true;  // RTF_REJECT marks the unreachable default
    }
  }
  return false;
}

bool HasUpInterface() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    // ifa_addr may be null for an interface without an address, so it is tested before its family
    // is read. IFF_RUNNING leaves out an interface that is enabled but has no link.
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING))
      continue;
    up = a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6;
  }
  freeifaddrs(list);
  return up;
}

class RealDevice final : public Device {
 public:
  int64_t UtcNowTicks() override {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return TicksOf(ts);
  }
  int64_t LocalNowTicks() override { return UtcToLocalTicks(UtcNowTicks()); }
  int64_t UtcToLocalTicks(int64_t utcTicks) override {
    const int64_t floorSeconds = (utcTicks - DateTime::kUnixEpochTicks) / DateTime::kTicksPerSecond;
    time_t t = static_cast<time_t>(floorSeconds);
    tm local{};
    // The zone is looked up for the given instant, not for now, so daylight saving follows the
    // date. If the lookup fails, the time stays in UTC.
    if (!localtime_r(&t, &local)) return utcTicks;
    return DateTime::UtcToLocal(utcTicks, static_cast<int>(local.tm_gmtoff));
  }
  int64_t UptimeMilliseconds() override {
    timespec ts{};
    // On Linux CLOCK_MONOTONIC stands still during suspend; this clock does not.
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
  }
  std::string SystemLanguage() override {
    if (!LanguageOverride().empty()) return LanguageOverride();
    // This value is returned as it is, so it must be a language name such as "English", not a
    // locale. An empty variable counts as unset, here and below.
    if (const char* env = std::getenv("GOOLER_LANGUAGE"); env && *env) return env;
    // POSIX order: LC_ALL, then the category's own variable, then LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
      if (const char* v = std::getenv(name); v && *v) return LanguageFromLocale(v);
    return LanguageFromLocale("");
  }
  // A connection the system could use, not a probe: an interface that is up and a default
  // route. The time-server query has its own time-outs for the rest.
  bool InternetReachable() override { return HasUpInterface() && HasDefaultRoute(); }
  std::string PersistentDataPath() override { return AppPaths::DataDirectory(); }
};

RealDevice& Real() {
  static RealDevice d;
  return d;
}
// Returns the pointer by reference so that SetCurrent can write it.
Device*& Installed() {
  static Device* d = nullptr;
  return d;
}
std::string& Override() {
  static std::string s;
  return s;
}

}  // namespace

Device::~Device() = default;

// A reference kept from before SetCurrent still names the earlier device, so ask again after a
// change.
Device& Device::Current() { return Installed() ? *Installed() : Real(); }
void Device::SetCurrent(Device* d) { Installed() = d; }

void Device::SetLanguageOverride(std::string language) { Override() = std::move(language); }
const std::string& Device::LanguageOverride() { return Override(); }

std::string Device::LanguageFromLocale(std::string_view locale) {
  // "ll_CC.charset@modifier"
  std::string_view s = locale.substr(0, locale.find_first_of(".@"));
  // The charset is already cut off, so "C.UTF-8" also arrives here as "C".
  if (s.empty() || s == "C" || s == "POSIX") return "English";
  std::string_view lang = s.substr(0, s.find_first_of("_-"));
  // "zh_TW" gives lang "zh" and rest "TW". Without a separator the size test avoids substr, which
  // throws for a start past the end.
  std::string_view rest = lang.size() < s.size() ? s.substr(lang.size() + 1) : std::string_view{};
  if (lang == "zh") {
    // Script tags match by prefix, so "zh-Hant-HK" is found by its script; a bare "zh" falls
    // through to "Chinese".
    if (rest.starts_with("Hant") || rest == "TW" || rest == "HK" || rest == "MO") return "ChineseTraditional";
    if (rest.starts_with("Hans") || rest == "CN" || rest == "SG") return "ChineseSimplified";
    return "Chinese";
  }
  // Codes are compared exactly, case included, and several may share a name, as nb, nn and no do.
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},      {"be", "Belarusian"}, {"bg", "Bulgarian"},
      {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},      {"nl", "Dutch"},      {"en", "English"},
      {"et", "Estonian"},  {"fo", "Faroese"},    {"fi", "Finnish"},     {"fr", "French"},     {"de", "German"},
      {"el", "Greek"},     {"he", "Hebrew"},     {"hu", "Hungarian"},   {"is", "Icelandic"},  {"id", "Indonesian"},
      {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},      {"lv", "Latvian"},    {"lt", "Lithuanian"},
      {"nb", "Norwegian"}, {"nn", "Norwegian"},  {"no", "Norwegian"},   {"pl", "Polish"},     {"pt", "Portuguese"},
      {"ro", "Romanian"},  {"ru", "Russian"},    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},
      {"sl", "Slovenian"}, {"es", "Spanish"},    {"sv", "Swedish"},     {"th", "Thai"},       {"tr", "Turkish"},
      {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
  };
  for (auto& [code, name] : kNames)
    if (code == lang) return std::string(name);
  return "Unknown";
}

}  // namespace engine
