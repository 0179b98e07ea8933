// The ranged kinds: volleys and their cone, damage ratios, bursts, pellets and cans, the two
// double guns, and the stream's tank.
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/World.h"
#include "game/combat/bullets/kinds/BulletContinueBase.h"
#include "game/combat/weapons/AimLookAt.h"
#include "game/combat/weapons/melee/MeleeAttackAnimationEvent.h"
#include "game/combat/weapons/ranged/RangeWeapon.h"
#include "game/combat/weapons/ranged/WeaponContinue.h"
#include "game/combat/weapons/ranged/WeaponDoubleGun.h"
#include "game/combat/weapons/ranged/WeaponDoubleGunEnemy.h"
#include "game/combat/weapons/ranged/WeaponM1911.h"
#include "game/combat/weapons/ranged/WeaponShotgun.h"
#include "game/combat/weapons/ranged/WeaponShoumaiji.h"
#include "game/framework/app/GameState.h"
#include "game/framework/sound/FeedbackPlayer.h"
#include "game/framework/sound/Haptics.h"
#include "tests/support/combat/RigBullet.h"
#include "tests/support/combat/WeaponRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vec3;
using game::PropType;
using testing_support::RigBullet;
using testing_support::RigHolder;
using testing_support::Side;
using testing_support::WeaponRig;

// Frames allowed for the holder's props to reach the weapon. The rigs below step two more before
// play starts, so no test fires with values that are not yet set.
constexpr int kRefreshFrames = 8;

// Yaw and pitch of a launch against the muzzle's forward (+z), in degrees.
float Yaw(const Vec3& f) { return std::atan2(f.x, f.z) * engine::math::kRad2Deg; }
// Negated so that a launch above the horizon reads as negative, as in the engine's Euler angles:
// f.y = 0.5 gives -30. The vector must have unit length for the arcsine to hold.
float Pitch(const Vec3& f) { return -std::asin(f.y) * engine::math::kRad2Deg; }

// A holder whose one weapon of kind W fires as soon as it may.
template <class W>
struct GunRig {
  WeaponRig rig;
  RigHolder h;
  W* w = nullptr;
  // The setup callback adjusts the weapon's own fields and is handed to AddWeapon, before the
  // holder wakes. On return the weapon is ready and play is on, but it holds fire until the test
  // sets canFire.
  explicit GunRig(std::vector<testing_support::PropValue> props, const std::function<void(W&)>& setup = {},
                  Side side = Side::Enemy, std::string controller = "Animators/Weapon/Shooting") {
    // Recording must be on before the first shot, or Triggers would miss it.
    rig.engine().Service<engine::AnimatorSystem>().SetRecording(true);
    h = rig.Holder(side, {}, std::move(props), controller);
    w = rig.AddWeapon<W>(h, setup);
    h.script->canFire = false;
    rig.Wake(h);
    rig.world().Step(kRefreshFrames + 2);
    rig.Playing();
  }
  // Counts how often the named trigger was set since recording began. Each comparison adds 0 or 1,
  // and other kinds of record are skipped.
  int Triggers(std::string_view name) {
    int n = 0;
    for (const auto& r : rig.engine().template Service<engine::AnimatorSystem>().records())
      n += r.kind == engine::AnimRecord::SetTrigger && r.name == name;
    return n;
  }
};

// The cone's full width is split into one gap fewer than there are bullets: 60 / 4 = 15 degrees
// apart for five, 60 / 2 = 30 for three. A single bullet leaves no gap to divide by and goes
// straight ahead. The pitch stays level although the cone also has a vertical angle.
TEST(RangeWeaponVolley, AnEvenConeFansFromMinusHalfToPlusHalf) {
  struct Case {
    int bullets;
    std::vector<float> yaws;
  } cases[] = {{5, {-30, -15, 0, 15, 30}}, {3, {-30, 0, 30}}, {1, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bullets);
    // The cooldown of 10 s keeps a second volley out of the count, here and in the tests below
    // that use it.
    GunRig<game::RangeWeapon> g({{PropType::AttackCooldown, 10}}, [&](game::RangeWeapon& w) {
      w.multiBullet = w.ConeShape = w.EvenDistribution = true;
      w.bulletNumber = c.bullets;
      w.ConeAngle = {60, 20};
      // Turns the random jitter off so the yaws can be compared with exact angles.
      w.offsetAngle = 0;
    });
    g.h.script->canFire = true;
    g.rig.world().Step(3);
    const auto& shots = RigBullet::Launches();
    ASSERT_EQ(shots.size(), c.yaws.size());
    for (size_t i = 0; i < shots.size(); ++i) {
      EXPECT_NEAR(Yaw(shots[i].forward), c.yaws[i], 1e-3) << i;
      EXPECT_NEAR(Pitch(shots[i].forward), 0, 1e-3) << i;
    }
  }
}

