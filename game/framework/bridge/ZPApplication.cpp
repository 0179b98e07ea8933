/*
 * Implements the part of the application object that is the same for every platform: setup, stored
 * switches, picture export, notification times and the reaction to callbacks. Awake() makes the
 * object findable and registers its callbacks before it reads the remote switches and routes
 * analytics to the bridge. Callbacks arrive as messages, update the reward flag, sound volume and
 * time pause where needed, and then raise the public events. Platform work goes through virtual
 * methods such as Share, AddLocalNotification and AnalyticsCustom.
 */
#include "game/framework/bridge/ZPApplication.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Device.h"
#include "engine/prefs/PrefsStore.h"
#include "game/framework/ads/AdTimePause.h"
#include "game/framework/analytics/Analytics.h"
#include "game/framework/analytics/AnalyticsService.h"
#include "game/framework/analytics/BridgeAnalyticsSink.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/Sound2D.h"
#include "game/framework/sound/Sound3D.h"
#include "game/framework/core/WorldStatics.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_STATIC
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cctype>

namespace game {

namespace {
// Kept per world through WorldStatics, so Find() answers for the current world; the Ref reads as
// none once the object is destroyed.
struct Current {
  engine::Ref<ZPApplication> app;
};

constexpr std::string_view kAdsDisableKey = "[AdsDisable]";
constexpr std::string_view kVibrateKey = "is_vibrate_on";
constexpr std::string_view kNotifyResultKey = "regRealNotifyResult";

// Ignores case and accepts 1 and 0 as well: "TRUE" gives true, while "yes" gives the fallback. The
// cast is needed because std::tolower is undefined for negative char values.
bool ParseRemoteBool(const std::string& text, bool fallback) {
  std::string t;
  for (char c : text) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (t == "true" || t == "1") return true;
  if (t == "false" || t == "0") return false;
  return fallback;
}

void SetListenerVolume(engine::World& world, float volume);
}  // namespace

bool ZPApplication::IsCallbackName(std::string_view method) {
  return std::find(kCallbackNames.begin(), kCallbackNames.end(), method) != kCallbackNames.end();
}

ZPApplication* ZPApplication::Find() {
  Current* c = WorldStatics::Current<Current>();
  return c ? c->app.Get() : nullptr;
}

float ZPApplication::saveTimeScale() const { return AdTimePause::SavedTimeScale(); }

// --- creation ---------------------------------------------------------------------------------

void ZPApplication::Awake() {
  // Done first, so Find() already works during the rest of Awake(). A later application object in
  // the same world replaces this one.
  WorldStatics::For<Current>(world()).app = this;
  object().SetName(std::string(kObjectName));
  RegisterCallbackMessages();
  QuindleUtils::AddMissingComponent<Sound2D>(&object());
  QuindleUtils::AddMissingComponent<Sound3D>(&object());
  InitRemoteSetting();
  // GameData::SendAnalyticsEvent reaches the bridge from now on.
  AnalyticsSink::SetCurrent(&BridgeAnalyticsSink::Shared());
  if (!transform().parent()) world().DontDestroyOnLoad(&object());
  isInitFinish = true;
}

void ZPApplication::OnDestroy() {
  // Our handle already reads as none here; another live application object keeps the sink.
  if (WorldStatics::For<Current>(world()).app.Get()) return;
  // Clears the sink only if it is still the bridge's own, so a different sink installed since then
  // stays current.
  if (&AnalyticsSink::Current() == &BridgeAnalyticsSink::Shared()) AnalyticsSink::SetCurrent(nullptr);
}

// The query is virtual, so an override can supply the values. The base version returns the
// default, which leaves banners off and ads on; unreadable text ends up the same way.
void ZPApplication::InitRemoteSetting() {
  CanShowBannerRemote = ParseRemoteBool(GetRemoteValueString("EnableBanner", "false"), false);
  CanAdsByRemote = ParseRemoteBool(GetRemoteValueString("CanAdsByRemote", "true"), true);
}

// Binds each callback name to a member. Keep the names in step with kCallbackNames: one missing
// here has no handler, and one missing there is refused by IsCallbackName().
void ZPApplication::RegisterCallbackMessages() {
  auto on = [this](std::string_view name, void (ZPApplication::*method)(const std::string&)) {
    RegisterMessage(std::string(name), [this, method](const engine::MessageArg& a) { (this->*method)(a.stringValue); });
  };
  auto onNoArg = [this](std::string_view name, void (ZPApplication::*method)()) {
    RegisterMessage(std::string(name), [this, method](const engine::MessageArg&) { (this->*method)(); });
  };
  on("callback_didShowAdWithTag", &ZPApplication::callback_didShowAdWithTag);
  on("callback_didHideAdWithTag", &ZPApplication::callback_didHideAdWithTag);
  on("callback_didCompleteAdWithTag", &ZPApplication::callback_didCompleteAdWithTag);
  on("callback_didFailToCompleteAdWithTag", &ZPApplication::callback_didFailToCompleteAdWithTag);
  on("callback_didClickAdWithTag", &ZPApplication::callback_didClickAdWithTag);
  on("callback_bannerWasClicked", &ZPApplication::callback_bannerWasClicked);
  on("callback_completeFacebookLogin", &ZPApplication::callback_completeFacebookLogin);
  onNoArg("callback_failedFacebookLogin", &ZPApplication::callback_failedFacebookLogin);
  onNoArg("callback_didInstallShortcut", &ZPApplication::callback_didInstallShortcut);
  on("callback_fbShareResult", &ZPApplication::callback_fbShareResult);
  on("callback_registerNotificationResult", &ZPApplication::callback_registerNotificationResult);
  onNoArg("callback_registerNotification_launch", &ZPApplication::callback_registerNotification_launch);
}

// --- defaults -----------------------------------------------------------------------------------

std::string ZPApplication::GetRemoteValueString(const std::string&, const std::string& defaultValue) {
  return defaultValue;
}

// Goes further than SetAdsDisable(true): it also hides the banner, through the platform's
// override.
void ZPApplication::DisableAds() {
  engine::Prefs::SetInt(kAdsDisableKey, 1);
  engine::Prefs::Save();
  HideBanner();
}

void ZPApplication::OnMiniMoreGameClick(const std::string& url) { engine::Log::Info("OnMiniMoreGameClick:{}", url); }

// --- settings -----------------------------------------------------------------------------------

bool ZPApplication::AdsDisable() const { return engine::Prefs::GetInt(kAdsDisableKey, 0) != 0; }

void ZPApplication::SetAdsDisable(bool disable) {
  engine::Prefs::SetInt(kAdsDisableKey, disable ? 1 : 0);
  engine::Prefs::Save();
}

// Reads the store on first use and then answers from tapticImpact_; a missing key counts as on.
bool ZPApplication::CanTapticImpact() {
  if (tapticImpact_ == -1) tapticImpact_ = engine::Prefs::GetInt(kVibrateKey, 1);
  return tapticImpact_ == 1;
}

// Cache and store must change together, since CanTapticImpact() does not look at the store again
// after its first read.
void ZPApplication::ChangeTapticImpact(bool enable) {
  tapticImpact_ = enable ? 1 : 0;
  engine::Prefs::SetInt(kVibrateKey, tapticImpact_);
}

// --- sharing --------------------------------------------------------------------------------------

std::string ZPApplication::SharedImagePath() {
  return engine::AppPaths::DataDirectory() + std::string(kSharedImageFile);
}

namespace {
bool WritePicture(const ZPApplication::Picture& p, const std::string& path) {
  // RGBA needs width * height * 4 bytes, so a 2x2 picture needs 16; a longer buffer passes and its
  // tail is ignored. Widening to size_t before multiplying keeps large sizes from overflowing int.
  if (p.width <= 0 || p.height <= 0 || p.rgba.size() < static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4) {
    engine::Log::Error("Share: the picture is empty or short ({}x{}, {} bytes)", p.width, p.height, p.rgba.size());
    return false;
  }
  // The last argument is the row stride in bytes; rows are packed without padding, hence width *
  // 4.
  if (!stbi_write_png(path.c_str(), p.width, p.height, 4, p.rgba.data(), p.width * 4)) {
    engine::Log::Error("Share: cannot write {}", path);
    return false;
  }
  return true;
}
}  // namespace

void ZPApplication::Share(const std::string& imagePath) { Share(std::string(), imagePath); }

void ZPApplication::Share(const Picture& picture) { Share(std::string(), picture); }

void ZPApplication::Share(const std::string& text, const Picture& picture) {
  std::string path = SharedImagePath();
  // A failed write stops here, so an older picture left at this path is not shared in its place.
  if (!WritePicture(picture, path)) return;
  Share(text, path);
}

void ZPApplication::FBShareImage(const std::string& hashTag, const Picture& picture, ShareCallback shareCallback) {
  std::string path = SharedImagePath();
  // On a failed write the share ends here and shareCallback is not called.
  if (!WritePicture(picture, path)) return;
  FBShareImage(hashTag, path, std::move(shareCallback));
}

// --- analytics ----------------------------------------------------------------------------------

void ZPApplication::SendAnalyticsEvent(std::string_view eventName, const AnalyticsParams& parameters) {
  world().Service<AnalyticsService>().CustomEvent(eventName, &parameters);
  AnalyticsCustom(eventName, &parameters);
}

void ZPApplication::SendAnalyticsEvent(std::string_view eventName, std::string_view key, const AnalyticsValue& value) {
  AnalyticsParams parameters;
  parameters.Add(key, value);
  SendAnalyticsEvent(eventName, parameters);
}

void ZPApplication::SendAnalyticsEvent(std::string_view eventName) {
  world().Service<AnalyticsService>().CustomEvent(eventName, nullptr);
  AnalyticsCustom(eventName, nullptr);
}

// --- local notifications -----------------------------------------------------------------------

// Next-day notice: 24 h from now in the day, at 22:00 when scheduled at night. Then three
// at 12:15 and three at 18:15 on alternate days; scheduled after midnight but before 6:00,
// "tomorrow" still counts as today.
void ZPApplication::AddCommonLocalNotifications(const std::string& morrowMsg, const std::string& day357Msg,
                                                const std::string& day468Msg) {
  using engine::DateTime;
  const int64_t now = engine::Device::Current().LocalNowTicks();
  const int64_t today = DateTime::Date(now);
  const int hour = DateTime::Fields(now).hour;
  // Seconds from now to h:m on the date dayOffset days after today, fractions cut off. At 10:00,
  // at(2, 12, 15) is 50 h 15 min, or 180900.
  auto at = [&](int dayOffset, int h, int m) {
    int64_t target = today + dayOffset * DateTime::kTicksPerDay + h * DateTime::kTicksPerHour + m * DateTime::kTicksPerMinute;
    return static_cast<float>((target - now) / DateTime::kTicksPerSecond);
  };
  const bool early = hour < 6;

  // Hours 6 to 22 give exactly one day. At 02:00 the notice falls at 22:00 on the same date, 72000
  // s away; at 23:00 it falls at 22:00 on the next date, 82800 s away.
  float morrow = hour >= 6 && hour <= 22 ? 86400.f : early ? at(0, 22, 0) : at(1, 22, 0);
  AddLocalNotification(getRandomString(morrowMsg), morrow);
  // Before 6:00 each offset drops by one, so at 02:00 the first of these is at(1, 12, 15), or
  // 123300 s away. The text is drawn anew for each notice, so an alternative can repeat.
  for (int d : {2, 4, 6}) AddLocalNotification(getRandomString(day357Msg), at(early ? d - 1 : d, 12, 15));
  for (int d : {3, 5, 7}) AddLocalNotification(getRandomString(day468Msg), at(early ? d - 1 : d, 18, 15));
}

std::string ZPApplication::getRandomString(const std::string& str) {
  static constexpr std::string_view kSep = "|||";
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    size_t p = str.find(kSep, start);
    if (p == std::string::npos) {
      // The rest after the last separator is a piece too, so the list is never empty: an empty
      // string gives one empty piece, and "a|||" gives "a" and an empty one.
      pieces.push_back(str.substr(start));
      break;
    }
    pieces.push_back(str.substr(start, p - start));
    start = p + kSep.size();
  }
  if (pieces.size() == 1) return pieces.front();
  return pieces[static_cast<size_t>(QuindleUtils::RandomInt(0, static_cast<int>(pieces.size()) - 1))];
}

