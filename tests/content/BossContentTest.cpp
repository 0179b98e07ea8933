// The shipped boss templates: each boss's kind, its sensible bands and phases, the parts its
// kind reaches for, its controller's triggers and clip events, and summon waves that expand
// to ordinary templates.
#include "engine/anim/Animator.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "game/combat/bullets/kinds/BulletContinueBase.h"
#include "game/combat/weapons/melee/MeleeAttackAnimationEvent.h"
#include "game/combat/weapons/melee/MeleeWeaponBase.h"
#include "game/data/props/PropHolder.h"
#include "game/enemies/EnemyRoot.h"
#include "game/enemies/bosses/BehaviorTreeRunner.h"
#include "game/enemies/bosses/BossFrankenstein.h"
#include "game/enemies/bosses/BossGorvan.h"
#include "game/enemies/bosses/BossPumpkin.h"
#include "game/enemies/bosses/BossScareHouse.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using testing_support::TestWorld;

// Holds copies of the names and times the checks need, so the data stays usable after the probe
// that loaded the controller is destroyed.
struct Controller {
  std::set<std::string> parameters, events;
  std::map<std::string, std::vector<std::pair<float, std::string>>> clips;  // state -> (seconds, event)
};

// Loads the controller through a throwaway animator, so the boss itself can stay inactive. A path
// that does not load gives empty sets, which makes the later parameter and clip checks fail
// instead of crash.
Controller Read(engine::World& w, const std::string& path) {
  Controller out;
  engine::SceneObject* probe = w.CreateObject("Probe");
  auto* a = probe->AddComponent<engine::Animator>();
  if (a->SetController(path) && a->controllerData()) {
    for (const auto& p : a->controllerData()->parameters) out.parameters.insert(p.name);
    for (const auto& layer : a->controllerData()->layers)
      for (const auto& state : layer.states)
        for (const auto& e : state.events) {
          out.events.insert(e.name);
          // The event time is a fraction of the state's length: 0.5 in a state of 2 s is stored as
          // 1 s. Events keep the order in which the state lists them, and states of the same name
          // in several layers add to one list.
          out.clips[state.name].emplace_back(e.time * state.length, e.name);
        }
  }
  w.Destroy(probe);
  return out;
}

// Every wave holds someone, and every entry names an ordinary enemy template.
void ExpectWaves(engine::World& w, const std::vector<game::OneWaveEnemy>& waves) {
  ASSERT_FALSE(waves.empty());
  for (const game::OneWaveEnemy& wave : waves) {
    // The expanded batch is checked, as a wave with an entry can still yield no enemies. Each
    // template is really instantiated, inactive, because only the built object can tell whether it
    // holds an ordinary EnemyBase.
    const std::vector<game::EnemyData> batch = wave.Expand();
    EXPECT_FALSE(batch.empty());
    for (const game::EnemyData& d : batch) {
      engine::World::InstantiateOptions hidden;
      hidden.active = false;
      engine::SceneObject* go = w.Instantiate(d.enemy.path, hidden);
      ASSERT_NE(go, nullptr) << d.enemy.path;
      auto* e = go->GetComponentInChildren<game::EnemyBase>(true);
      ASSERT_NE(e, nullptr) << d.enemy.path;
      EXPECT_FALSE(e->IsBossKind()) << d.enemy.path;
      w.Destroy(go);
    }
  }
}

// Accepts null and reports it as a missing weapon, so callers can pass an unset reference without
// a check of their own. The hit box must be set and be a trigger.
game::MeleeWeaponBase* Melee(engine::SceneObject* o) {
  auto* m = o ? o->GetComponent<game::MeleeWeaponBase>() : nullptr;
  EXPECT_NE(m, nullptr);
  if (m) {
    EXPECT_TRUE(m->mHitBox && m->mHitBox->isTrigger());
  }
  return m;
}

