// Thrown bullets: the aimed drop, sticking, the splash and its ground effect, the dagger's
// bleeding, and enemies hurled as rigid bodies.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/bullets/thrown/BulletCannon.h"
#include "game/combat/bullets/thrown/BulletThrowBase.h"
#include "game/combat/bullets/thrown/BulletThrowDagger.h"
#include "game/combat/bullets/thrown/BulletThrowEnemy.h"
#include "game/combat/bullets/thrown/BulletThrowUpEnemy.h"
#include "game/combat/bullets/effects/DotBase.h"
#include "game/combat/bullets/effects/GroundEffectBase.h"
#include "tests/game/combat/bullets/BulletRange.h"

namespace bullet_range {
namespace {

using game::BulletThrowBase;
using testing_support::HitDummy;

// Health without an actor behind it.
struct BareHealth : engine::Component, game::IHealth {
  int hits = 0;
  // Returning its own transform lets damage code find an owner, while no actor component sits on
  // the object.
  engine::Transform* Owner() const override { return &transform(); }
  int MaxHp() const override { return 1; }
  int CurrentHp() const override { return 1; }
  // Hits are only counted. CurrentHp stays at 1, so the object never dies from them and a second
  // hit would show up in the count.
  void TakeDamage(const game::HitBoxData&) override { ++hits; }
};

// The remaining fields keep their defaults. With isForceToTarget set, the bullet works out its own
// gravity from the distance, the height difference and startSpeed, and the tests read the result
// back from its gravity field.
BulletData Aimed(Vec3 target, float speed) {
  BulletData d;
  d.isForceToTarget = true;
  d.targetPoint = target;
  d.startSpeed = speed;
  return d;
}

TEST_F(BulletTest, AimedDropComesDownOnTheTargetPoint) {
  // This ground spans x 45 to 55 with its top at y 0. The first grenade flies at x 0 and so passes
  // its target point freely, while the second one at x 50 has something to hit.
  arena->Wall({50, -0.5f, 5}, {10, 1, 20}, "Ground");
  const std::string grenade = Template("BulletThrowBase", R"("maxLifeTime": 0)");
  auto* b = Fire<BulletThrowBase>(grenade, {0, 2, -20}, {0, 0, 1}, Aimed({0, 0, -10}, 10));
  // The level distance is 10 m at 10 m/s, so the flight takes 1 s. Falling 2 m in that time needs
  // 2 × 2 / 1² = 4 m/s² downward.
  EXPECT_FLOAT_EQ(b->gravity, -4);
  EXPECT_NEAR(b->startVelocity.z, 10, 1e-5f);
  EXPECT_NEAR(b->startVelocity.y, 0, 1e-5f) << "it leaves level";
  tw->Step(50);  // 1 s: on the point, within the step-wise integration's error
  EXPECT_NEAR(b->transform().position().z, -10, 1e-3f);
  // Each step changes the velocity before it moves the body, so 50 steps fall 4 × 0.02² × (1 + … +
  // 50) = 2.04 m instead of 2. The body ends near y -0.04, which the 0.06 tolerance allows for.
  EXPECT_NEAR(b->transform().position().y, 0, 0.06f);

  // On the ground it explodes just before (its sweep reaches ahead).
  auto* onGround = Fire<BulletThrowBase>(grenade, {50, 2, 0}, {0, 0, 1}, Aimed({50, 0, 10}, 10));
  int frames = 0;
  // The comma operator counts each check of the condition but returns only the flag, so frames ×
  // 0.02 s approximates the flight time.
  tw->StepUntil([&] { return ++frames, onGround->isHitDestory; }, 200);
  EXPECT_NEAR(frames * 0.02f, 0.95f, 0.06f);

  // A target above the launch point: a rising path.
  auto* up = Fire<BulletThrowBase>(grenade, {5, 2, 0}, {0, 0, 1}, Aimed({5, 4, 10}, 10));
  // The target is 2 m higher and again 1 s away, so the same formula gives +4. The throw leaves
  // level and is accelerated upward.
  EXPECT_FLOAT_EQ(up->gravity, 4);

  // The shell aims at ground level whatever the target's height.
  auto* shell = Fire<game::BulletCannon>(Template("BulletCannon"), {10, 2, 0}, {0, 0, 1}, Aimed({10, 1, 10}, 10));
  // The target sits at y 1. Aiming at that height would mean a 1 m drop and a gravity of -2,
  // whereas -4 shows that the full 2 m down to y 0 was used.
  EXPECT_FLOAT_EQ(shell->gravity, -4);
}

// With no horizontal distance the flight time would be zero, and dividing by its square would give
// an infinite or undefined gravity. The template's own value has to survive, both in the base
// throw and in the cannon shell, which picks its aim height differently.
TEST_F(BulletTest, AimedDropStraightBelowKeepsItsGravityAndFalls) {
  for (const char* type : {"BulletThrowBase", "BulletCannon"}) {
    SCOPED_TRACE(type);
    auto* b = Fire(Template(type, R"("maxLifeTime": 0, "gravity": -9.8)"), {0, 3, 0}, {0, 0, 1}, Aimed({0, 0, 0}, 10));
    tw->Step(20);
    const Vec3 p = b->transform().position();
    EXPECT_NEAR(p.x, 0, 1e-5f);
    EXPECT_NEAR(p.z, 0, 1e-5f);
    // 210 is 1 + 2 + … + 20, the step-wise sum for 20 steps. The fall is 9.8 × 0.0004 × 210 =
    // 0.823 m, which leaves y near 2.177.
    EXPECT_NEAR(p.y, 3 - 9.8f * 0.02f * 0.02f * 210, 1e-3f);
    EXPECT_FALSE(std::isnan(p.y));
    // Both types start from the same spot, so the first is removed before the next one is fired.
    b->DestroySelf();
  }
}

TEST_F(BulletTest, AStickingThrowStaysInItsTargetFor2sAndHurtsOnce) {
  HitDummy* target = arena->Target("E", {0, 1, 2}, 1, 0.4f);
  BulletData data;
  data.damage = 6;
  data.knockBack = 1;
  // Set on purpose, so that the false value checked on the hit below can only come from the throw
  // clearing it.
  data.isSmallWeapon = true;
  // IsExplosion false selects sticking instead of bursting. A maxLifeTime of 0 keeps the life
  // timer out of the way, so the removal measured below belongs to the sticking alone.
  auto* b = Fire<BulletThrowBase>(Template("BulletThrowBase", R"("IsExplosion": false, "gravity": 0, "maxLifeTime": 0)"),
                                  {0, 1, 0}, {0, 0, 1}, data);
  tw->StepUntil([&] { return b->isHitDestory; }, 100);
  EXPECT_EQ(b->transform().parent(), &target->transform());
  target->transform().SetPosition({3, 1, 2});  // it rides along
  // 1.9 s and then 0.2 s more bracket the 2 s stay: still there just before it, gone at 2.1 s.
  tw->StepSeconds(1.9);
  EXPECT_TRUE(Alive(b));
  EXPECT_NEAR(b->transform().position().x, 3, 0.01f);
  ASSERT_EQ(target->hits.size(), 1u);
  EXPECT_EQ(target->hits[0].dmg, 6);
  EXPECT_FALSE(target->hits[0].isSmallWeapon) << "thrown hits never count as a small weapon's";
  tw->StepSeconds(0.2);
  EXPECT_FALSE(Alive(b));
  // Two seconds inside the target's collider must not add hits; the count taken before the removal
  // still holds after it.
  EXPECT_EQ(target->hits.size(), 1u);
}

TEST_F(BulletTest, SplashHurtsEveryColliderInsideWithFullDamage) {
  AddPrefab("Test/Fire", R"({"name": "Fire", "components": [{"type": "GroundEffectBase"},
      {"type": "BoxCollider", "isTrigger": true}]})");
  AddPrefab("Test/Boom", R"({"name": "Boom"})");
  const std::string grenade = Template("BulletThrowBase",
                                       R"("maxLifeTime": 0, "gravity": 0, "mGroundEffect": "Test/Fire",
                                          "mExplosionEffect": "Test/Boom")", "", true);
  arena->Wall({0, 1, 4}, {6, 3, 0.2f});
  // This target is well inside the 3 m radius. The far one at x 6 with radius 0.3 comes no closer
  // than 5.7 m to the flight line at x 0, so it stays out of reach wherever along the line the
  // burst happens.
  HitDummy* twoColliders = arena->Target("Near", {1, 1, 3.5f}, 2, 0.3f);
  HitDummy* far = arena->Target("Far", {6, 1, 3.5f}, 1, 0.3f);
  auto* solid = arena->Building({-1.5f, 1, 3}, {0.5f, 0.5f, 0.5f}, false);
  auto* fragment = arena->Shatter({0, 1, 2.5f});
  BulletData data;
  data.explosionRadius = 3;
  // Explosion damage 9 and bullet damage 4 differ so that the checks can tell which field was
  // used: the splash deals 9, and the burning zone takes over 4.
  data.explosionDamage = 9;
  data.damage = 4;
  data.groundEffectRange = 2;
  data.continueTime = 4;
  data.isSmallWeapon = true;
  Fire(grenade, {0, 1, 0}, {0, 0, 1}, data);
  tw->Step(40);

