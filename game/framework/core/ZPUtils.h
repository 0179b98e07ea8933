#pragma once
// The framework's utilities: its own click debounce, the language, the music switch of the
// settings screen, lookups and instantiation by resource path.
#include "engine/core/SceneObject.h"
#include "game/framework/core/QuindleUtils.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace game {

class ZPUtils {
 public:
  // The same rule as QuindleUtils::CanClick, on a map of its own ("click" here and there
  // are debounced separately).
  static bool CanClick(std::string_view key, float t);
  // The debounce rule both CanClick forms share: the first call for a key, or one more than
  // `t` seconds after the last accepted call, is accepted and stamped `now`.
  static bool Debounce(std::map<std::string, double, std::less<>>& lastTimes, std::string_view key, float t, double now);

  // The language in lower case ("english", "chinese", ...); "chinesesimplified" reads as
  // "chinese". It is the device's: a language set in the game (engine::Device::
  // SetLanguageOverride), else the GOOLER_LANGUAGE environment variable, else the locale
  // (LC_ALL, LC_MESSAGES, LANG).
  static std::string GetLanguage();

  // Note the inverted sense, which the settings screen relies on: true while the background
  // music is MUTED; any write flips the mute flag, whatever value is written.
  static bool IsOpenMusicEffect();
  static void SetIsOpenMusicEffect(bool ignored);
  // The flag is the sound player's (Sound2D); accessors installed here take its place (tests).
  // Without a world the stored flag "IsBackgroundMute" (1 = muted) is read and written directly.
  static void SetBackgroundMuteAccess(std::function<bool()> get, std::function<void(bool)> set);

  static engine::SceneObject* FindGameObjectByName(const engine::Transform* parent, std::string_view name) {
    return QuindleUtils::FindGameObjectByName(parent, name);
  }
  static engine::SceneObject* FindGameObjectByNameInAllChildren(const engine::Transform* parent, std::string_view name) {
    return QuindleUtils::FindGameObjectByNameInAllChildren(parent, name);
  }
  template <class T>
  static T* FindComponent(const engine::SceneObject* parent, std::string_view name) {
    return QuindleUtils::FindComponent<T>(parent, name);
  }
  // The prefab at `path`, instantiated without parent; nullptr when there is none.
  static engine::SceneObject* Instantiate(std::string_view path);

  // Lower case, with "chinesesimplified" read as "chinese".
  static std::string NormaliseLanguage(std::string_view language);
};

}  // namespace game
