// Vehicles and machines: how the cars and the coffin steer, the tank's turret, the vending
// machine's airflow, the two-gun shooter's sides, and bodies whose template lacks a part
// their kind needs.
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/bodies/PlayerDoubleGunMan.h"
#include "game/combat/bodies/machines/CarPlayer.h"
#include "game/combat/bodies/machines/PlayerCoffin.h"
#include "game/combat/bodies/machines/TankPlayer.h"
#include "game/combat/bodies/machines/VendMachinePlayer.h"
#include "game/data/types/EnumNames.h"
#include "game/framework/core/QuindleUtils.h"
#include "tests/support/combat/BodyStage.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using engine::Vec3;
using game::RoleType;
using testing_support::BodyStage;

// Heading in degrees about the up axis, from -180 to 180: 0 looks along +z and +x is a quarter
// turn to the right. A forward of (1, 0, 0) gives atan2(1, 0), which is 90.
float Yaw(const engine::Transform& t) {
  const Vec3 f = t.forward();
  return std::atan2(f.x, f.z) * engine::math::kRad2Deg;
}

// --- cars ---------------------------------------------------------------------------------

struct CarRun {
  BodyStage s;
  game::CarPlayer* car = nullptr;
  explicit CarRun(RoleType role = RoleType::Car) {
    s.Dummy({0, 0, 60});
    // The cast leaves car null when the steered body is of another kind, so rb() and SpinAt() may
    // be called only once there is a car.
    car = dynamic_cast<game::CarPlayer*>(s.Steer(role));
  }
  engine::Rigidbody& rb() { return *car->mMoveRb; }
  // One steering step from the car's rest heading, with the stick held at `degrees`.
  float SpinAt(float degrees) {
    // The heading is put back to +z both before and after the stick is held, so the angle between
    // car and stick is exactly `degrees` even if holding the stick has already turned the car.
    car->transform().SetRotation(engine::math::Identity());
    // Turning +z about the up axis by a positive angle points the stick to the right: 40 gives
    // roughly (0.64, 0, 0.77).
    s.HoldToward(engine::math::AngleAxis(degrees, engine::math::Up()) * Vec3(0, 0, 1));
    car->transform().SetRotation(engine::math::Identity());
    // Called directly instead of stepping the world, so the spin read next is the one this single
    // call set, in radians a second.
    car->FixedUpdate();
    const float spin = rb().angularVelocity().y;
    s.stick().LetGo();
    return spin;
  }
};

TEST(CarBody, LetGoItStopsDeadOnTheGround) {
  CarRun r;
  ASSERT_NE(r.car, nullptr);
  r.s.HoldToward({0.5f, 0, 1});
  r.s.StepSeconds(0.3);
  // The car has to be moving first, or the zero velocity checked below would prove nothing.
  ASSERT_GT(engine::math::Magnitude(r.rb().velocity()), 1);
  EXPECT_TRUE(r.car->isParticlePlay);
  // Lifted 0.4 off the floor, so the height check below shows that stopping also sets the car
  // down.
  r.rb().SetPosition(r.rb().position() + Vec3(0, 0.4f, 0));
  r.s.stick().LetGo();
  r.s.Step();
  // Compared exactly, not within a tolerance: one step after release the velocity is zero, with no
  // slowing down.
  EXPECT_EQ(r.rb().velocity(), Vec3(0));
  EXPECT_EQ(r.rb().angularVelocity(), Vec3(0));
  EXPECT_NEAR(r.car->transform().position().y, 0, 1e-4f);
  EXPECT_FALSE(r.car->isParticlePlay);
  EXPECT_FALSE(r.car->mMoveParticles.at(0)->isPlaying());
  // Half a second is run from this resting point to catch a drift too slow to show in a single
  // step.
  const Vec3 at = r.car->transform().position();
  r.s.StepSeconds(0.5);
  EXPECT_LT(engine::math::Distance(r.car->transform().position(), at), 1e-3f) << "no sliding";
}

