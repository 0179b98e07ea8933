#pragma once
// The base of every bullet: a short-lived object a weapon, the drone or a boss makes from a
// template at a muzzle, pointing along the muzzle's forward direction. After InitBullet it
// runs by itself: it moves once per physics step, sweeps the stretch it is about to cross,
// hurts what it strikes through IHealth::TakeDamage, reacts to walls, ground and breakable
// buildings, and ends.
//
//   BulletBase* b = BulletPool::Spawn(mBulletGo, muzzle.position(), muzzle.rotation());
//   if (b) {
//     b->SetHitCallback(Callback(this, &WeaponBase::HideTarget));
//     b->InitBullet(UserType::Player, muzzle.forward(), data);
//   }
//
// Ending goes through DestroySelf, which hands pooled bullets back to their pool (with the
// same delay) and destroys the others. Clocks: flight per physics step, the life timer and
// the end delays on scaled time, so all of it stands still at time scale 0.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/LayerMask.h"
#include "engine/core/PrefabPool.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/combat/actor/HitBoxData.h"
#include "game/combat/bullets/BulletData.h"
#include "game/data/types/GameConstant.h"
#include "game/framework/core/Callback.h"
#include "game/framework/sound/FeedbackPlayer.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace game {

class IEnemy;
class IHealth;
class IRacePlayer;

class BulletBase : public engine::Component, public engine::IPoolReset {
 public:
  static constexpr int kSweepCapacity = 300;
  static constexpr int kOverlapCapacity = 100;

  // --- configured on the template --------------------------------------------------
  engine::LayerMask mFromPlayerLayerMask;  // what a player-side bullet may hit
  engine::LayerMask mFromEnemyLayerMask;   // what an enemy-side bullet may hit
  float startSpeed = 10;                   // m/s
  float maxLifeTime = 5;                   // seconds; <= 0: no limit
  int damage = 1;
  engine::PrefabRef mEffectHitWall;        // at a wall or ground hit
  engine::PrefabRef mEffectHitBody;        // at a body hit
  engine::Ref<FeedbackPlayer> flyFeedbacks;  // played when a player's bullet is launched
  engine::Ref<FeedbackPlayer> hitFeedbacks;  // configured; nothing plays it

  // --- state of one flight -----------------------------------------------------------
  BulletData mBulletData;                  // this bullet's copy
  Callback<> OnHitCallBack;                // once, when the bullet ends on a hit
  engine::Vec3 startVelocity{0};
  engine::Ref<IRacePlayer> _racePlayer;    // the race car that fired it (Race mode only)
  float mTimeElapse = 0;                   // age in scaled seconds

  // Launch: called once by the creator, right after making the bullet at the muzzle.
  // `lookAt` is the launch direction as the creator sees it; the base flies along its own
  // forward direction instead.
  virtual void InitBullet(UserType from, const engine::Vec3& lookAt, const BulletData& bulletData);
  virtual void InitSub() {}
  virtual void UpdateBulletMove() {}
  virtual void CheckHit(float /*moveDistance*/) {}

  void SetHitCallback(Callback<> callback) { OnHitCallBack = std::move(callback); }
  // Calls OnHitCallBack, then ends the bullet after `destroyTime` scaled seconds.
  void OnHitDestroy(float destroyTime);
  // Ends the bullet now or after `delay` scaled seconds: back to its pool when it came from
  // one, else destroyed.
  void DestroySelf(float delay = 0);

  UserType GetUserType() const { return userType_; }
  void SetUserType(UserType t) { userType_ = t; }
  uint32_t ActiveLayerMask() const { return activeLayerMask_; }
  void SetActiveLayerMask(uint32_t m) { activeLayerMask_ = m; }
  // Healths this bullet already damaged, by instance id (they are not damaged again).
  const std::vector<uint64_t>& hittedGoList() const { return hittedGoList_; }

  void FixedUpdate() override { UpdateBulletMove(); }
  void Update() override;
  void OnPoolReset() override;