  // Exactly two hits, each of 9, also means that no separate direct hit of 4 is dealt to this
  // target.
  ASSERT_EQ(twoColliders->hits.size(), 2u) << "once per collider, no hit list";
  for (auto& h : twoColliders->hits) {
    EXPECT_EQ(h.dmg, 9);
    EXPECT_EQ(h.damageType, game::DamageType::Explosion);
    EXPECT_EQ(h.hitBackDistance, 0);
    EXPECT_FALSE(h.isSmallWeapon);
    // The target stands at x 1 and the burst is on x 0, so a negative x points from the target
    // back to the centre.
    EXPECT_LT(h.direction.x, 0) << "toward the centre";
  }
  EXPECT_TRUE(far->hits.empty());
  ASSERT_EQ(solid->rayBreaks.size(), 1u) << "a splash breaks any building";
  EXPECT_FLOAT_EQ(solid->rayBreaks[0].radius, 3);
  EXPECT_FLOAT_EQ(solid->rayBreaks[0].maxDistance, 20);
  EXPECT_EQ(solid->rayBreaks[0].force, Vec3(20));
  ASSERT_EQ(fragment->calls.size(), 1u) << "the part runs its own hit";
  EXPECT_EQ(fragment->calls[0].delay, 0);

  auto zones = tw->world().FindObjectsOfType<game::GroundEffectBase>();
  ASSERT_EQ(zones.size(), 1u);
  EXPECT_EQ(zones[0]->damage, 4);
  EXPECT_TRUE(zones[0]->IsFiring);
  // fireTime counts down. 40 steps are 0.8 s, so a zone lit at the very start would have 4 - 0.8 =
  // 3.2 s left, and one lit after the flight has more than that.
  EXPECT_GT(zones[0]->fireTime, 3.2f) << "burns for the bullet's continueTime";
  EXPECT_LE(zones[0]->fireTime, 4.0f);
  EXPECT_EQ(zones[0]->ActiveLayerMask.value, engine::Layers::GetMask("Enemy", "Wall", "Ground", "Breakable", "Shatter"));
  // groundEffectRange becomes the scale on all three axes.
  EXPECT_EQ(zones[0]->transform().localScale(), Vec3(2));
  // The grenade flies level at height 1 with no gravity, so a height of 0 shows that the zone is
  // put down at ground level and not left at the height of the burst.
  EXPECT_NEAR(zones[0]->transform().position().y, 0, 1e-5f);
  EXPECT_EQ(Count("Boom"), 1);
}