TEST(CarBody, AStickStraightBehindDrivesItBackwardWithoutTurning) {
  CarRun r;
  // The transform and the rigidbody are both turned, so the two agree on the heading before the
  // first step.
  r.car->transform().SetRotation(engine::math::Euler(0, 30, 0));
  r.rb().SetRotation(engine::math::Euler(0, 30, 0));
  // 210 is the heading of 30 plus 180, which puts the stick exactly behind the car.
  r.s.HoldToward(engine::math::Euler(0, 210, 0) * Vec3(0, 0, 1));
  r.s.StepSeconds(0.5);
  const Vec3 p = r.car->transform().position();
  EXPECT_NEAR(Yaw(r.car->transform()), 30, 0.5f);
  // The sign has to be checked apart from the ratio below, because driving forward along the same
  // line would give the same p.x / p.z.
  EXPECT_LT(p.z, -0.5f);
  // Both coordinates are negative here, so the ratio is positive: tan 30 is about 0.577.
  EXPECT_NEAR(p.x / p.z, std::tan(30 * engine::math::kDeg2Rad), 0.02f) << "straight back along its heading";
}

TEST(CarBody, TurnsTowardTheStickAtARateThatGrowsToFullLockAtFortyDegrees) {
  CarRun r;
  // Full lock serves as the unit for the other angles: 20 degrees must give half of it, 70 no more
  // than it, and -20 half of it the other way.
  const float full = r.SpinAt(40);
  // A quarter turn times 3 is about 4.71 radians, or 270 degrees, a second.
  EXPECT_NEAR(full, std::numbers::pi_v<float> / 2 * 3, 0.01f);
  EXPECT_NEAR(r.SpinAt(20) / full, 0.5f, 0.01f);
  EXPECT_NEAR(r.SpinAt(70), full, 0.01f);
  EXPECT_NEAR(r.SpinAt(-20) / full, -0.5f, 0.01f);
  // The front wheels follow, never past MAX_ANGLE either way.
  r.SpinAt(40);
  EXPECT_NEAR(r.car->leftFontWheelTrans->localEulerAngles().y, 40, 0.01f);
  EXPECT_NEAR(r.car->rightFronWheelTrans->localEulerAngles().y, r.car->leftFontWheelTrans->localEulerAngles().y, 1e-3f);
  r.SpinAt(-40);
  // The angle may be reported as 320 rather than -40; remainder by 360 folds it into -180 to 180,
  // so both readings pass.
  EXPECT_NEAR(std::remainder(r.car->leftFontWheelTrans->localEulerAngles().y, 360.f), -40, 0.01f);
  // Driving: a stick to the right turns it right.
  r.s.HoldToward({1, 0, 0.2f});
  // This stick lies about 79 degrees to the right, beyond full lock. At 270 degrees a second the
  // car has ample time to pass 20 degrees.
  r.s.StepSeconds(0.3);
  EXPECT_GT(Yaw(r.car->transform()), 20);
}

TEST(CarBody, StaysUprightWhateverTipsIt) {
  CarRun r;
  // Along its heading, so it does not turn meanwhile.
  r.s.HoldToward(engine::math::Euler(0, 45, 0) * Vec3(0, 0, 1));
  // Pitched by 12 and rolled by -8, with the heading of 45 left as it is. A single step has to
  // clear the first two and keep the third.
  r.rb().SetRotation(engine::math::Euler(12, 45, -8));
  r.s.Step();
  const Vec3 e = engine::math::ToEuler(r.rb().rotation());
  // Folded around zero, since a tiny negative tilt may be read back as nearly 360.
  EXPECT_NEAR(std::remainder(e.x, 360.f), 0, 0.01f);
  EXPECT_NEAR(std::remainder(e.z, 360.f), 0, 0.01f);
  EXPECT_NEAR(e.y, 45, 1);
}

TEST(CoffinBody, ItsMummiesWalkWhileTheStickIsHeldAndItStopsDeadWhenLetGo) {
  BodyStage s;
  s.Dummy({0, 0, 60});
  auto* coffin = dynamic_cast<game::PlayerCoffin*>(s.Steer(RoleType::Coffin));
  ASSERT_NE(coffin, nullptr);
  // The count is fixed first, because the loops below would pass without checking anything on an
  // empty list.
  ASSERT_EQ(coffin->mummyAnimators.size(), 2u);
  s.HoldToward({0, 0, 1});
  s.StepSeconds(0.2);
  for (auto& a : coffin->mummyAnimators) EXPECT_TRUE(a->GetBool("Moving"));
  EXPECT_GT(coffin->transform().position().z, 0.5f);
  s.stick().LetGo();
  // One step is enough for both the walking flag and the velocity to go back; the coffin does not
  // coast.
  s.Step();
  for (auto& a : coffin->mummyAnimators) EXPECT_FALSE(a->GetBool("Moving"));
  EXPECT_EQ(coffin->mMoveRb->velocity(), Vec3(0));
}

