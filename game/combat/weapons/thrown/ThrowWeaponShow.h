#pragma once
// Sits on the object a thrower holds in its hand: visible until the projectile leaves the
// hand, hidden until the throw animation has finished, then shown again.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class ThrowAttackAnimationEvent;

class ThrowWeaponShow : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  void Show();
  void Hide();

 private:
  engine::Ref<ThrowAttackAnimationEvent> _throwAttackAnimationEvent;
};

}  // namespace game
