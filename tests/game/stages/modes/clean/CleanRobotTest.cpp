// The cleaning robot: falling strictly below -0.5 fails the run, the stick turns it (down
// faces -z), a release makes one stroke at a time, a stroke throws the rubbish it meets, and
// in plan mode the rubbish under it is pressed down, and what it drives into stays on the floor.
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/framework/app/GameManager.h"
#include "game/stages/modes/clean/CleanGirl.h"
#include "game/stages/modes/clean/PlayerClearRubbish.h"
#include "game/stages/modes/clean/Rubbish.h"
#include "tests/support/combat/CleanRun.h"
#include "tests/support/combat/StickDriver.h"

#include <gtest/gtest.h>

namespace {

using game::CleanType;
using game::GameState;
using game::PlayerClearRubbish;
using testing_support::CleanRun;
using testing_support::StickDriver;

TEST(CleanRobot, OnlyStrictlyBelowMinusHalfHasItFallen) {
  for (auto [y, fallen] : {std::pair{-0.5f, false}, std::pair{-0.5001f, true}}) {
    SCOPED_TRACE(y);
    CleanRun r;
    PlayerClearRubbish* robot = r.robot();
    ASSERT_NE(robot, nullptr);
    StickDriver stick(r.world(), *game::JoystickControl::Instance());
    stick.Hold({0, 40});
    // Held where it is, so the step cannot move it.
    robot->mMoveRb->SetIsKinematic(true);
    robot->transform().SetPosition({0, y, 0});
    r.world().Step();
    EXPECT_EQ(robot->IsDie, fallen);
    EXPECT_EQ(game::GameManager::mGameState(), fallen ? GameState::Fail : GameState::Playing);
    EXPECT_EQ(robot->go_collider->activeSelf(), fallen);
    EXPECT_EQ(game::JoystickControl::Instance()->IsDrag(), !fallen);
  }
}

TEST(CleanRobot, DraggingStraightDownTurnsItToFaceMinusZ) {
  for (CleanType t : {CleanType::Clean, CleanType::Sweeping}) {
    SCOPED_TRACE(game::EnumName(t));
    CleanRun r(t);
    StickDriver stick(r.world(), *game::JoystickControl::Instance());
    stick.Hold({0, -80});
    // Push mode turns about within a second, then drives off the floor's back edge.
    r.world().StepSeconds(t == CleanType::Clean ? 0.1 : 1.5);
    const engine::Vec3 f = r.robot()->transform().forward();
    EXPECT_LT(f.z, -0.9f) << f.x << "," << f.z;
    EXPECT_NEAR(glm::degrees(glm::angle(r.robot()->TargetRotate)), 180, 0.1);
  }
}

// Push mode turns by torque toward the stick and drives along its facing while it is pressed
// down onto the floor: the floor must only hold it up. A drag held straight on keeps its
// heading; one held at a right angle swings past once and settles within a second.
TEST(CleanRobot, InPushModeAHeldDragSettlesOnItsHeadingAndKeepsIt) {
  for (float heading : {0.f, 90.f, -90.f}) {
    SCOPED_TRACE(heading);
    CleanRun r(CleanType::Sweeping);
    PlayerClearRubbish* robot = r.robot();
    // The girl wanders where she likes and could walk into its way.
    for (game::CleanGirl* girl : r.world()->FindObjectsOfType<game::CleanGirl>()) girl->object().SetActive(false);
    r.world().StepSeconds(0.5);
    ASSERT_NEAR(robot->transform().forward().z, 1, 1e-3);
    StickDriver stick(r.world(), *game::JoystickControl::Instance());
    const float a = glm::radians(heading);
    stick.Hold({80 * std::sin(a), 80 * std::cos(a)});
    float overshoot = 0, settled = 0;
    for (double t = 0; t < 1.5; t += 1.0 / 60) {
      r.world().Step();
      const engine::Vec3 f = robot->transform().forward();
      const float off = glm::degrees(std::atan2(f.x, f.z)) - heading;  // past the stick when it has its sign
      overshoot = std::max(overshoot, heading < 0 ? -off : off);
      if (t >= 1.0) settled = std::max(settled, std::fabs(off));
    }
    ASSERT_FALSE(robot->IsDie);
    EXPECT_LT(overshoot, heading == 0 ? 6.f : 20.f);
    EXPECT_LT(settled, 6.f);
  }
}

// Standing, it is driven down at 10 a second: it must stay standing on the floor, wherever
// on the floor it stands.
TEST(CleanRobot, InPushModeAStandingRobotStaysOnTheFloor) {
  CleanRun r(CleanType::Sweeping);
  PlayerClearRubbish* robot = r.robot();
  const engine::Vec3 hole = r.Hole();
  for (const engine::Vec3& at : {robot->transform().position(), hole + engine::Vec3(3.5f, 0, 0), hole + engine::Vec3(0, 0, -3.2f)}) {
    SCOPED_TRACE(::testing::Message() << at.x << ", " << at.z);
    robot->mMoveRb->SetPosition(at);
    // Each step presses it a little into the floor, and the floor lifts it back out.
    float sum = 0;
    for (int i = 0; i < 120; ++i) {
      r.world().Step();
      sum += robot->transform().position().y;
    }
    EXPECT_GT(sum / 120, -0.12f);
    EXPECT_FALSE(robot->IsDie);
  }
}

TEST(CleanRobot, AReleaseDuringAStrokeStartsNoSecondOne) {
  CleanRun r(CleanType::Sweeping);
  PlayerClearRubbish* robot = r.robot();
  StickDriver stick(r.world(), *game::JoystickControl::Instance());
  stick.Hold({0, 40});
  stick.LetGo();
  ASSERT_TRUE(robot->IsAttacking);
  r.world().StepSeconds(0.4);
  stick.Hold({0, 40});
  stick.LetGo();
  // The stroke still ends PushEndTime + 0.4 s after the first release.
  r.world().StepSeconds(0.45);
  EXPECT_FALSE(robot->IsAttacking);
  stick.Hold({0, 40});
  stick.LetGo();
  EXPECT_TRUE(robot->IsAttacking);
}

engine::SceneObject* Piece(CleanRun& r, const engine::Vec3& at, bool gravity) {
  engine::SceneObject* go = r.DropPiece(1, &at);
  go->GetComponent<engine::Rigidbody>()->SetUseGravity(gravity);
  go->GetComponent<engine::BoxCollider>()->SetSize(engine::Vec3(0.3f));
  go->AddComponent<game::Rubbish>()->AddForce = 10;
  return go;
}

TEST(CleanRobot, AStrokeThrowsWhatItMeetsAlongTheRobotsFacing) {
  CleanRun r(CleanType::Sweeping);
  PlayerClearRubbish* robot = r.robot();
  StickDriver stick(r.world(), *game::JoystickControl::Instance());
  stick.Hold({0, 40});
  stick.LetGo();
  const engine::Vec3 ahead = robot->transform().position() + robot->transform().forward() * 2.0f + engine::Vec3(0, 0.5f, 0);
  engine::SceneObject* piece = Piece(r, ahead, false);
  r.world().Step(2);
  const engine::Vec3 v = piece->GetComponent<engine::Rigidbody>()->velocity();
  EXPECT_GT(glm::dot(v, robot->transform().forward()), 5);
}

TEST(CleanRobot, InPlanModeTheRubbishUnderItIsPressedDown) {
  CleanRun r(CleanType::Clean);
  PlayerClearRubbish* robot = r.robot();
  const engine::Vec3 beside = robot->transform().position() + engine::Vec3(1.05f, 0.9f, 0);
  engine::SceneObject* pressed = Piece(r, beside, false);
  engine::SceneObject* free = Piece(r, beside + engine::Vec3(0, 0, -3), false);
  r.world().Step(3);
  EXPECT_LT(pressed->GetComponent<engine::Rigidbody>()->velocity().y, -3);
  EXPECT_NEAR(free->GetComponent<engine::Rigidbody>()->velocity().y, 0, 0.01);
}

// A light piece that the robot drives into at full speed is pressed down through the floor's
// triangles and lost below it. Each kind of piece, hit and pushed along where the floor is
// meshed (beside the hole of a square floor, anywhere on a round one), stays on the floor.
TEST(CleanRobot, APiecePushedInPlanModeStaysOnTheFloor) {
  for (int level : {1, 2}) {
    for (const char* kind : {"Box", "Can", "Ball", "Bag"}) {
      SCOPED_TRACE(::testing::Message() << "Clean " << level << ", " << kind);
      CleanRun r(CleanType::Clean, level);
      PlayerClearRubbish* robot = r.robot();
      engine::Vec3 at = robot->transform().position();
      if (level == 1) {
        at = r.Hole() + engine::Vec3(-4.0f, 0, -2.4f);
        robot->mMoveRb->SetPosition(at);
      }
      engine::SceneObject* piece = r.world()->Instantiate(std::string("Prefabs/Clean/Piece_") + kind);
      piece->transform().SetPosition(at + engine::Vec3(2.5f, 0.6f, 0));
      r.world().StepSeconds(0.5);
      StickDriver stick(r.world(), *game::JoystickControl::Instance());
      stick.Hold({80, 0});
      r.world().StepSeconds(0.8);
      EXPECT_GT(piece->transform().position().x, at.x + 3) << "pushed along";
      EXPECT_GT(piece->transform().position().y, 0);
    }
  }
}

}  // namespace
