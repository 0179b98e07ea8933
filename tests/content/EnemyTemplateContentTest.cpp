// The shipped enemy templates: one per ordinary role, each with the kind its role takes and
// everything that kind and its weapon reach for.
#include "engine/anim/Animator.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Layers.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/combat/actor/HurtEffect.h"
#include "game/combat/weapons/WeaponBase.h"
#include "game/combat/weapons/melee/MeleeAttackAnimationEvent.h"
#include "game/combat/weapons/melee/MeleeWeaponBase.h"
#include "game/combat/weapons/ranged/WeaponContinue.h"
#include "game/combat/weapons/ranged/WeaponDoubleGunEnemy.h"
#include "game/combat/weapons/thrown/ThrowEnemyWeapon.h"
#include "game/data/props/PropHolder.h"
#include "game/enemies/EnemyRoot.h"
#include "game/enemies/FOVMesh.h"
#include "game/enemies/MovableEnemyBase.h"
#include "game/enemies/ScanLine.h"
#include "game/enemies/kinds/TankEnemy.h"
#include "game/ui/hud/world/HudUI.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <typeindex>

using testing_support::TestWorld;
using game::RoleType;

namespace {

// The kind each role takes: a kind named after a role takes it; the other melee roles, the
// chainsaw robot and the coffin fight as melee soldiers; the other shooters as soldiers or
// ranged shooters; cabinets and eggplants throw like molotov troopers; the armoured car is a
// tank; the race roles stand.
const std::map<RoleType, std::string>& ExpectedKinds() {
  // Built once, on the first call. Lookups use at(), which throws for a missing key, so the 44
  // entries have to cover the values 1 to 44 that the test below walks.
  static const std::map<RoleType, std::string> k = {
      {RoleType::VendMachine, "VendMachineEnemy"},  {RoleType::Tank, "TankEnemy"},
      {RoleType::Car, "CarEnemy"},                  {RoleType::Soldier, "EnemySoldier"},
      {RoleType::Hydrant, "HydrantEnemy"},          {RoleType::Truck, "TruckEnemy"},
      {RoleType::MeleeSoldier, "EnemyMeleeSoldier"}, {RoleType::Chomper, "ChomperEnemy"},
      {RoleType::SweepingRobot, "SweepingRobotEnemy"}, {RoleType::GarbageCan, "GarbageCanEnemy"},
      {RoleType::IceCar, "IceCarEnemy"},            {RoleType::MeleeVertical, "EnemyMeleeVertical"},
      {RoleType::MeleeClown, "EnemyMeleeClown"},    {RoleType::FlamethrowerTrooper, "EnemyRange"},
      {RoleType::MolotovTrooper, "EnemyMolotovTrooper"}, {RoleType::Raper, "EnemyMeleeSoldier"},
      {RoleType::JumpingClown, "EnemyJumpClown"},   {RoleType::Scientist, "EnemyRange"},
      {RoleType::SoldierGun, "EnemySoldier"},       {RoleType::SuitGun, "EnemySoldier"},
      {RoleType::SuitMelee, "EnemyMeleeSoldier"},   {RoleType::JumpingWorker, "EnemyMeleeSoldier"},
      {RoleType::Zombie, "EnemyMeleeSoldier"},      {RoleType::Robber, "EnemyMeleeSoldier"},
      {RoleType::Rapper, "EnemySoldier"},           {RoleType::Rascal, "EnemyMeleeSoldier"},
      {RoleType::Experimenter, "EnemyRange"},       {RoleType::ChainsawRobot, "EnemyMeleeSoldier"},
      {RoleType::Cabinet, "EnemyMolotovTrooper"},   {RoleType::GasRobot, "EnemyRange"},
      {RoleType::ShotgunMan, "EnemySoldier"},       {RoleType::DoubleGunMan, "EnemyDoubleGunMan"},
      {RoleType::SwordMan, "EnemyMeleeSoldier"},    {RoleType::BoxerMan, "EnemyMeleeSoldier"},
      {RoleType::Sneak, "EnemyMeleeSoldier"},       {RoleType::Eggplant, "EnemyMolotovTrooper"},
      {RoleType::Woman, "EnemyRange"},              {RoleType::Mummy, "EnemyMeleeSoldier"},
      {RoleType::Coffin, "EnemyMeleeSoldier"},      {RoleType::BunnyGirl, "EnemyBunnyGirl"},
      {RoleType::RaceTaxi, "RaceEnemy"},            {RoleType::ArmoredCar, "TankEnemy"},
      {RoleType::RaceArmoredCar, "RaceEnemy"},      {RoleType::RaceCoffin, "RaceEnemy"},
  };
  return k;
}

// The argument is a base reference, and typeid on a polymorphic object gives its dynamic type, so
// an EnemyBase reference yields the name of the derived kind. An unregistered type gives "?",
// which matches no expected kind and shows up as a plain mismatch instead of a null dereference.
std::string KindName(const engine::Component& c) {
  const engine::ComponentType* t = engine::FieldRegistry::Find(std::type_index(typeid(c)));
  return t ? t->name : "?";
}

// The parameter and event names of one controller. Being sets, they count an event once however
// many clips carry it, and keep no link to the state it came from.
struct Clips {
  std::set<std::string> parameters, events;
};

// Reads the controller through a throwaway object, because the templates under test are built
// inactive and their own animators may not have read it yet. Events are gathered from the states
// of all layers. If the controller does not load, both sets stay empty and the callers' checks
// fail naming what they miss.
Clips ReadClips(engine::World& w, const std::string& controller) {
  Clips out;
  engine::SceneObject* probe = w.CreateObject("Probe");
  auto* a = probe->AddComponent<engine::Animator>();
  if (a->SetController(controller) && a->controllerData()) {
    for (const auto& p : a->controllerData()->parameters) out.parameters.insert(p.name);
    for (const auto& layer : a->controllerData()->layers)
      for (const auto& state : layer.states)
        for (const auto& e : state.events) out.events.insert(e.name);
  }
  w.Destroy(probe);
  return out;
}

// Tells whether the property is listed, not whether its value is sensible.
bool HasProp(const game::PropHolder& h, game::PropType t) {
  return std::any_of(h.PropList.begin(), h.PropList.end(), [t](const game::PropBase& p) { return p.propType == t; });
}

// What the weapon needs of its body: the trigger it fires, the clip events it hears (through
// the relay on the animator's object), and what it fires.
void ExpectWeaponWired(engine::World& w, game::EnemyBase& enemy, const Clips& clips) {
  // An ASSERT in a helper leaves that helper alone, so an enemy without a weapon ends these checks
  // while the loop goes on to the next role.
  game::Weapon* weapon = enemy.object().GetComponentInChildren<game::Weapon>(true);
  ASSERT_NE(weapon, nullptr) << "weapon";
  // The relay is looked for on the enemy's own object, where ExpectTemplate also requires the
  // animator. It is demanded through hears, so a gun that waits for no clip event may go without.
  const bool relay = enemy.GetComponent<game::MeleeAttackAnimationEvent>() != nullptr;
  auto hears = [&](std::initializer_list<const char*> events) {
    EXPECT_TRUE(relay) << "the clips reach the weapon through the relay";
    for (const char* e : events) EXPECT_TRUE(clips.events.count(e)) << e;
  };
  // Melee weapons finish here. The checks further down ask for a Shoot parameter, a muzzle and
  // something to fire, which do not apply to a hit box.
  if (auto* melee = dynamic_cast<game::MeleeWeaponBase*>(weapon)) {
    EXPECT_TRUE(clips.parameters.count("MeleeAttack"));
    hears({"AttackStartEvent", "AttackEndEvent", "AttackFinishEvent"});
    ASSERT_NE(melee->mHitBox.Get(), nullptr);
    EXPECT_TRUE(melee->mHitBox->isTrigger());
    return;
  }
  // Whatever is not melee has to be a WeaponBase. The casts that follow add to each other rather
  // than exclude: a thrower must hear ThrowEvent and also name a bullet that can be built.
  auto* gun = dynamic_cast<game::WeaponBase*>(weapon);
  ASSERT_NE(gun, nullptr);
  EXPECT_TRUE(clips.parameters.count("Shoot"));
  EXPECT_NE(gun->mMuzzleGo.Get(), nullptr) << "muzzle";
  if (dynamic_cast<game::ThrowEnemyWeapon*>(weapon)) hears({"ThrowEvent"});
  if (auto* two = dynamic_cast<game::WeaponDoubleGunEnemy*>(weapon)) {
    hears({"ShootLeft", "ShootRight", "AttackEndEvent"});
    EXPECT_NE(two->LeftMuzzleGo.Get(), nullptr);
    EXPECT_NE(two->RightMuzzleGo.Get(), nullptr);
    // Two fields set to the same object would pass both null checks, so the muzzles are compared
    // as well.
    EXPECT_NE(two->LeftMuzzleGo.Get(), two->RightMuzzleGo.Get());
  }
  // A stream weapon carries its bullet as a reference, so that is checked in place of a template
  // path. It needs Shooting on top of the Shoot parameter asked of the other guns.
  if (auto* stream = dynamic_cast<game::WeaponContinue*>(weapon)) {
    EXPECT_TRUE(clips.parameters.count("Shooting"));
    EXPECT_NE(stream->continueBullet.Get(), nullptr) << "stream";
  } else {
    ASSERT_FALSE(gun->mBulletGo.empty());
    // Built inactive, so the bullet is shown to exist without being set going in the test world.
    engine::World::InstantiateOptions hidden;
    hidden.active = false;
    engine::SceneObject* bullet = w.Instantiate(gun->mBulletGo.path, hidden);
    EXPECT_NE(bullet, nullptr) << gun->mBulletGo.path;
    if (bullet) w.Destroy(bullet);
  }
}

// Checks one built template from the outside in: wrapper, enemy, body parts, then what a moving
// enemy needs, and last its weapon. Standing kinds leave halfway. A failed ASSERT returns to the
// loop, which still destroys the root.
void ExpectTemplate(engine::World& w, engine::SceneObject& root, RoleType role) {
  EXPECT_NE(root.GetComponent<game::EnemyRoot>(), nullptr) << "EnemyRoot on the wrapper";
  game::EnemyBase* enemy = root.GetComponentInChildren<game::EnemyBase>(true);
  ASSERT_NE(enemy, nullptr);
  // The enemy needs an object above it, because the bar is looked up from its parent.
  EXPECT_NE(&enemy->object(), &root) << "the enemy stands below its wrapper";
  EXPECT_EQ(enemy->roleType, role);
  EXPECT_EQ(KindName(*enemy), ExpectedKinds().at(role));
  // The bar is found from the enemy's parent.
  EXPECT_NE(enemy->transform().parent()->object().GetComponentInChildren<game::HudUI>(true), nullptr) << "bar";
  EXPECT_EQ(enemy->object().layer(), engine::Layers::kEnemy);
  engine::Collider* collider = enemy->GetComponent<engine::Collider>();
  ASSERT_NE(collider, nullptr);
  EXPECT_FALSE(collider->isTrigger());
  game::HurtEffect* hurt = enemy->GetComponent<game::HurtEffect>();
  ASSERT_NE(hurt, nullptr);
  EXPECT_NE(hurt->skinMesh.Get(), nullptr);
  engine::Animator* animator = enemy->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  // Read once from the enemy's own animator and used both for the movement parameters here and for
  // the weapon's checks.
  const Clips clips = ReadClips(w, animator->controller);
  game::PropHolder* holder = enemy->GetComponent<game::PropHolder>();
  ASSERT_NE(holder, nullptr);
  EXPECT_TRUE(HasProp(*holder, game::PropType::Hp));

  // A kind not derived from MovableEnemyBase ends here: it must carry no weapon, and needs no
  // agent, aim point or movement properties.
  auto* movable = dynamic_cast<game::MovableEnemyBase*>(enemy);
  if (!movable) {
    EXPECT_EQ(enemy->object().GetComponentInChildren<game::Weapon>(true), nullptr) << "standing enemies never attack";
    return;
  }
  EXPECT_NE(enemy->GetComponent<engine::NavMeshAgent>(), nullptr) << "agent";
  // The reference must be the very animator whose controller was read above. Otherwise the
  // parameters checked next would belong to a different one than the enemy drives.
  EXPECT_EQ(movable->mAnimator.Get(), animator);
  EXPECT_NE(movable->mAimTargetGo.Get(), nullptr) << "aim point";
  for (const char* p : {"Moving", "MoveSpeed", "HaveTarget", "Control"}) EXPECT_TRUE(clips.parameters.count(p)) << p;
  for (game::PropType t : {game::PropType::MoveSpeed, game::PropType::SearchRange, game::PropType::AttackRange})
    EXPECT_TRUE(HasProp(*holder, t)) << game::EnumName(t);
  const std::string& kind = ExpectedKinds().at(role);
  // Chosen by kind, not by role, so it covers five roles: Tank and ArmoredCar as TankEnemy, and
  // MolotovTrooper, Cabinet and Eggplant as EnemyMolotovTrooper.
  if (kind == "TankEnemy" || kind == "EnemyMolotovTrooper") {
    EXPECT_TRUE(HasProp(*holder, game::PropType::AttackMinRange)) << "keeps its distance";
  }
  if (auto* tank = dynamic_cast<game::TankEnemy*>(enemy)) {
    ASSERT_NE(tank->mPaotaTrans.Get(), nullptr) << "turret";
    game::Weapon* cannon = enemy->object().GetComponentInChildren<game::Weapon>(true);
    ASSERT_NE(cannon, nullptr);
    bool onTurret = false;
    // Climbs from the cannon to the top of the hierarchy and remembers whether the turret was met.
    // The walk starts at the cannon itself, so a cannon sitting on the turret's own object passes
    // too.
    for (engine::Transform* t = &cannon->transform(); t; t = t->parent()) onTurret = onTurret || t == tank->mPaotaTrans.Get();
    EXPECT_TRUE(onTurret) << "the cannon turns with the turret";
  }
  // A cone is asked for where the enemy searches by area. Other search styles may ship without
  // one.
  if (enemy->TheSearchStyle() == game::ISearchTarget::SearchStyle::ScanArea) {
    auto* scan = enemy->object().GetComponentInChildren<game::ScanLine>(true);
    ASSERT_NE(scan, nullptr) << "a cone to search with";
    ASSERT_NE(scan->fovMesh.Get(), nullptr);
    EXPECT_NE(scan->mr.Get(), nullptr);
    // The two layers are tested one by one, so a mask holding just one of them fails, while
    // further layers are allowed.
    EXPECT_TRUE(scan->fovMesh->layerMask.Contains(engine::Layers::kPlayer));
    EXPECT_TRUE(scan->fovMesh->layerMask.Contains(engine::Layers::kWall));
    // The fan must be a direct child of the scan line's object. An extra object in between fails.
    EXPECT_EQ(&scan->fovMesh->transform().parent()->object(), &scan->object()) << "the fan turns with its holder";
  }
  ExpectWeaponWired(w, *enemy, clips);
}

TEST(EnemyTemplateContent, EveryOrdinaryRoleHasItsTemplate) {
  TestWorld w;
  // The same 1 to 44 as the keys of ExpectedKinds. The bosses are left out, so they need no entry
  // there.
  for (int r = 1; r <= 44; ++r) {
    const auto role = static_cast<RoleType>(r);
    const std::string path = "Prefabs/AllItem/Enemy/Enemy_" + game::EnumName(role);
    SCOPED_TRACE(path);
    engine::World::InstantiateOptions hidden;
    // Inactive, so the template is inspected as built, before its components start to run.
    hidden.active = false;
    engine::SceneObject* root = w->Instantiate(path, hidden);
    ASSERT_NE(root, nullptr);
    ExpectTemplate(w.world(), *root, role);
    w->Destroy(root);
  }
  // One step after the last Destroy, then the errors of the whole loop are judged together. The
  // trace has ended by then, so a failure here does not name the role.
  w.Step();
  EXPECT_TRUE(w->resources().errors().empty());
}

}  // namespace
