#pragma once
// Turns its object to point along the line from a root to a target, plus a fixed extra turn
// (a gun barrel that tracks what its body aims at). The enemy double gun freezes each barrel
// by disabling this component while its shot leaves.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace game {

class AimLookAt : public engine::Component {
 public:
  engine::Ref<engine::Transform> rootTrans;    // the direction is measured from here
  engine::Ref<engine::Transform> targetTrans;  // the point to look at
  engine::Quat saveRotation{1, 0, 0, 0};       // the target's rotation on creation
  bool OnlyRotate = false;                     // false: also sit on the target every frame
  float minDistance = 2;
  bool DisableWhenMinDistance = false;         // keep the last rotation within minDistance
  engine::Vec3 addRotate{0};                   // Euler degrees, applied in the look frame

  void Awake() override;
  void Update() override;

  static void Fields(engine::FieldList<AimLookAt>& f);

 private:
  // addRotate as a rotation, worked out again only when the field changes.
  engine::Vec3 turnOf_{0};
  engine::Quat turn_{1, 0, 0, 0};
  bool turnKnown_ = false;
};

}  // namespace game