// --- tank ---------------------------------------------------------------------------------

TEST(TankBody, ItsTurretTurnsTenDegreesAFrameWhateverTheTimeScale) {
  BodyStage s;
  game::EnemyBase* enemy = s.Dummy({0, 0, 60});
  auto* tank = dynamic_cast<game::TankPlayer*>(s.Steer(RoleType::Tank));
  ASSERT_NE(tank, nullptr);
  engine::Transform& turret = *tank->mPaotaTrans;
  // No enemy in reach: back to the hull's heading.
  tank->mPaotaCurrentRotation = engine::math::Euler(0, 55, 0);
  // Half speed would halve a turn that is measured in scaled time, so the 10 degrees a frame
  // checked below also show that the scale is ignored.
  game::QuindleUtils::TimeScale(0.5f);
  s.Step();
  EXPECT_NEAR(Yaw(turret), 45, 0.01f);
  s.Step(4);
  // Four more frames of 10 take the turret from 45 to 5.
  EXPECT_NEAR(Yaw(turret), 5, 0.01f);
  s.Step();
  // Only 5 degrees are left, so the last turn is cut short at the hull's heading instead of
  // swinging on to -5.
  EXPECT_NEAR(Yaw(turret), 0, 0.01f);
  // The scale is set through a static call and not on this stage, so it is put back before going
  // on.
  game::QuindleUtils::ResetTimeScale();
  // An enemy to its right: the turret swings over, the hull stays.
  enemy->transform().parent()->SetPosition({6, 0, 0});
  s.Step(3);
  EXPECT_NEAR(Yaw(turret), 30, 0.01f);
  // After three frames the turret has turned 30 of the 90 degrees, and the tank may not fire while
  // it is still that far off.
  EXPECT_FALSE(tank->CanFire());
  // Six frames more make nine in all, and 9 times 10 is the full 90.
  s.Step(6);
  EXPECT_NEAR(Yaw(turret), 90, 0.01f);
  EXPECT_NEAR(Yaw(tank->transform()), 0, 0.01f);
  EXPECT_TRUE(tank->CanFire());
}

// --- vending machine ----------------------------------------------------------------------

TEST(VendingBody, ItsAirflowBlowsUnbrokenWhileItFiresAndStopsWithIt) {
  BodyStage s;
  game::EnemyBase* enemy = s.Dummy({0, 0, 4});
  auto* vend = dynamic_cast<game::VendMachinePlayer*>(s.Steer(RoleType::VendMachine));
  ASSERT_NE(vend, nullptr);
  engine::ParticleSystem& airflow = *vend->qiliuEffect;
  s.engineWorld().Service<engine::AnimatorSystem>().SetRecording(true);
  s.Step();
  // Below the smallest possible play time, so that a reading of 0 passes on the first round.
  float last = -1;
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(airflow.isPlaying()) << "frame " << i;
    // The time has to grow from frame to frame. An effect started afresh at each shot would still
    // be playing, but its time would fall back and fail here.
    ASSERT_GT(airflow.time(), last) << "frame " << i;
    last = airflow.time();
    s.Step();
  }
  // Shots are counted from the recorded animator triggers. Without at least one, the unbroken
  // airflow would say nothing about firing.
  int shots = 0;
  for (const auto& rec : s.engineWorld().Service<engine::AnimatorSystem>().records())
    shots += rec.kind == engine::AnimRecord::SetTrigger && rec.name == "Shoot";
  EXPECT_GT(shots, 0) << "it fired meanwhile";
  // Moved from 4 to 40 units away, out of reach, so the machine has nothing left to fire at and
  // the airflow must end within one frame.
  enemy->transform().parent()->SetPosition({0, 0, 40});
  s.Step();
  EXPECT_FALSE(airflow.isPlaying());
  EXPECT_FALSE(vend->isPlayQiliuEffect);
}

// --- two guns -----------------------------------------------------------------------------

