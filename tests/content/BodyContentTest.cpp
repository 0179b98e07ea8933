// The shipped body of every role type: the kind and weapons the role is played with, the
// parts its kind cannot work without, the relays of its clips, its property curves, and an
// animator that declares every parameter its kind and weapons set and whose clip events
// all reach a relay.
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "game/combat/bodies/PlayerDoubleGunMan.h"
#include "game/combat/bodies/ReleaseAttackPlayer.h"
#include "game/combat/bodies/machines/TankPlayer.h"
#include "game/combat/bodies/machines/VendMachinePlayer.h"
#include "game/combat/bullets/effects/SmashAble.h"
#include "game/combat/weapons/Weapon.h"
#include "game/combat/weapons/ranged/WeaponDoubleGun.h"
#include "game/combat/weapons/melee/MeleeAttackAnimationEvent.h"
#include "game/combat/weapons/thrown/ThrowAttackAnimationEvent.h"
#include "game/data/props/PropHolder.h"
#include "game/data/types/EnumNames.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

namespace {

using game::RoleType;

// One row ties a body kind and its exact weapon list to the roles that share them. The names are
// compared with what TypeName returns, so they must be spelled as the classes are registered. A
// weapon carried twice is listed twice.
struct Pairing {
  const char* kind;
  // ExpectBody sorts the names it finds before comparing, so a row out of alphabetical order fails
  // even when the weapons are right.
  std::vector<const char*> weapons;  // sorted
  std::vector<RoleType> roles;
};

// Who is played with what.
const std::vector<Pairing>& Pairings() {
  using R = RoleType;
  // A role belongs in exactly one row: the test reports a second pairing as well as a role left
  // out. A kind may fill several rows when its weapons differ, as PlayerRange does with four.
  static const std::vector<Pairing> p = {
      {"PlayerMeleeSoldier", {"MeleeWeaponBase"}, {R::MeleeSoldier, R::Zombie, R::Robber, R::Sneak, R::Mummy}},
      {"PlayerMeleeSoldier", {"MeleeWeaponBase", "MeleeWeaponSecond"}, {R::Raper, R::Rascal}},
      {"PlayerMeleeSoldier", {"MeleeWeaponKeyboard"}, {R::SuitMelee}},
      {"PlayerMeleeClown", {"MeleeWeaponBase"}, {R::MeleeClown}},
      {"PlayerMeleeVertical", {"MeleeWeaponBase"}, {R::MeleeVertical}},
      {"PlayerBunnyGirl", {"MeleeWeaponBase"}, {R::BunnyGirl}},
      {"PlayerJumpClown", {"JumpWeaponBase"}, {R::JumpingClown, R::JumpingWorker}},
      {"PlayerChomper", {"MeleeWeaponBase"}, {R::Chomper}},
      {"PlayerBoxerMan", {"MeleeWeaponBase"}, {R::BoxerMan}},
      {"PlayerMeleeSword", {"MeleeWeaponBase", "RammingWeapon"}, {R::SwordMan}},
      {"SoldierPlayer", {"RangeWeapon"}, {R::Soldier}},
      {"PlayerRange", {"WeaponM1911"}, {R::SoldierGun, R::SuitGun, R::Rapper}},
      {"PlayerRange", {"RangeWeapon"}, {R::Scientist, R::Woman}},
      {"PlayerRange", {"WeaponShotgun"}, {R::ShotgunMan}},
      {"PlayerRange", {"WeaponContinue"}, {R::FlamethrowerTrooper, R::Experimenter}},
      {"PlayerDoubleGunMan", {"WeaponDoubleGun", "WeaponDoubleGun"}, {R::DoubleGunMan}},
      {"PlayerMolotovTrooper", {"ThrowWeaponBase"}, {R::MolotovTrooper, R::Cabinet, R::Eggplant}},
      {"HydrantPlayer", {"WeaponContinue"}, {R::Hydrant}},
      {"TankPlayer", {"WeaponCannon"}, {R::Tank}},
      {"TankPlayer", {"WeaponM1911"}, {R::ArmoredCar}},
      {"VendMachinePlayer", {"WeaponShoumaiji"}, {R::VendMachine}},
      {"PlayerGarbageCan", {"WeaponShoumaiji"}, {R::GarbageCan}},
      {"PlayerSweepingRobot", {"MeleeWeaponBase"}, {R::SweepingRobot, R::ChainsawRobot}},
      {"PlayerSweepingRobot", {"WeaponContinue"}, {R::GasRobot}},
      {"CarPlayer", {}, {R::Car}},
      {"RacePlayer", {}, {R::RaceTaxi, R::RaceCoffin}},
      {"RacePlayer", {"WeaponRaceArmoredCar"}, {R::RaceArmoredCar}},
      {"TruckPlayer", {}, {R::Truck}},
      {"PlayerIceCar", {}, {R::IceCar}},
      {"PlayerCoffin", {}, {R::Coffin}},
  };
  return p;
}

// typeid on the reference gives the dynamic class, so a body found as PlayerBase reports its
// derived kind. An unregistered class becomes "?", which matches no row and fails the comparison.
std::string TypeName(const engine::Component& c) {
  const engine::ComponentType* t = engine::FieldRegistry::Find(std::type_index(typeid(c)));
  return t ? t->name : "?";
}

// This answer also steers ExpectBody: such a kind must carry SmashAble, turn at a RotateSpeed of 3
// and have RammingDamage instead of AttackDamage.
bool Steers(const std::string& kind) {
  return kind == "CarPlayer" || kind == "TruckPlayer" || kind == "PlayerIceCar" || kind == "PlayerCoffin" || kind == "RacePlayer";
}

// The animator parameters a kind sets.
std::vector<const char*> KindParameters(const std::string& kind) {
  if (Steers(kind) || kind == "TankPlayer" || kind == "HydrantPlayer") return {"Moving"};
  if (kind == "PlayerSweepingRobot") return {"HaveTarget"};
  if (kind == "VendMachinePlayer" || kind == "PlayerGarbageCan") return {"Moving", "Speed"};
  // Kinds not caught above share this walking set. PlayerMeleeSword adds one name to the five, and
  // PlayerBoxerMan adds two, since it matches both conditions below. A new kind without a branch
  // is held to these five.
  std::vector<const char*> p = {"Moving", "MoveSpeed", "HaveTarget", "MoveX", "MoveY"};
  if (kind == "PlayerBoxerMan") p.push_back("Dash");
  if (kind == "PlayerBoxerMan" || kind == "PlayerMeleeSword") p.push_back("ReleaseAttack");
  return p;
}

// The animator parameters a weapon sets, and the clip events it listens to.
std::vector<const char*> WeaponParameters(const std::string& weapon) {
  if (weapon.starts_with("Melee") || weapon == "JumpWeaponBase" || weapon == "RammingWeapon") return {"MeleeAttack", "AttackSpeed"};
  if (weapon == "WeaponDoubleGun") return {"ShootLeft", "ShootRight"};
  if (weapon == "WeaponContinue") return {"Shooting"};
  // The fallback covers whatever is not named above, ThrowWeaponBase and WeaponCannon included, so
  // a new weapon with other parameters needs its own branch.
  return {"Aim", "Shoot"};
}
std::vector<const char*> WeaponEvents(const std::string& weapon) {
  // This test has to come before the "Melee" prefix test below: MeleeWeaponSecond matches that
  // prefix too and would otherwise be asked for AttackStartEvent and AttackFinishEvent.
  if (weapon == "MeleeWeaponSecond") return {"AttackSecondEvent", "AttackEndEvent"};
  if (weapon == "JumpWeaponBase") return {"AttackStartEvent", "JumpAttackEvent", "AttackEndEvent", "AttackFinishEvent"};
  if (weapon.starts_with("Melee")) return {"AttackStartEvent", "AttackEndEvent", "AttackFinishEvent"};
  if (weapon == "ThrowWeaponBase") return {"AttackStartEvent", "AttackThrowEvent", "AttackFinishEvent"};
  return {};
}

// Searches the states of every layer, so it proves that some clip sends the event, not which one.
bool HasEvent(const engine::AnimatorController& c, std::string_view name) {
  for (const auto& layer : c.layers)
    for (const auto& state : layer.states)
      for (const auto& e : state.events)
        if (e.name == name) return true;
  return false;
}

// Expects an inactive instance and switches it on only for the animator checks. A failed ASSERT
// leaves just this function, so the caller still destroys the root and goes on to the next role.
void ExpectBody(engine::SceneObject& root, RoleType role, const Pairing& pairing) {
  auto* body = root.GetComponentInChildren<game::PlayerBase>(true);
  ASSERT_NE(body, nullptr);
  const std::string kind = pairing.kind;
  EXPECT_EQ(TypeName(*body), kind);

  // Kept as a vector because duplicates count: PlayerDoubleGunMan must have WeaponDoubleGun twice,
  // and a set would hide a lost gun.
  std::vector<std::string> weapons;
  for (game::Weapon* w : root.GetComponentsInChildren<game::Weapon>(true)) weapons.push_back(TypeName(*w));
  std::sort(weapons.begin(), weapons.end());
  EXPECT_EQ(weapons, std::vector<std::string>(pairing.weapons.begin(), pairing.weapons.end()));
  const bool rams = Steers(kind);
  // Checked in both directions: a steering kind must have the component and any other kind must
  // not.
  EXPECT_EQ(body->GetComponent<game::SmashAble>() != nullptr, rams) << "the ramming contact";

  // Its parts.
  if (auto* tank = dynamic_cast<game::TankPlayer*>(body)) {
    ASSERT_NE(tank->mPaotaTrans.Get(), nullptr);
    for (game::Weapon* w : root.GetComponentsInChildren<game::Weapon>(true))
      EXPECT_TRUE(w->transform().IsChildOf(*tank->mPaotaTrans)) << "the gun rides the turret";
  }
  if (auto* gunman = dynamic_cast<game::PlayerDoubleGunMan*>(body)) {
    ASSERT_NE(gunman->leftAimTrans.Get(), nullptr);
    ASSERT_NE(gunman->rightAimTrans.Get(), nullptr);
    // Two guns set to the same side collapse into one entry, so {1, 2} demands one gun for each
    // value. The cast to a reference throws if another weapon type hangs here, because the weapon
    // comparison above does not stop the function.
    std::set<int> sides;
    for (game::Weapon* w : root.GetComponentsInChildren<game::Weapon>(true))
      sides.insert(static_cast<int>(dynamic_cast<game::WeaponDoubleGun&>(*w).TargetType));
    EXPECT_EQ(sides, (std::set<int>{1, 2}));
  }
  if (auto* vend = dynamic_cast<game::VendMachinePlayer*>(body)) {
    EXPECT_NE(vend->qiliuEffect.Get(), nullptr);
  }
  if (auto* release = dynamic_cast<game::ReleaseAttackPlayer*>(body)) {
    EXPECT_NE(release->releaseAttackEffectGo.Get(), nullptr);
    // The effect is required of every ReleaseAttackPlayer, but only the sword kind needs a second
    // weapon object, which has to start switched off.
    if (kind == "PlayerMeleeSword") {
      ASSERT_NE(release->hitWeaponGo.Get(), nullptr);
      EXPECT_FALSE(release->hitWeaponGo->activeSelf());
      EXPECT_NE(release->hitWeaponGo->GetComponent<game::Weapon>(), nullptr);
    }
  }
  // People stand in capsules, machines in boxes; vehicles turn about their height only.
  using R = RoleType;
  // Listed by role because the kind does not settle the shape: Cabinet shares PlayerMolotovTrooper
  // with MolotovTrooper and Eggplant, yet it alone of the three is a machine here.
  static const std::set<RoleType> machines = {R::VendMachine, R::Tank, R::Car, R::Hydrant, R::Truck, R::Chomper,
                                              R::SweepingRobot, R::GarbageCan, R::IceCar, R::ChainsawRobot, R::Cabinet,
                                              R::GasRobot, R::Coffin, R::RaceTaxi, R::ArmoredCar, R::RaceArmoredCar, R::RaceCoffin};
  const bool capsule = dynamic_cast<engine::CapsuleCollider*>(body->GetComponent<engine::Collider>()) != nullptr;
  EXPECT_EQ(capsule, !machines.count(role));
  // A race car sets its yaw itself: contacts never turn it.
  const bool yawFree = rams && kind != "RacePlayer";
  // The mask keeps only the yaw bit, so other constraints are not compared. A CarPlayer must give
  // 0, while a RacePlayer or a walking body must give the frozen bit.
  EXPECT_EQ(body->mMoveRb->constraints() & engine::kFreezeRotationY, yawFree ? 0u : static_cast<uint32_t>(engine::kFreezeRotationY));
  if (rams) {
    EXPECT_FLOAT_EQ(body->RotateSpeed, 3);
  }

  // Curves.
  auto* props = body->GetComponent<game::PropHolder>();
  ASSERT_NE(props, nullptr);
  EXPECT_GT(props->GetPropValueF(game::PropType::MoveSpeed, 1), 0);
  const float range = props->GetPropValueF(game::PropType::AttackRange, 1);
  EXPECT_GT(range, 0);
  // The kind decides, not the presence of a weapon: RaceArmoredCar carries one but is still
  // checked for RammingDamage, as its kind is RacePlayer.
  if (rams) EXPECT_GT(props->GetPropValueF(game::PropType::RammingDamage, 1), 0);
  else EXPECT_GT(props->GetPropValueF(game::PropType::AttackDamage, 1), 0);
  if (kind == "PlayerMolotovTrooper") {
    // The minimum must lie strictly between 0 and the attack range, or no band of distances would
    // be left to throw into.
    const float min = props->GetPropValueF(game::PropType::AttackMinRange, 1);
    EXPECT_GT(min, 0);
    EXPECT_LT(min, range);
  }

  // Relays and animator.
  engine::Animator* animator = body->mAnimator.Get();
  ASSERT_NE(animator, nullptr);
  // The parts and curves above are read while the instance is inactive; the controller and its
  // parameters are asked for only after this call.
  root.SetActive(true);
  const engine::AnimatorController* controller = animator->controllerData();
  ASSERT_NE(controller, nullptr);
  std::vector<const char*> params = KindParameters(kind);
  std::set<std::string> heard;
  for (const std::string& w : weapons) {
    for (const char* p : WeaponParameters(w)) params.push_back(p);
    // This is one half of a two-way check: what a weapon waits for must be sent by some clip. The
    // loop at the end covers the other half, that each event sent has a relay to receive it.
    for (const char* e : WeaponEvents(w)) EXPECT_TRUE(HasEvent(*controller, e)) << w << " listens to " << e;
  }
  for (const char* p : params) EXPECT_TRUE(animator->HasParameter(p)) << p;
  auto* melee = body->GetComponent<game::MeleeAttackAnimationEvent>();
  auto* thrown = body->GetComponent<game::ThrowAttackAnimationEvent>();
  // Neither relay is required by itself. A body without one adds no names to heard, so it passes
  // only if its clips send no events.
  if (melee)
    for (auto n : game::MeleeAttackAnimationEvent::OperationNames()) heard.insert(std::string(n));
  if (thrown)
    for (auto n : game::ThrowAttackAnimationEvent::OperationNames()) heard.insert(std::string(n));
  for (const auto& layer : controller->layers)
    for (const auto& state : layer.states)
      for (const auto& e : state.events) EXPECT_TRUE(heard.count(e.name)) << state.name << " sends " << e.name << " to no relay";
}

// Builds the template of each paired role, hands it to ExpectBody and destroys it, collecting the
// roles seen so that gaps show up at the end.
TEST(BodyContent, EveryRoleTypeIsPlayedWithItsKindWeaponsAndParts) {
  testing_support::TestWorld w;
  std::set<RoleType> covered;
  for (const Pairing& p : Pairings())
    for (RoleType role : p.roles) {
      SCOPED_TRACE(game::EnumName(role));
      EXPECT_TRUE(covered.insert(role).second) << "paired twice";
      engine::World::InstantiateOptions hidden;
      hidden.active = false;
      engine::SceneObject* root = w->Instantiate("Prefabs/AllItem/Player/Player_" + game::EnumName(role), hidden);
      // Unlike the assertions inside ExpectBody, a failure here ends the whole test, so the
      // remaining roles and the coverage check do not run.
      ASSERT_NE(root, nullptr);
      ExpectBody(*root, role, p);
      w->Destroy(root);
    }
  w.Step();
  EXPECT_TRUE(w->resources().errors().empty());
  // Catches a role that has no row. The table holds 44 roles, matching values 1 to 44; when a role
  // is added beyond that, this bound must grow with the table or the gap goes unnoticed.
  for (int r = 1; r <= 44; ++r) EXPECT_TRUE(covered.count(static_cast<RoleType>(r))) << game::EnumName(static_cast<RoleType>(r));
}

}  // namespace
