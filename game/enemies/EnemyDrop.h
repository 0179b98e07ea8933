#pragma once
// What a dying enemy leaves behind, by the scene and the mode being played:
// - "MainStage" and "SurviveStage" (the enemy on screen, not released by the player): a
//   boss drops the key; others draw resources, then in the main stage a small weapon (sure
//   once enough kills went without one), and an item when no weapon came;
// - "LearningScene" (same conditions): 1 to 3 diamonds;
// - Crazy mode (released bodies too), except its stage boss: resources, and only when some
//   came, a weapon box from a boss or, 11 times in 100, an item from any other enemy;
// - anywhere else nothing.
// Every drop is thrown from the enemy's position through the scene's loot control.
#include "engine/core/Math.h"

namespace game {

class EnemyDrop {
 public:
  struct Dying {
    engine::Vec3 position{0};
    int resLevel = 1;  // the reward level
    bool isBoss = false;
    bool isCrazyStageBoss = false;
    bool isCancelControl = false;  // the player left its body
    bool objectActive = true;      // its object was active when it died
  };

  static void Throw(const Dying& dying);
};

}  // namespace game
