// Melee weapons against dummies: what one opening of the hit box hits, which side it may
// hit, the shared swing debounce, swings that never finish, the marked attack state, the jump
// explosion, the keyboard's key spray, the second box and the ram.
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/bullets/IBuilding.h"
#include "game/combat/bullets/IShatterPart.h"
#include "game/combat/weapons/melee/JumpWeaponBase.h"
#include "game/combat/weapons/melee/MeleeAttackAnimationEvent.h"
#include "game/combat/weapons/melee/MeleeWeaponBase.h"
#include "game/combat/weapons/melee/MeleeWeaponKeyboard.h"
#include "game/combat/weapons/melee/MeleeWeaponSecond.h"
#include "game/combat/weapons/melee/RammingWeapon.h"
#include "game/data/props/PropHolder.h"
#include "game/framework/app/GameState.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "tests/support/combat/RigBullet.h"
#include "tests/support/combat/WeaponRig.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;
using game::MeleeWeaponBase;
using game::PropType;
using testing_support::DummyTarget;
using testing_support::RigBullet;
using testing_support::RigHolder;
using testing_support::Side;
using testing_support::WeaponRig;

// Frames the tests allow for a weapon to take over its holder's props. They step a frame or two
// beyond it before relying on a prop value.
constexpr int kRefreshFrames = 8;

// A holder with one melee weapon whose hit box (radius 1.5) reaches 1.5 ahead.
template <class W = MeleeWeaponBase>
struct MeleeRig {
  // Owns the world that the handle and raw pointers below refer to, so none of them may be used
  // after the rig is gone.
  WeaponRig rig;
  RigHolder h;
  W* w = nullptr;
  engine::Collider* box = nullptr;

  // The two knock-back values differ so that a hit shows which one was used. Nothing is woken
  // here: a test can still add targets and set weapon fields, then call Start. Passing relay as
  // false builds the holder without the component that forwards the clip's events.
  explicit MeleeRig(Side side, std::string controller = "Animators/Weapon/Melee",
                    std::vector<testing_support::PropValue> props = {{PropType::AttackDamage, 9}, {PropType::KnockBack, 2},
                                                                     {PropType::SuperKnockBack, 4}, {PropType::AttackCooldown, 0.5f}},
                    bool relay = true) {
    h = rig.Holder(side, {}, props, controller, relay);
    w = rig.AddWeapon<W>(h, {}, false);
    // Puts the weapon at z = 1.5, the same spot where the swing tests stand their targets.
    h.weaponObject->transform().SetLocalPosition({0, 0.5f, 1.5f});
    box = rig.AddHitBox(h, 1.5f);
    w->mHitBox = box;
  }
  // The order matters: the permission is set before the holder wakes, and the ten settling frames
  // pass before play begins, so the first swing already uses the props. With canFire false the
  // weapon stays idle until the test allows it or raises an event itself.
  void Start(bool canFire = true) {
    h.script->canFire = canFire;
    rig.Wake(h);
    rig.world().Step(kRefreshFrames + 2);
    rig.Playing();
  }
};

TEST(MeleeHits, OnceAnOpeningWhateverTheCollidersAndAgainTheNext) {
  MeleeRig<> m(Side::Enemy);
  // Set on the weapon so that the hit data below can be seen carrying it.
  m.w->KillSlowMotion = true;
  // Two colliders on one target: a swing touches both but must count as a single hit.
  DummyTarget* two = m.rig.Target(Side::Player, {0, 0, 1.5f}, 2);
  m.Start(false);
  EXPECT_FALSE(m.box->enabled());  // closed from the start
  m.h.script->canFire = true;
  m.rig.world().StepSeconds(0.55);  // one swing: opened at 0.1 s, closed at 0.3 s
  ASSERT_EQ(two->hits.size(), 1u);
  const game::HitBoxData& hit = two->hits[0];
  EXPECT_EQ(hit.dmg, 9);
  EXPECT_EQ(hit.damageType, game::DamageType::Melee);
  EXPECT_EQ(hit.hitBackDistance, 2.0f);
  EXPECT_TRUE(hit.killSlowMotion);
  EXPECT_FALSE(hit.isSmallWeapon);
  EXPECT_NEAR(glm::length(hit.direction), 1, 1e-4);
  EXPECT_GT(hit.direction.z, 0.9f);  // from the holder's animated object toward the struck part
  // A second without permission adds no hit, so the second hit further down can only come from a
  // new opening.
  m.h.script->canFire = false;
  m.rig.world().StepSeconds(1);
  EXPECT_EQ(two->hits.size(), 1u);
  m.h.script->canFire = true;
  m.rig.world().StepSeconds(0.6);
  EXPECT_EQ(two->hits.size(), 2u);
}

