// The weapon content: attack clips send only what the relays answer and mark their attack
// states, and every weapon in a prefab or scene has what it needs, on the side it may be.
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/combat/actor/ActorBase.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/bullets/BulletBase.h"
#include "game/combat/weapons/WeaponBase.h"
#include "game/combat/weapons/melee/JumpWeaponBase.h"
#include "game/combat/weapons/melee/MeleeAttackAnimationEvent.h"
#include "game/combat/weapons/melee/MeleeWeaponBase.h"
#include "game/combat/weapons/ranged/WeaponContinue.h"
#include "game/combat/weapons/ranged/WeaponDoubleGun.h"
#include "game/combat/weapons/ranged/WeaponDoubleGunEnemy.h"
#include "game/combat/weapons/thrown/ThrowAttackAnimationEvent.h"
#include "game/combat/weapons/thrown/ThrowEnemyWeapon.h"
#include "game/combat/weapons/thrown/ThrowWeaponBase.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testing_support::TestWorld;

// Accepts a name from either relay's list without saying which one. It does not show that a holder
// carries that relay, which CheckWeapon tests for the weapons themselves.
bool Answered(std::string_view event) {
  for (auto* names : {&game::MeleeAttackAnimationEvent::OperationNames(), &game::ThrowAttackAnimationEvent::OperationNames()})
    if (std::find(names->begin(), names->end(), event) != names->end()) return true;
  return false;
}

TEST(WeaponContent, AttackClipsSendRelayOperationsAndMarkTheirSwings) {
  TestWorld w;
  auto paths = w->resources().List("Animators/Weapon", ".json");
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(paths.empty());
  for (const auto& p : paths) {
    SCOPED_TRACE(p);
    auto c = w->Service<engine::AnimatorSystem>().Load(p);
    // The controller is dereferenced next, so a failed load has to end the test and not just be
    // noted.
    ASSERT_NE(c, nullptr);
    for (const auto& layer : c->layers)
      for (const auto& st : layer.states) {
        for (const auto& ev : st.events) {
          EXPECT_TRUE(Answered(ev.name)) << st.name << ": " << ev.name;
        }
        const bool marked = std::count(st.behaviours.begin(), st.behaviours.end(), "MeleeAttackAnimatorState") > 0;
        // Only a state with exactly this name must carry the behaviour. Other states may have it
        // or not.
        if (st.name == "MeleeAttack") {
          EXPECT_TRUE(marked) << st.name;
        }
      }
  }
}

