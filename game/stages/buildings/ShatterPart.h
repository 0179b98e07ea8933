#pragma once
// One fragment of a broken building: a kinematic body on the "Shatter" layer that stands
// until a hit takes its life, its support below goes or its group flies apart. Loose, it
// moves to "ShatterActive", waits until it has come to rest, shrinks away and is destroyed.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/combat/bullets/IShatterPart.h"

#include <array>

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class ShatterMain;

class ShatterPart : public engine::Component, public IShatterPart {
 public:
  static constexpr int kHitDamage = 110;
  static constexpr float kHitImpulse = 30;     // along the hit direction
  static constexpr float kRandomImpulse = 20;  // along a random unit vector
  static constexpr int kSupportSlots = 10;

  int life = 100;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::Collider> co;
  engine::Ref<ShatterMain> shatterMain;
  std::array<engine::Collider*, kSupportSlots> overlapCollider{};  // support test scratch
  bool isDestroy = false;

  void Awake() override;

  void HitByRaycast(const engine::Vec3& hitPoint, const engine::Vec3& direction, float delayTime) override;
  engine::Co HitByRaycastCo(engine::Vec3 hitPoint, engine::Vec3 direction, float delayTime);

  // Breaks loose with a random push (its group flies apart).
  void ShatterFly();
  // Breaks loose and falls under gravity, costing its group a life.
  void ShatterDown();
  // Falls when nothing on the "Shatter" layer lies right under it.
  void CheckIndependent();
  bool IsLoose() const;

  static void Fields(engine::FieldList<ShatterPart>& f);

 private:
  engine::Co ShatterDestroy();
  engine::Vec3 RandomUnit() const;
  void BreakLoose();
};

}  // namespace game