// Only the input is lowercased, so the table must stay in lower case. Comparing lengths first
// keeps "oppo" from matching "oppo_mini" and the index within both texts. "OPPO" gives
// Channel::oppo; an unlisted name gives unknown.
ZPApplication::Channel ZPApplication::ParseChannel(std::string_view text) {
  static constexpr std::pair<std::string_view, Channel> kNames[] = {
      {"ios_appstore", Channel::ios_appstore}, {"android_googleplay", Channel::android_googleplay},
      {"oppo", Channel::oppo},                 {"vivo", Channel::vivo},
      {"m4399", Channel::m4399},               {"zephon", Channel::zephon},
      {"oppo_mini", Channel::oppo_mini},       {"unknown", Channel::unknown}};
  for (const auto& [name, value] : kNames) {
    if (name.size() != text.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(text[i])) == static_cast<unsigned char>(name[i]);
    if (same) return value;
  }
  return Channel::unknown;
}

// --- callbacks -------------------------------------------------------------------------------------

void ZPApplication::callback_didShowAdWithTag(const std::string& tag) {
  engine::Log::Info("NAV-callback_didShowAdWithTag{}", tag);
  // Drops the result of the previous advertisement. Flag, volume and pause are set before the
  // event is raised, so listeners find the game already muted and paused.
  hasGettedADRewards_ = false;
  SetListenerVolume(world(), 0);
  AdTimePause::Begin(world());
  onDidShowAd.Invoke();
}

