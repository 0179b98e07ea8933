// The shell, the particle streams and the vending machine's can.
#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraRig.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/bullets/thrown/BulletCannon.h"
#include "game/combat/bullets/kinds/BulletContinueBase.h"
#include "game/combat/bullets/kinds/BulletShoumaiji.h"
#include "game/combat/bullets/kinds/BulletWater.h"
#include "game/combat/bullets/effects/GroundEffectBase.h"
#include "game/framework/core/QuindleUtils.h"
#include "tests/game/combat/bullets/BulletRange.h"

namespace bullet_range {
namespace {

using testing_support::HitDummy;

// How often a clip has been started so far, or 0 when no recording backend is in use. The number
// only grows, so callers take the difference of two readings.
int ClipStarts(engine::World& w, const std::string& clip) {
  auto* rec = w.Service<engine::AudioSystem>().recording();
  int n = 0;
  if (rec)
    for (auto& e : rec->events()) n += e.kind == engine::RecordingAudioBackend::Event::Start && e.clip == clip;
  return n;
}

// Registers the blast effect before the shell that names it, and returns the path to fire the
// shell by.
std::string Shell(BulletTest& t) {
  t.AddPrefab("Test/Blast", R"({"name": "Blast"})");
  return t.Template("BulletCannon", R"("maxLifeTime": 0, "gravity": 0, "mExplosionEffect": "Test/Blast")",
                    R"({"name": "Shake", "components": []})", true);
}

TEST_F(BulletTest, ShellsExplodeWithSoundAndShakeBySide) {
  struct Case {
    UserType side;
    bool small;
    int sounds, shakes;
  } cases[] = {{UserType::Player, false, 1, 1}, {UserType::Player, true, 1, 0}, {UserType::Enemy, false, 0, 1}};
  for (const Case& c : cases) {
    // Makes the trace tell the cases apart: the side in the tens and the small-weapon flag in the
    // units.
    SCOPED_TRACE(static_cast<int>(c.side) * 10 + c.small);
    // A fresh scene for each case, so that no target, wall or blast of the one before is hit or
    // counted again.
    tw->LoadScene("Range", [](engine::World&, engine::Scene&) {});
    AddPrefab("Test/Shell", R"({"name": "Shell", "components": [{"type": "BulletCannon", "maxLifeTime": 0, "gravity": 0,
        "mFromPlayerLayerMask": ["Enemy", "Wall", "Shatter"], "mFromEnemyLayerMask": ["Player", "Wall", "Shatter"],
        "mExplosionEffect": "Test/Blast"}, {"type": "ImpulseSource"}]})");
    AddPrefab("Test/Blast", R"({"name": "Blast"})");
    // Put on the layer that the firing side's mask contains. At x 1 with a radius of 0.3 it is
    // clear of the flight line, so only the blast can reach it.
    HitDummy* target = arena->Target("T", {1, 1, 3}, 1, 0.3f, c.side == UserType::Player ? "Enemy" : "Player");
    // The wall stands across the flight line and sets the shell off about a metre from the target
    // and the fragment, within the radius of 2.25.
    arena->Wall({0, 1, 3.5f}, {4, 3, 0.2f});
    auto* fragment = arena->Shatter({-1, 1, 3});
    BulletData data;
    data.explosionRadius = 2.25f;
    data.explosionDamage = 11;
    data.isSmallWeapon = c.small;
    // Read before firing, so that only this shell's shake and sound are counted below.
    const uint64_t shakesBefore = tw->world().Service<engine::CameraRig>().impulseCount();
    const int soundsBefore = ClipStarts(tw->world(), "Audio/tankAttack");
    Fire<game::BulletCannon>("Test/Shell", {0, 1, 0}, {0, 0, 1}, data, c.side);
    tw->Step(30);
    EXPECT_EQ(ClipStarts(tw->world(), "Audio/tankAttack") - soundsBefore, c.sounds);
    EXPECT_EQ(tw->world().Service<engine::CameraRig>().impulseCount() - shakesBefore, static_cast<uint64_t>(c.shakes));
    ASSERT_EQ(target->hits.size(), 1u);
    EXPECT_EQ(target->hits[0].dmg, 11);
    EXPECT_EQ(target->hits[0].damageType, game::DamageType::Explosion);
    EXPECT_EQ(target->hits[0].isSmallWeapon, c.small);
    EXPECT_EQ(fragment->calls.size(), 1u);
    int scaled = 0;
    tw->world().ForEachObject([&](engine::SceneObject& o) {
      if (o.name() == "Blast") {
        EXPECT_NEAR(o.transform().localScale().x, 0.5f, 1e-5f) << "radius / 4.5";
        // The shell flies at a height of 1, yet the effect is placed on the ground.
        EXPECT_NEAR(o.transform().position().y, 0, 1e-5f);
        ++scaled;
      }
    });
    // Without this count the checks inside the loop would pass silently if no blast had appeared.
    EXPECT_EQ(scaled, 1);
    EXPECT_TRUE(tw->world().FindObjectsOfType<game::GroundEffectBase>().empty());
  }
}

