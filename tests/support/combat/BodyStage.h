#pragma once
// A stage for the playable bodies: SwallowStage's level part, enemy container, hero and
// stick, with any role's shipped body taken over at once (no swallow) and dummies to fight.
// Dummies and the body's own enemy are placed first; Steer wakes the part and hands over.
//
//   BodyStage s;
//   EnemyBase* dummy = s.Dummy({0, 0, 6});
//   PlayerBase* body = s.Steer(RoleType::BoxerMan);     // at the origin, facing +z
//   s.stick().Hold({0, 80}); s.StepSeconds(0.5); s.stick().LetGo();
//   dummy->CurrentHp();
#include "engine/core/Math.h"
#include "game/combat/actor/PlayerBase.h"
#include "tests/support/combat/SwallowStage.h"

#include <functional>

namespace testing_support {

class BodyStage : public SwallowStage {
 public:
  BodyStage() : BodyStage(Options{}) {}
  explicit BodyStage(Options options);

  // A standing enemy to fight, with `hp`.
  game::EnemyBase* Dummy(engine::Vec3 position, int hp = 100000, game::RoleType role = game::RoleType::Soldier);
  // An enemy of `role` at `position` turned `yaw` degrees, taken over at once: the body the
  // player now steers (nullptr when none was built). `edit` sees the body's root while it is
  // still hidden, before its creation step.
  game::PlayerBase* Steer(game::RoleType role, engine::Vec3 position = engine::Vec3(0), float yaw = 0,
                          const std::function<void(engine::SceneObject&)>& edit = {});
  // Drags the stick toward a ground direction (x, z) at full strength, and keeps holding it.
  void HoldToward(engine::Vec3 direction);
};

}  // namespace testing_support
