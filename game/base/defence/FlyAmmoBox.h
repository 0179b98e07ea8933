#pragma once
// One box of ammunition in flight from a sender to its receiver (the hero, the reload robot
// or a tower). Its progress runs from 0 to 1 at b_CurrentSpeed a second; it heads for a point
// above the receiver, raised by the height curve at that progress, at most the speed curve
// times b_Speed a second, and lands once it is within kLandDistance of the receiver itself:
// ED_OnFlyEnd runs and the box goes (back to the world's pool when it came from there).
// Without a receiver it waits where it is.
//
//   FlyAmmoBox* box = copy->GetComponent<FlyAmmoBox>();
//   box->ED_OnFlyEnd += {this, &MainEnemyContainer::AmmoFlyEnd};
//   box->SetTarget(&hero->transform());
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/PrefabPool.h"
#include "engine/core/Ref.h"
#include "game/data/props/ValueCurve.h"
#include "game/framework/core/MulticastCallback.h"

namespace engine {
class Transform;
}

namespace game {

class FlyAmmoBox : public engine::Component, public engine::IPoolReset {
 public:
  static constexpr float kLandDistance = 0.3f;  // metres

  ED_Void ED_OnFlyEnd;
  ValueCurve _curve;       // height over progress, times f_DieMaxHight
  ValueCurve _curveSpeed;  // speed over progress, times b_Speed (metres a second)
  float b_Speed = 1;
  float b_CurrentSpeed = 1;  // progress a second
  float f_DieMaxHight = 5;   // metres at a height curve of 1
  float _current = 0;        // progress, 0..1
  engine::Ref<engine::Transform> tran_target;

  void SetTarget(engine::Transform* receiver);
  bool Landed() const { return landed_; }

  void Update() override;
  void OnPoolReset() override;
  static void Fields(engine::FieldList<FlyAmmoBox>& f);

 private:
  bool landed_ = false;
};

}  // namespace game
