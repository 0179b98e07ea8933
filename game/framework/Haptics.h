#pragma once
// The haptics switch of the run: the vibration setting turns it on at start-up and from the
// settings panel; hit feedback asks for impacts only while it is on.
namespace game {

class Haptics {
 public:
  static bool Enabled();
  static void SetEnabled(bool enabled);
};

}  // namespace game