// Runs the checks common to all bosses first, then picks the kind's own by dynamic_cast. The
// ASSERTs in the body end the test for the remaining bosses too, while those in the helpers and
// lambdas leave only the helper or lambda.
TEST(BossContent, EveryBossTemplateIsWiredForItsKind) {
  TestWorld w;
  const char* kMelee[] = {"AttackStartEvent", "AttackEndEvent", "AttackFinishEvent"};
  for (game::RoleType role : {game::RoleType::Frankenstein, game::RoleType::Gorvan, game::RoleType::ScareHouse, game::RoleType::Pumpkin}) {
    const std::string path = "Prefabs/AllItem/Enemy/Enemy_" + game::EnumName(role);
    SCOPED_TRACE(path);
    engine::World::InstantiateOptions hidden;
    hidden.active = false;
    engine::SceneObject* root = w->Instantiate(path, hidden);
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->GetComponent<game::EnemyRoot>(), nullptr);
    auto* boss = root->GetComponentInChildren<game::BossBase>(true);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->roleType, role);
    EXPECT_EQ(boss->object().layer(), engine::Layers::kEnemy);
    engine::Collider* body = boss->GetComponent<engine::Collider>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isTrigger());
    EXPECT_NE(boss->GetComponent<engine::NavMeshAgent>(), nullptr);
    EXPECT_NE(boss->GetComponent<game::MeleeAttackAnimationEvent>(), nullptr) << "the clips reach the hit boxes";
    ASSERT_NE(boss->mAnimator.Get(), nullptr);
    // The animator has to sit on the boss's own object, which is also where the melee relay was
    // looked up just above.
    EXPECT_EQ(&boss->mAnimator->object(), &boss->object());
    // x is the near edge of a band and y the far one; equal edges are accepted.
    for (const engine::Vec2& band : {boss->NearRange, boss->MiddleRange, boss->FarRange}) EXPECT_LE(band.x, band.y);
    // Strict, so that a span of health remains between the two thresholds: with equal ratios the
    // middle phase would have no width. The speeds below may be equal, but must not fall from one
    // phase to the next.
    EXPECT_LT(boss->LowHpRatio, boss->MiddleHpRatio);
    EXPECT_LE(boss->normalSpeed, boss->middleSpeed);
    EXPECT_LE(boss->middleSpeed, boss->fastSpeed);
    auto* holder = boss->GetComponent<game::PropHolder>();
    ASSERT_NE(holder, nullptr);
    for (game::PropType t : {game::PropType::Hp, game::PropType::RammingDamage, game::PropType::KnockBack})
      EXPECT_GT(holder->GetPropValueF(t, 1, 0), 0) << game::EnumName(t);

    const Controller c = Read(w.world(), boss->mAnimator->controller);
    for (const char* p : {"Moving", "MoveSpeed", "MoveX", "MoveY"}) EXPECT_TRUE(c.parameters.count(p)) << p;
    // The names come from the boss class itself, so renaming a trigger in the code or in the
    // controller alone fails here. Only the name is checked, not the parameter's type.
    auto triggers = [&](std::initializer_list<std::string_view> names) {
      for (std::string_view n : names) EXPECT_TRUE(c.parameters.count(std::string(n))) << n;
    };
    // Compares the whole list in order, so a missing, extra or swapped event in the state fails.
    auto clipHasMelee = [&](const std::string& state) {
      ASSERT_TRUE(c.clips.count(state)) << state;
      std::vector<std::string> names;
      for (const auto& [t, n] : c.clips.at(state)) names.push_back(n);
      EXPECT_EQ(names, std::vector<std::string>(std::begin(kMelee), std::end(kMelee))) << state;
    };

    if (auto* f = dynamic_cast<game::BossFrankenstein*>(boss)) {
      triggers({f->AniMelee, f->AniJumpUp, f->AniJumpDown, f->AniThrow, f->AniTaunt});
      ASSERT_TRUE(c.clips.count("Throw"));
      const auto& th = c.clips.at("Throw");
      // Exactly two events, since the lines below index both: the object must be shown before it
      // is thrown. The stored times are in seconds, so the second can be compared with 3 directly.
      ASSERT_EQ(th.size(), 2u);
      EXPECT_EQ(th[0].second, "ThrowShowEvent");
      EXPECT_EQ(th[1].second, "ThrowEvent");
      EXPECT_LT(th[1].first, 3) << "thrown within the attack's 3 s";
      clipHasMelee("Melee");
      clipHasMelee("JumpDown");
      ASSERT_EQ(f->meleeWeapons.size(), 2u);
      for (auto& m : f->meleeWeapons) Melee(m ? &m->object() : nullptr);
      EXPECT_NE(f->throwPointGo.Get(), nullptr);
      // The reference must point at the same solid collider that was checked above, not at one of
      // the hit boxes, which are triggers.
      EXPECT_EQ(f->MyCollider.Get(), body);
      ASSERT_NE(f->JumpDownIndicatorGo.Get(), nullptr);
      EXPECT_FALSE(f->JumpDownIndicatorGo->activeSelf());
      EXPECT_NE(f->JumpDownIndicatorInsideTrans.Get(), nullptr);
      // Strictly fewer waves than the limit: with a limit of 3, at most 2 waves may be listed.
      EXPECT_LT(static_cast<int>(f->summonEnemys.size()), f->maxSummonNumber) << "else it never throws";
      ExpectWaves(w.world(), f->summonEnemys);
    } else if (auto* g = dynamic_cast<game::BossGorvan*>(boss)) {
      triggers({g->AniSummon, g->AniMelee, g->AniShout, g->AniTaunt});
      clipHasMelee("Melee");
      ASSERT_NE(g->meleeWeapon.Get(), nullptr);
      Melee(&g->meleeWeapon->object());
      ASSERT_NE(g->rangeWeapon.Get(), nullptr);
      EXPECT_NE(g->rangeWeapon->bulletParticle.Get(), nullptr);
      ASSERT_NE(g->poisonEffect.Get(), nullptr);
      EXPECT_NE(g->poisonEffect->bulletParticle.Get(), nullptr);
      // One component wired into both slots would pass the null checks above, so the two are
      // compared as well.
      EXPECT_NE(g->rangeWeapon.Get(), g->poisonEffect.Get());
      ASSERT_NE(g->mobilephoneShow.Get(), nullptr);
      EXPECT_FALSE(g->mobilephoneShow->activeSelf());
      ExpectWaves(w.world(), g->summonEnemys);
    } else if (auto* h = dynamic_cast<game::BossScareHouse*>(boss)) {
      triggers({h->AniJump, h->AniThrow, h->AniThrowFinish, h->AniDrillIn, h->AniDrillUp});
      clipHasMelee("Jump");
      ASSERT_NE(h->behaviorTree.Get(), nullptr);
      // The tree must ship switched off, and the behaviour it is given has to load as JSON, not
      // merely exist.
      EXPECT_FALSE(h->behaviorTree->enabled());
      EXPECT_NE(w->resources().LoadJson(h->suckActionBehavior), nullptr) << h->suckActionBehavior;
      EXPECT_NE(h->followIndicator.Get(), nullptr);
      EXPECT_NE(h->source.Get(), nullptr);
      for (const engine::PrefabRef& fx : {h->effectDrillIn, h->effectDrillUp}) EXPECT_TRUE(w->resources().Exists(fx.path)) << fx.path;
      ExpectWaves(w.world(), h->summonEnemys);
    } else if (auto* p = dynamic_cast<game::BossPumpkin*>(boss)) {
      triggers({p->AniNormalAttack, p->AniSuperAttack});
      clipHasMelee("NormalAttack");
      clipHasMelee("SuperAttack");
      EXPECT_NE(p->normalAttackEffect.Get(), nullptr);
      EXPECT_NE(p->superAttackEffect.Get(), nullptr);
    } else {
      // A BossBase of any other class ends up here, so a new boss needs a branch of its own as
      // well as an entry in the role list.
      ADD_FAILURE() << "not a boss kind";
    }
    w->Destroy(root);
  }
  // These two effects belong to BossBase, not to one boss, so they are checked once, outside the
  // loop.
  for (const char* fx : {game::BossBase::kTankAppearEffect.data(), game::BossBase::kSpawnHitEffect.data()})
    EXPECT_TRUE(w->resources().Exists(fx)) << fx;
  w.Step();
  EXPECT_TRUE(w->resources().errors().empty());
}

}  // namespace
