#pragma once
// The haptics player: presets by kind and one global switch (the vibration setting). Kept as
// plain data per world, so that tests read what was played; a phone build sends the presets
// to the device's vibrator.
#include <vector>

namespace game {

enum class HapticTypes : int { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

class Haptics {
 public:
  static void SetHapticsActive(bool active);
  static bool HapticsActive();
  // Played only while active.
  static void Haptic(HapticTypes type);
  // Presets played so far in this world (tests).
  static const std::vector<HapticTypes>& Played();
};

}  // namespace game