void ZPApplication::callback_didHideAdWithTag(const std::string& tag) {
  engine::Log::Info("NAV-callback_didHideAdWithTag{}", tag);
  // Sets full volume, whatever it was before the show. The reward flag is left alone, so
  // onDidHideAd listeners can still read it.
  SetListenerVolume(world(), 1);
  AdTimePause::End(world());
  onDidHideAd.Invoke();
}

void ZPApplication::callback_didCompleteAdWithTag(const std::string& tag) {
  engine::Log::Info("NAV-callback_didCompleteAdWithTag{}", tag);
  // Set before the event, so listeners that ask HasGettedADRewards() get true. Volume and pause
  // stay as they are until the hide callback.
  hasGettedADRewards_ = true;
  onDidCompleteAdRewards.Invoke();
}

void ZPApplication::callback_didFailToCompleteAdWithTag(const std::string& tag) {
  engine::Log::Info("NAV-callback_didFailToCompleteAdWithTag{}", tag);
  hasGettedADRewards_ = false;
  onDidCompleteAdRewardsFailed.Invoke();
}

void ZPApplication::callback_didClickAdWithTag(const std::string& tag) {
  engine::Log::Info("NAV-callback_didClickAdWithTag{}", tag);
  onADWasClicked.Invoke();
}

