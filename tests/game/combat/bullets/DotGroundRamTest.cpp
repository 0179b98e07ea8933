// Damage over time, ground effects and ramming.
#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/bullets/effects/DotBase.h"
#include "game/combat/bullets/effects/GroundEffectBase.h"
#include "game/combat/bullets/effects/SmashAble.h"
#include "game/combat/hero/IGloobPlayer.h"
#include "game/data/props/PropHolder.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/Sound2D.h"
#include "tests/game/combat/bullets/BulletRange.h"

namespace bullet_range {
namespace {

using testing_support::HitDummy;

// --- damage over time --------------------------------------------------------------------

game::DotBase* Dot(BulletTest& t, HitDummy* target, int dotDamage) {
  // With dotTime 3 and dotInterval 0.1 the effect ticks about 30 times. The prefab stays
  // registered under this path, so a test can make further copies after one call.
  t.AddPrefab("Test/Dot", R"({"name": "Dot", "components": [{"type": "DotBase", "dotTime": 3, "dotInterval": 0.1,
      "dotDamage": )" + std::to_string(dotDamage) + R"(, "particle": {"ref": ""}},
      {"type": "ParticleSystem", "startLifetime": 0.5, "rateOverTime": 20, "playOnAwake": false}]})");
  // The effect becomes a child of its target here, so destroying the target takes the effect
  // object with it.
  engine::SceneObject* o = t.tw->world().Instantiate("Test/Dot", &target->transform());
  return o->GetComponent<game::DotBase>();
}

TEST_F(BulletTest, ADotTicksAbout30TimesAndItsEffectGoesWhenDone) {
  // One interval of 0.1 s is six of these frames. Rounding can move a tick across a frame border,
  // which is why 29 to 31 hits are accepted.
  tw->SetFrameSeconds(1.0 / 60);
  HitDummy* target = arena->Target("T", {0, 1, 0});
  HitDummy* other = arena->Target("Other", {3, 1, 0});
  game::DotBase* dot = Dot(*this, target, 5);
  // The Ref turns false once the object is destroyed. The plain pointer could not be used to ask
  // that at the end of the test.
  engine::Ref<engine::SceneObject> effect(&dot->object());
  dot->StartEffect(target);
  dot->StartEffect(other);  // already active: cannot be retargeted
  tw->StepSeconds(3.2);
  EXPECT_TRUE(other->hits.empty());
  EXPECT_GE(target->hits.size(), 29u);
  EXPECT_LE(target->hits.size(), 31u);
  // The configured 5 is an upper bound: a tick may deal from 1 to 5, and it carries no knockback.
  for (auto& h : target->hits) {
    EXPECT_GE(h.dmg, 1);
    EXPECT_LE(h.dmg, 5);
    EXPECT_EQ(h.damageType, game::DamageType::Dot);
    EXPECT_EQ(h.hitBackDistance, 0);
  }
  // About 0.2 s after the last tick the object still exists, because particles live for 0.5 s. It
  // is inactive already, and goes only when they have died.
  EXPECT_FALSE(dot->IsActive);
  tw->StepSeconds(1);
  EXPECT_FALSE(effect) << "removed once its particles died";
}

TEST_F(BulletTest, ADotStandsStillWhilePausedAndStopsWithItsTarget) {
  HitDummy* target = arena->Target("T", {0, 1, 0});
  game::DotBase* dot = Dot(*this, target, 1);
  dot->StartEffect(target);
  tw->StepSeconds(0.5);
  const size_t before = target->hits.size();
  game::QuindleUtils::TimeScale(0);
  // At scale 0 these 2 s would hold some 20 ticks if the effect ran on real time. It runs on game
  // time, unlike the ground effect, which keeps to real time.
  tw->StepSeconds(2);
  EXPECT_EQ(target->hits.size(), before);
  // The scale is global, so it has to be put back or the second half of the test would stand still
  // too.
  game::QuindleUtils::TimeScale(1);

  HitDummy* doomed = arena->Target("Doomed", {5, 1, 0});
  // Made without a parent so that it outlives its target. As a child it would be destroyed as
  // well, and there would be no IsActive left to read.
  auto* loose = tw->world().Instantiate("Test/Dot")->GetComponent<game::DotBase>();
  loose->StartEffect(doomed);
  tw->Step(10);
  tw->world().Destroy(&doomed->object());
  tw->Step(10);
  EXPECT_FALSE(loose->IsActive) << "a gone target ends the effect";
}

// --- ground effects ----------------------------------------------------------------------