// The holder has a KnockBack of 2 and a SuperKnockBack of 4, so a distance of 4 shows that the
// release attack switched values.
TEST(MeleeHits, ReleaseAttacksHitWithTheSuperValues) {
  MeleeRig<> m(Side::Enemy);
  DummyTarget* t = m.rig.Target(Side::Player, {0, 0, 1.5f});
  m.Start();
  // Raised after Start but before the next step, so the first swing is already a release attack.
  m.h.actor->SetIsReleaseAttacking(true);
  m.rig.world().StepSeconds(0.55);
  ASSERT_EQ(t->hits.size(), 1u);
  EXPECT_EQ(t->hits[0].hitBackDistance, 4.0f);
}

// Runs the four pairings of weapon side and target side with the target in reach, so a count of
// zero comes from the side filter and not from distance.
TEST(MeleeHits, EachSideHitsOnlyTheOther) {
  struct Case {
    Side weapon, target;
    size_t hits;
  } cases[] = {{Side::Enemy, Side::Player, 1}, {Side::Enemy, Side::Enemy, 0}, {Side::Player, Side::Enemy, 1},
               {Side::Player, Side::Player, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.weapon == Side::Enemy ? "enemy" : "player") << " weapon, "
                                    << (c.target == Side::Enemy ? "enemy" : "player") << " target");
    // A new rig for each pairing keeps one case's targets and hits out of the next.
    MeleeRig<> m(c.weapon);
    DummyTarget* t = m.rig.Target(c.target, {0, 0, 1.5f});
    m.Start();
    m.rig.world().StepSeconds(0.55);
    EXPECT_EQ(t->hits.size(), c.hits);
  }
}

// The holders have equal cooldowns and wake together, so both weapons become ready at once. One
// takes the swing and the other has to wait out its whole cooldown again, not just the tenth of a
// second.
TEST(MeleeSwing, TwoWeaponsReadyWithinATenthOfASecondShareOneSwing) {
  WeaponRig rig;
  std::vector<testing_support::PropValue> props = {{PropType::AttackCooldown, 1}};
  RigHolder a = rig.Holder(Side::Enemy, {0, 0, 0}, props, "Animators/Weapon/Melee");
  RigHolder b = rig.Holder(Side::Enemy, {10, 0, 0}, props, "Animators/Weapon/Melee");
  auto* wa = rig.AddWeapon<MeleeWeaponBase>(a, {}, false);
  auto* wb = rig.AddWeapon<MeleeWeaponBase>(b, {}, false);
  wa->mHitBox = rig.AddHitBox(a, 1);
  wb->mHitBox = rig.AddHitBox(b, 1);
  rig.Wake(a);
  rig.Wake(b);
  rig.Playing();
  // Both cooldowns end in the same frame (a full one after the start).
  ASSERT_TRUE(rig.world().StepUntil([&] { return wa->IsAttacking || wb->IsAttacking; }, 200));
  // Stepping stops on the first frame in which either attacks, so unequal flags mean exactly one
  // of them got the swing.
  EXPECT_NE(wa->IsAttacking, wb->IsAttacking);
  // Which weapon wins is left open; the test simply follows the one that was refused.
  MeleeWeaponBase* waiting = wa->IsAttacking ? wb : wa;
  rig.world().StepSeconds(0.9);
  EXPECT_FALSE(waiting->IsAttacking);  // a full cooldown from the refused swing
  // 0.9 + 0.2 = 1.1 s since the refusal, just past the cooldown of 1.
  rig.world().StepSeconds(0.2);
  EXPECT_TRUE(waiting->IsAttacking);
}

