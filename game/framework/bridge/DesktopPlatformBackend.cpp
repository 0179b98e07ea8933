/*
 * Answers the game's platform calls on a desktop: CallStatic picks a branch by method name and
 * replies from the settings, writes a file, logs the call or reports back through SendCallback.
 * The settings come from a JSON file read at construction, with defaults for absent or unsuitable
 * values. A single advertisement slot, counted down by Tick, drives the overlay and the show,
 * complete and hide callbacks, and the availability queries answer false while it is taken.
 * Analytics calls and local notifications go to files of their own.
 */
#include "game/framework/bridge/DesktopPlatformBackend.h"

#include "engine/core/AppPaths.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Device.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>
#include <type_traits>

namespace game {

namespace {
using Json = nlohmann::json;

// A missing argument reads as an empty text, and one of another kind is converted to text, so the
// branches of CallStatic need no checks of their own.
std::string TextArg(const std::vector<BridgeValue>& args, size_t i) {
  if (i >= args.size()) return {};
  if (auto* s = std::get_if<std::string>(&args[i])) return *s;
  return BridgeValueText(args[i]);
}

// Whole numbers are accepted too, since a caller may pass 60 instead of 60.0; a missing argument
// or any other kind, a numeric text included, reads as 0.
float FloatArg(const std::vector<BridgeValue>& args, size_t i) {
  if (i >= args.size()) return 0;
  if (auto* f = std::get_if<float>(&args[i])) return *f;
  if (auto* n = std::get_if<int>(&args[i])) return static_cast<float>(*n);
  return 0;
}

// Each kind has its own overload so that it keeps its JSON type: true stays true instead of
// becoming 1, and an empty value becomes null.
Json ToJson(const BridgeValue& v) {
  struct Visitor {
    Json operator()(std::monostate) const { return nullptr; }
    Json operator()(bool b) const { return b; }
    Json operator()(int i) const { return i; }
    Json operator()(int64_t i) const { return i; }
    Json operator()(float f) const { return f; }
    Json operator()(const std::string& s) const { return s; }
  };
  return std::visit(Visitor{}, v);
}

// Each step can be reversed, so two different inputs never give the same output, while the shifts
// and multiplications spread a small difference in the input over all 64 bits.
uint64_t Mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// A per-install id, made once and kept in the settings file.
std::string MakeDeviceId(const void* salt) {
  engine::Device& d = engine::Device::Current();
  // The address is mixed in so that two objects asking within the same clock tick get different
  // ids. The second half builds on the first and adds the uptime; each half is padded to 16 hex
  // digits, so the id always has 32.
  uint64_t a = Mix(static_cast<uint64_t>(d.UtcNowTicks()) ^ reinterpret_cast<uintptr_t>(salt));
  uint64_t b = Mix(a ^ static_cast<uint64_t>(d.UptimeMilliseconds()));
  return fmt::format("{:016x}{:016x}", a, b);
}
}  // namespace

DesktopPlatformBackend::DesktopPlatformBackend(std::string dataDirectory)
    : dir_(dataDirectory.empty() ? engine::AppPaths::DataDirectory() : std::move(dataDirectory)) {
  // Runs in the body, once dir_ is set, because the directory is created and the settings file is
  // looked up from it.
  LoadSettings();
}

namespace {
// One setting from the file: absent keeps the default silently, the wrong kind with an error.
template <class T>
void Take(const Json& j, const char* key, T& value, const std::string& path) {
  auto it = j.find(key);
  if (it == j.end()) return;
  bool ok = false;
  const char* wanted = "a number";
  // bool needs its branch ahead of the integral one, because std::is_integral is true for bool as
  // well and a true/false setting would then be required to be a number.
  if constexpr (std::is_same_v<T, bool>) {
    wanted = "true or false";
    if ((ok = it->is_boolean())) value = it->get<bool>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    wanted = "a text";
    if ((ok = it->is_string())) value = it->get<std::string>();
  } else if constexpr (std::is_integral_v<T>) {
    wanted = "a whole number";
    // The kind is tested before the conversion, so 3.0 is refused for an integral setting: the
    // parser keeps it as a floating-point number.
    ok = it->is_number_integer() && engine::NumberAs(*it, value);
  } else {
    ok = it->is_number() && engine::NumberAs(*it, value);
  }
  if (!ok)
    engine::Log::Error("Desktop platform: {}: \"{}\" should be {}, not {}; the default is used", path, key, wanted,
                       engine::JsonShown(*it));
}
}  // namespace

DesktopPlatformBackend::Settings DesktopPlatformBackend::ReadSettings(std::string_view text, const std::string& path,
                                                                      bool* readable) {
  // The last argument turns exceptions off: broken text gives a discarded value, which the next
  // line treats like valid JSON that is not an object, such as a bare list.
  Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  const bool isObject = !j.is_discarded() && j.is_object();
  if (readable) *readable = isObject;
  Settings s;
  if (!isObject) {
    engine::Log::Error("Desktop platform: {} is not a JSON object; using the defaults", path);
    return s;
  }
  Take(j, "rewardedAvailable", s.rewardedAvailable, path);
  Take(j, "interstitialAvailable", s.interstitialAvailable, path);
  Take(j, "staticInterstitialAvailable", s.staticInterstitialAvailable, path);
  Take(j, "adSeconds", s.adSeconds, path);
  if (auto remote = j.find("remote"); remote != j.end()) {
    if (!remote->is_object()) {
      engine::Log::Error("Desktop platform: {}: \"remote\" should be an object of texts; the defaults are used", path);
    } else {
      for (auto& [k, v] : remote->items()) {
        // A text is taken with get because dump would keep its quotes. Other simple values are
        // stored as their JSON spelling, so 5 becomes "5" and null becomes "null"; lists and
        // objects are left out.
        if (v.is_string()) s.remote[k] = v.get<std::string>();
        else if (v.is_primitive()) s.remote[k] = v.dump();
        else engine::Log::Error("Desktop platform: {}: \"remote.{}\" should be a text; left out", path, k);
      }
    }
  }
  Take(j, "channel", s.channel, path);
  Take(j, "udid", s.udid, path);
  Take(j, "osVersion", s.osVersion, path);
  Take(j, "needShowPrivacy", s.needShowPrivacy, path);
  Take(j, "needShowFeedBack", s.needShowFeedBack, path);
  Take(j, "needShowLogout", s.needShowLogout, path);
  Take(j, "needShowAntiAddiction", s.needShowAntiAddiction, path);
  Take(j, "chineseTimeServer", s.chineseTimeServer, path);
  Take(j, "timeServer", s.timeServer, path);
  // An explicit empty text passes the kind check in Take, so it is caught here afterwards. The
  // tuples hold pointers, which lets the loop write the default straight into the settings.
  for (auto [key, server, fallback] : {std::tuple{"chineseTimeServer", &s.chineseTimeServer, DateUtils::kDefaultChineseTimeServer},
                                       std::tuple{"timeServer", &s.timeServer, DateUtils::kDefaultTimeServer}}) {
    if (!server->empty()) continue;
    engine::Log::Error("Desktop platform: {}: \"{}\" names no host; the default is used", path, key);
    *server = fallback;
  }
  return s;
}

void DesktopPlatformBackend::LoadSettings() {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  const std::string path = SettingsPath();
  std::ifstream in(path, std::ios::binary);
  bool readable = false;
  if (in) {
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    settings_ = ReadSettings(text, path, &readable);
  }
  Settings& s = settings_;
  // Filled in before the file is written below, so that a first start stores the id and later
  // starts read the same one back.
  if (s.udid.empty()) s.udid = MakeDeviceId(this);
  DateUtils::SetTimeServers(s.chineseTimeServer, s.timeServer);
  // A damaged file is left for the player to look at; only a missing one is written.
  if (in || readable) return;
  // These keys must match the ones ReadSettings takes: a value written under another name would be
  // ignored at the next start and its default used.
  Json out = {{"rewardedAvailable", s.rewardedAvailable},
              {"interstitialAvailable", s.interstitialAvailable},
              {"staticInterstitialAvailable", s.staticInterstitialAvailable},
              {"adSeconds", s.adSeconds},
              {"remote", s.remote},
              {"channel", s.channel},
              {"udid", s.udid},
              {"osVersion", s.osVersion},
              {"needShowPrivacy", s.needShowPrivacy},
              {"needShowFeedBack", s.needShowFeedBack},
              {"needShowLogout", s.needShowLogout},
              {"needShowAntiAddiction", s.needShowAntiAddiction},
              {"chineseTimeServer", s.chineseTimeServer},
              {"timeServer", s.timeServer}};
  std::ofstream f(path, std::ios::trunc);
  if (f) f << out.dump(2) << '\n';
  else engine::Log::Warn("Desktop platform: cannot write {}", path);
}

// --- advertisements -----------------------------------------------------------------------------

void DesktopPlatformBackend::StartAd(const char* kind, bool rewarded, const std::string& tag) {
  // There is room for one advertisement only; overwriting ad_ would lose the tag that the first
  // one's closing callbacks still need. The refused request gets no callback.
  if (ad_.active) {
    engine::Log::Warn("Desktop platform: an advertisement is already on screen; {} \"{}\" ignored", kind, tag);
    return;
  }
  // Filled in before the callback goes out, so that the availability queries already answer false
  // if the receiver asks.
  ad_ = Ad{true, rewarded, tag, settings_.adSeconds};
  overlay_.Show(engine::World::Current(), kind, tag, ad_.left);
  SendCallback("callback_didShowAdWithTag", tag);
}

void DesktopPlatformBackend::Tick(double realDeltaSeconds) {
  if (!ad_.active) return;
  ad_.left -= realDeltaSeconds;
  overlay_.SetSecondsLeft(ad_.left);
  // With 0.5 seconds left, a tick of 0.6 gives about -0.1 and the advertisement ends in that same
  // tick; the overlay is handed the negative rest just before it is hidden.
  if (ad_.left <= 0) FinishAd();
}

void DesktopPlatformBackend::SkipAd() {
  // Skipping ends through the same path as running out, so a skipped rewarded advertisement also
  // sends its completion callback. With nothing on screen the call does nothing.
  if (ad_.active) FinishAd();
}

void DesktopPlatformBackend::FinishAd() {
  overlay_.Hide();
  ad_.active = false;
  // Completion is sent before hiding, and only for a rewarded advertisement; the other kinds
  // report the hiding alone. The tag is still in ad_ because only the active flag was cleared.
  if (ad_.rewarded) SendCallback("callback_didCompleteAdWithTag", ad_.tag);
  SendCallback("callback_didHideAdWithTag", ad_.tag);
}

// --- files ------------------------------------------------------------------------------------------

void DesktopPlatformBackend::AppendAnalytics(std::string_view method, const std::vector<BridgeValue>& args) {
  // Each call becomes one JSON object on a line of its own, added at the end of the file. Dumping
  // without an indent keeps it on one line, as line breaks inside texts are escaped.
  Json line = {{"at", engine::DateTime::FormatStamp(engine::Device::Current().LocalNowTicks())}, {"call", method}};
  Json a = Json::array();
  for (const BridgeValue& v : args) a.push_back(ToJson(v));
  line["args"] = std::move(a);
  std::ofstream f(AnalyticsLogPath(), std::ios::app);
  if (f) f << line.dump() << '\n';
  else engine::Log::ErrorOnce("Desktop.AnalyticsLog", fmt::format("Desktop platform: cannot write {}", AnalyticsLogPath()));
}

void DesktopPlatformBackend::WriteNotifications() {
  // The whole list is written anew after each change, so clearing the notifications leaves an
  // empty array in the file rather than old entries.
  Json a = Json::array();
  for (const Notification& n : notifications_) a.push_back({{"text", n.text}, {"seconds", n.seconds}, {"fireAt", n.fireAt}});
  std::ofstream f(NotificationsPath(), std::ios::trunc);
  if (f) f << a.dump(2) << '\n';
  else engine::Log::Warn("Desktop platform: cannot write {}", NotificationsPath());
}

// --- calls ---------------------------------------------------------------------------------------------

BridgeValue DesktopPlatformBackend::CallStatic(std::string_view m, const std::vector<BridgeValue>& args) {
  const Settings& s = settings_;
  if (m == "GetRemoteValueString") {
    auto it = s.remote.find(TextArg(args, 0));
    // An unknown key gives the empty value, not an empty text, so that a caller can tell an absent
    // setting from one set to nothing.
    return it == s.remote.end() ? BridgeValue{} : BridgeValue(it->second);
  }
  // The check on ad_ agrees with StartAd, which would ignore a request made while another
  // advertisement is running.
  if (m == "IsIncentivizedAdAvailableForTag") return s.rewardedAvailable && !ad_.active;
  if (m == "IsInterstitialAdAvailableForTag") return s.interstitialAvailable && !ad_.active;
  if (m == "IsStaticInterstitialAdAvailableForTag") return s.staticInterstitialAvailable && !ad_.active;
  if (m == "ShowIncentivizedAdForTag") {
    StartAd("Rewarded", true, TextArg(args, 0));
    return {};
  }
  if (m == "ShowInterstitialAdForTag") {
    StartAd("Interstitial", false, TextArg(args, 0));
    return {};
  }
  if (m == "ShowStaticInterstitialAdForTag") {
    StartAd("StaticInterstitial", false, TextArg(args, 0));
    return {};
  }
  if (m == "AnalyticsCustom" || m == "AnalyticsCustomSingleParam" || m == "UmengLevelStart" || m == "UmengLevelFail" ||
      m == "UmengLevelFinish" || m == "UmengSetUserLevel" || m == "ReYunTrackEvent") {
    AppendAnalytics(m, args);
    return {};
  }
  if (m == "AddLocalNotification") {
    Notification n{TextArg(args, 0), FloatArg(args, 1), {}};
    // The delay is turned into a clock time once, when the call arrives: 90 seconds asked for at
    // 10:00:00 are stored as 10:01:30. The entry is built first because its seconds are needed
    // here.
    n.fireAt = engine::DateTime::FormatStamp(
        engine::DateTime::AddSeconds(engine::Device::Current().LocalNowTicks(), n.seconds));
    notifications_.push_back(std::move(n));
    WriteNotifications();
    return {};
  }
  if (m == "ClearAllLocalNotifications") {
    notifications_.clear();
    WriteNotifications();
    return {};
  }
  if (m == "RegisterLocalNotification") {
    // The result travels through a callback and the return value stays empty; Login and the two
    // sharing calls below work the same way.
    SendCallback("callback_registerNotificationResult", "1");
    return {};
  }
  if (m == "Login") {
    SendCallback("callback_completeFacebookLogin", s.udid);
    return {};
  }
  if (m == "FBShareText" || m == "FBShareImage") {
    engine::Log::Info("Desktop platform: {} shared", m);
    SendCallback("callback_fbShareResult", "success");
    return {};
  }
  if (m == "GetChannel") return s.channel;
  if (m == "GetUDID") return s.udid;
  if (m == "GetAndroidSDKVersion") return s.osVersion;
  if (m == "IsLeaderboardSupported" || m == "IsNeedShowMoreGame") return false;
  if (m == "IsNeedShowPrivacy") return s.needShowPrivacy;
  if (m == "IsNeedShowFeedBack") return s.needShowFeedBack;
  if (m == "IsNeedShowLogout") return s.needShowLogout;
  if (m == "IsNeedShowAntiAddiction") return s.needShowAntiAddiction;
  if (m == "ShowPrivacy") {
    static constexpr const char* kPages[] = {"?", "privacy", "rules", "feedback"};
    // Only an int counts as the page type; a missing argument or another kind becomes 0. Values
    // outside 1 to 3 are logged as unknown, so the first entry of kPages just fills index 0 and
    // type 2 picks "rules".
    int type = args.empty() || !std::holds_alternative<int>(args[0]) ? 0 : std::get<int>(args[0]);
    engine::Log::Info("Desktop platform: the {} page was asked for", type >= 1 && type <= 3 ? kPages[type] : "unknown");
    return {};
  }
  if (m == "ShowLogout") {
    engine::Log::Info("Desktop platform: the logout page was asked for");
    return {};
  }
  if (m == "ShowAntiAddction") {
    engine::Log::Info("Desktop platform: the anti-addiction page was asked for");
    return {};
  }
  // These calls have no effect here beyond a log line with their arguments; listing them keeps
  // them from being reported as unknown methods below.
  if (m == "ShowBanner" || m == "HideBanner" || m == "TapticImpact" || m == "Share" || m == "SendEmail" ||
      m == "QuitApp" || m == "RateByUrl" || m == "ShowGifAds" || m == "HideGifAds" || m == "MoreGameClick" ||
      m == "ReportScoreToLeaderboard" || m == "ShowLeaderboard" || m == "ShowAchievement" || m == "ReportAchievement") {
    std::string text;
    for (const BridgeValue& v : args) text += (text.empty() ? "" : ", ") + BridgeValueText(v);
    engine::Log::Info("Desktop platform: {}({})", m, text);
    return {};
  }
  // Reached only when no name above matched. The caller gets the same empty value as from a call
  // without a result, so this warning is the only sign of a mistyped method name.
  engine::Log::Warn("Desktop platform: no method \"{}\"", m);
  return {};
}

}  // namespace game
