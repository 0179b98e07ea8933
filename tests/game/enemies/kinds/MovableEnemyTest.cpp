// Enemies that walk the mesh, made from the shipped templates on a real navigation mesh:
// noticing the player, giving up a chase, walking home, patrol paths and random walks,
// knock-back, shake and haptics; and the standing props.
#include "engine/camera/CameraRig.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/enemies/MovableEnemyBase.h"
#include "game/enemies/kinds/EnemyMeleeSoldier.h"
#include "game/enemies/kinds/EnemySoldier.h"
#include "game/enemies/kinds/GarbageCanEnemy.h"
#include "game/enemies/kinds/SweepingRobotEnemy.h"
#include "game/framework/sound/Haptics.h"
#include "tests/support/combat/KindStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using engine::Vec3;
using game::EnemyBase;
using game::MovableEnemyBase;
using State = game::EnemyBase::EnemyState;
using Style = game::EnemyBase::PatrolStyle;
using testing_support::KindStage;

namespace {

// Builds the setup callback for a spawn. It captures by value because the callback outlives this
// call's parameters.
auto Styled(Style patrol, game::ISearchTarget::SearchStyle search = game::ISearchTarget::SearchStyle::RangeSearch) {
  return [=](EnemyBase& e) {
    e.patrolStyle = patrol;
    e._searchStyle = search;
  };
}

// Leaves height out, so a body standing slightly above or below the compared point does not spoil
// a distance along the ground.
float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec3(a.x - b.x, 0, a.z - b.z)); }

// A hit of 1 damage that keeps the enemy alive, so a test can watch what follows. The screen shake
// is set even for small weapons, so a missing impulse comes from the weapon flag and not from a
// zero shake.
game::HitBoxData HitAlong(const Vec3& dir, float push, game::DamageType type = game::DamageType::Bullet,
                          bool small = false) {
  game::HitBoxData h = testing_support::EnemyStage::Hit(1, type);
  h.direction = dir;
  h.hitBackDistance = push;
  h.screenShake = 1;
  h.isSmallWeapon = small;
  return h;
}

// Counts what the camera rig holds at this moment. Compare two readings with no step between them,
// as the number need not only grow.
int Impulses(engine::World& w) { return static_cast<int>(w.Service<engine::CameraRig>().impulses().size()); }

}  // namespace

// --- noticing and giving up -------------------------------------------------------------------

TEST(MovableSenses, RangeSearchNeedsTheBodyStrictlyWithinSight) {
  // MeleeClown: sight 6.
  struct Case {
    float distance;
    bool notices;
  };
  // Sight is a strict limit: 6.0 is not noticed and 5.99 is.
  for (const Case c : {Case{6.0f, false}, Case{5.99f, true}, Case{9, false}}) {
    SCOPED_TRACE(c.distance);
    KindStage s;
    EnemyBase* e = s.SpawnEnemy(game::RoleType::MeleeClown, {0, 0, 0}, 0, Styled(Style::Stay));
    // The distances in the table only mean something while the template's sight is 6, so a changed
    // template fails here first.
    ASSERT_FLOAT_EQ(e->SearchRange(), 6);
    s.PlaceHero({0, 0, c.distance});
    s.Activate();
    s.Step(3);
    EXPECT_EQ(e->CurrentState() == State::HavingTarget, c.notices);
  }
}

TEST(MovableSenses, NothingIsNoticedBeforeActivationOrOnceTheHeroIsDead) {
  KindStage s;
  EnemyBase* e = s.SpawnEnemy(game::RoleType::MeleeClown, {0, 0, 0}, 0, Styled(Style::Stay));
  // Well inside the sight of 6, so distance explains neither of the two refusals below.
  s.PlaceHero({0, 0, 3});
  s.Step(5);
  EXPECT_EQ(e->CurrentState(), State::Patrol) << "inactive";
  // Killed before activation, so the enemy never gets a frame in which it is active and the hero
  // alive.
  s.hero->SetCurrentHp(0);
  s.Activate();
  s.Step(5);
  EXPECT_EQ(e->CurrentState(), State::Patrol) << "the hero is dead";
}