// Zones come and go all fight long: one whose flames died down is the next bullet's zone,
// burning afresh with that bullet's numbers.
TEST_F(BulletTest, ABurntOutZoneIsTheNextBulletsZoneAndBurnsAfresh) {
  AddPrefab("Test/Fire", R"({"name": "Fire", "components": [{"type": "BoxCollider", "isTrigger": true},
      {"type": "GroundEffectBase", "indicatorGo": {"ref": "Mark"}}], "children": [{"name": "Mark"}]})");
  const std::string grenade = Template("BulletThrowBase", R"("maxLifeTime": 0, "gravity": 0, "mGroundEffect": "Test/Fire")", "", true);
  arena->Wall({0, 1, 4}, {6, 3, 0.2f});
  // The value serves as both damage and range, and it differs per round so that numbers left over
  // from the first round would be noticed in the second.
  const int sizes[] = {2, 3};
  game::GroundEffectBase* first = nullptr;
  for (int size : sizes) {
    BulletData data;
    data.damage = size;
    data.groundEffectRange = static_cast<float>(size);
    data.continueTime = 1;
    Fire(grenade, {0, 1, 0}, {0, 0, 1}, data);
    // These 0.8 s are shorter than the 1 s burn, so the zone is still alight for the checks below,
    // however early it was lit.
    tw->Step(40);
    auto zones = tw->world().FindObjectsOfType<game::GroundEffectBase>();
    ASSERT_EQ(zones.size(), 1u) << size;
    game::GroundEffectBase* zone = zones[0];
    // Remembered from the first round only; the second round compares its zone with this pointer.
    if (!first) first = zone;
    EXPECT_EQ(zone, first) << "the parked zone is used again";
    EXPECT_EQ(zone->damage, size);
    EXPECT_TRUE(zone->IsFiring);
    EXPECT_FALSE(zone->isFireout);
    // In the second round this proves that reuse clears the entry planted at the end of the first.
    // A stale entry could hold back the first hit on someone the new zone touches.
    EXPECT_TRUE(zone->mLastHitTimeDict.empty());
    EXPECT_EQ(zone->transform().localScale(), Vec3(static_cast<float>(size)));
    EXPECT_TRUE(zone->GetComponent<engine::BoxCollider>()->enabled());
    ASSERT_NE(zone->indicatorGo.Get(), nullptr);
    EXPECT_TRUE(zone->indicatorGo->activeSelf());
    zone->mLastHitTimeDict[7] = 1;  // as if it had hurt someone
    // The zone was lit before this wait began, so 1.1 s surely outlasts its 1 s burn.
    tw->StepSeconds(1.1);
    EXPECT_TRUE(zone->isFireout) << size;
    // Burning out comes in two stages: first the collider and the indicator go off while the
    // object remains, then after kRemoveDelay the zone itself disappears from the search.
    EXPECT_FALSE(zone->GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(zone->indicatorGo->activeSelf());
    tw->StepSeconds(game::GroundEffectBase::kRemoveDelay + 0.1);
    EXPECT_TRUE(tw->world().FindObjectsOfType<game::GroundEffectBase>().empty()) << size << ": gone once its flames died down";
  }
}

