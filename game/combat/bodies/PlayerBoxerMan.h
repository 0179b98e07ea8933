#pragma once
// The boxer's body: letting go of the stick dashes it along its last direction; running
// into an enemy stops the dash at once and it strikes 0.1 s later, a dash that ends freely
// strikes at once. The strike holds the body still (kinematic) for half a second; its
// damage comes from the body's fist (the strike clip opens its hit box). Its fire test
// ignores the stick.
//
//   idle --stick released--> dashing (isDash) --contact or sprint over--> striking
//   (isRealReleaseAttack) --0.5 s--> idle; a release while dashing or striking is ignored.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Sequence.h"
#include "engine/physics/IPhysicsListener.h"
#include "game/combat/bodies/ReleaseAttackPlayer.h"

#include <string_view>

namespace game {

class PlayerBoxerMan : public ReleaseAttackPlayer, public engine::IPhysicsListener {
 public:
  static constexpr std::string_view kAniDash = "Dash";
  static constexpr std::string_view kHitEnemyEffect = "Effect/Prefabs/boxerman_hit_enemy";
  static constexpr float kContactStrikeDelay = 0.1f;  // scaled seconds

  bool isDash = false;
  bool isRealReleaseAttack = false;

  bool CanFire() override;
  void ReleaseAttack() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  engine::Co CoDash();
  engine::Co RealReleaseAttack(float delayTime);

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    ReleaseAttackPlayer::Fields(f);
  }

 protected:
  bool FacingAlwaysEndsStickTurn() const override { return false; }

 private:
  engine::SequenceHandle dash_;    // the running dash, stopped by a contact
  engine::SequenceHandle strike_;  // a strike started by a contact
};

}  // namespace game