TEST(MovableSenses, AChaseEndsAfterSightPlusTwoThenTheEnemyStopsWaitsAndWalksHome) {
  KindStage s;
  const Vec3 home(0, 0, 0);
  auto* e = s.Spawn<game::EnemyMeleeSoldier>(game::RoleType::MeleeClown, home, 0, Styled(Style::Stay));
  s.PlaceHero({0, 0, 20});  // far out of sight: only the hit turns it on the player
  s.Activate();
  s.Step();
  e->TakeDamage(HitAlong({0, 0, 1}, 0));
  ASSERT_EQ(e->CurrentState(), State::HavingTarget);
  // Sight 6 plus 2. The limit is on the ground covered since the chase began, not on the distance
  // to the hero.
  EXPECT_FLOAT_EQ(e->ChasingDistance, 8);

  // It runs until it has covered more than 8, then drops the target though it still runs on.
  ASSERT_TRUE(s.world().StepUntil([&] { return !e->HaveTarget(); }, 600));
  EXPECT_GT(Flat(e->transform().position(), home), 7.9f);
  // The upper bound leaves room for what it runs in the frame that crosses 8.
  EXPECT_LT(Flat(e->transform().position(), home), 8.5f);
  // Having a target and the state HavingTarget are separate: the target is dropped here while the
  // state lasts until the enemy gives up.
  EXPECT_EQ(e->CurrentState(), State::HavingTarget);
  s.PlaceHero({-25, 0, -25});  // out of sight where the run ends, or it would notice the hero again

  // Gives up once it has stopped (at attack range of where the hero was) and more than a second
  // has passed without a target.
  const double droppedAt = s.engineWorld().time().realtimeSinceStartup();
  // Keeps the reading from the last check before the change, because the predicate returns before
  // updating it once LoseTarget is seen.
  bool stoppedFirst = false;
  ASSERT_TRUE(s.world().StepUntil([&] {
    if (e->CurrentState() == State::LoseTarget) return true;
    stoppedFirst = e->IsNavAgentStop();
    return false;
  }, 1200));
  EXPECT_TRUE(stoppedFirst);
  EXPECT_GT(s.engineWorld().time().realtimeSinceStartup() - droppedAt, 1.0);
  // It ended near the hero's old place, although the hero was moved during the run: after the drop
  // it finishes the run it had begun.
  EXPECT_LT(Flat(e->transform().position(), {0, 0, 20}), 2.0f);

  // Walks back to where it stood and patrols there.
  ASSERT_TRUE(s.world().StepUntil([&] { return e->CurrentState() == State::Patrol; }, 2400));
  EXPECT_LT(Flat(e->transform().position(), home), 2.0f);
}

TEST(MovableSenses, AHitWhileWalkingHomeTakesTheTargetButNotTheState) {
  KindStage s;
  auto* e = s.Spawn<game::EnemyMeleeSoldier>(game::RoleType::MeleeClown, {0, 0, 0}, 0, Styled(Style::Stay));
  s.PlaceHero({0, 0, 20});
  s.Activate();
  s.Step();
  e->TakeDamage(HitAlong({0, 0, 1}, 0));
  ASSERT_TRUE(s.world().StepUntil([&] { return !e->HaveTarget(); }, 600));
  s.PlaceHero({-25, 0, -25});
  ASSERT_TRUE(s.world().StepUntil([&] { return e->CurrentState() == State::LoseTarget; }, 3000));
  // Sets the target again but leaves the state alone, the reverse of the mismatch during a chase.
  // Code that needs to know whether the enemy is chasing cannot go by HaveTarget alone.
  e->TakeDamage(HitAlong({0, 0, 1}, 0));
  EXPECT_TRUE(e->HaveTarget());
  s.Step();
  EXPECT_EQ(e->CurrentState(), State::LoseTarget);
}

// --- patrol -------------------------------------------------------------------------------------

