#pragma once
// What the holders of offered enemy bodies read of the stage being played: its number and
// the kinds its table row offers ("Soldier,Zombie"). The main stage manager registers its
// answer through SeamSlot<IOfferedEnemyStage>; without one there is no row and nothing is
// placed.
#include "game/framework/core/SeamSlot.h"

#include <string>

namespace game {

class IOfferedEnemyStage {
 public:
  virtual ~IOfferedEnemyStage() = default;
  virtual int CurrentStageNo() const { return 0; }
  // The row's adCharacter text; false when there is no current row.
  virtual bool GetAdCharacter(std::string& /*out*/) const { return false; }

  static IOfferedEnemyStage& Instance() {
    static IOfferedEnemyStage none;
    return SeamSlot<IOfferedEnemyStage>::GetOr(none);
  }
};

}  // namespace game