TEST_F(BulletTest, DaggersStickAndBleedActorsOnly) {
  AddPrefab("Prefabs/Weapon/Dot/bleed", R"({"name": "Bleed", "components": [{"type": "DotBase", "dotTime": 1}]})");
  HitDummy* actor = arena->Target("Actor", {0, 1, 2}, 1, 0.4f);
  engine::SceneObject* crate = tw->Create("Crate");
  // The crate is on the enemy layer and has a collider and health, so it differs from the real
  // target just in lacking an actor.
  crate->SetLayer(engine::Layers::kEnemy);
  crate->transform().SetPosition({3, 1, 2});
  crate->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
  auto* bare = crate->AddComponent<BareHealth>();
  const std::string dagger = Template("BulletThrowDagger", R"("gravity": 0, "maxLifeTime": 0)");
  auto* d1 = Fire<game::BulletThrowDagger>(dagger, {0, 1, 0}, {0, 0, 1});
  Fire(dagger, {3, 1, 0}, {0, 0, 1});
  tw->Step(20);
  EXPECT_EQ(d1->transform().parent(), &actor->transform());
  auto dots = tw->world().FindObjectsOfType<game::DotBase>();
  // Both daggers have struck by now, which the crate's own hit count confirms, so a single bleed
  // means that one was withheld and not that a dagger missed.
  ASSERT_EQ(dots.size(), 1u) << "the crate has no actor: damaged, no bleed";
  EXPECT_EQ(dots[0]->transform().parent(), &actor->transform());
  EXPECT_TRUE(dots[0]->IsActive);
  EXPECT_EQ(bare->hits, 1);
  tw->StepSeconds(1.2);
  int dotHits = 0;
  // Counting only hits of type Dot gives the bleeding alone. About ten within the 1 s dotTime is
  // one tick every 0.1 s, with one tick either way allowed for step rounding.
  for (auto& h : actor->hits) dotHits += h.damageType == game::DamageType::Dot;
  EXPECT_GE(dotHits, 9);
  EXPECT_LE(dotHits, 11);
}