// Every problem of one weapon, as "object: what".
void CheckWeapon(const game::Weapon& weapon, engine::World& w, std::vector<std::string>& faults) {
  const engine::SceneObject& o = weapon.object();
  auto fault = [&](const std::string& what) { faults.push_back(o.transform().Path() + ": " + what); };
  // The side is decided by a PlayerBase among the parents. A weapon without one is treated as an
  // enemy's.
  const bool player = o.GetComponentInParent<game::PlayerBase>(true) != nullptr;
  if (!o.GetComponentInParent<game::IHealth>(true)) fault("no actor among its parents");
  if (!o.GetComponentInParent<engine::Animator>(true)) fault("no holder animator");
  // Makes a real copy of the template to see whether it holds a BulletBase, then destroys it at
  // once so that it does not stay in the world being searched. A template that yields no object is
  // reported as well.
  auto bulletTemplate = [&](const engine::PrefabRef& ref) {
    if (ref.empty()) return fault("no projectile template");
    engine::SceneObject* b = w.Instantiate(ref.path);
    if (!b || !b->GetComponent<game::BulletBase>()) fault("'" + ref.path + "' is no projectile");
    if (b) w.DestroyImmediate(b);
  };
  if (dynamic_cast<const game::WeaponDoubleGun*>(&weapon) && !player)
    fault("a two-handed gun on an enemy (enemies cannot answer which side fires)");
  // The chain stops at the first type that matches, so each weapon gets one set of requirements. A
  // new kind with needs of its own must come before any broader type that would also match it.
  if (auto* melee = dynamic_cast<const game::MeleeWeaponBase*>(&weapon)) {
    if (!melee->mHitBox || !melee->mHitBox->isTrigger()) fault("no trigger hit box");
    if (!o.GetComponentInParent<game::MeleeAttackAnimationEvent>(true)) fault("no melee relay");
    // Nested in the melee branch, so a jump weapon needs the hit box and the relay too. In
    // addition, neither of its explosion masks may contain its own side's layer.
    if (auto* jump = dynamic_cast<const game::JumpWeaponBase*>(&weapon)) {
      if (jump->mFromPlayerLayerMask.Contains(engine::Layers::kPlayer)) fault("a player explosion that hits players");
      if (jump->mFromEnemyLayerMask.Contains(engine::Layers::kEnemy)) fault("an enemy explosion that hits enemies");
    }
  } else if (auto* stream = dynamic_cast<const game::WeaponContinue*>(&weapon)) {
    // This kind is asked only for its stream. It needs no muzzle or projectile template here.
    if (!stream->continueBullet) fault("no stream (continueBullet)");
  } else if (auto* pair = dynamic_cast<const game::WeaponDoubleGunEnemy*>(&weapon)) {
    // A weapon matched here is asked for a left and a right muzzle and not for the single
    // mMuzzleGo of the branch below.
    if (!pair->LeftMuzzleGo || !pair->RightMuzzleGo) fault("no left or right muzzle");
    if (!o.GetComponentInParent<game::MeleeAttackAnimationEvent>(true)) fault("no melee relay");
    bulletTemplate(pair->mBulletGo);
  } else if (auto* gun = dynamic_cast<const game::WeaponBase*>(&weapon)) {
    if (!gun->mMuzzleGo) fault("no muzzle");
    bulletTemplate(gun->mBulletGo);
    // Throwers have already passed the muzzle and template checks above. They differ in their
    // relay: ThrowWeaponBase needs the throw relay and ThrowEnemyWeapon the melee one.
    if (dynamic_cast<const game::ThrowWeaponBase*>(&weapon) && !o.GetComponentInParent<game::ThrowAttackAnimationEvent>(true))
      fault("no throw relay");
    if (dynamic_cast<const game::ThrowEnemyWeapon*>(&weapon) && !o.GetComponentInParent<game::MeleeAttackAnimationEvent>(true))
      fault("no melee relay");
  }
}

TEST(WeaponContent, EveryWeaponInPrefabsAndScenesIsComplete) {
  // Faults are gathered over all prefabs and scenes and reported together at the end, so one run
  // lists everything there is to repair.
  std::vector<std::string> faults;
  auto checkAll = [&](TestWorld& w) {
    for (auto* weapon : w->FindObjectsOfType<game::Weapon>(true)) CheckWeapon(*weapon, w.world(), faults);
  };
  {
    TestWorld w;
    for (const auto& path : w->resources().List("Prefabs", ".json")) {
      engine::World::InstantiateOptions inactive;
      inactive.active = false;  // the template as it is, not woken
      engine::SceneObject* o = w->Instantiate(path, inactive);
      if (!o) continue;
      checkAll(w);
      // All prefabs share one world. Each is destroyed before the next is made, because the search
      // covers the whole world and would otherwise report the same weapon again.
      w->DestroyImmediate(o);
    }
  }
  // This world only lists and reads the scene files. Each scene that is checked gets a fresh
  // harness, so nothing carries over between scenes.
  TestWorld probe;
  for (const auto& path : probe->resources().List("Scenes", ".json")) {
    const std::string* text = probe->resources().LoadText(path);
    // A cheap search of the text that spares loading scenes in which the word "Weapon" does not
    // occur.
    if (!text || text->find("Weapon") == std::string::npos) continue;
    SCOPED_TRACE(path);
    testing_support::GameHarness game;
    auto run = game.NewRun();
    // The loader is given the path without its folder, so "Scenes/A.json" becomes "A.json".
    run->LoadScene(path.substr(std::string("Scenes/").size()));
    checkAll(*run);
  }
  std::string all;
  for (auto& f : faults) all += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << all;
}

}  // namespace
