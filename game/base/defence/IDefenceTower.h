#pragma once
// What the city defence asks of a tower (the towers implement it; the defence finds every
// one below its controller, in hierarchy order): its type, whether the campaign has opened
// it, its live rounds, a refresh of its level, and its stored rounds set after the offline
// charge. Without towers the defence charges nothing and sends no girls.
//
// The reload robot also reads how full a tower is and where its feeding zone stands, and
// walks there; the chains that carry rounds into the tower belong to the tower itself.
#include "game/data/types/GradesType.h"

namespace engine {
class Transform;
}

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
  // Rounds it can hold (0 while locked).
  virtual int MaxAmmoCount() const { return 0; }
  // Held / capacity, as last set with the count; a tower that holds nothing reads 0.
  virtual float AmmoSurplus() const { return 0; }
  // The middle of the tower's feeding zone; nullptr when it has none.
  virtual engine::Transform* FeedPoint() const { return nullptr; }
};

}  // namespace game