TEST(MeleeSwing, ASwingThatNeverFinishesIsReleasedThreeSecondsLater) {
  WeaponRig rig;
  // A clip that opens the box and then loops, sending nothing more.
  rig.engine().resources().AddText("Animators/Test/StuckSwing", R"({
    "parameters": [{"name": "MeleeAttack", "type": "trigger"}, {"name": "AttackSpeed", "type": "float", "default": 1}],
    "layers": [{"states": [{"name": "Idle", "loop": true},
                           {"name": "MeleeAttack", "length": 0.6, "loop": true,
                            "events": [{"time": 0.16667, "name": "AttackStartEvent"}]}],
                "transitions": [{"from": "Idle", "to": "MeleeAttack", "conditions": [{"param": "MeleeAttack"}]}]}]})");
  RigHolder h = rig.Holder(Side::Enemy, {}, {}, "Animators/Test/StuckSwing");
  auto* w = rig.AddWeapon<MeleeWeaponBase>(h, {}, false);
  w->mHitBox = rig.AddHitBox(h, 1);
  // Held back while the weapon gets ready, so that the single step after permission is the one
  // that starts the swing.
  h.script->canFire = false;
  rig.Wake(h);
  rig.Playing();
  rig.world().StepSeconds(0.6);
  h.script->canFire = true;
  rig.world().Step(1);
  ASSERT_TRUE(w->IsAttacking);
  // Without this a new swing could start right after the release and raise IsAttacking again.
  h.script->canFire = false;
  // Event times are fractions of the clip: 0.16667 x 0.6 s = 0.1 s, so this step and the one
  // before it take the clip past its opening event.
  rig.world().StepSeconds(0.1);
  // The loop reopens the box (resetting the counter) every 0.6 s: pause the clip after the
  // first opening so the counter runs from it.
  h.animator->SetSpeed(0);
  rig.world().StepSeconds(2.9);
  EXPECT_TRUE(w->IsAttacking);
  rig.world().StepSeconds(0.2);
  EXPECT_FALSE(w->IsAttacking);
  EXPECT_TRUE(h.actor->IsAttacking());  // only the weapon's own flag is released
}

// The state's MeleeAttackAnimatorState behaviour stands in for the missing finish event: when the
// clip runs out and the animator returns to Idle, the swing is closed as if it had finished.
TEST(MeleeSwing, LeavingTheMarkedAttackStateFinishesTheSwing) {
  WeaponRig rig;
  // Opens and closes, but its finish event was cut; the state is marked.
  rig.engine().resources().AddText("Animators/Test/CutSwing", R"({
    "parameters": [{"name": "MeleeAttack", "type": "trigger"}, {"name": "AttackSpeed", "type": "float", "default": 1}],
    "layers": [{"states": [{"name": "Idle", "loop": true},
                           {"name": "MeleeAttack", "length": 0.6, "behaviours": ["MeleeAttackAnimatorState"],
                            "events": [{"time": 0.16667, "name": "AttackStartEvent"}, {"time": 0.5, "name": "AttackEndEvent"}]}],
                "transitions": [{"from": "Idle", "to": "MeleeAttack", "conditions": [{"param": "MeleeAttack"}]},
                                {"from": "MeleeAttack", "to": "Idle", "exitTime": 1}]}]})");
  // The cooldown of 5 s outlasts the rest of the test, so a second swing cannot set the flags
  // again before they are checked.
  RigHolder h = rig.Holder(Side::Enemy, {}, {{PropType::AttackCooldown, 5}}, "Animators/Test/CutSwing");
  auto* w = rig.AddWeapon<MeleeWeaponBase>(h, {}, false);
  w->mHitBox = rig.AddHitBox(h, 1);
  rig.Wake(h);
  rig.world().Step(kRefreshFrames + 2);
  // Set after the settling frames and before play starts; 100 is far beyond the cooldown of 5.
  w->tempColdTime = 100;  // ready at once
  rig.Playing();
  rig.world().Step(2);
  ASSERT_TRUE(w->IsAttacking);
  ASSERT_TRUE(h.actor->IsAttacking());
  // Longer than the 0.6 s clip, so the exit transition has been taken by the time of the checks.
  rig.world().StepSeconds(0.7);
  EXPECT_FALSE(w->IsAttacking);
  // Unlike the timed release of a stuck swing, leaving the state also clears the holder's own
  // attack flag.
  EXPECT_FALSE(h.actor->IsAttacking());
  EXPECT_FALSE(w->mHitBox->enabled());
}

// The clip's events reach the weapon through the relay. With none present the weapon logs an error
// and its box stays shut, even with a target in reach and permission to fire.
TEST(MeleeSwing, WithoutARelayItSaysSoAndNeverOpens) {
  MeleeRig<> m(Side::Enemy, "Animators/Weapon/Melee", {}, false);
  DummyTarget* t = m.rig.Target(Side::Player, {0, 0, 1.5f});
  m.Start();
  EXPECT_TRUE(m.rig.world().log().ContainsError("Need Add MeleeAttackAnimationEvent None"));
  // Over three lengths of the 0.6 s clip, so a box that did open would have hit by now.
  m.rig.world().StepSeconds(2);
  EXPECT_TRUE(t->hits.empty());
}

