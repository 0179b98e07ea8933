#pragma once
// Sound keys to clips through the SoundTemplate table; installed as SampleSound2D's hooks.
#include <string>

namespace game {

class Sound2DKey2AudioProxy {
 public:
  // The row's ClipPath, IsLoop, Delay and volume; false (outputs untouched) for an unknown key.
  static bool OnKey2Audio(const std::string& key, std::string& clipResName, bool& isLoop, float& delay, float& volume);
  static bool OnKey2AudioNoParam(const std::string& key, std::string& clipResName);
  // Points SampleSound2D's hooks here.
  static void Install();
};

}  // namespace game