TEST(MovablePatrol, APathIsWalkedInALoopAndAOneNodePathIsWalkedToAndHeld) {
  {
    KindStage s;
    game::PatrolPath* path = s.Path({{0, 0, 6}, {6, 0, 6}, {6, 0, 0}});
    auto* e = s.Spawn<MovableEnemyBase>(game::RoleType::MeleeClown, {0, 0, 0}, 0, [&](EnemyBase& en) {
      en.patrolStyle = Style::PatrolWithPath;
      en.patrolPath = path;
    });
    s.PlaceHero({-25, 0, -25});
    s.Activate();
    std::vector<int> visited;
    // At most 20 seconds of frames; five entries are enough to see the index wrap from 2 to 0 and
    // go on.
    for (int frame = 0; frame < 60 * 20 && visited.size() < 5; ++frame) {
      s.Step();
      // Records the index only when it changes, so many frames spent walking to one node count as
      // one visit.
      if (visited.empty() || visited.back() != e->currentPatrolPointIndex) visited.push_back(e->currentPatrolPointIndex);
    }
    // The nearest node first (node 0 at 6, node 2 at 6: the lowest index), then around.
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 1}));
  }
  {
    KindStage s;
    game::PatrolPath* path = s.Path({{4, 0, 4}});
    auto* e = s.Spawn<MovableEnemyBase>(game::RoleType::MeleeClown, {0, 0, 0}, 0, [&](EnemyBase& en) {
      en.patrolStyle = Style::PatrolWithPath;
      en.patrolPath = path;
    });
    s.PlaceHero({-25, 0, -25});
    s.Activate();
    s.StepSeconds(6);
    EXPECT_LT(Flat(e->transform().position(), {4, 0, 4}), 0.6f);
    EXPECT_EQ(e->currentPatrolPointIndex, 0);
    // Two more seconds tell an enemy that holds the node from one that was only passing it.
    s.StepSeconds(2);
    EXPECT_LT(Flat(e->transform().position(), {4, 0, 4}), 0.6f) << "it stays";
  }
}

TEST(MovablePatrol, AnEmptyPathIsMissingAndTheEnemyStays) {
  KindStage s;
  // The path object exists but has no nodes, so a check for a null path alone would not catch this
  // case.
  game::PatrolPath* path = s.Path({});
  auto* e = s.Spawn<MovableEnemyBase>(game::RoleType::MeleeClown, {1, 0, 1}, 0, [&](EnemyBase& en) {
    en.patrolStyle = Style::PatrolWithPath;
    en.patrolPath = path;
  });
  s.PlaceHero({-25, 0, -25});
  s.Activate();
  s.StepSeconds(2);
  // The enemy's own style is overwritten, so from here on it behaves like one set to Stay.
  EXPECT_EQ(e->patrolStyle, Style::Stay);
  EXPECT_TRUE(s.world().log().ContainsError(" PatrolPath is empty"));
  EXPECT_LT(Flat(e->transform().position(), {1, 0, 1}), 0.01f);
}

TEST(MovablePatrol, ARandomWalkerGoesToPointsWithinFifteenWithPausesBetween) {
  KindStage s;
  const Vec3 start(0, 0, 0);
  auto* e = s.Spawn<MovableEnemyBase>(game::RoleType::MeleeClown, start, 0, Styled(Style::RandomWalk));
  s.PlaceHero({-28, 0, -28});
  s.Activate();
  std::vector<Vec3> points;
  std::vector<double> pauses;
  // Negative until a first pause has been seen to begin, so an agent that comes on before that is
  // not counted as the end of a pause.
  double pausedAt = -1;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    // Read before the step, so that comparing it with the value afterwards shows the agent going
    // off (a pause begins) or on (it ends).
    const bool wasOn = e->AgentOn();
    s.Step();
    const double now = s.engineWorld().time().realtimeSinceStartup();
    if (points.empty() || points.back() != e->nextTarget) points.push_back(e->nextTarget);
    if (wasOn && !e->AgentOn()) pausedAt = now;
    if (!wasOn && e->AgentOn() && pausedAt >= 0) pauses.push_back(now - pausedAt);
  }
  // Enough different targets to make the range check worthwhile. It measures from the start, so a
  // walker whose points drifted further out with each walk would fail.
  ASSERT_GE(points.size(), 4u);
  // A point of the unit disc scaled by 2 to 15: never further than 15 (plus the step onto the mesh).
  for (const Vec3& p : points) EXPECT_LE(Flat(p, start), 15 + 0.3f);
  ASSERT_GE(pauses.size(), 3u);
  for (double p : pauses) {
    // Pauses last 0.5 to 3 s. The 0.02 s of slack is a little over one frame of 1/60 s, the finest
    // the loop can measure.
    EXPECT_GE(p, 0.5 - 0.02);
    EXPECT_LE(p, 3 + 0.02);
  }
  EXPECT_EQ(e->CurrentState(), State::Patrol);
}