game::GroundEffectBase* Zone(BulletTest& t, bool forever, const char* mask = R"(["Enemy"])") {
  // The effect hits at intervals of effectTime, 0.5 s, inside a 4 by 1 by 4 trigger box. A caller
  // can pass another mask to have the layers come from elsewhere, as the bullet data test does.
  t.AddPrefab("Test/Zone", std::string(R"({"name": "Zone", "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [4, 1, 4]},
      {"type": "GroundEffectBase", "damage": 10, "effectTime": 0.5, "DamageType": "Fire", "IsFireForever": )") +
                               (forever ? "true" : "false") + R"(, "ActiveLayerMask": )" + mask +
                               R"(, "indicatorGo": {"ref": "Marker"}}],
      "children": [{"name": "Marker"}, {"name": "Flames", "components": [{"type": "ParticleSystem"}]}]})");
  return t.tw->world().Instantiate("Test/Zone", engine::Vec3(0), engine::math::Identity())->GetComponent<game::GroundEffectBase>();
}

// An actor standing in the zone: triggers need a body on one side.
HitDummy* Standing(testing_support::CombatArena& arena, const char* name, engine::Vec3 at, int colliders,
                   const char* layer = "Enemy") {
  HitDummy* d = arena.Target(name, at, colliders, 0.3f, layer);
  auto* rb = d->object().AddComponent<engine::Rigidbody>();
  // Kinematic, so the actor neither falls nor is pushed out of the zone while the hits are
  // counted.
  rb->SetIsKinematic(true);
  return d;
}

TEST_F(BulletTest, AGroundEffectHurtsEachActorOncePerHalfARealSecond) {
  game::GroundEffectBase* zone = Zone(*this, true);
  // Two colliders enter the trigger but belong to one actor, so a count of 4 rather than 8 shows
  // that hits are limited per actor and not per collider.
  HitDummy* twoColliders = Standing(*arena, "Two", {1, 0.3f, 0}, 2);
  HitDummy* player = Standing(*arena, "Player", {-1, 0.3f, 0}, 1, "Player");
  tw->StepSeconds(2);
  // On entering, then after 0.52, 1.04 and 1.56 s (the first step past each half second).
  ASSERT_EQ(twoColliders->hits.size(), 4u);
  EXPECT_EQ(twoColliders->hits[0].dmg, 10);
  EXPECT_EQ(twoColliders->hits[0].damageType, game::DamageType::Fire);
  EXPECT_EQ(twoColliders->hits[0].direction, Vec3(0, 1, 0));
  EXPECT_TRUE(player->hits.empty()) << "not on its mask";
  // Slow motion: real time still decides.
  game::QuindleUtils::TimeScale(0.2f);
  twoColliders->hits.clear();
  // At scale 0.2 these 2 s are only 0.4 s of game time, less than one interval, so four hits can
  // only come from real time.
  tw->StepSeconds(2);
  EXPECT_EQ(twoColliders->hits.size(), 4u);
  game::QuindleUtils::TimeScale(1);
  tw->StepSeconds(30);
  EXPECT_FALSE(zone->isFireout) << "burns for ever";
}

TEST_F(BulletTest, AZoneLeftByABulletBurnsForItsContinueTime) {
  struct Case {
    float continueTime;
    double outAfter;
  } cases[] = {{4, 4.0}, {0, 0.02}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.continueTime);
    tw->LoadScene("Range", [](engine::World&, engine::Scene&) {});
    // The prefab's mask is empty, so the actor can be hurt only if InitByBulletData brings the
    // mask over from the bullet. The damage of 7 in place of the prefab's 10 shows the same for
    // the damage.
    game::GroundEffectBase* zone = Zone(*this, false, "[]");
    engine::Ref<engine::SceneObject> zoneObject(&zone->object());
    BulletData data;
    data.ActiveLayerMask = engine::Layers::GetMask("Enemy", "Wall");
    data.damage = 7;
    data.continueTime = c.continueTime;
    data.groundEffectRange = 1.5f;
    zone->InitByBulletData(data);
    HitDummy* actor = Standing(*arena, "A", {0, 0.3f, 0}, 1);
    // Stops one step before the zone should go out, at 3.98 s for a continue time of 4. For 0 that
    // is no time at all, so the checks on a burning zone are skipped.
    tw->StepSeconds(c.outAfter - 0.02);
    if (c.continueTime > 0) {
      EXPECT_FALSE(zone->isFireout);
      ASSERT_FALSE(actor->hits.empty());
      EXPECT_EQ(actor->hits[0].dmg, 7);
    }
    // Two steps carry the zone past its end, whichever side of the border rounding puts it. From
    // here it is out but not yet removed: collider off and marker hidden, with the object still
    // there.
    tw->StepSeconds(0.04);
    EXPECT_TRUE(zone->isFireout);
    EXPECT_FALSE(zone->GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(zone->indicatorGo->activeSelf());
    const size_t hits = actor->hits.size();
    tw->StepSeconds(1);
    EXPECT_EQ(actor->hits.size(), hits) << "out: it hurts no more";
    EXPECT_TRUE(zoneObject);
    // Together with the steps above this is a little over 5.1 s since the zone went out, just past
    // the 5 s it is kept for.
    tw->StepSeconds(4.1);
    EXPECT_FALSE(zoneObject) << "removed 5 s after going out";
  }
}

