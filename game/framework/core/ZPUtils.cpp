#include "game/framework/core/ZPUtils.h"

#include "game/framework/sound/SampleSound2D.h"
#include "game/framework/core/WorldStatics.h"

#include <cctype>
#include <map>

#include "engine/platform/Device.h"
#include "engine/prefs/PrefsStore.h"

namespace game {
namespace {

struct ZPUtilsState {
  std::map<std::string, double, std::less<>> s_canClickLastTimeMap;
};

struct MuteAccess {
  std::function<bool()> get;
  std::function<void(bool)> set;
};
MuteAccess& Mute() {
  static MuteAccess m;
  return m;
}

constexpr const char* kBackgroundMuteKey = "IsBackgroundMute";

}  // namespace

bool ZPUtils::CanClick(std::string_view key, float t) {
  engine::World* world = engine::World::Current();
  if (!world) return false;
  return Debounce(WorldStatics::For<ZPUtilsState>(*world).s_canClickLastTimeMap, key, t,
                  world->time().realtimeSinceStartup());
}

bool ZPUtils::Debounce(std::map<std::string, double, std::less<>>& map, std::string_view key, float t, double now) {
  auto it = map.find(key);
  if (it == map.end()) {
    // The key is copied only the first time: callers poll it every frame.
    map.emplace(std::string(key), now);
    return true;
  }
  if (now - it->second > t) {
    it->second = now;
    return true;
  }
  return false;
}

std::string ZPUtils::NormaliseLanguage(std::string_view language) {
  std::string s(language);
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (s == "chinesesimplified") return "chinese";
  return s;
}

std::string ZPUtils::GetLanguage() {
  // The player's (or the command line's) choice wins over whatever device is installed.
  const std::string& chosen = engine::Device::LanguageOverride();
  return NormaliseLanguage(chosen.empty() ? engine::Device::Current().SystemLanguage() : chosen);
}

bool ZPUtils::IsOpenMusicEffect() {
  if (Mute().get) return Mute().get();
  // The sound player caches the flag and mutes the music it plays: go through it whenever
  // there is a world, or a switch would leave the music playing and the cache stale.
  if (engine::World::Current()) return SampleSound2D::IsBackgroundMute();
  return engine::Prefs::GetInt(kBackgroundMuteKey, 0) == 1;
}

void ZPUtils::SetIsOpenMusicEffect(bool) {
  const bool muted = IsOpenMusicEffect();
  if (Mute().set) {
    Mute().set(!muted);
    return;
  }
  if (engine::World::Current()) {
    SampleSound2D::SetIsBackgroundMute(!muted);
    return;
  }
  engine::Prefs::SetInt(kBackgroundMuteKey, muted ? 0 : 1);
}

void ZPUtils::SetBackgroundMuteAccess(std::function<bool()> get, std::function<void(bool)> set) {
  Mute().get = std::move(get);
  Mute().set = std::move(set);
}

engine::SceneObject* ZPUtils::Instantiate(std::string_view path) {
  engine::World* world = engine::World::Current();
  return world ? world->Instantiate(path, nullptr) : nullptr;
}

}  // namespace game