TEST(MovablePatrol, ARandomWalkerFarFromAnyMeshStandsAndSaysSoOnce) {
  KindStage s;
  auto* e = s.Spawn<MovableEnemyBase>(game::RoleType::MeleeClown, {400, 0, 400}, 0, Styled(Style::RandomWalk));
  s.PlaceHero({-28, 0, -28});
  s.Activate();
  // Even if each pause took the full 3 s, three would fit, so a message logged on every failure
  // would show up more than once.
  s.StepSeconds(10);  // several pauses, several failed draws
  EXPECT_EQ(e->CurrentState(), State::Patrol);
  EXPECT_FALSE(e->AgentOn());
  // Exactly zero on purpose: with no mesh the enemy must not move at all.
  EXPECT_EQ(Flat(e->transform().position(), {400, 0, 400}), 0);
  int said = 0;
  // Adds one for each line containing the text, so a repeated message raises the count and fails
  // the check below.
  for (const auto& line : s.world().log().lines()) said += line.text.find("no walk point") != std::string::npos;
  EXPECT_EQ(said, 1);
}

TEST(MovablePatrol, APauseStartedBeforeAChaseDoesNotSlowTheChase) {
  KindStage s;
  auto* e = s.Spawn<MovableEnemyBase>(game::RoleType::MeleeClown, {0, 0, 0}, 0, Styled(Style::RandomWalk));
  s.PlaceHero({-28, 0, -28});
  s.Activate();
  // Waits for the middle of a pause: the agent is off while the enemy still patrols. The hit must
  // land here, with the end of the pause still to come.
  ASSERT_TRUE(s.world().StepUntil([&] { return !e->AgentOn() && e->CurrentState() == State::Patrol; }, 60 * 30));
  e->TakeDamage(HitAlong({0, 0, 1}, 0));
  ASSERT_EQ(e->CurrentState(), State::HavingTarget);
  // Read after the hit, so this is the chase speed and not the walking speed.
  const float chase = e->GetComponent<engine::NavMeshAgent>()->speed;
  // A pause lasts at most 3 s, so its end falls inside this wait. If it still took effect, it
  // would change the speed of the running chase.
  s.StepSeconds(3.5);  // past any pause
  EXPECT_FLOAT_EQ(e->GetComponent<engine::NavMeshAgent>()->speed, chase);
}

// --- hits ---------------------------------------------------------------------------------------

TEST(MovableHits, AKnockBackCoversItsForceInATenthOfASecondTwiceAsFastForRobotAndTank) {
  struct Case {
    game::RoleType role;
    int frames;  // of 1/60 s
  };
  // A push of 3 in 0.1 s takes 6 frames, or 30 units a second. Robot and tank cover the same 3 in
  // 3 frames: only the time is halved, not the distance.
  for (const Case c : {Case{game::RoleType::MeleeClown, 6}, Case{game::RoleType::SweepingRobot, 3},
                       Case{game::RoleType::Tank, 3}}) {
    SCOPED_TRACE(game::EnumName(c.role));
    KindStage s;
    EnemyBase* e = s.SpawnEnemy(c.role, {0, 0, 0}, 0, Styled(Style::Stay));
    s.PlaceHero({0, 0, 25});
    s.Activate();
    s.Step();
    // Pushes along x while the hero stands on z, so the chase that the hit starts hardly shows in
    // the measured x.
    e->TakeDamage(HitAlong({1, 0, 0}, 3));
    s.Step(c.frames);
    EXPECT_NEAR(e->transform().position().x, 3, 0.05f);
    s.Step(6);
    EXPECT_NEAR(e->transform().position().x, 3, 0.05f) << "and no further";
  }
}

