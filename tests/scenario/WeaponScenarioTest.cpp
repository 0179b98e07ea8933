// Bodies fighting with their weapons, headless: a taken-over body with a gun and one with a
// club are steered by the stick into dummy enemies of the enemy container and kill them with
// the shipped projectile and attack clip; an enemy's gun hurts the steered body.
#include "engine/anim/Animator.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/weapons/melee/MeleeAttackAnimationEvent.h"
#include "game/combat/weapons/melee/MeleeWeaponBase.h"
#include "game/combat/weapons/ranged/RangeWeapon.h"
#include "game/data/props/PropHolder.h"
#include "tests/support/combat/ActorFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;
using game::PropType;

game::PropBase Flat(PropType t, float v) {
  game::PropBase p;
  p.propType = t;
  p.baseValue = v;
  p.addValue = 0;
  p.IsNormalSumFormula = true;
  return p;
}

// A dummy with health: it leaves the container and the scene when it has none left.
class MortalEnemy : public actor_test::FakeEnemy {
 public:
  int hp = 20;
  engine::Ref<actor_test::FakeEnemyContainer> container;
  void TakeDamage(const game::HitBoxData& hit) override {
    FakeEnemy::TakeDamage(hit);
    if (dead) return;
    hp -= hit.dmg;
    if (hp > 0) return;
    dead = true;
    if (auto* c = container.Get()) c->RemoveEnemy(this);
    world().Destroy(&object());
  }
};

// An enemy with a gun, always allowed to fire at the body it was given.
class ArmedEnemy : public actor_test::FakeEnemy {
 public:
  bool CanFire() override { return HaveTarget(); }
};

class WeaponScenario : public actor_test::ActorFixture {
 protected:
  MortalEnemy* Dummy(const std::string& name, Vec3 pos, int hp) {
    engine::SceneObject* go = world().CreateObjectInactive(name, &enemies->transform());
    go->transform().SetPosition(pos);
    go->SetLayer(game::GameConstant::LayerMask_Enemy());
    go->AddComponent<engine::SphereCollider>();
    auto* e = go->AddComponent<MortalEnemy>();
    e->roleType = game::RoleType::Soldier;
    e->hp = hp;
    e->container = enemies;
    go->SetActive(true);
    enemies->enemies.emplace_back(e);
    return e;
  }

  // An enemy whose hidden body carries the weapon `arm` puts on its "Body" object.
  game::PlayerBase* ArmedBody(const std::function<void(engine::SceneObject& body)>& arm) {
    actor_test::FakeEnemy* host = MakeEnemy("SoldierGun", {0, 0, -30});
    host->buildBody = [this, arm](actor_test::FakeEnemy& en) {
      engine::SceneObject* root = BuildBody(en);
      engine::SceneObject* body = root->FindChild("Body");
      body->GetComponent<game::PropHolder>()->PropList = {Flat(PropType::MoveSpeed, 4), Flat(PropType::AttackRange, 6),
                                                          Flat(PropType::AttackDamage, 5), Flat(PropType::AttackCooldown, 0.3f)};
      arm(*body);
      return root;
    };
    game::PlayerBase* body = TakeOver(host);
    body->transform().SetPosition({0, 0, 0});
    body->SetMaxHp(100);
    body->SetCurrentHp(100);
    return body;
  }

  // Holds the stick forward until `done`, at most `seconds`.
  bool DriveForwardUntil(const std::function<bool()>& done, double seconds) {
    HoldStick({0, 80});
    const bool ok = tw->StepUntil(done, static_cast<int>(seconds * 60));
    Release(StickCenter() + engine::Vec2(0, 80));
    return ok;
  }
};

