#pragma once
// A burning or poisonous zone on the ground: every actor of its layers standing in its trigger
// takes `damage` at most once per effectTime real seconds. A zone left by a bullet burns for
// the bullet's continueTime (scaled) and then goes out; a zone placed in a scene with
// IsFireForever never does. Zones of bullets come from the world's pool and go back to it once
// their flames have died down.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/LayerMask.h"
#include "engine/core/PrefabPool.h"
#include "engine/core/Ref.h"
#include "engine/physics/IPhysicsListener.h"
#include "game/combat/bullets/BulletData.h"
#include "game/data/types/DamageType.h"

#include <cstdint>
#include <unordered_map>

namespace game {

class GroundEffectBase : public engine::Component, public engine::IPhysicsListener, public engine::IPoolReset {
 public:
  engine::LayerMask ActiveLayerMask;     // the layers it hurts
  int damage = 10;                       // per tick
  float fireTime = 5;                    // seconds of burning left
  bool IsFireForever = false;
  engine::Ref<engine::SceneObject> indicatorGo;  // ground marker hidden when it goes out
  game::DamageType DamageType = game::DamageType::Fire;
  float effectTime = 0.5f;               // real seconds between two hits on one actor
  bool isFireout = false;
  bool IsFiring = false;                 // the burn time counts down
  // Real time of the last accepted hit, by the struck health's instance id.
  std::unordered_map<uint64_t, double> mLastHitTimeDict;

  static constexpr float kRemoveDelay = 5;  // seconds the flames take to die down

  // A zone left by a thrown bullet: its side mask, direct damage, burn time and size.
  void InitByBulletData(const BulletData& data);
  void FireOut();

  void Awake() override;
  void Update() override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnPoolReset() override;
  void OnPoolSpawn() override;

  static void Fields(engine::FieldList<GroundEffectBase>& f);
};

}  // namespace game