// Facing the target turns the body by at most the step's degrees, in the world, whatever the
// rotation of what it stands under; with room enough it faces the point (flat: level).
TEST(MovableTurn, FacingTurnsByAtMostTheStepUnderATurnedParentAndEndsOnThePoint) {
  struct Case {
    Vec3 parentEuler;
    float maxDegrees;
    bool flat;
  };
  // Steps of 10 and 25 degrees are too small to reach the point and must be used up in full; 360
  // leaves room to finish the turn.
  const Case cases[] = {{{0, 0, 0}, 10, true}, {{0, 37, 0}, 10, true}, {{12, -71, 5}, 25, false}, {{0, 150, 0}, 360, true},
                        {{-20, 33, 0}, 360, false}};
  // Its height of 2 makes the flat and the tilted cases aim differently.
  const Vec3 point(6, 2, 9);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxDegrees);
    KindStage s;
    auto* e = dynamic_cast<MovableEnemyBase*>(s.SpawnEnemy(game::RoleType::MeleeClown, {0, 0, 0}, 0, Styled(Style::Stay)));
    ASSERT_NE(e, nullptr);
    engine::Transform& t = e->transform();
    engine::SceneObject* holder = s.engineWorld().CreateObject("Holder");
    holder->transform().SetEulerAngles(c.parentEuler);
    t.SetParent(&holder->transform(), true);
    // Taken after the parent is set, so only the turn itself is measured.
    const engine::Quat before = t.rotation();
    e->TurnToFace(point, c.maxDegrees, c.flat);
    const Vec3 pos = t.position();
    // The flat case replaces the point's height with the body's own, which leaves a level
    // direction.
    const Vec3 want = glm::normalize(c.flat ? Vec3(point.x, pos.y, point.z) - pos : point - pos);
    const float turned = engine::math::Angle(before, t.rotation());
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN;
    // the clamp prevents that.
    const float left = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(t.forward()), want), -1.0f, 1.0f)));
    if (c.maxDegrees >= 360) {
      EXPECT_LT(left, 0.05f) << "it faces the point";
    } else {
      // For a body facing +z the point lies about 34 degrees to the side (6 across, 9 ahead),
      // beyond either step, so the whole step is used and some angle remains.
      EXPECT_NEAR(turned, c.maxDegrees, 0.05f);
      EXPECT_GT(left, 1) << "not there yet";
    }
  }
}

TEST(MovableHits, ShakeAndHapticsDependOnTheWeaponAndTheDamage) {
  struct Case {
    game::DamageType type;
    bool small;
    bool shake, haptic;
  };
  // Every type shakes the camera unless the weapon is small, but only melee and bullet hits are
  // felt. The last row shows the small weapon silencing both for a type that otherwise has them.
  const Case cases[] = {
      {game::DamageType::Melee, false, true, true},  {game::DamageType::Bullet, false, true, true},
      {game::DamageType::Fire, false, true, false},  {game::DamageType::Poison, false, true, false},
      {game::DamageType::Dot, false, true, false},   {game::DamageType::Bullet, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << game::EnumName(c.type) << (c.small ? " small" : ""));
    KindStage s;
    // Haptics are static and outlive each stage, so they are switched on here and the played list
    // is compared with its earlier size, not with zero.
    game::Haptics::SetEnabled(true);
    EnemyBase* e = s.SpawnEnemy(game::RoleType::MeleeClown, {0, 0, 0}, 0, Styled(Style::Stay));
    s.PlaceHero({0, 0, 25});
    s.Activate();
    s.StepSeconds(0.5);
    const int impulses = Impulses(s.engineWorld());
    const size_t haptics = game::Haptics::Played().size();
    // No step follows before the two checks, so the shake and the haptic must come from the hit
    // itself and not from a later update.
    e->TakeDamage(HitAlong({1, 0, 0}, 1, c.type, c.small));
    EXPECT_EQ(Impulses(s.engineWorld()) > impulses, c.shake);
    EXPECT_EQ(game::Haptics::Played().size() > haptics, c.haptic);
    EXPECT_EQ(e->CurrentState(), State::HavingTarget) << "a hit enemy always turns on the player";
    s.Step();
    // A push of 1 spread over six frames is about 0.17 a frame, so a single step already passes
    // 0.1.
    EXPECT_GT(e->transform().position().x, 0.1f) << "knocked back";
  }
}