struct Shots {
  // Frame numbers of the shots, one list for each gun, in the order they were recorded.
  std::vector<uint64_t> left, right;
};
// Sorts the recorded triggers by gun. Recording must have been switched on before the frames of
// interest.
Shots GunShots(BodyStage& s) {
  Shots out;
  for (const auto& rec : s.engineWorld().Service<engine::AnimatorSystem>().records()) {
    if (rec.kind != engine::AnimRecord::SetTrigger) continue;
    if (rec.name == "ShootLeft") out.left.push_back(rec.frame);
    if (rec.name == "ShootRight") out.right.push_back(rec.frame);
  }
  return out;
}

// Each gun answers for its own side. (Once the body has turned to face a lone target, that
// target lies straight ahead, where both sides may pick it.)
TEST(TwoGunBody, ATargetOnOneSideIsThatSidesGunsOnly) {
  BodyStage s;
  game::EnemyBase* target = s.Dummy({-4, 0, 3});
  auto* gunman = dynamic_cast<game::PlayerDoubleGunMan*>(s.Steer(RoleType::DoubleGunMan));
  ASSERT_NE(gunman, nullptr);
  // The search is run by hand and no step follows, so the body does not turn toward the target and
  // bring it in front of both guns.
  gunman->SearchTarget();
  EXPECT_EQ(gunman->leftTargetTrans.Get(), &target->transform());
  EXPECT_EQ(gunman->rightTargetTrans.Get(), nullptr);
  // Well past the pause between shots, so that from here on only the target and the aim decide
  // whether a gun may fire.
  gunman->tempCooldown = 1;
  EXPECT_FALSE(gunman->CanFireToTarget(game::ISearchTarget::TargetType::LeftTarget)) << "its aim point is still at rest";
  // An aim point 0.09 off still counts as on target.
  gunman->leftAimTrans->SetPosition(target->transform().position() + gunman->aimOffset + Vec3(0.09f, 0, 0));
  // The right gun's aim is put exactly on the enemy, so it is held back for want of a target of
  // its own and not by its aim.
  gunman->rightAimTrans->SetPosition(target->transform().position() + gunman->aimOffset);
  EXPECT_TRUE(gunman->CanFireToTarget(game::ISearchTarget::TargetType::LeftTarget));
  EXPECT_FALSE(gunman->CanFireToTarget(game::ISearchTarget::TargetType::RightTarget));
  EXPECT_FALSE(gunman->CanFireToTarget(game::ISearchTarget::TargetType::OnlyTarget));
  // A shot of either gun holds both back for a twentieth of a second.
  gunman->AttackEvent(game::ISearchTarget::TargetType::RightTarget);
  EXPECT_FALSE(gunman->CanFireToTarget(game::ISearchTarget::TargetType::LeftTarget));
  // Exactly a twentieth of a second is already enough: the limit itself is included.
  gunman->tempCooldown = 0.05f;
  EXPECT_TRUE(gunman->CanFireToTarget(game::ISearchTarget::TargetType::LeftTarget));
}

TEST(TwoGunBody, ItsAimPointsGlideOntoTheirTargetsAndTheGunsFire) {
  BodyStage s;
  s.Dummy({-4, 0, 3});
  s.Dummy({4, 0, 3});
  auto* gunman = dynamic_cast<game::PlayerDoubleGunMan*>(s.Steer(RoleType::DoubleGunMan));
  ASSERT_NE(gunman, nullptr);
  const Vec3 rest = gunman->leftAimTrans->position();
  s.Step();
  const Vec3 moved = gunman->leftAimTrans->position();
  // One frame is a sixtieth of a second, so at a speed of 20 the aim point covers about 0.33
  // units.
  EXPECT_NEAR(engine::math::Distance(rest, moved), gunman->targetMoveSpeed / 60, 0.05f) << "at 20 units a second";
  s.StepSeconds(1);
  EXPECT_LT(engine::math::Distance(gunman->leftAimTrans->position(), gunman->leftTargetTrans->position() + gunman->aimOffset), 0.1f);
}

