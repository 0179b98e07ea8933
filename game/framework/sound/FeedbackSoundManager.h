#pragma once
// The volumes of the feedback player's sounds (effects, interface, music), 0..1, set by the
// settings screen. Plain data per world.
namespace game {

class FeedbackSoundManager {
 public:
  static void SetEffectVolume(float v);
  static void SetUIVolume(float v);
  static void SetMusicVolume(float v);
  static float EffectVolume();
  static float UIVolume();
  static float MusicVolume();
};

}  // namespace game