// --- ramming -----------------------------------------------------------------------------

// A vehicle body: its level, its ramming curve, its ram.
class FakeVehicle : public game::ActorBase {
 public:
  SearchStyle TheSearchStyle() const override { return SearchStyle::RangeSearch; }
};

// The hero the bonus is read from.
class FakeHero : public game::PlayerBase, public game::IGloobPlayer {
 public:
  float bonus = 0;
  SearchStyle TheSearchStyle() const override { return SearchStyle::RangeSearch; }
  float GetDamageBonus() const override { return bonus; }
};

struct Ram {
  engine::SceneObject* car;
  engine::Rigidbody* rb;
};

Ram Vehicle(BulletTest& t, engine::Vec3 at, float rammingDamage) {
  engine::SceneObject* car = t.tw->Create("Car");
  car->SetLayer(engine::Layers::kPlayer);
  car->transform().SetPosition(at);
  car->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
  auto* rb = car->AddComponent<engine::Rigidbody>();
  // There is no floor in the range, so without this the car would drop below its target on the
  // way.
  rb->SetUseGravity(false);
  car->AddComponent<FakeVehicle>()->SetCurrentLevel(3);
  auto* holder = car->AddComponent<game::PropHolder>();
  game::PropBase curve;
  curve.propType = game::PropType::RammingDamage;
  curve.IsNormalSumFormula = true;
  curve.baseValue = rammingDamage;
  // With nothing added per level, level 3 leaves the curve at its base value, so the expected
  // damage depends only on the base and the hero's bonus.
  curve.addValue = 0;
  holder->PropList.push_back(curve);
  car->AddComponent<engine::ImpulseSource>();
  car->AddComponent<game::SmashAble>();
  return {car, rb};
}

TEST_F(BulletTest, RammingHurtsAnEnemyOncePer200msWithTheLevelledDamage) {
  // The bonus is a fraction added to the base, and the product is rounded with halves going to the
  // even number: 5 * 1.5 = 7.5 gives 8, 5 * 1.1 = 5.5 gives 6, but 3 * 1.5 = 4.5 gives 4.
  struct Case {
    float base, bonus;
    int dmg;
  } cases[] = {{5, 0, 5}, {5, 0.5f, 8}, {5, 0.1f, 6}, {3, 0.5f, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bonus);
    tw->LoadScene("Range", [](engine::World&, engine::Scene&) {});
    // The hero is placed under the container only when there is a bonus, so the first case also
    // covers ramming in a scene with no hero.
    if (c.bonus > 0) {
      engine::SceneObject* pc = tw->Create("PlayerContainer");
      pc->AddComponent<game::PlayerContainer>();
      tw->Create("Hero", &pc->transform())->AddComponent<FakeHero>()->bonus = c.bonus;
    }
    HitDummy* enemy = arena->Target("E", {0, 0.5f, 2}, 2, 0.4f);
    Ram ram = Vehicle(*this, {0, 0.5f, 0.8f}, c.base);
    ram.rb->SetVelocity({0, 0, 3});
    // The car's front starts at z = 1.3 and the enemy's near side is at 1.6, so at speed 3 they
    // touch after about 0.1 s. The 0.2 s stepped here leave no room for a second ram 200 ms later.
    tw->Step(10);
    ASSERT_EQ(enemy->hits.size(), 1u) << "two colliders touched in one step: one ram";
    const game::HitBoxData& hit = enemy->hits[0];
    EXPECT_EQ(hit.dmg, c.dmg);
    EXPECT_EQ(hit.damageType, game::DamageType::Melee);
    EXPECT_FLOAT_EQ(hit.hitBackDistance, 3);
    EXPECT_GT(hit.direction.z, 0.5f) << "away from the contact";
  }
}

