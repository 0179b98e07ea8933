// The race car: its speed ramp, steering by the stick's drag, its yaw, stopping at the finish,
// what it strikes at boosted top speed with real contacts, the combo bonus on real time, boosts,
// slow-downs, the turret and the loose barrels.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/framework/app/GameManager.h"
#include "game/data/tables/ConfigManager.h"
#include "game/data/tables/RaceStageTemplate.h"
#include "game/stages/buildings/Building.h"
#include "game/stages/modes/race/RacePlayer.h"
#include "game/stages/modes/race/RaceScore.h"
#include "game/stages/modes/race/RaceTrigger.h"
#include "game/stages/modes/race/RacingTitlePanel.h"
#include "game/stages/parts/LevelPart.h"
#include "tests/support/combat/RaceRun.h"
#include "tests/support/combat/StickDriver.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using game::RacePlayer;
using testing_support::RaceRun;
using Strike = game::RacePlayer::StrikeType;

// One frame is one physics step.
testing_support::TestWorldOptions StepFrames() {
  testing_support::TestWorldOptions o;
  // The tests that read a change after each Step() depend on this: a longer or shorter frame could
  // hold two physics steps or none, and the expected numbers would no longer fit.
  o.frameSeconds = 0.02;
  return o;
}

float Yaw(const RacePlayer& car) {
  float y = engine::math::ToEuler(car.transform().rotation()).y;
  // Brings the angle into -180..180, so 350 reads as -10. Without it a small turn to the left
  // would look like a jump of almost a full circle in the checks on abs().
  return y > 180 ? y - 360 : y;
}

// A race whose offered car is `car`, on track 1.
void OnlyCar(const std::string& car) {
  game::ConfigManager::Initialize();
  // Fields in order: key, path, prefab, coins, diamonds, cards, maximum score, offered cars. With
  // one row and one name in the last field, the car a test gets is certain.
  game::RaceStageTemplate::SetSerializeCsv("1%^%Prefabs/Race/%^%Race_1%^%10,20,30,40%^%1,2,3,4%^%0,1,1,2%^%40%^%" + car);
}

struct RaceCar : ::testing::Test {
  // Some tests replace the stage table; resetting it here keeps their row out of the tests that
  // follow.
  void TearDown() override { game::ConfigManager::Reset(); }
};

TEST_F(RaceCar, TheSpeedRampsSixtyPercentOfTheGapEachStep) {
  RaceRun r(1, StepFrames());
  ASSERT_TRUE(r.TakeCar());
  RacePlayer* car = r.car();
  // From a standstill the gap to full speed is 1, so the first step adds 0.6. The gap is then 0.4,
  // and the second step adds 0.6 * 0.4 = 0.24, which makes 0.84.
  car->f_NowSpeed = 0;
  r.world().Step();
  EXPECT_NEAR(car->f_NowSpeed, 0.6f, 1e-5f);
  r.world().Step();
  EXPECT_NEAR(car->f_NowSpeed, 0.84f, 1e-5f);
  // The heads-up display shows the speed the car drives at, five times over, in km/h.
  r.world().StepSeconds(0.5);
  // The fraction is cut before the multiplication, so 23.7 would show as 115 and not 118.
  // Multiplying first would fail against the panel's text.
  const int speed = static_cast<int>(car->f_MoveSpeed * car->f_NowSpeed);
  auto* panel = r.generator()->racingTitlePanel.Get();
  EXPECT_EQ(panel->tx_speed->text, std::to_string(speed * 5) + "km/h");
}