// Without even distribution each angle is a limit to either side: 20 means up to 20 left or right,
// while the even cone spreads its 60 from -30 to 30.
TEST(RangeWeaponVolley, ARandomConeAndTheJitterStayWithinTheirAngles) {
  GunRig<game::RangeWeapon> g({{PropType::AttackCooldown, 10}}, [](game::RangeWeapon& w) {
    w.multiBullet = w.ConeShape = true;
    w.bulletNumber = 40;
    w.ConeAngle = {20, 8};
    w.offsetAngle = 0.5f;
  });
  g.h.script->canFire = true;
  g.rig.world().Step(3);
  ASSERT_EQ(RigBullet::Launches().size(), 40u);
  float widest = 0;
  for (const auto& s : RigBullet::Launches()) {
    EXPECT_LE(std::abs(Pitch(s.forward)), 8.01f);
    EXPECT_LE(std::abs(Yaw(s.forward)), 21.0f);  // the cone's half-angle plus the jitter, give or take the pitch
    widest = std::max(widest, std::abs(Yaw(s.forward)));
  }
  // Guards against a cone that collapses to the middle, which the upper limits alone would accept.
  EXPECT_GT(widest, 10.0f);
}

// 3.5 becomes 4 but 2.5 becomes 2 and 12.5 becomes 12, because a half goes to the even neighbour.
// Rounding halves up would give 3 and 13.
TEST(RangeWeaponVolley, DamageRatiosRoundHalvesToEven) {
  struct Case {
    int damage;
    float ratio;
    int expected;
  } cases[] = {{7, 0.5f, 4}, {5, 0.5f, 2}, {9, 0.5f, 4}, {10, 1.25f, 12}, {6, 1, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.damage << " x " << c.ratio);
    // Both damages start from the same number and use the same ratio, so one expected value checks
    // the two calculations.
    GunRig<game::RangeWeapon> g({{PropType::AttackDamage, static_cast<float>(c.damage)},
                                 {PropType::ExplosionDamage, static_cast<float>(c.damage)},
                                 {PropType::ExplosionRadius, 2}, {PropType::AttackCooldown, 10}},
                                [&](game::RangeWeapon& w) {
                                  w.dmgRatio = c.ratio;
                                  w.IsExplosion = true;
                                  w.ExplosionDamageRatio = c.ratio;
                                  w.IsPierce = true;
                                  w.PierceNumber = 3;
                                });
    g.h.script->canFire = true;
    g.rig.world().Step(3);
    ASSERT_EQ(RigBullet::Launches().size(), 1u);
    const auto& d = RigBullet::Launches()[0].data;
    EXPECT_EQ(d.damage, c.expected);
    EXPECT_EQ(d.explosionDamage, c.expected);
    EXPECT_EQ(d.explosionRadius, 2.0f);
    EXPECT_EQ(d.PierceTime, 3);
    EXPECT_FALSE(d.IsFollow);
  }
}

// The delay follows the scaled clock: at half speed the projectiles are still 0.05 s apart in game
// time, which is twice that in real time.
TEST(RangeWeaponVolley, DelayedVolleysSpaceTheirProjectilesInScaledTime) {
  GunRig<game::RangeWeapon> g({{PropType::AttackCooldown, 10}}, [](game::RangeWeapon& w) {
    w.multiBullet = true;
    w.bulletNumber = 3;
    w.bulletDelay = 0.05f;
  });
  // Slowed before the shot, so the whole volley runs under the scale.
  g.rig.engine().time().SetTimeScale(0.5f);
  g.h.script->canFire = true;
  const double start = g.rig.engine().time().time();
  g.rig.world().StepSeconds(0.5);
  const auto& shots = RigBullet::Launches();
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_NEAR(shots[0].time - start, 1 / 60.0, 0.01);  // the frame after the shot
  EXPECT_NEAR(shots[1].time - shots[0].time, 0.05, 0.01);
  EXPECT_NEAR(shots[2].time - shots[1].time, 0.05, 0.01);
  // The animation plays once per volley, not once per projectile.
  EXPECT_EQ(g.Triggers("Shoot"), 1);
}