TEST_F(WeaponScenario, ABodyWithAGunWalksUpToTheDummiesAndShootsThemDown) {
  MortalEnemy* near = Dummy("Near", {0, 0, 12}, 10);
  MortalEnemy* far = Dummy("Far", {0, 0, 20}, 10);
  game::PlayerBase* body = ArmedBody([this](engine::SceneObject& b) {
    b.AddComponent<engine::Animator>()->controller = "Animators/Weapon/Shooting";
    engine::SceneObject* gun = world().CreateObject("Gun", &b.transform());
    engine::SceneObject* muzzle = world().CreateObject("Muzzle", &gun->transform());
    muzzle->transform().SetLocalPosition({0, 0.5f, 0.8f});
    auto* w = gun->AddComponent<game::RangeWeapon>();
    w->mMuzzleGo = &muzzle->transform();
    w->mBulletGo = engine::PrefabRef{"Prefabs/Weapon/Bullet/Bullet_Pistol"};
  });
  ASSERT_NE(body, nullptr);
  SetState(game::GameState::Playing);
  engine::Ref<MortalEnemy> nearRef(near), farRef(far);
  ASSERT_TRUE(DriveForwardUntil([&] { return !nearRef && !farRef; }, 30));
  // The host's own enemy left when its body took over.
  EXPECT_EQ(enemies->removed, (std::vector<std::string>{"SoldierGun", "Near", "Far"}));
  EXPECT_GT(body->transform().position().z, 5);  // it had to walk up to them
}

TEST_F(WeaponScenario, ABodyWithAClubSwingsAtWhatItWalksInto) {
  MortalEnemy* dummy = Dummy("Bag", {0, 0, 6}, 12);
  ArmedBody([this](engine::SceneObject& b) {
    b.AddComponent<engine::Animator>()->controller = "Animators/Weapon/Melee";
    b.AddComponent<game::MeleeAttackAnimationEvent>();
    engine::SceneObject* club = world().CreateObject("Club", &b.transform());
    club->transform().SetLocalPosition({0, 0.5f, 1.2f});
    auto* box = club->AddComponent<engine::SphereCollider>();
    box->SetRadius(1);
    box->SetIsTrigger(true);
    club->AddComponent<game::MeleeWeaponBase>()->mHitBox = box;
  });
  SetState(game::GameState::Playing);
  engine::Ref<MortalEnemy> bag(dummy);
  ASSERT_TRUE(DriveForwardUntil([&] { return !bag; }, 20));
  EXPECT_EQ(enemies->removed, (std::vector<std::string>{"SoldierGun", "Bag"}));
}

TEST_F(WeaponScenario, AnEnemysGunHurtsTheSteeredBody) {
  game::PlayerBase* body = ArmedBody([](engine::SceneObject&) {});
  engine::SceneObject* go = world().CreateObjectInactive("Gunman", &enemies->transform());
  go->transform().SetPosition({0, 0, 5});
  go->transform().SetRotation(engine::math::Euler(0, 180, 0));  // facing the body
  go->SetLayer(game::GameConstant::LayerMask_Enemy());
  go->AddComponent<engine::SphereCollider>();
  go->AddComponent<engine::Animator>()->controller = "Animators/Weapon/Shooting";
  go->AddComponent<game::PropHolder>()->PropList = {Flat(PropType::AttackDamage, 7), Flat(PropType::AttackCooldown, 0.5f)};
  auto* gunman = go->AddComponent<ArmedEnemy>();
  gunman->roleType = game::RoleType::SoldierGun;
  engine::SceneObject* gun = world().CreateObject("Gun", &go->transform());
  engine::SceneObject* muzzle = world().CreateObject("Muzzle", &gun->transform());
  muzzle->transform().SetLocalPosition({0, 0.5f, 0.8f});
  auto* w = gun->AddComponent<game::RangeWeapon>();
  w->mMuzzleGo = &muzzle->transform();
  w->mBulletGo = engine::PrefabRef{"Prefabs/Weapon/Bullet/Bullet_Pistol"};
  go->SetActive(true);
  gunman->SetTargetTrans(&body->transform());
  gunman->SetHaveTarget(true);
  SetState(game::GameState::Playing);
  StepSeconds(1.2);
  EXPECT_LE(body->CurrentHp(), 100 - 7 * 2);
  EXPECT_EQ((100 - body->CurrentHp()) % 7, 0);
}

}  // namespace
