#pragma once
// What the city defence asks of a tower (the towers implement it; the defence finds every
// one below its controller, in hierarchy order): its type, whether the campaign has opened
// it, its live rounds, a refresh of its level, and its stored rounds set after the offline
// charge. Without towers the defence charges nothing and sends no girls.
#include "game/data/types/GradesType.h"

namespace game {

class IDefenceTower {
 public:
  virtual ~IDefenceTower() = default;
  virtual GradesType TowerType() const = 0;
  virtual bool Unlocked() const = 0;
  virtual int AmmoCount() const = 0;
  virtual void UpdateLevel() = 0;
  // The live count (and its saved mirror) becomes `stored`.
  virtual void SetAmmo(int stored) = 0;
};

}  // namespace game
