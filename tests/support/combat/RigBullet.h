#pragma once
// The weapon rig's projectile: a bullet that stays where it was made and records every
// launch (side, pose, the BulletData it carries), so weapon tests read what was fired.
// Its template "Prefabs/Test/RigBullet" exists only in worlds that Register it.
//
//   RigBullet::Launches()[0].data.damage
//   RigBullet::Launches()[0].bullet->OnHitDestroy(0);  // as if it hit
#include "engine/core/Ref.h"
#include "game/combat/bullets/BulletBase.h"

#include <vector>

namespace testing_support {

class RigBullet : public game::BulletBase {
 public:
  struct Launch {
    engine::Ref<RigBullet> bullet;
    game::UserType side = game::UserType::Player;
    engine::Vec3 position{0};
    engine::Vec3 forward{0};
    game::BulletData data;
    float startSpeed = 0;
    uint64_t frame = 0;
    double time = 0;  // scaled seconds
  };

  void InitBullet(game::UserType from, const engine::Vec3& lookAt, const game::BulletData& bulletData) override;

  static void Register(engine::World& world);
  static const std::vector<Launch>& Launches();
  static void Clear();
};

}  // namespace testing_support