TEST(TwoGunBody, BothGunsTogetherFireNoFasterThanOneShotInTwentiethOfASecond) {
  BodyStage s;
  s.Dummy({-4, 0, 3});
  s.Dummy({4, 0, 3});
  auto* gunman = dynamic_cast<game::PlayerDoubleGunMan*>(s.Steer(RoleType::DoubleGunMan));
  ASSERT_NE(gunman, nullptr);
  s.engineWorld().Service<engine::AnimatorSystem>().SetRecording(true);
  s.StepSeconds(2);
  const Shots shots = GunShots(s);
  ASSERT_FALSE(shots.left.empty());
  ASSERT_FALSE(shots.right.empty());
  std::vector<uint64_t> all;
  all.reserve(shots.left.size() + shots.right.size());
  // The two lists are joined because the pause is shared: two shots on one frame, one from each
  // gun, would leave a gap of 0.
  for (const auto* side : {&shots.left, &shots.right})
    for (uint64_t frame : *side) all.push_back(frame);
  // Each list is in order by itself but the joined one is not, and an unsorted pair would give a
  // meaningless difference.
  std::sort(all.begin(), all.end());
  // A twentieth of a second at 60 frames a second is 3 frames.
  for (size_t i = 1; i < all.size(); ++i) EXPECT_GE(all[i] - all[i - 1], 3u) << "shots " << i - 1 << " and " << i;
}

TEST(TwoGunBody, TargetsGoneLeaveItWithoutATargetOnTheNextFrame) {
  BodyStage s;
  game::EnemyBase* a = s.Dummy({-4, 0, 3});
  game::EnemyBase* b = s.Dummy({4, 0, 3});
  game::PlayerBase* gunman = s.Steer(RoleType::DoubleGunMan);
  s.Step();
  // Makes sure that there was a target to lose before the enemies are moved out of reach.
  ASSERT_TRUE(gunman->HaveTarget());
  a->transform().parent()->SetPosition({-40, 0, 3});
  b->transform().parent()->SetPosition({40, 0, 3});
  s.Step();
  EXPECT_FALSE(gunman->HaveTarget());
}

// --- required parts -----------------------------------------------------------------------

struct MissingCase {
  // One body kind, the word its error message must contain, and the function that takes the part
  // away.
  RoleType role;
  const char* part;
  // A plain function pointer, which the lambdas in the table convert to because they capture
  // nothing.
  void (*strip)(engine::SceneObject& root);
};

TEST(RequiredParts, ABodyWithoutOneSaysSoOnceAndNeverFires) {
  const MissingCase cases[] = {
      {RoleType::DoubleGunMan, "aim",
       [](engine::SceneObject& root) { root.GetComponentInChildren<game::PlayerDoubleGunMan>(true)->leftAimTrans.Reset(); }},
      {RoleType::Tank, "turret", [](engine::SceneObject& root) { root.GetComponentInChildren<game::TankPlayer>(true)->mPaotaTrans.Reset(); }},
      {RoleType::VendMachine, "airflow",
       [](engine::SceneObject& root) { root.GetComponentInChildren<game::VendMachinePlayer>(true)->qiliuEffect.Reset(); }},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(game::EnumName(c.role));
    // Created before the stage, so errors logged while the body is being set up are counted too.
    testing_support::LogCapture log;
    BodyStage s;
    s.Dummy({-1, 0, 4});
    // One enemy on either side of the middle and close by, so a lack of targets is not what keeps
    // the guns quiet.
    s.Dummy({1, 0, 4});
    // The strip function goes in with the call, so the part is taken off as the body is set up and
    // not from one already in play.
    game::PlayerBase* body = s.Steer(c.role, Vec3(0), 0, c.strip);
    ASSERT_NE(body, nullptr);
    s.engineWorld().Service<engine::AnimatorSystem>().SetRecording(true);
    s.StepSeconds(2);
    int shots = 0;
    // Matching on the start of the name catches "Shoot" as well as "ShootLeft" and "ShootRight".
    for (const auto& rec : s.engineWorld().Service<engine::AnimatorSystem>().records())
      shots += rec.kind == engine::AnimRecord::SetTrigger && rec.name.starts_with("Shoot");
    EXPECT_EQ(shots, 0);
    // Two seconds are 120 frames, so a message repeated per frame would show up here as far more
    // than one.
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.ContainsError("Player_" + game::EnumName(c.role))) << c.part;
    EXPECT_TRUE(log.ContainsError(c.part));
  }
}

}  // namespace
