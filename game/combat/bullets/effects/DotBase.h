#pragma once
// Damage over time on one struck actor (bleeding, sparks, oil), riding on the struck collider.
// It ticks at most once a frame for 1..dotDamage, of type Dot, for dotTime scaled seconds;
// then its particles stop, and the object goes once they have died.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"

namespace game {

class IHealth;

class DotBase : public engine::Component {
 public:
  float dotTime = 3;        // seconds it lasts
  int dotDamage = 1;        // upper bound of one tick
  float dotInterval = 0.1f; // seconds between ticks
  engine::Ref<engine::ParticleSystem> particle;

  engine::Ref<IHealth> _targetHealth;  // a gone target stops the effect
  bool IsActive = false;
  float _lastActiveTime = 0;  // toward the next tick
  float _passTime = 0;        // since the start

  // Starts damaging `target`; ignored while already active.
  void StartEffect(IHealth* target);

  void Start() override;
  void Update() override;

  static void Fields(engine::FieldList<DotBase>& f);

 private:
  void Tick();
  void StopEffect();
};

}  // namespace game
