#pragma once
// The pause of the game while an advertisement is on screen: the show saves the time scale
// and sets it to 0, the hide restores it. A time-scale change that game code asks for while
// the pause is in force (a real-time slow-motion reset firing behind the advertisement, for
// example) does not un-pause the game: it becomes the scale that the hide restores.
// Per world.
#include "engine/core/World.h"

namespace game {

class AdTimePause {
 public:
  // The show. A second show before the hide keeps the scale saved by the first.
  static void Begin(engine::World& world);
  // The hide: the saved scale again (and the fixed step, if game code asked for one meanwhile).
  static void End(engine::World& world);
  static bool InForce();
  // The scale the hide restores (1 before any advertisement).
  static float SavedTimeScale();
  // Every time-scale change of game code asks here first. While the pause is in force the
  // request is kept for the hide and the answer is true: the caller changes nothing now.
  static bool Defer(float timeScale, float fixedDeltaTime);
};

}  // namespace game