TEST_F(RaceCar, AHalfCanvasDragSteersToTheEdgeAndTheLaneIsKeptOnRelease) {
  RaceRun r(1, StepFrames());
  ASSERT_TRUE(r.TakeCar());
  RacePlayer* car = r.car();
  game::JoystickControl* js = game::JoystickControl::Instance();
  testing_support::StickDriver stick(r.world(), *js);
  const engine::Vec2 c = stick.Center();
  // The canvas size is in canvas units while the stick is moved in screen pixels, hence the scale
  // factor: a width of 1000 at a scale of 0.5 makes half the canvas 250 pixels.
  const float half = js->CanvasSize().x / 2 * js->theCanvas->scaleFactor();
  stick.Press(c);
  float lastYaw = Yaw(*car), maxYaw = 0;
  // 85 frames of 0.02 s are about 1.7 s, enough for the car to reach the edge and straighten again
  // before the checks after the loop.
  for (int i = 1; i <= 85; ++i) {
    // The finger slides right over ten frames, then holds.
    if (i <= 10) stick.Move(c + engine::Vec2(half * static_cast<float>(i) / 10, 0));
    else r.world().Step();
    const float yaw = Yaw(*car);
    // The first limit is on the turn within one frame, the second on the angle itself; the small
    // margins absorb float error.
    EXPECT_LE(std::abs(yaw - lastYaw), car->RotateSpeed + 1e-3f);
    EXPECT_LE(std::abs(yaw), car->f_MaxAngle + 1e-3f);
    maxYaw = std::max(maxYaw, yaw);
    lastYaw = yaw;
  }
  EXPECT_NEAR(car->transform().position().x, car->f_MaxPosX, 0.02f);
  // It turned into the lane change, rightwards, by at least the smallest yaw, and straightened.
  EXPECT_GE(maxYaw, car->f_MinRotP);
  EXPECT_NEAR(Yaw(*car), 0, 1e-3f);
  stick.LetGo();
  r.world().StepSeconds(1);
  // Letting go must not pull the car back to the middle: a second later it is still at the edge.
  EXPECT_NEAR(car->transform().position().x, car->f_MaxPosX, 0.02f);
}

TEST_F(RaceCar, AGapOfOneCentimetreOrLessCountsAsReached) {
  struct Case {
    float gap;
    bool moves;
  };
  // The threshold itself is a case: 0.01 still counts as reached, and 0.05 is clearly beyond it.
  for (const Case& c : {Case{0.005f, false}, Case{0.01f, false}, Case{0.05f, true}}) {
    SCOPED_TRACE(c.gap);
    RaceRun r(1, StepFrames());
    ASSERT_TRUE(r.TakeCar());
    RacePlayer* car = r.car();
    game::JoystickControl* js = game::JoystickControl::Instance();
    testing_support::StickDriver stick(r.world(), *js);
    stick.Press(stick.Center());  // held still: the lateral target stays where it is set
    const float x = car->transform().position().x;
    // Offsets are fractions of f_MaxPosX, so the wanted x is divided by it: at x 0 with a limit of
    // 2, a gap of 0.05 is an offset of 0.025. Both offsets get the same value, so they agree on
    // the target.
    car->joy_offset = car->now_offset = (x + c.gap) / car->f_MaxPosX;
    r.world().Step();
    // An exact comparison is meant here: within the threshold x must not change at all, not even
    // by a rounding error.
    EXPECT_EQ(car->transform().position().x != x, c.moves);
    stick.LetGo();
  }
}

TEST_F(RaceCar, PastTheFinishItCoastsAndTheStickNoLongerMovesIt) {
  RaceRun r(1, StepFrames());
  ASSERT_TRUE(r.TakeCar());
  RacePlayer* car = r.car();
  r.world().StepSeconds(0.5);
  // Set by hand, so the end state is tested without driving the whole track.
  car->b_GameEnd = true;
  const engine::Vec3 at = car->transform().position();
  game::JoystickControl* js = game::JoystickControl::Instance();
  testing_support::StickDriver stick(r.world(), *js);
  stick.Press(stick.Center());
  // Ten moves drag the finger from 40 to 400 pixels right of the centre, a drag that would steer a
  // car still racing.
  for (int i = 1; i <= 10; ++i) stick.Move(stick.Center() + engine::Vec2(40.f * i, 0));
  r.world().StepSeconds(1);
  EXPECT_NEAR(car->transform().position().z, at.z, 0.05f);
  EXPECT_NEAR(car->transform().position().x, at.x, 0.05f);
}