// An enemy body to hurl: a sphere with a dummy on it, standing still in the air.
HitDummy* Hurled(testing_support::CombatArena& arena, Vec3 at) { return arena.Target("Hurled", at, 1, 0.4f); }

TEST_F(BulletTest, AThrownEnemyHurtsThePlayerOnlyAboveTwoMetresASecond) {
  struct Case {
    float speed;
    // The speeds lie on either side of the 2 m/s threshold with room for drag, which takes 1.6 %
    // per step: 3 m/s is still about 2.95 after a step.
    bool hurts;
  } cases[] = {{1.5f, false}, {3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    tw->LoadScene("Range", [](engine::World&, engine::Scene&) {});
    // The player's surface starts at z 0.5 and the enemy's ends at 0.45. The 5 cm gap closes
    // within a few steps at either speed, so contact happens in both cases and speed alone decides
    // the damage.
    HitDummy* player = arena->Target("Player", {0, 1, 1.0f}, 1, 0.5f, "Player");
    HitDummy* enemy = Hurled(*arena, {0, 1, 0.05f});
    auto* carrier = enemy->object().AddComponent<game::BulletThrowEnemy>();
    BulletData data;
    data.damage = 12;
    carrier->InitBullet(UserType::Enemy, Vec3(0), data);
    auto* rb = carrier->rb.Get();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->drag(), 0.8f);
    EXPECT_FLOAT_EQ(rb->angularDrag(), 0.1f);
    EXPECT_NEAR(rb->velocity().y, 5, 1e-4f) << "lookAt × 30 + 5 up";
    // The launch velocity has been checked, so it is replaced by a plain push along z. Without
    // gravity the body doesn't sink away from the player before they touch.
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, c.speed});
    tw->Step(15);
    EXPECT_EQ(player->hits.size(), c.hurts ? 1u : 0u);
    if (c.hurts) {
      EXPECT_EQ(player->hits[0].dmg, 12);
      EXPECT_EQ(player->hits[0].damageType, game::DamageType::Bullet);
    }
    // Contact ends the flight even when it was too slow to hurt: the enemy is woken once, and the
    // carrier and the body added for the throw are taken off. From here on the carrier and rb
    // pointers must not be used.
    EXPECT_EQ(enemy->spawnActiveCalls, 1);
    EXPECT_EQ(enemy->GetComponent<game::BulletThrowEnemy>(), nullptr);
    EXPECT_EQ(enemy->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_FALSE(enemy->destroyed());
  }
}

TEST_F(BulletTest, AThrownEnemyAtRestWakesAndIsNeverRemovedByTheLifeTimer) {
  arena->Wall({0, -0.5f, 0}, {20, 1, 20}, "Ground");
  HitDummy* enemy = Hurled(*arena, {0, 0.5f, 0});
  auto* carrier = enemy->object().AddComponent<game::BulletThrowEnemy>();
  carrier->InitBullet(UserType::Enemy, Vec3(0), {});
  // A value of zero or less switches the life timer off. The bullet component sits on the enemy
  // itself, so a timed removal would take the enemy with it.
  EXPECT_LE(carrier->maxLifeTime, 0);
  // At 5 m/s upward it rises about 1.3 m and is back after roughly a second, which leaves several
  // seconds to come to rest.
  tw->StepSeconds(6);
  EXPECT_EQ(enemy->spawnActiveCalls, 1) << "woke once it came to rest";
  tw->StepSeconds(6);
  EXPECT_FALSE(enemy->destroyed());
}

