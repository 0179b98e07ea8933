#pragma once
// The haptics switch of the run: the vibration setting turns it on at start-up and from the
// settings panel; presets (a button's light tick, a failure buzz) play only while it is on.
// What played is kept per world, so tests read it; a phone build hands it to the vibrator.
#include <vector>

namespace game {

enum class HapticTypes : int { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, RigidImpact };

class Haptics {
 public:
  static bool Enabled();
  static void SetEnabled(bool enabled);
  static void Haptic(HapticTypes type);
  static const std::vector<HapticTypes>& Played();
};

}  // namespace game