// --- standing props -----------------------------------------------------------------------------

TEST(StaticEnemies, StandUprightNeverSearchAndIgnoreUntypedHits) {
  KindStage s;
  EnemyBase* can = s.SpawnEnemy(game::RoleType::GarbageCan, {0, 0, 3}, 0, [](EnemyBase& e) {
    // Search style, patrol style and rotation are all set against what a prop should have, so the
    // checks below pass only if the prop corrects them itself.
    e._searchStyle = game::ISearchTarget::SearchStyle::ScanArea;
    e.patrolStyle = Style::RandomWalk;
    e.transform().SetRotation(engine::math::Euler(30, 45, 10));
  });
  ASSERT_NE(dynamic_cast<game::GarbageCanEnemy*>(can), nullptr);
  s.PlaceHero({0, 0, 1});
  s.Activate();
  s.Step(30);
  EXPECT_EQ(can->TheSearchStyle(), game::ISearchTarget::SearchStyle::RangeSearch);
  EXPECT_EQ(can->patrolStyle, Style::Stay);
  EXPECT_NEAR(glm::dot(can->transform().up(), Vec3(0, 1, 0)), 1, 1e-4) << "upright";
  EXPECT_EQ(can->CurrentState(), State::Patrol) << "never notices the hero";
  EXPECT_FALSE(can->CanBeTarget());
  const auto& targets = s.container->targetEnemyList;
  // Compares the enemy pointers, so the can must be absent from the list of targets itself as well
  // as answering false above.
  EXPECT_TRUE(std::none_of(targets.begin(), targets.end(), [&](const auto& r) { return r.Get() == can; }));

  const int hp = can->CurrentHp();
  can->TakeDamage(testing_support::EnemyStage::Hit(5, game::DamageType::None));
  EXPECT_EQ(can->CurrentHp(), hp) << "the take-over shock does not hurt it";
  can->TakeDamage(testing_support::EnemyStage::Hit(5, game::DamageType::Bullet));
  EXPECT_EQ(can->CurrentHp(), hp - 5);
}

TEST(StaticEnemies, ASwallowedGarbageCanCountsNoKillAndHandsOverItsBody) {
  KindStage s;
  EnemyBase* can = s.SpawnEnemy(game::RoleType::GarbageCan, {0, 0, 3});
  s.PlaceHero({0, 0, 0});
  s.Activate();
  s.Step();
  // Pushes the stick along +y, which points the hero at +z, where the can stands 3 ahead.
  s.stick().Hold({0, 80});
  s.Step();
  ASSERT_EQ(s.hero->mCurrentSwallowTarget.Get(), static_cast<game::IEnemy*>(can));
  // Letting go starts the swallow; the can only becomes the hero's new body during the wait that
  // follows.
  s.stick().LetGo();
  s.StepSeconds(1.5);
  ASSERT_NE(s.Slave(), nullptr);
  EXPECT_EQ(s.Slave()->roleType, game::RoleType::GarbageCan);
  // The can left the field by being swallowed, a different route from dying by damage, so the kill
  // count stays at zero.
  EXPECT_EQ(s.container->KillEnemyCount(), 0);
}
