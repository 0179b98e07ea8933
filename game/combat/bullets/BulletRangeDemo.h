#pragma once
// Drives the bullet range scene: each lane fires its bullet template from its muzzle on a
// cycle, filling the launch data as a weapon would, so that every kind flies, strikes and
// ends where it can be watched (and measured by the headless scenario). The range is also
// the scene's enemy container, so homing bullets find its dummies.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/combat/actor/IEnemyContainer.h"
#include "game/combat/bullets/BulletData.h"
#include "game/data/props/ValueCurve.h"
#include "game/data/types/GameConstant.h"

#include <memory>
#include <vector>

namespace game {

class BulletContinueBase;
class RangeDummy;

class BulletRangeDemo : public engine::Component, public IEnemyContainer {
 public:
  struct Lane {
    engine::PrefabRef bullet;
    engine::Ref<engine::Transform> muzzle;
    engine::Ref<engine::Transform> aim;  // set: an aimed throw onto it
    float interval = 1;                  // seconds between shots (a stream's on and off time)
    float firstShot = 0.2f;              // seconds before the first
    bool stream = false;                 // the template is a particle stream held here
    UserType side = UserType::Player;
    int damage = 1;
    float knockBack = 0;
    float explosionRadius = 0;
    int explosionDamage = 0;
    int pierce = 0;
    bool follow = false;
    bool smallWeapon = false;
    float groundEffectRange = 0;
    float continueTime = 0;
    float attackRange = 8;               // a stream's particle speed
    static void Fields(engine::FieldList<Lane>& f);
  };

  std::vector<Lane> lanes;
  std::vector<engine::Ref<RangeDummy>> dummies;
  ValueCurve followCurve;  // homing strength by age
  bool running = true;

  // Shots fired so far, over all lanes.
  int shots() const { return shots_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  IEnemy* GetNearestTarget(const engine::Vec3& position, float range, const IEnemy* excludeEnemy) override;

  static void Fields(engine::FieldList<BulletRangeDemo>& f);

 private:
  struct LaneState {
    float timer = 0;
    bool on = false;
    engine::Ref<BulletContinueBase> stream;
  };
  void Fire(const Lane& lane);
  BulletData DataFor(const Lane& lane) const;

  std::vector<LaneState> state_;
  std::shared_ptr<const ValueCurve> curve_;
  int shots_ = 0;
};

}  // namespace game