  // Kinds register their own fields after these.
  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    f.Field("mFromPlayerLayerMask", &BulletBase::mFromPlayerLayerMask)
        .Field("mFromEnemyLayerMask", &BulletBase::mFromEnemyLayerMask)
        .Field("startSpeed", &BulletBase::startSpeed)
        .Field("maxLifeTime", &BulletBase::maxLifeTime)
        .Field("damage", &BulletBase::damage)
        .Field("mEffectHitWall", &BulletBase::mEffectHitWall)
        .Field("mEffectHitBody", &BulletBase::mEffectHitBody)
        .Field("flyFeedbacks", &BulletBase::flyFeedbacks)
        .Field("hitFeedbacks", &BulletBase::hitFeedbacks);
  }

 protected:
  // How a kind resolves the results of a sweep (shared by the straight and thrown kinds).
  struct DirectHitRules {
    bool rememberLastOnly = false;   // the hit list holds only the target struck last
    bool plainHitRecord = false;     // no hit-back, no shake, not a small weapon
    bool smallWeaponFromData = true; // false: never a small weapon
    bool wallEffectAtEachPoint = true;  // false: the first at its point, later ones at the bullet
    bool breakBuildings = true;      // an easy-break building struck on "Breakable" breaks
  };
  struct DirectHitSummary {
    int actorsDamaged = 0;
    bool wallStruck = false;         // a "Wall", "Ground" or "Breakable" result
  };

  // The sweep direction of the straight kinds: forward nudged up by 0.001, normalised.
  engine::Vec3 StraightSweepDirection() const;
  // Sweeps a sphere from the bullet's position along `direction` over `distance` against
  // the side's mask into the bullet's own buffer; answers how many results are usable.
  // Results whose collider's object reads as destroyed or inactive are dropped (they stay in
  // the physics world until the frame ends).
  int Sweep(float radius, const engine::Vec3& direction, float distance);
  // Colliders overlapping a sphere, against the side's mask (or `mask`), in the overlap buffer.
  int Overlap(const engine::Vec3& center, float radius);
  int Overlap(const engine::Vec3& center, float radius, uint32_t mask);
  const engine::RaycastHit& SweepResult(int i) const { return sweep_[static_cast<size_t>(i)]; }
  engine::Collider* OverlapResult(int i) const { return overlap_[static_cast<size_t>(i)]; }

  // Walks the first `count` sweep results in the engine's order and damages, marks and
  // breaks by the struck collider's layer.
  DirectHitSummary ResolveDirectHits(int count, const DirectHitRules& rules);
  // Before an actor result is damaged: kinds may change the hit (the race rule).
  virtual void PrepareActorHit(const engine::RaycastHit& /*result*/, IHealth& /*target*/, HitBoxData& /*hit*/) {}
  // After it was damaged.
  virtual void AfterActorHit(const engine::RaycastHit& /*result*/, IHealth& /*target*/, const HitBoxData& /*hit*/) {}

  bool AlreadyHit(const IHealth& h) const;
  void RememberHit(const IHealth& h);
  void ClearHitList() { hittedGoList_.clear(); }

  // Homing of the pistol bullet and the shell: with a target, turn toward it on the ground
  // plane by followCurve at this age; without one, ask the current enemy container for the
  // nearest within `scanRange`, never `lastHit` (none there, or no container: no target).
  void Home(engine::Ref<engine::Transform>& followTarget, engine::Ref<IEnemy>& lastHit, float scanRange);

  // The aimed drop of the thrown kinds: a level launch at startSpeed toward targetPoint on the
  // ground plane (startVelocity) and its flight time. Straight below (1e-5 or closer) there
  // is no flight time: the bullet drops with no start velocity, and false is answered.
  bool AimLevelAt(float& flightTime);

  // The splash shared by the thrown bullet, the cannon shell and the can: every collider in
  // the sphere, by its layer (actors hurt, buildings broken, shatter parts knocked loose).
  struct SplashRules {
    float radius = 0;
    int damage = 0;
    DamageType damageType = DamageType::Explosion;
    bool smallWeaponFromData = false;
    bool oncePerHealth = false;      // false: once per collider, no hit list
    bool pushAway = false;           // the hit points away from the centre (else toward it)
  };
  void Splash(const engine::Vec3& position, const SplashRules& rules);

  // One-shot effect at a point: Euler angles taken straight from `eulerDegrees`.
  void SpawnEffect(const engine::PrefabRef& effect, const engine::Vec3& position, const engine::Vec3& eulerDegrees);
  void SpawnEffectAtBullet(const engine::PrefabRef& effect);
  // A rotation drawn uniformly from all rotations, on the run's generator.
  engine::Quat RandomRotation() const;
  // The current mode is Race.
  static bool InRace();

  static bool IsActorLayer(int layer);
  static bool IsWallLayer(int layer);
  static bool IsOrigin(const engine::Vec3& p) { return p.x * p.x + p.y * p.y + p.z * p.z < 1e-10f; }
  // Unit vector, or zero when shorter than 1e-5.
  static engine::Vec3 NormalizeOrZero(const engine::Vec3& v);

 private:
  UserType userType_ = UserType::Player;
  uint32_t activeLayerMask_ = 0;
  std::vector<uint64_t> hittedGoList_;
  std::vector<engine::RaycastHit> sweep_;
  std::vector<engine::Collider*> overlap_;
};

}  // namespace game
