#pragma once
// Anything that can be hit: weapons, bullets, explosions and ground effects hurt it only
// through TakeDamage, and health bars read its two numbers.
//
//   if (IHealth* h = IHealth::Find(*collider)) h->TakeDamage(hit);
#include "game/combat/actor/HitBoxData.h"

namespace engine {
class Collider;
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class IHealth {
 public:
  virtual ~IHealth() = default;
  virtual engine::Transform* Owner() const = 0;
  virtual int MaxHp() const = 0;
  virtual int CurrentHp() const = 0;
  virtual void TakeDamage(const HitBoxData& hit) = 0;

  // The health a hit on this collider reaches: the one on the collider's own object, else
  // the nearest one among its ancestors; nullptr when there is none (the hit does nothing).
  // An attack that may touch several colliders of one actor keeps its own list of the
  // healths it struck.
  static IHealth* Find(const engine::Collider& collider);
  static IHealth* Find(const engine::SceneObject& struck);
};

}  // namespace game
