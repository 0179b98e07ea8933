#pragma once
// The game's positional sound player, on the application object: each effect is its own
// object ("Audio", or the key) at a world position, destroyed the frame after its clip ends.
// Shares the effect mute switch of Sound2D. Ids count up from 1, apart from Sound2D's.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioSource;
}

namespace game {

class Sound3D : public engine::Component {
 public:
  static Sound3D* instance();

  static int PlayEffect(const engine::Vec3& pos, std::string_view clipResName) {
    return PlayEffect(pos, clipResName, 5, false, 0, 1, "");
  }
  static int PlayEffect(const engine::Vec3& pos, std::string_view clipResName, float minDistance) {
    return PlayEffect(pos, clipResName, minDistance, false, 0, 1, "");
  }
  static int PlayEffect(const engine::Vec3& pos, std::string_view clipResName, float minDistance, float delay) {
    return PlayEffect(pos, clipResName, minDistance, false, delay, 1, "");
  }
  static int PlayEffect(const engine::Vec3& pos, std::string_view clipResName, float minDistance, bool isLoop,
                        float delay, float volume, std::string_view key);

  static engine::AudioSource* QueryEffect(int id);
  static float GetEffectTime(int id);
  static bool IsEffectPlaying(int id);

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  std::vector<int> mWaitRemoveList;
};

}  // namespace game