TEST_F(RaceCar, TheFinishLineStopsTheCarAndSucceedsThreeRealSecondsLater) {
  RaceRun r(1);
  ASSERT_TRUE(r.TakeCar());
  ASSERT_TRUE(r.DriveTo(r.generator()->endPoint));
  r.world().Step();
  EXPECT_TRUE(r.car()->b_GameEnd);
  // At this scale three real seconds are 0.6 s of game time. A wait on game time would still be
  // running at both checks below, so the second would fail.
  r.world()->time().SetTimeScale(0.2f);  // real seconds count, whatever the time scale
  r.world().StepSeconds(2.9);
  EXPECT_EQ(game::GameManager::mGameState(), game::GameState::Playing);
  // 2.9 and then 3.1 seconds enclose the three-second wait from both sides.
  r.world().StepSeconds(0.2);
  EXPECT_EQ(game::GameManager::mGameState(), game::GameState::Success);
}

// At boosted top speed the car meets, by real contacts, every target, building and pad set
// in its lane: no target slips between two steps.
TEST_F(RaceCar, AtBoostedTopSpeedItStrikesEverythingInItsLane) {
  RaceRun r(1, {}, [] { OnlyCar("RaceCoffin"); });  // the fastest car
  game::LevelPart* part = r.Part("Race_2");
  ASSERT_NE(part, nullptr);
  engine::World& w = r.world().world();
  const float z0 = part->transform().position().z;
  std::vector<engine::Ref<game::RaceScore>> targets;
  const char* roles[] = {"Zombie", "Soldier", "Car", "Truck"};
  // Twelve targets, three of each role, stand 5.5 apart from z0 + 8 to z0 + 68.5. The fence
  // follows at z0 + 80, and the drive ends beyond it at z0 + 95.
  for (int i = 0; i < 12; ++i) {
    engine::SceneObject* t = w.Instantiate(std::string("Prefabs/Race/Target_") + roles[i % 4], engine::Vec3(0, 0, z0 + 8 + 5.5f * i),
                                           engine::Quat(1, 0, 0, 0), &part->transform());
    ASSERT_NE(t, nullptr);
    // Kept as Ref and not as a raw pointer, because a struck target is destroyed and the loop
    // after the drive has to ask whether it still exists.
    targets.emplace_back(t->GetComponentInChildren<game::RaceScore>());
  }
  engine::SceneObject* building = w.Instantiate("Prefabs/Stage/Building/Building_Fence", engine::Vec3(0, 0, z0 + 80), engine::Quat(1, 0, 0, 0),
                                                &part->transform());
  ASSERT_TRUE(building->GetComponent<game::Building>()->b_slowDown);
  int expected = 0;
  // Summed before the drive, while the targets are still there to be asked.
  for (const auto& s : targets) expected += s->Score();
  ASSERT_TRUE(r.TakeCar());
  RacePlayer* car = r.car();
  // Stops 28 short of the first target, which leaves room to settle in the lane and start the
  // boost.
  ASSERT_TRUE(r.DriveTo(z0 - 20));
  // Steer into the lane at x 0 and hold top speed with the boost on.
  // Earlier knocks leave the body drifting sideways: it starts straight in the lane.
  car->transform().SetPosition({0, car->transform().position().y, car->transform().position().z});
  // The physics body gets the same position as the transform, and its velocity is cleared next, so
  // neither an old position nor leftover drift takes the car out of the lane.
  car->GetComponent<engine::Rigidbody>()->SetPosition(car->transform().position());
  car->GetComponent<engine::Rigidbody>()->SetVelocity(engine::Vec3(0));
  car->now_offset = 0;
  // Points made on the way here are left out of the comparison.
  const int before = r.manager()->StageScore;
  r.world().Step(5);
  const int smokes = car->i_smokeIndex;  // settled in the lane
  car->Strike(Strike::AddSpeed, 0, nullptr);
  ASSERT_TRUE(r.DriveTo(z0 + 95, 10));
  // The message reads the target's position, which is fine because the streamed part is evaluated
  // only when the expectation fails, that is, when the target still exists.
  for (size_t i = 0; i < targets.size(); ++i) EXPECT_FALSE(targets[i]) << "target " << i << " at z " << targets[i]->transform().position().z << " x " << targets[i]->transform().position().x ;
  // At least, not exactly: quick strikes in a row earn combo points on top of the plain scores.
  EXPECT_GE(r.manager()->StageScore - before, expected);
  EXPECT_TRUE(building->GetComponent<game::Building>()->IsBrokenUp());
  // Boosted, the slow-down building did nothing.
  EXPECT_EQ(car->i_smokeIndex, smokes);
  // A slow-down would have halved this value as well as adding a smoke.
  EXPECT_GT(car->f_NowSpeed, 0.99f);
}

