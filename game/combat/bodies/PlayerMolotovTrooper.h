#pragma once
// The bottle throwers' body (trooper, cabinet, eggplant): faces and strafes like the soldier,
// holds its direction through a throw, and throws only at a target it faces within 10
// degrees that stands farther than AttackMinRange and nearer than AttackRange.
#include "engine/core/FieldRegistry.h"
#include "game/combat/actor/PlayerBase.h"

namespace game {

class PlayerMolotovTrooper : public PlayerBase {
 public:
  static constexpr float kThrowAngle = 10;  // degrees

  void Update() override;
  void UpdateRotate() override;
  bool CanFire() override;
  void InitProperty() override;
  void UpdateProperty() override;

  float AttackMinRange() const { return attackMinRange_; }
  void SetAttackMinRange(float v) { attackMinRange_ = v; }

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    PlayerBase::Fields(f);
  }

 private:
  void ReadMinRange();
  float attackMinRange_ = 0;
};

}  // namespace game