void ZPApplication::callback_bannerWasClicked(const std::string& tag) {
  engine::Log::Info("NAV-callback_bannerWasClicked{}", tag);
  onBannerWasClicked.Invoke();
}

void ZPApplication::callback_completeFacebookLogin(const std::string& userId) {
  engine::Log::Info("NAV-callback_completeFacebookLogin");
  onFacebookLogin.Invoke(true, userId);
}

// Raises the same event as a successful login, with false and an empty id.
void ZPApplication::callback_failedFacebookLogin() {
  engine::Log::Info("NAV-callback_failedFacebookLogin");
  onFacebookLogin.Invoke(false, std::string());
}

void ZPApplication::callback_didInstallShortcut() { onInstallShortcutSuccess.Invoke(); }

void ZPApplication::callback_fbShareResult(const std::string& result) {
  engine::Log::Info("callback_fbShare_Result :{}", result);
  // Calling an empty std::function would throw, hence the check. The callback is kept afterwards,
  // so a further result reaches it again.
  if (mShareCallback) mShareCallback(result);
}

void ZPApplication::callback_registerNotificationResult(const std::string& result) {
  // Only the first valid result is reported: the key written below blocks later ones. Text other
  // than "1" or "0" returns without writing it, so a later valid answer still counts.
  if (engine::Prefs::HasKey(kNotifyResultKey)) return;
  if (result != "1" && result != "0") return;
  const bool granted = result == "1";
  SendAnalyticsEvent("regRealNotifyResult", "result", granted);
  engine::Prefs::SetInt(kNotifyResultKey, granted ? 1 : 0);
}

void ZPApplication::callback_registerNotification_launch() { SendAnalyticsEvent("regNotifyLanuch"); }

namespace {
void SetListenerVolume(engine::World& world, float volume) { world.Service<engine::AudioSystem>().SetMasterVolume(volume); }
}  // namespace

}  // namespace game