// ShotNumber sets the length of the burst. The three projectiles leave 0.05 s apart, so 0.3 s
// leaves room for the whole burst, and the long cooldown prevents another. Each one carries the
// full damage, not a share of it.
TEST(PistolBurst, ShotNumberProjectilesAFiftiethApart) {
  GunRig<game::WeaponM1911> g({{PropType::ShotNumber, 3}, {PropType::AttackCooldown, 10}, {PropType::AttackDamage, 4}});
  g.h.script->canFire = true;
  g.rig.world().StepSeconds(0.3);
  const auto& shots = RigBullet::Launches();
  ASSERT_EQ(shots.size(), 3u);
  for (size_t i = 0; i < shots.size(); ++i) {
    EXPECT_LE(std::abs(Yaw(shots[i].forward)), 5.001f);
    EXPECT_EQ(shots[i].data.damage, 4);
    if (i) {
      // The tolerance is smaller than one frame at 60 a second, so a gap that slips by a whole
      // frame fails.
      EXPECT_NEAR(shots[i].time - shots[i - 1].time, 0.05, 0.012);
    }
  }
}

// ShotNumber is the pellet count here, and all eight must share a frame, unlike the pistol's
// burst. The spread is about 5 degrees up or down and 15 to either side.
TEST(Shotgun, PelletsLeaveInOneFrameAndThePlayersBlastKicks) {
  for (Side side : {Side::Player, Side::Enemy}) {
    SCOPED_TRACE(side == Side::Player ? "player" : "enemy");
    GunRig<game::WeaponShotgun> g({{PropType::ShotNumber, 8}, {PropType::AttackCooldown, 10}}, {}, side);
    engine::SceneObject* fb = g.rig.engine().CreateObject("Kick");
    // Both sides get a feedback player, so the missing kick on the enemy's side is the weapon's
    // own decision.
    g.w->attackFeedback = fb->AddComponent<game::FeedbackPlayer>();
    game::Haptics::SetEnabled(true);
    // The haptics log is shared and the enemy's turn comes after the player's, so only entries
    // added beyond this size count as a kick.
    const size_t kicks = game::Haptics::Played().size();
    g.h.script->canFire = true;
    g.rig.world().Step(3);
    const auto& pellets = RigBullet::Launches();
    ASSERT_EQ(pellets.size(), 8u);
    for (const auto& p : pellets) {
      EXPECT_EQ(p.frame, pellets[0].frame);
      EXPECT_LE(std::abs(Pitch(p.forward)), 5.01f);
      EXPECT_LE(std::abs(Yaw(p.forward)), 15.5f);
    }
    const bool kicked = game::Haptics::Played().size() > kicks &&
                        game::Haptics::Played().back() == game::HapticTypes::MediumImpact;
    EXPECT_EQ(kicked, side == Side::Player);
    // Empties the shared launch list so the next side's count starts at zero.
    RigBullet::Clear();
  }
}

// The launch point is fixed when the shot begins and the cans then follow over several frames.
// While the state is Prepare, permission to fire is not enough.
TEST(CanMachine, CansComeAboutOneAFrameFromWhereTheShotBeganAndOnlyWhilePlaying) {
  GunRig<game::WeaponShoumaiji> g({{PropType::ShotNumber, 4}, {PropType::AttackCooldown, 10}, {PropType::SpreadAngle, 40}});
  g.rig.SetState(static_cast<int>(game::GameState::Prepare));
  g.h.script->canFire = true;
  g.rig.world().StepSeconds(1);
  EXPECT_TRUE(RigBullet::Launches().empty());
  g.rig.Playing();
  g.rig.world().Step(2);
  // Falls back to zero if nothing has left yet, so an empty list is not indexed; the count below
  // then decides.
  const Vec3 from = RigBullet::Launches().empty() ? Vec3(0) : RigBullet::Launches()[0].position;
  g.h.muzzle->SetPosition({5, 1, 5});  // the slot moves: the cans do not follow
  g.rig.world().Step(6);
  const auto& cans = RigBullet::Launches();
  ASSERT_EQ(cans.size(), 4u);
  for (const auto& c : cans) {
    EXPECT_EQ(c.position, from);
    // SpreadAngle is the full width: 40 means 20 to either side.
    EXPECT_LE(std::abs(Yaw(c.forward)), 20.001f);
  }
  // Four cans at one a frame span three frames; the two limits allow one frame either way.
  EXPECT_LE(cans[3].frame - cans[0].frame, 4u);
  EXPECT_GE(cans[3].frame - cans[0].frame, 2u);
}