// Records what explosions ask of buildings and fragments.
struct FakeBuilding : engine::Component, game::IBuilding {
  // Gains one entry per call, so its size is the number of breaks; radius, distance and force keep
  // only the latest call's values.
  std::vector<std::pair<Vec3, Vec3>> breaks;  // origin, direction
  float radius = 0, distance = 0;
  Vec3 force{0};
  bool IsEasyBreak() const override { return false; }
  bool IsSlowDown() const override { return false; }
  void ChangeToPartBuilding() override {}
  void ChangeToPartBuildingWithRayCast(const Vec3& origin, float r, const Vec3& dir, float maxDistance, const Vec3& f) override {
    breaks.emplace_back(origin, dir);
    radius = r;
    distance = maxDistance;
    force = f;
  }
};
struct FakeShatter : engine::Component, game::IShatterPart {
  // Struck point and delay of each call; the direction is dropped.
  std::vector<std::pair<Vec3, float>> hits;
  void HitByRaycast(const Vec3& point, const Vec3&, float delay) override { hits.emplace_back(point, delay); }
};

// Raises the jump event once and checks who is struck. The blast has a radius of 3. Characters are
// hit once per collider, so the target with two takes two hits, whereas a swing would give it one.
// Buildings and fragments are reached through their own interfaces.
TEST(MeleeJump, TheExplosionHitsEachColliderOfTheOtherSideAndBreaksBuildings) {
  MeleeRig<game::JumpWeaponBase> m(Side::Enemy, "Animators/Weapon/MeleeJump",
                                   {{PropType::ExplosionRadius, 3}, {PropType::ExplosionDamage, 5}, {PropType::KnockBack, 1}});
  // An enemy's weapon uses the first mask, so it must include the layers given to the wall (16)
  // and the shard (17) as well as the player's.
  m.w->mFromEnemyLayerMask.value =
      engine::Layers::Bit(engine::Layers::kPlayer) | engine::Layers::Bit(16) | engine::Layers::Bit(17);
  m.w->mFromPlayerLayerMask.value = engine::Layers::Bit(engine::Layers::kEnemy);
  DummyTarget* two = m.rig.Target(Side::Player, {2, 0, 0}, 2);
  // Two units to the side is inside the radius, so only the layer mask spares this one. The next
  // target, nine units out, is spared by distance.
  DummyTarget* own = m.rig.Target(Side::Enemy, {-2, 0, 0});
  DummyTarget* far = m.rig.Target(Side::Player, {9, 0, 0});
  engine::SceneObject* house = m.rig.engine().CreateObject("House");
  auto* building = house->AddComponent<FakeBuilding>();
  // The collider sits on a child while the building component is on its parent, so the blast has
  // to look up the hierarchy to find it.
  engine::SceneObject* wall = m.rig.engine().CreateObject("Wall", &house->transform());
  wall->SetLayer(16);
  wall->transform().SetPosition({0, 0, -1});
  wall->AddComponent<engine::BoxCollider>();
  engine::SceneObject* shard = m.rig.engine().CreateObject("Shard");
  shard->SetLayer(17);
  shard->transform().SetPosition({0, 1, 2.5f});
  auto* fragment = shard->AddComponent<FakeShatter>();
  shard->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
  // No permission to fire, so the event raised below is the only source of an explosion.
  m.Start(false);
  m.h.meleeRelay->JumpAttackEvent();
  ASSERT_EQ(two->hits.size(), 2u);  // one per collider, no list
  for (const auto& hit : two->hits) {
    EXPECT_EQ(hit.dmg, 5);
    EXPECT_EQ(hit.damageType, game::DamageType::Explosion);
    EXPECT_EQ(hit.hitBackDistance, 1.0f);
    // The push is flattened to the ground plane, whatever the height of the blast or the target.
    EXPECT_EQ(hit.direction.y, 0.0f);
    EXPECT_NEAR(hit.hitPoint.z, m.w->transform().position().z, 1e-5);
  }
  EXPECT_TRUE(own->hits.empty());
  EXPECT_TRUE(far->hits.empty());
  ASSERT_EQ(building->breaks.size(), 1u);
  // The radius is the ExplosionRadius prop; the distance of 20 and the force are not among the
  // props given here.
  EXPECT_EQ(building->radius, 3.0f);
  EXPECT_EQ(building->distance, 20.0f);
  EXPECT_EQ(building->force, Vec3(20, 20, 20));
  EXPECT_GT(building->breaks[0].second.z, 0.9f);  // from the wall toward the explosion
  ASSERT_EQ(fragment->hits.size(), 1u);
  EXPECT_EQ(fragment->hits[0].second, 0.0f);
  EXPECT_TRUE(m.rig.world().log().Contains("Hit breakable"));
}

