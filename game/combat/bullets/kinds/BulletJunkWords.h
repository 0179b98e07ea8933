#pragma once
// A straight bullet that shows one of several visuals, picked at launch, at a random speed;
// the first result of a sweep ends it. It breaks no building and pushes nothing.
#include "game/combat/bullets/BulletBase.h"

#include <vector>

namespace game {

class BulletJunkWords : public BulletBase {
 public:
  std::vector<engine::Ref<engine::SceneObject>> mBullets;  // visuals under the bullet
  float bulletRadius = 0.125f;
  engine::Ref<engine::Transform> mColaTrans;  // the visual shown this flight
  bool isHitDestory = false;

  void InitSub() override;
  void UpdateBulletMove() override;
  void CheckHit(float moveDistance) override;
  void OnPoolReset() override;

  static void Fields(engine::FieldList<BulletJunkWords>& f);
};

}  // namespace game
