#pragma once
// The framework's face of the sound settings, with the two hooks that turn a sound key into
// a clip (the application points them at Sound2DKey2AudioProxy).
#include <functional>
#include <string>

namespace game {

// (key, clip path out, loop out, delay out, volume out); false when the key is unknown.
using EventKey2AudioInfo = std::function<bool(const std::string& key, std::string& clipResName, bool& isLoop,
                                              float& delay, float& volume)>;
using EventKey2AudioInfoNoParam = std::function<bool(const std::string& key, std::string& clipResName)>;

class SampleSound2D {
 public:
  static bool IsSoundEffectMute();
  static void SetIsSoundEffectMute(bool mute);
  static bool IsBackgroundMute();
  static void SetIsBackgroundMute(bool mute);

  static EventKey2AudioInfo OnKey2Audio;
  static EventKey2AudioInfoNoParam OnKey2AudioNoParam;
};

}  // namespace game