// Three keys leave for each frame the box is open: 10 x 3 = 30.
TEST(MeleeKeyboard, TenOpenFramesSprayThirtyKeys) {
  MeleeRig<game::MeleeWeaponKeyboard> m(Side::Player);
  m.w->mBulletGo = engine::PrefabRef{WeaponRig::kBullet};
  // The weapon gets no permission to swing, so the events called directly on it below are what
  // open and close the box.
  m.Start(false);
  m.w->AttackStartEvent();
  m.rig.world().Step(10);
  m.w->AttackEndEvent();
  // Three more frames after closing would add nine keys if the spray had not stopped.
  m.rig.world().Step(3);
  const auto& keys = RigBullet::Launches();
  ASSERT_EQ(keys.size(), 30u);
  // Indexed by the damage roll, 1 to 3; slot 0 stays unused.
  int seen[4] = {};
  for (const auto& k : keys) {
    EXPECT_EQ(k.side, game::UserType::Player);
    EXPECT_GE(k.data.damage, 1);
    EXPECT_LE(k.data.damage, 3);
    // The range is tested again because a failed EXPECT does not end the test, and a stray roll
    // must not index outside the array.
    if (k.data.damage >= 1 && k.data.damage <= 3) ++seen[k.data.damage];
    EXPECT_EQ(k.data.PierceTime, 10);
    EXPECT_GE(k.startSpeed, 20.0f);
    EXPECT_LE(k.startSpeed, 40.0f);
    EXPECT_LE(engine::math::Angle(k.forward, m.h.object->transform().forward()), 40.001f);
  }
  // The product is zero as soon as one of the three rolls is missing.
  EXPECT_GT(seen[1] * seen[2] * seen[3], 0);  // every roll comes up in thirty
}

// Both weapons hang on one holder and listen to the same relay. The start event opens the first
// box, the second event closes it and opens the other, and the end event leaves both closed.
TEST(MeleeSecondBox, TheSecondEventHandsTheHitOverAndTheEndClosesBoth) {
  WeaponRig rig;
  RigHolder h = rig.Holder(Side::Enemy, {}, {}, "Animators/Weapon/MeleeSecond");
  auto* first = rig.AddWeapon<MeleeWeaponBase>(h, {}, false);
  first->mHitBox = rig.AddHitBox(h, 1);
  auto* second = rig.AddWeapon<game::MeleeWeaponSecond>(h, {}, false);
  second->mHitBox = rig.AddHitBox(h, 1);
  rig.Wake(h);
  // Play is never started here, so the relay calls below set the order of events.
  rig.world().Step(2);
  h.meleeRelay->AttackStartEvent();
  EXPECT_TRUE(first->mHitBox->enabled());
  EXPECT_FALSE(second->mHitBox->enabled());
  h.meleeRelay->AttackSecondEvent();
  EXPECT_FALSE(first->mHitBox->enabled());
  EXPECT_TRUE(second->mHitBox->enabled());
  h.meleeRelay->AttackEndEvent();
  EXPECT_FALSE(first->mHitBox->enabled());
  EXPECT_FALSE(second->mHitBox->enabled());
}

// Enabling the weapon opens its box and takes the knock-back from its own knockBack field, here 2.
// The holder's prop of 7 replaces it only when the props are next refreshed.
TEST(MeleeRam, TheBoxIsOpenWhileEnabledItsKnockBackUntilTheNextRefresh) {
  MeleeRig<game::RammingWeapon> m(Side::Player, "Animators/Weapon/Melee", {{PropType::KnockBack, 7}});
  m.w->knockBack = 2;
  DummyTarget* t = m.rig.Target(Side::Enemy, {0, 0, 1.5f});
  m.Start(false);
  EXPECT_FALSE(m.box->enabled());  // the start closes it once
  // Switched off and on again, because it is the enabling that opens the box and the start has
  // already closed it.
  m.w->SetEnabled(false);
  m.w->SetEnabled(true);
  EXPECT_TRUE(m.box->enabled());
  EXPECT_EQ(m.w->KnockBack, 2.0f);
  m.rig.world().Step(3);
  // The box stays open for all three frames, yet the target is struck once.
  ASSERT_EQ(t->hits.size(), 1u);
  EXPECT_EQ(t->hits[0].hitBackDistance, 2.0f);
  // Announces a level-up check for this holder's props; the weapon then needs up to the refresh
  // wait to take over the 7.
  game::EventManager::TriggerEvent<game::PropHolder*>(game::EventNames::EVENT_LEVELUP_CHECK, m.h.props);
  m.rig.world().Step(kRefreshFrames + 1);
  EXPECT_EQ(m.w->KnockBack, 7.0f);
}

}  // namespace