TEST_F(BulletTest, OnlySmallWeaponShellsFollowTheirHoming) {
  HitDummy* side = arena->Target("Side", {4, 1, 4}, 1, 0.3f);
  arena->Container({side});
  auto curve = std::make_shared<game::ValueCurve>();
  curve->keys = {{0, 0.3f}};
  const std::string shell = Shell(*this);
  // Both shells get the same target and curve and differ only in the small-weapon flag and in
  // where they start.
  auto fire = [&](bool small, float x) {
    BulletData data;
    data.IsFollow = true;
    data.followCurve = curve;
    data.isSmallWeapon = small;
    return Fire<game::BulletCannon>(shell, {x, 1, 0}, {0, 0, 1}, data);
  };
  auto* big = fire(false, 0);
  auto* small = fire(true, 2);
  tw->Step(10);
  EXPECT_NEAR(big->transform().position().x, 0, 1e-4f) << "keeps its launch velocity";
  // It started at x 2 with no sideways speed, so the gain comes from turning toward the target at
  // x 4.
  EXPECT_GT(small->transform().position().x, 2.05f);
}

// A stream on a holder: the particle object carries the collision relay.
game::BulletContinueBase* Stream(BulletTest& t, const char* type = "BulletContinueBase") {
  t.AddPrefab(std::string("Test/") + type, std::string(R"({"name": "Stream", "components": [{"type": ")") + type +
                  R"(", "maxLifeTime": 0, "mFromPlayerLayerMask": ["Enemy"], "mFromEnemyLayerMask": ["Player"],
      "bulletParticle": {"ref": "Particles"}}],
      "children": [{"name": "Particles", "components": [
        {"type": "ParticleSystem", "shape": "Point", "startSpeed": 0, "startLifetime": 1, "rateOverTime": 100,
         "collisionEnabled": true, "collidesWith": 512, "simulationSpace": "World"},
        {"type": "ParticleCollision"}]}]})");
  engine::SceneObject* o = t.tw->world().Instantiate(std::string("Test/") + type, engine::Vec3(0, 1, 0),
                                                      engine::math::Identity());
  // Looked up by the base type, which also finds a derived stream such as the water.
  auto* s = o->GetComponent<game::BulletContinueBase>();
  // Setting the stream up does not start it; that is left to StartFire().
  s->InitBullet(UserType::Player, Vec3(0), {});
  return s;
}

TEST_F(BulletTest, StreamsHitEachTargetAtMostEveryTenthOfARealSecond) {
  HitDummy* target = arena->Target("T", {0, 1, 2}, 2, 0.4f);
  auto* stream = Stream(*this);
  EXPECT_FALSE(stream->bulletParticle->isPlaying()) << "stopped until fired";
  BulletData data;
  data.damage = 5;
  data.attackRange = 8;
  data.knockBack = 0.5f;
  stream->StartFire(data);
  BulletData other;
  other.damage = 100;
  stream->StartFire(other);  // already firing: ignored
  EXPECT_TRUE(stream->IsFiring());
  tw->StepSeconds(1);
  // Kept as the yardstick for the slow-motion part. One hit per tenth of a second allows at most
  // 10 in this second.
  const size_t atScaleOne = target->hits.size();
  EXPECT_GE(atScaleOne, 6u);
  EXPECT_LE(atScaleOne, 10u);
  for (auto& h : target->hits) {
    // A hit varies by up to 3 around the damage of 5, giving 2 to 8. Had the second StartFire been
    // taken, hits near 100 would show here.
    EXPECT_GE(h.dmg, 2);
    EXPECT_LE(h.dmg, 8);
    EXPECT_EQ(h.damageType, game::DamageType::None);
    EXPECT_FLOAT_EQ(h.hitBackDistance, 0.5f);
  }
  // Slow motion: the limit counts real time, so one game second holds many more hits.
  game::QuindleUtils::TimeScale(0.2f);
  target->hits.clear();
  // Five real seconds at a fifth of the speed are one game second, but the limit now leaves room
  // for about 50 hits instead of 10.
  tw->StepSeconds(5);
  EXPECT_GT(target->hits.size(), 4 * atScaleOne);
  game::QuindleUtils::TimeScale(1);

  stream->StopFire();
  EXPECT_FALSE(stream->IsFiring());
  tw->StepSeconds(1.5);  // the particles in the air land or die
  // Cleared only after the wait, since particles already in the air when the fire stops live for
  // up to a second and may still hit.
  target->hits.clear();
  tw->StepSeconds(1);
  EXPECT_TRUE(target->hits.empty());
}

