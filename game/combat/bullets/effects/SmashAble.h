#pragma once
// Ramming, on vehicle bodies and the race car: it hurts the enemies the vehicle runs into
// (each at most once per 0.2 real seconds), breaks the buildings it crashes into, and in the
// Race mode reports both to the race car.
#include "engine/camera/ImpulseSource.h"
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/physics/IPhysicsListener.h"

#include <string_view>

namespace game {

class IProp;
class IRacePlayer;
class PropHolder;

class SmashAble : public engine::Component, public engine::IPhysicsListener {
 public:
  engine::PrefabRef mHitItemEffect;   // at a crash into a building
  engine::PrefabRef mHitEnemyEffect;  // at a crash into an enemy
  engine::Ref<engine::ImpulseSource> _impulseSource;
  engine::Ref<IProp> _iProp;
  engine::Ref<PropHolder> _propHolder;
  engine::Ref<IRacePlayer> _racePlayer;  // looked up in the Race mode only

  static constexpr float kRamInterval = 0.2f;    // real seconds per target
  static constexpr float kSoundInterval = 0.05f;
  static constexpr int kRaceDamage = 99999;
  static constexpr float kHitBack = 3;
  static constexpr std::string_view kSound = "Audio/carAttack";
  static constexpr std::string_view kCarEffect = "Effect/Prefabs/Car_exploeive_once";
  static constexpr std::string_view kZombieEffect = "Effect/Prefabs/Zombie_Hit_once";

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  static void Fields(engine::FieldList<SmashAble>& f);

 private:
  void CrashIntoBuilding(const engine::Collision& collision);
  // False when the throttle turned the ram away.
  bool RamEnemy(const engine::Collision& collision);
  void Shake();
  void PlayCrashSound();
};

}  // namespace game