// Enemies carry their own body, kinematic and without gravity (their agent moves them): thrown,
// it must still fall and land, then float again as the enemy it was.
TEST_F(BulletTest, AThrownEnemyWithItsOwnFloatingBodyFallsAndGetsItsBodyBack) {
  arena->Wall({0, -0.5f, 0}, {20, 1, 20}, "Ground");
  HitDummy* enemy = Hurled(*arena, {0, 1.5f, 0});
  auto* own = enemy->object().AddComponent<engine::Rigidbody>();
  own->SetUseGravity(false);
  // A kinematic body ignores velocity and gravity, so the throw has to switch both flags for the
  // flight and put them back on landing.
  own->SetIsKinematic(true);
  auto* carrier = enemy->object().AddComponent<game::BulletThrowEnemy>();
  carrier->InitBullet(UserType::Enemy, Vec3(0), {});  // straight up at 5 m/s
  tw->StepSeconds(6);
  EXPECT_EQ(enemy->spawnActiveCalls, 1);
  EXPECT_LT(enemy->transform().position().y, 1.0f) << "came down onto the ground";
  // A body the enemy brought along must survive as the same component, unlike the temporary one
  // that is removed after a throw.
  ASSERT_EQ(enemy->GetComponent<engine::Rigidbody>(), own);
  EXPECT_FALSE(own->useGravity());
  EXPECT_TRUE(own->isKinematic());
}

TEST_F(BulletTest, AThrownEnemyKeptAwakeButStillWakesAsAnEnemy) {
  arena->Wall({0, -0.5f, 0}, {20, 1, 20}, "Ground");
  HitDummy* enemy = Hurled(*arena, {0, 0.5f, 0});
  auto* carrier = enemy->object().AddComponent<game::BulletThrowEnemy>();
  carrier->InitBullet(UserType::Enemy, Vec3(0), {});
  for (int i = 0; i < 60 * 3 && enemy->spawnActiveCalls == 0; ++i) {
    // Waking the body on every step keeps the physics engine from putting it to sleep, so its
    // sleep state cannot be what ends the throw. The loop condition matters too: the carrier is
    // read only while the enemy has not been woken, because waking removes it.
    if (engine::Rigidbody* rb = carrier->rb.Get()) rb->WakeUp();  // something keeps its body awake
    tw->Step();
  }
  EXPECT_EQ(enemy->spawnActiveCalls, 1);
}

TEST_F(BulletTest, AnUpThrownEnemyIsPulledDownAndLetGoAfter5s) {
  struct Case {
    const char* what;
    float up;        // lookAt's length: 20 m/s each
    double measureAt;  // seconds
    bool pulled;
  } cases[] = {
      {"rising before 1.5 s: gravity and drag only", 1.5f, 1.0, false},
      {"rising after 1.5 s: pulled down", 1.5f, 1.52, true},
      {"falling faster than 1 m/s before 1.5 s: pulled down", 0.5f, 1.2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tw->LoadScene("Range", [](engine::World&, engine::Scene&) {});
    HitDummy* enemy = Hurled(*arena, {0, 1, 0});
    auto* carrier = enemy->object().AddComponent<game::BulletThrowUpEnemy>();
    carrier->InitBullet(UserType::Enemy, {0, c.up, 0}, {});
    auto* rb = carrier->rb.Get();
    EXPECT_NEAR(rb->velocity().y, 20 * c.up, 1e-4f) << "lookAt × 20, no lift added";
    enemy->transform().SetLocalScale(Vec3(3));
    tw->StepSeconds(c.measureAt);
    EXPECT_EQ(enemy->transform().localScale(), Vec3(1)) << "its scale is reset every step";
    const float v = rb->velocity().y;
    tw->Step(1);
    const float dv = rb->velocity().y - v;
    // Drag acts on the speed after gravity has been applied in the same step, hence v - 9.81 ×
    // 0.02 and not v alone.
    const float drag = -0.8f * 0.02f * (v - 9.81f * 0.02f);
    // The pull adds 40 m/s², or 0.8 m/s in one step, against 0.196 from gravity. That is forty
    // times the tolerance, so the two cases cannot be confused.
    EXPECT_NEAR(dv, -(9.81f + (c.pulled ? 40 : 0)) * 0.02f + drag, 0.02f);
    // The scene is empty, so there is nothing to land on and only the timer can end the flight.
    // Waiting stops at 4.9 s, and 8 more steps (0.16 s) carry it past 5 s.
    tw->StepUntil([&] { return carrier->time >= 4.9f; }, 400);
    EXPECT_EQ(enemy->spawnActiveCalls, 0);
    tw->Step(8);
    EXPECT_EQ(enemy->spawnActiveCalls, 1) << "let go after 5 s in the air";
  }
}

}  // namespace
}  // namespace bullet_range