TEST_F(BulletTest, StreamDamageNeverFallsBelowOne) {
  HitDummy* target = arena->Target("T", {0, 1, 2}, 1, 0.4f);
  auto* water = Stream(*this, "BulletWater");
  ASSERT_NE(dynamic_cast<game::BulletWater*>(water), nullptr);
  BulletData data;
  data.damage = 1;
  data.attackRange = 8;
  water->StartFire(data);
  // At no more than 10 hits a second this gives up to 60, enough for the share of ones below not
  // to hang on chance.
  tw->StepSeconds(6);
  ASSERT_GT(target->hits.size(), 30u);
  int ones = 0;
  for (auto& h : target->hits) {
    // A variation of -3 on a damage of 1 would come to -2, and it is raised to 1. The top is 1 + 3
    // = 4.
    EXPECT_GE(h.dmg, 1);
    EXPECT_LE(h.dmg, 4);
    ones += h.dmg == 1;
  }
  EXPECT_GT(ones, static_cast<int>(target->hits.size()) / 3) << "-3..0 all give 1";
}

// A can with its kinematic body (its collider on "Weapon", off its own masks).
std::string Can(BulletTest& t, bool explode) {
  // The decal has to be registered too, because the can's template refers to it by this path.
  t.AddPrefab("Test/Decal", R"({"name": "Decal", "components": [{"type": "DecalFade"}]})");
  return t.Template("BulletShoumaiji",
                    std::string(R"("maxLifeTime": 0, "mDecalGo": "Test/Decal", "mBullets": [{"ref": "Cola"}], "isExplosion": )") +
                        (explode ? "true" : "false"),
                    R"({"name": "Cola", "active": false}, {"name": "Body", "layer": "Weapon",
                        "components": [{"type": "SphereCollider", "radius": 0.1}]})",
                    false, R"({"type": "Rigidbody", "isKinematic": true})");
}

TEST_F(BulletTest, ACanThatStrikesTheFloorLeavesOneDecalAndRollsFor8s) {
  // Its top lies at height 0, so the can, thrown down at 45 degrees from 0.5, lands about half a
  // metre ahead and well before the wall.
  arena->Wall({0, -0.5f, 0}, {20, 1, 20}, "Ground");
  arena->Wall({0, 1, 1.5f}, {4, 4, 0.2f});
  const std::string can = Can(*this, false);
  auto* b = Fire<game::BulletShoumaiji>(can, {0, 0.5f, 0}, glm::normalize(Vec3(0, -1, 1)));
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->mRb.Get(), nullptr);
  // Inactive in the template, so it is the launch that switches this object on.
  EXPECT_TRUE(b->mColaTrans->object().activeSelf());
  // Runs until the can has struck something, for at most 100 steps, because the 8 seconds are
  // counted from then.
  tw->StepUntil([&] { return b->isHitDestory; }, 100);
  EXPECT_EQ(Count("Decal"), 1) << "one decal, though the wall was struck too";
  EXPECT_FALSE(b->mRb->isKinematic()) << "a loose body now";
  // 7.9 s and then 8.1 s: the can has to outlive the first and be gone by the second.
  tw->StepSeconds(7.9);
  EXPECT_TRUE(Alive(b));
  tw->StepSeconds(0.2);
  EXPECT_FALSE(Alive(b));
}

TEST_F(BulletTest, AnExplodingCanUsesItsOwnRadiusAndTheDirectDamage) {
  HitDummy* near = arena->Target("Near", {0.5f, 1, 2}, 2, 0.3f);
  HitDummy* outside = arena->Target("Outside", {2.5f, 1, 2}, 1, 0.3f);
  arena->Wall({0, 1, 2.3f}, {6, 3, 0.2f});
  // The explosion damage and radius are set far from the values expected below, so a can that used
  // either would be caught: 50 instead of 4, or a radius of 10 that takes in both targets.
  BulletData data;
  data.damage = 4;
  data.explosionDamage = 50;
  data.explosionRadius = 10;
  Fire(Can(*this, true), {0, 1, 0}, {0, 0, 1}, data);
  tw->Step(30);
  // The target has two colliders inside the blast and is still hurt only once.
  ASSERT_EQ(near->hits.size(), 1u) << "once per health";
  EXPECT_EQ(near->hits[0].dmg, 4);
  EXPECT_EQ(near->hits[0].damageType, game::DamageType::Bullet);
  // The can bursts near x 0 and the target stands at x 0.5, so away from the centre means toward
  // +x.
  EXPECT_GT(near->hits[0].direction.x, 0) << "pushed away from the centre";
  EXPECT_TRUE(outside->hits.empty()) << "radius 1, not the data's";
}

}  // namespace
}  // namespace bullet_range
