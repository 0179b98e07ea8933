/*
 * Runs timed damage as a small state machine: StartEffect arms it with a target, Update advances
 * two timers and Tick deals the damage. StopEffect is the way out, reached when time runs out or
 * the target is gone. With particles, removal is left to the Destroy stop action set in Start.
 */
#include "game/combat/bullets/effects/DotBase.h"

#include "engine/core/World.h"
#include "game/combat/actor/IHealth.h"
#include "game/framework/core/QuindleUtils.h"

namespace game {

namespace {
const bool kRegistered = engine::RegisterComponent<DotBase>("DotBase");
}

void DotBase::Fields(engine::FieldList<DotBase>& f) {
  f.Field("dotTime", &DotBase::dotTime)
      .Field("dotDamage", &DotBase::dotDamage)
      .Field("dotInterval", &DotBase::dotInterval)
      .Field("particle", &DotBase::particle);
}

void DotBase::Start() {
  if (engine::ParticleSystem* p = particle.Get()) p->stopAction = engine::ParticleStopAction::Destroy;
}

void DotBase::StartEffect(IHealth* target) {
  if (IsActive) return;
  _targetHealth = target;
  IsActive = true;
  if (engine::ParticleSystem* p = particle.Get()) p->Play();
}

void DotBase::Update() {
  if (!IsActive) return;
  const float dt = world().time().deltaTime();
  _lastActiveTime += dt;
  _passTime += dt;
  if (_passTime > dotTime) StopEffect();  // this frame's tick still runs
  if (_lastActiveTime >= dotInterval) {
    Tick();
    // Subtracting keeps the remainder: with an interval of 0.1 and a frame of 0.25 seconds, one
    // tick runs and 0.15 carries over to the next frame.
    _lastActiveTime -= dotInterval;
  }
}

void DotBase::Tick() {
  IHealth* target = _targetHealth.Get();
  if (!target) {
    StopEffect();
    return;
  }
  HitBoxData hit;
  hit.dmg = QuindleUtils::RandomInt(1, dotDamage);
  hit.damageType = DamageType::Dot;
  target->TakeDamage(hit);
}

// Update and Tick can both call this in one frame, hence the check for an object already
// destroyed.
void DotBase::StopEffect() {
  IsActive = false;
  if (engine::ParticleSystem* p = particle.Get()) {
    p->Stop();
  } else if (!object().destroyed()) {
    world().Destroy(&object());  // nothing would remove it once done
  }
}

}  // namespace game
