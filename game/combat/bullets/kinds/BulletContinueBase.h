#pragma once
// A particle stream (flame, water, poison) held by its weapon: launched once with InitBullet,
// then started and stopped. Whatever its particles touch on the side's layers is hurt, at
// most once per effectTime real seconds per target, for damage ± 3 (never below 1).
//
//   stream->InitBullet(UserType::Player, engine::Vec3(0), BulletData{});
//   stream->StartFire(data);   // data.attackRange: forward speed of the particles
//   stream->StopFire();
#include "engine/fx/ParticleSystem.h"
#include "game/combat/bullets/BulletBase.h"

#include <unordered_map>

namespace game {

class BulletContinueBase : public BulletBase {
 public:
  engine::Ref<engine::ParticleSystem> bulletParticle;  // the stream
  float effectTime = 0.1f;   // real seconds between two hits on one target
  // Real time of the last accepted hit, by the struck health's instance id (never cleared).
  std::unordered_map<uint64_t, double> mLastHitTimeDict;
  float hitBack = 0;
  float ScreenShake = 0;

  bool IsFiring() const { return isFiring_; }
  virtual void StartFire(const BulletData& data);
  virtual void StopFire();
  // A particle touched `other` (its layer is on the side's mask).
  void Hit(engine::SceneObject& other);
  // Developer aid: fires with random numbers.
  void TestFire();

  void Awake() override;

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    BulletBase::Fields(f);
    f.Field("bulletParticle", &BulletContinueBase::bulletParticle).Field("effectTime", &BulletContinueBase::effectTime);
  }

 private:
  bool isFiring_ = false;
};

}  // namespace game