TEST_F(BulletTest, RammingInTheRaceMode) {
  game::GameData::Instance().CurrentGameType = game::GameType::Race;
  AddPrefab("Effect/Prefabs/Car_exploeive_once", R"({"name": "CarBoom"})");
  struct Case {
    bool withCar, scoring;
  } cases[] = {{true, true}, {true, false}, {false, true}};
  for (const Case& c : cases) {
    // The trace number holds both flags: 11 is a car with a scoring enemy, 10 a car with a plain
    // one, 1 no car.
    SCOPED_TRACE(c.withCar * 10 + c.scoring);
    tw->LoadScene("Range", [](engine::World&, engine::Scene&) {});
    HitDummy* enemy = arena->Target("E", {0, 0.5f, 2}, 1, 0.4f);
    enemy->roleType = game::RoleType::Car;
    if (c.scoring) enemy->object().AddComponent<testing_support::FakeRaceScore>()->score = 30;
    engine::SceneObject* carObject = tw->Create("RaceCar");
    carObject->SetLayer(engine::Layers::kPlayer);
    carObject->transform().SetPosition({0, 0.5f, 0.8f});
    carObject->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    auto* rb = carObject->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    testing_support::FakeRacePlayer* car = nullptr;
    if (c.withCar) {
      car = carObject->AddComponent<testing_support::FakeRacePlayer>();
      car->speed = 12;
      // Length 2 on purpose: the hit direction is expected to have z = 1, so the ram has to
      // normalize it. The knockback of 48 is four times the speed of 12.
      car->forward = {0, 0, 2};
    }
    carObject->AddComponent<game::SmashAble>();
    rb->SetVelocity({0, 0, 3});
    tw->Step(10);
    ASSERT_EQ(enemy->hits.size(), 1u);
    EXPECT_EQ(enemy->hits[0].dmg, 99999);
    EXPECT_EQ(Count("CarBoom"), 1);
    if (!c.withCar) continue;  // the race calls are skipped
    EXPECT_FLOAT_EQ(enemy->hits[0].hitBackDistance, 48);
    EXPECT_NEAR(enemy->hits[0].direction.z, 1, 1e-5f);
    ASSERT_EQ(car->strikes.size(), 1u);
    // An enemy without a score component is still reported as a strike, with score 0 and no point.
    EXPECT_EQ(car->strikes[0].score, c.scoring ? 30 : 0);
    EXPECT_EQ(car->strikes[0].withPoint, c.scoring);
  }
}

TEST_F(BulletTest, CrashingIntoABuildingBreaksItWhateverItsKind) {
  game::GameData::Instance().CurrentGameType = game::GameType::Race;
  auto* building = arena->Building({0, 0.5f, 2}, {2, 1, 0.5f}, false);
  building->slowDown = true;
  auto* fragment = arena->Shatter({0, 0.5f, 1.2f}, 0.3f);
  // The fragment lies between the car and the building. As a trigger it reports the contact
  // without stopping the car, which must go on to reach the wall behind.
  fragment->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
  Ram ram = Vehicle(*this, {0, 0.5f, 0.2f}, 5);
  auto* car = ram.car->AddComponent<testing_support::FakeRacePlayer>();
  // Vehicle has already added the SmashAble, so the race player that joins the car afterwards is
  // handed to it directly.
  ram.car->GetComponent<game::SmashAble>()->_racePlayer = car;
  tw->Create("App")->AddComponent<game::Sound2D>();
  auto* audio = tw->world().Service<engine::AudioSystem>().recording();
  // Sounds logged before the crash are left out by counting from this index on.
  const size_t eventsBefore = audio ? audio->events().size() : 0;
  ram.rb->SetVelocity({0, 0, 3});
  // The car's front has 1.05 to go from z = 0.7 to the building's face at 1.75, which takes 0.35 s
  // at speed 3. 20 steps give it 0.4 s.
  tw->Step(20);
  ASSERT_EQ(building->rayBreaks.size(), 1u);
  EXPECT_FLOAT_EQ(building->rayBreaks[0].radius, 3);
  EXPECT_FLOAT_EQ(building->rayBreaks[0].maxDistance, 10);
  // A ram breaks the building through its ray call, while a direct bullet hit uses the part call.
  // The building was made not easy to break, and the ram breaks it all the same.
  EXPECT_EQ(building->partCalls, 0);
  ASSERT_EQ(car->strikes.size(), 2u);
  EXPECT_EQ(car->strikes[0].type, game::IRacePlayer::StrikeType::AddSpeed) << "through the shatter trigger first";
  EXPECT_EQ(car->strikes[1].type, game::IRacePlayer::StrikeType::Breakable);
  int sounds = 0;
  if (audio)
    for (size_t i = eventsBefore; i < audio->events().size(); ++i) sounds += audio->events()[i].kind == engine::RecordingAudioBackend::Event::Start &&
                audio->events()[i].clip == "Audio/carAttack";
  EXPECT_EQ(sounds, 1);
}

}  // namespace
}  // namespace bullet_range
