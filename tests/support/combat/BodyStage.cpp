#include "tests/support/combat/BodyStage.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"

namespace testing_support {

BodyStage::BodyStage(Options options) : SwallowStage(options) {
  // A floor for thrown bottles and shells to land on.
  engine::SceneObject* ground = engineWorld().CreateObject("Ground");
  ground->SetLayer(engine::Layers::kGround);
  // Just below the feet: the bodies float at height 0 and must not rest on it.
  ground->transform().SetPosition({0, -0.6f, 0});
  ground->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
}

game::EnemyBase* BodyStage::Dummy(engine::Vec3 position, int hp, game::RoleType role) {
  EnemyOptions o;
  o.role = role;
  o.position = position;
  o.hp = hp;
  game::EnemyBase* e = AddEnemy(o);
  // Stands on the ground, as tall as a person: aimed shots at chest height meet it.
  if (auto* box = e->GetComponent<engine::BoxCollider>()) box->SetCenter({0, 1, 0});
  return e;
}

game::PlayerBase* BodyStage::Steer(game::RoleType role, engine::Vec3 position, float yaw,
                                   const std::function<void(engine::SceneObject&)>& edit) {
  EnemyOptions o;
  o.role = role;
  o.position = position;
  game::EnemyBase* e = AddEnemy(o);
  e->transform().parent()->SetRotation(engine::math::Euler(0, yaw, 0));
  Activate();
  // The hero steps out of play as a finished swallow leaves it: inside the body.
  hero->IsControl = false;
  hero->object().SetActive(false);
  e->PrepareControl(hero);
  if (engine::SceneObject* root = e->InstancePlayerGo(); root && edit) edit(*root);
  e->Control();
  return Slave();
}

void BodyStage::HoldToward(engine::Vec3 direction) {
  const engine::Vec3 d = engine::math::Normalized({direction.x, 0, direction.z});
  // Well past the stick's range: full strength.
  stick().Hold({d.x * 200, d.z * 200});
}

}  // namespace testing_support