// Each gun has a target side and fires only when the holder permits that side. The side also picks
// the animation trigger, with OnlyTarget sharing the right gun's.
TEST(DoubleGun, EachGunAsksAboutItsOwnSideAndOnlyTargetFiresRight) {
  struct Case {
    game::ISearchTarget::TargetType side;
    const char* trigger;
  } cases[] = {{game::ISearchTarget::TargetType::LeftTarget, "ShootLeft"},
               {game::ISearchTarget::TargetType::RightTarget, "ShootRight"},
               {game::ISearchTarget::TargetType::OnlyTarget, "ShootRight"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    GunRig<game::WeaponDoubleGun> g({{PropType::AttackCooldown, 10}}, [&](game::WeaponDoubleGun& w) { w.TargetType = c.side; },
                                    Side::Player);
    engine::SceneObject* fb = g.rig.engine().CreateObject("Recoil");
    g.w->attackFeedback = fb->AddComponent<game::FeedbackPlayer>();
    game::Haptics::SetEnabled(true);
    // The general permission does not matter; only this gun's side does.
    g.h.script->canFire = true;
    // Every side is refused while the general permission stays on, so five silent frames show that
    // the latter is ignored.
    g.h.script->canFireLeft = g.h.script->canFireRight = g.h.script->canFireOnly = false;
    g.rig.world().Step(5);
    EXPECT_TRUE(RigBullet::Launches().empty());
    // All sides open together, so the single attack event below shows which one the gun acted for.
    g.h.script->canFireLeft = g.h.script->canFireRight = g.h.script->canFireOnly = true;
    g.rig.world().Step(1);
    ASSERT_EQ(RigBullet::Launches().size(), 1u);
    EXPECT_EQ(g.Triggers(c.trigger), 1);
    EXPECT_EQ(g.h.script->attackEvents, std::vector<game::ISearchTarget::TargetType>{c.side});
    ASSERT_FALSE(game::Haptics::Played().empty());
    EXPECT_EQ(game::Haptics::Played().back(), game::HapticTypes::RigidImpact);
  }
}

// Firing only starts the clip. Its events then launch left and right in turn, and each shot
// disables that barrel's aim so it stops tracking. When the clip ends, both aims are enabled and
// isFiring drops.
TEST(EnemyDoubleGun, TheClipFiresEachBarrelFreezesItAndTheEndFreesBoth) {
  WeaponRig rig;
  RigHolder h = rig.Holder(Side::Enemy, {}, {{PropType::AttackCooldown, 0.1f}}, "Animators/Weapon/DoubleGunEnemy");
  auto* w = rig.AddWeapon<game::WeaponDoubleGunEnemy>(h, {}, false);
  engine::SceneObject* left = rig.engine().CreateObject("Left", &h.weaponObject->transform());
  engine::SceneObject* right = rig.engine().CreateObject("Right", &h.weaponObject->transform());
  // The muzzles are a unit apart, so a launch position tells which barrel fired.
  left->transform().SetLocalPosition({-0.5f, 1, 0.5f});
  right->transform().SetLocalPosition({0.5f, 1, 0.5f});
  w->LeftMuzzleGo = &left->transform();
  w->RightMuzzleGo = &right->transform();
  w->leftAim = left->AddComponent<game::AimLookAt>();
  w->rightAim = right->AddComponent<game::AimLookAt>();
  h.script->canFire = false;
  rig.Wake(h);
  rig.world().Step(kRefreshFrames + 2);
  rig.Playing();
  h.script->canFire = true;
  rig.world().Step(1);
  ASSERT_TRUE(w->isFiring);
  EXPECT_TRUE(RigBullet::Launches().empty());  // the shots come from the clip
  // Stops on the very frame of the first launch, so the left aim can be seen frozen while the
  // right one still tracks.
  ASSERT_TRUE(rig.world().StepUntil([] { return RigBullet::Launches().size() == 1; }, 60));
  EXPECT_EQ(RigBullet::Launches()[0].position, left->transform().position());
  EXPECT_FALSE(w->leftAim->enabled());
  EXPECT_TRUE(w->rightAim->enabled());
  ASSERT_TRUE(rig.world().StepUntil([] { return RigBullet::Launches().size() == 2; }, 60));
  EXPECT_EQ(RigBullet::Launches()[1].position, right->transform().position());
  EXPECT_FALSE(w->rightAim->enabled());
  ASSERT_TRUE(rig.world().StepUntil([&] { return !w->isFiring; }, 60));
  EXPECT_TRUE(w->leftAim->enabled());
  EXPECT_TRUE(w->rightAim->enabled());
  // A cooldown of 0.1 s would have allowed more shots in that time, so isFiring must block a new
  // one until the clip is over.
  EXPECT_EQ(RigBullet::Launches().size(), 2u);  // no shot while the clip ran, though the cooldown was short
}

// A stream weapon whose stream the test can watch.
struct StreamRig {
  WeaponRig rig;
  RigHolder h;
  game::WeaponContinue* w = nullptr;
  game::BulletContinueBase* stream = nullptr;
  // The duration is how long a full tank lasts and the cooldown is how long an empty one takes to
  // fill. Like the gun rig, it returns with play on and fire held, so the tank is full when a test
  // begins.
  StreamRig(float duration, float refill) {
    rig.engine().Service<engine::AnimatorSystem>().SetRecording(true);
    h = rig.Holder(Side::Player, {}, {{PropType::DurationTime, duration}, {PropType::AttackCooldown, refill}, {PropType::AttackDamage, 3}});
    w = rig.AddWeapon<game::WeaponContinue>(h);
    engine::SceneObject* s = rig.engine().CreateObject("Stream", &h.weaponObject->transform());
    stream = s->AddComponent<game::BulletContinueBase>();
    stream->maxLifeTime = 0;
    w->continueBullet = stream;
    h.script->canFire = false;
    rig.Wake(h);
    rig.world().Step(kRefreshFrames + 2);
    rig.Playing();
  }
  // Seconds until `firing` is what the weapon says, at most `limit`.
  double Until(bool firing, double limit) {
    const double t0 = rig.engine().time().time();
    // The limit is turned into frames at 60 a second plus two spare, so 5 s is 302 frames. If the
    // state never comes, the wait ends there and the time returned fails the caller's comparison.
    rig.world().StepUntil([&] { return w->isFiring == firing; }, static_cast<int>(limit * 60) + 2);
    return rig.engine().time().time() - t0;
  }
};

// Weapon, stream and animator flag must switch together. A full tank lasts 2 s; after that the
// holder still permits firing, but the weapon waits for half a tank. Waiting for a full one would
// take 4 s.
TEST(StreamTank, AFullTankStreamsItsDurationThenRefillsToHalfBeforeStartingAgain) {
  StreamRig s(2, 4);
  s.h.script->canFire = true;
  s.rig.world().Step(1);
  ASSERT_TRUE(s.w->isFiring);
  EXPECT_TRUE(s.stream->IsFiring());
  EXPECT_TRUE(s.h.animator->GetBool("Shooting"));
  EXPECT_NEAR(s.Until(false, 5), 2, 0.05);
  EXPECT_FALSE(s.stream->IsFiring());
  EXPECT_FALSE(s.h.animator->GetBool("Shooting"));
  EXPECT_NEAR(s.Until(true, 5), 2, 0.05);  // half of a 4 s refill
}

// Half a second of a 2 s tank uses a quarter, leaving 0.75; the one refill frame before the check
// adds less than 0.01.
TEST(StreamTank, StopsWhenTheHolderMayNotFireAndKeepsWhatIsLeft) {
  StreamRig s(2, 4);
  s.h.script->canFire = true;
  s.rig.world().StepSeconds(0.5);
  s.h.script->canFire = false;
  s.rig.world().Step(1);
  EXPECT_FALSE(s.w->isFiring);
  EXPECT_NEAR(s.w->leftTimeRatio, 0.75f, 0.02f);
  // The tank is above half and permission is back, so only the Fail state can be what keeps the
  // weapon from firing.
  s.rig.SetState(static_cast<int>(game::GameState::Fail));
  s.h.script->canFire = true;
  s.rig.world().StepSeconds(0.5);
  EXPECT_FALSE(s.w->isFiring);
}

// With zero for both times, a frame's length is divided by zero. While paused that length is zero
// too, and 0 / 0 would turn the ratio into NaN, which would then stay in each later sum.
TEST(StreamTank, ZeroTimesDrainOrFillAtOnceAndAPauseBreaksNothing) {
  StreamRig s(0, 0);
  s.rig.engine().time().SetTimeScale(0);  // paused before it ever streams
  s.h.script->canFire = true;
  s.rig.world().Step(3);
  EXPECT_FALSE(std::isnan(s.w->leftTimeRatio));
  s.rig.engine().time().SetTimeScale(1);
  int starts = 0;
  bool was = s.w->isFiring;
  for (int i = 0; i < 20; ++i) {
    s.rig.world().Step(1);
    // Counts only the change from idle to firing. One frame to drain and one to fill gives at most
    // ten starts in twenty frames, so asking for five leaves some slack.
    starts += s.w->isFiring && !was;
    was = s.w->isFiring;
    EXPECT_FALSE(std::isnan(s.w->leftTimeRatio));
  }
  EXPECT_GE(starts, 5);  // empty in a frame, full again the next
}

}  // namespace