TEST_F(RaceCar, TheTrackPadBoostsTheCar) {
  RaceRun r(1);
  ASSERT_TRUE(r.TakeCar());
  RacePlayer* car = r.car();
  game::LevelPart* part = r.Part("Race_1");
  engine::SceneObject* pad = part->object().FindChild("SpeedUp");
  ASSERT_NE(pad, nullptr);
  const engine::Vec3 p = pad->transform().position();
  ASSERT_TRUE(r.DriveTo(p.z - 15));
  // Lines the car up with the pad's x while still 15 in front of it, so the contact itself has to
  // start the boost.
  car->transform().SetPosition({p.x, car->transform().position().y, car->transform().position().z});
  car->GetComponent<engine::Rigidbody>()->SetPosition(car->transform().position());
  EXPECT_FALSE(car->b_speedUp);
  ASSERT_TRUE(r.DriveTo(p.z + 3, 5));
  EXPECT_TRUE(car->b_speedUp);
}

TEST_F(RaceCar, CombosCountOnRealTimeFromTheThirdStrike) {
  struct Case {
    int score;
    double gap;        // real seconds between strikes
    float timeScale;
    std::vector<int> points;
  };
  // The first two strikes pay the plain score; from the third the factor grows, so a score of 10
  // pays 12 at the third strike and 25 at the tenth. Points are whole numbers: a score of 1 shows
  // its first extra at the eighth strike, where 10 has become 20. A gap of 0.25 s is too long to
  // keep a combo, so those strikes stay at 10.
  const Case cases[] = {
      {10, 0.1, 1, {10, 10, 12, 13, 15, 16, 18, 20, 22, 25}},
      {10, 0.1, 0.2f, {10, 10, 12, 13, 15, 16, 18, 20, 22, 25}},  // the window is real time
      {10, 0.25, 1, {10, 10, 10, 10}},
      {1, 0.1, 1, {1, 1, 1, 1, 1, 1, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("score " + std::to_string(c.score) + " every " + std::to_string(c.gap) + " s at scale " + std::to_string(c.timeScale));
    RaceRun r(1);
    ASSERT_TRUE(r.TakeCar());
    RacePlayer* car = r.car();
    // The score is compared around each strike, so a car that drove on could add points of its
    // own.
    car->b_GameEnd = true;  // stands still: nothing else scores
    r.world()->time().SetTimeScale(c.timeScale);
    for (size_t i = 0; i < c.points.size(); ++i) {
      const int before = r.manager()->StageScore;
      car->Strike(Strike::Enemy, c.score, &car->transform());
      // An unmarked enemy in between neither counts nor breaks the combo.
      car->Strike(Strike::Enemy, 0, nullptr);
      EXPECT_EQ(r.manager()->StageScore - before, c.points[i]) << "strike " << i + 1;
      r.world().StepSeconds(c.gap);
    }
    // Together with the last gap this outlasts the combo window, so the count must have gone back
    // to zero.
    r.world().StepSeconds(0.3);
    EXPECT_EQ(car->i_combo, 0);
    EXPECT_FALSE(car->b_combo);
  }
}

TEST_F(RaceCar, TheComboCountShowsOverTheCarFromThree) {
  RaceRun r(1);
  ASSERT_TRUE(r.TakeCar());
  RacePlayer* car = r.car();
  car->b_GameEnd = true;
  engine::SceneObject* hud = car->Root().FindChild("HudUI_Player");
  ASSERT_NE(hud, nullptr);
  engine::SceneObject* combo = hud->FindChild("tx_combo");
  // When FindChild returns nothing, the label is searched for by name among the texts below the
  // display. Inactive ones are included, since the label stays hidden until the third strike.
  if (!combo)
    for (engine::Text* t : hud->GetComponentsInChildren<engine::Text>(true))
      if (t->object().name() == "tx_combo") combo = &t->object();
  ASSERT_NE(combo, nullptr);
  // The three strikes come without a frame between them, so the combo cannot run out and the label
  // must switch on within the third call.
  car->Strike(Strike::Enemy, 3, &car->transform());
  car->Strike(Strike::Enemy, 3, &car->transform());
  EXPECT_FALSE(combo->activeSelf());
  car->Strike(Strike::Enemy, 3, &car->transform());
  EXPECT_TRUE(combo->activeSelf());
  EXPECT_NE(combo->GetComponent<engine::Text>()->text.find('3'), std::string::npos);
  r.world().StepSeconds(0.6);
  EXPECT_FALSE(combo->activeSelf());
}

TEST_F(RaceCar, ASecondPadRestartsTheBoostAndItsImmunity) {
  RaceRun r(1);
  ASSERT_TRUE(r.TakeCar());
  RacePlayer* car = r.car();
  car->b_GameEnd = true;
  car->Strike(Strike::AddSpeed, 0, nullptr);
  r.world().StepSeconds(0.4);
  EXPECT_NEAR(car->f_addSpeed, car->f_AddSpeedUp, 1e-3f);
  // 0.4 + 2.6 puts the second pad 3 s after the first. The checks below show that a boost lasts
  // more than 3 s and at most 5.1 s, so at 6 s the first one alone would be over.
  r.world().StepSeconds(2.6);
  car->Strike(Strike::AddSpeed, 0, nullptr);
  r.world().StepSeconds(3);  // 6 s after the first pad
  EXPECT_TRUE(car->b_speedUp);
  EXPECT_NEAR(car->f_addSpeed, car->f_AddSpeedUp, 1e-3f);
  // Put at full speed by hand: an unprotected car would drop to 0.5 at the next strike, and a
  // boosted one must stay at exactly 1.
  car->f_NowSpeed = 1;
  car->Strike(Strike::Breakable, 0, nullptr);
  EXPECT_EQ(car->f_NowSpeed, 1);
  r.world().StepSeconds(2.1);  // 8.1 s: the second boost is over and decays
  EXPECT_FALSE(car->b_speedUp);
  // The extra speed fades out after the boost ends instead of dropping at once, so it is given
  // time to reach zero.
  r.world().StepSeconds(1.4);
  EXPECT_NEAR(car->f_addSpeed, 0, 1e-3f);
}

TEST_F(RaceCar, SlowDownsHalveTheSpeedHintAndSmokeUntilTheSmokesRunOut) {
  RaceRun r(1);
  ASSERT_TRUE(r.TakeCar());
  RacePlayer* car = r.car();
  car->b_GameEnd = true;
  game::RacingTitlePanel* panel = r.generator()->racingTitlePanel.Get();
  engine::SceneObject* tips = panel->object().FindChild("Tips");
  ASSERT_NE(tips, nullptr);
  ASSERT_EQ(car->lis_smoke.size(), 3u);
  // One round more than there are smokes: the fourth strike still halves the speed and shows the
  // hint, while the index stays at 3, the size of the list.
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    // Back to full speed each round, otherwise the halves would pile up to 0.25 and below.
    car->f_NowSpeed = 1;
    car->Strike(Strike::Breakable, 0, nullptr);
    EXPECT_EQ(car->f_NowSpeed, 0.5f);
    EXPECT_EQ(car->i_smokeIndex, std::min(i, 3));
    // The hint is checked after two frames, and 1.5 s later it must be hidden again, before the
    // next round shows it anew.
    r.world().Step(2);
    EXPECT_TRUE(tips->activeSelf());
    r.world().StepSeconds(1.5);
    EXPECT_FALSE(tips->activeSelf());
  }
  // A smoke keeps playing once lit: the first is still going after all the later rounds.
  for (const auto& smoke : car->lis_smoke) EXPECT_TRUE(smoke->isPlaying());
}

TEST_F(RaceCar, TheArmouredCarsTurretTurnsTenDegreesAFrameTowardATargetAhead) {
  RaceRun r(1, {}, [] { OnlyCar("RaceArmoredCar"); });
  ASSERT_TRUE(r.TakeCar());
  RacePlayer* car = r.car();
  ASSERT_EQ(car->roleType, game::RoleType::RaceArmoredCar);
  ASSERT_TRUE(car->mPaotaTrans);
  ASSERT_TRUE(r.DriveTo(r.Part("Race_1")->transform().position().z + 3));
  car->b_GameEnd = true;  // stands: the targets ahead stay ahead
  engine::Quat last = car->mPaotaTrans->rotation();
  bool aimed = false;
  for (int i = 0; i < 60; ++i) {
    r.world().Step();
    const engine::Quat now = car->mPaotaTrans->rotation();
    // Measured between neighbouring frames, so a turret that snapped to its target would fail even
    // if it ended up aimed correctly.
    EXPECT_LE(engine::math::Angle(last, now), car->paotaRotateSpeed + 0.01f);
    last = now;
    // The wanted rotation is compared only while there is a target. Once the turret has come
    // within half a degree the flag stays true, even if the target is lost or changes later.
    if (car->mTargetEnemy) aimed = engine::math::Angle(now, car->mPaotaTargetRotation) < 0.5f || aimed;
  }
  EXPECT_TRUE(aimed);
}

TEST_F(RaceCar, ABarrelRunIntoIsFlungAheadAndUp) {
  RaceRun r(1);
  ASSERT_TRUE(r.TakeCar());
  RacePlayer* car = r.car();
  engine::World& w = r.world().world();
  // The barrel's box is 1.2 high, so raising its centre by 0.6 puts its underside level with the
  // car's origin. At 12 ahead, the car has to drive into it.
  const engine::Vec3 at = car->transform().position() + engine::Vec3(0, 0.6f, 12);
  engine::SceneObject* barrel = w.CreateObject("Barrel");
  barrel->transform().SetPosition(at);
  auto* rb = barrel->AddComponent<engine::Rigidbody>();
  barrel->AddComponent<engine::BoxCollider>()->SetSize({0.9f, 1.2f, 0.9f});
  barrel->AddComponent<game::RaceTrigger>();
  bool flung = false;
  // Looks at each frame and stops at the first where both speeds exceed 5, because gravity soon
  // takes the upward speed away again. A car that misses ends the loop after 120 frames.
  for (int i = 0; i < 120 && !flung; ++i) {
    r.world().Step();
    flung = rb->velocity().y > 5 && rb->velocity().z > 5;
  }
  EXPECT_TRUE(flung);
}

TEST_F(RaceCar, ACarDestroyedMidBoostLeavesNothingRunning) {
  RaceRun r(1);
  ASSERT_TRUE(r.TakeCar());
  RacePlayer* car = r.car();
  car->Strike(Strike::AddSpeed, 0, nullptr);
  car->Strike(Strike::Enemy, 5, &car->transform());
  r.world()->Destroy(&car->Root());
  // Long enough for both the boost and the combo window to have ended. Getting through these
  // frames without a crash is the check; there is no value left to compare.
  r.world().StepSeconds(8);
  SUCCEED();
}

}  // namespace
