#pragma once
// Keeps this object on another one's position and/or rotation, every frame.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

class TransformFollow : public engine::Component {
 public:
  engine::Ref<engine::Transform> targetTrans;
  bool followPos = false;
  bool followRotate = false;

  void Update() override;
  // Follows `target`'s position from now on, starting at once.
  void FollowPos(engine::Transform* target);

  static void Fields(engine::FieldList<TransformFollow>& f) {
    f.Field("targetTrans", &TransformFollow::targetTrans)
        .Field("followPos", &TransformFollow::followPos)
        .Field("followRotate", &TransformFollow::followRotate);
  }
};

}  // namespace game
