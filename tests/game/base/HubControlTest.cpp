// The hub's controller and the doors of finished stages: the start state, the overview played
// once with the player held, and the repair flight of a door sampled along its timeline.
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/base/BrokenDoorControl.h"
#include "game/base/CameraTrack.h"
#include "game/base/MainBaseControl.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/framework/app/GameManager.h"
#include "game/stages/StageControl.h"
#include "tests/support/combat/ActorFixture.h"

namespace actor_test {
namespace {

using engine::Vec3;

// Builds a hub controller, its camera tracks and a row of stage doors by hand, then samples their
// state at chosen moments of simulated time. Finished stages and the mark of the stage just
// finished for the first time are saved before the controller and doors are activated, since the
// doors shown at the start depend on both. The overview and the repair flight both take control
// from the player and have to give it back. The mark is a static of StageControl, where -1 means
// none, so it is cleared after each test.
class HubControlTest : public ActorFixture {
 protected:
  void SetUp() override {
    ActorFixture::SetUp();
    // The hero has to exist before a controller is built, because the overview and the flight take
    // control away from it. The step lets it start.
    hero = MakeHero({0, 0, 0});
    Step();
  }
  void TearDown() override {
    // A static outlives the fixture's world; left set, it would hide a door or allow a flight in
    // the next test.
    game::StageControl::LastFirstFinishStage = -1;
    ActorFixture::TearDown();
  }
  // A controller with `gates` stage gates at x = 10 n and a door for each, placed at z = 20.
  void Build(int gates, std::vector<int> finished, int lastFirst) {
    for (int n : finished) game::GameData::Instance().SaveFinishStage(n);
    game::StageControl::LastFirstFinishStage = lastFirst;
    engine::SceneObject* go = world().CreateObjectInactive("MainBaseControl");
    control = go->AddComponent<game::MainBaseControl>();
    root = world().CreateObject("MainBase");
    // Switched off here so that finding it on later proves the controller did it.
    root->SetActive(false);
    control->baseRoot = root;
    engine::SceneObject* overviewGo = world().CreateObjectInactive("Overview");
    overviewGo->AddComponent<engine::VirtualCamera>()->priority = 30;
    overview = overviewGo->AddComponent<game::CameraTrack>();
    // Two points and four seconds make a track whose end is easy to bracket: 3.9 s is just before
    // it, 4.1 s just after.
    overview->points = {Vec3(-5, 10, -5), Vec3(5, 10, -5)};
    overview->duration = 4;
    control->overviewPlayer = overview;
    engine::SceneObject* introGo = world().CreateObject("Intro");
    control->introPlayer = introGo->AddComponent<game::CameraTrack>();
    engine::SceneObject* doorsGo = world().CreateObjectInactive("BrokenDoors");
    doors = doorsGo->AddComponent<game::BrokenDoorControl>();
    // Controller and doors point at each other, so both links are set while both objects are still
    // inactive.
    doors->mainBaseControl = control;
    camera = world().CreateObjectInactive("DoorCamera");
    camera->AddComponent<engine::VirtualCamera>()->priority = 30;
    doors->virtualCamera = camera;
    for (int n = 1; n <= gates; ++n) {
      engine::SceneObject* gate = world().CreateObject("Gate" + std::to_string(n));
      gate->transform().SetPosition(Vec3(10.f * n, 0, 0));
      control->stageTriggers.push_back(&gate->transform());
      engine::SceneObject* door = world().CreateObject("Door" + std::to_string(n));
      // The door stands 20 away from its gate in z, so a position above the gate can't be mistaken
      // for the door's own place. The turn of 90 degrees gives the flight an angle to come back
      // to.
      door->transform().SetPosition(Vec3(10.f * n, 0, 20));
      door->transform().SetEulerAngles(Vec3(0, 90, 0));
      doors->brokenDoors.push_back(door);
    }
    control->brokenDoorControl = doors;
    go->SetActive(true);
    doorsGo->SetActive(true);
    Step();
  }
  // Index 0 is the door of stage 1, so the list {true, false, true} means that the doors of stages
  // 1 and 3 are shown.
  std::vector<bool> DoorsShown() {
    std::vector<bool> out;
    for (const auto& d : doors->brokenDoors) out.push_back(d->activeSelf());
    return out;
  }
  // True only while the hero has lost control and the stick refuses drags as well.
  bool Held() { return hero->IsLosingControl && !stick->enableDrag; }

  FakeHero* hero = nullptr;
  game::MainBaseControl* control = nullptr;
  game::BrokenDoorControl* doors = nullptr;
  game::CameraTrack* overview = nullptr;
  engine::SceneObject* root = nullptr;
  engine::SceneObject* camera = nullptr;
};

TEST_F(HubControlTest, TheHubStartsReadyAndShowsTheStagesOnceWhileThePlayerWaits) {
  Build(0, {}, -1);
  game::GameData& data = game::GameData::Instance();
  EXPECT_TRUE(data.IsGameProcessFinish(game::PrefsKeys::Process_FinishMainBaseCG));
  EXPECT_TRUE(root->activeSelf());
  // The intro object was created active, so the hub itself must have turned it off.
  EXPECT_FALSE(control->introPlayer->object().activeSelf());
  EXPECT_EQ(game::GameManager::mGameState(), game::GameState::Prepare);

  control->ShowAllStage();
  EXPECT_TRUE(overview->object().activeSelf());
  EXPECT_TRUE(Held());
  StepSeconds(3.9);
  EXPECT_TRUE(Held());
  // The overview counts as seen when it ends, not when it begins.
  EXPECT_FALSE(data.IsGameProcessFinish(game::PrefsKeys::Process_FinishShowAllStage));
  StepSeconds(0.2);
  EXPECT_FALSE(Held());
  EXPECT_FALSE(overview->object().activeSelf());
  EXPECT_TRUE(data.IsGameProcessFinish(game::PrefsKeys::Process_FinishShowAllStage));
  // Seen once: later visits go straight to play.
  control->ShowAllStage();
  EXPECT_FALSE(overview->object().activeSelf());
  EXPECT_FALSE(Held());
}

TEST_F(HubControlTest, FinishedStagesShowTheirDoorsExceptTheOneJustFinishedForTheFirstTime) {
  // Row three shows the effect of the mark: stages 1 to 3 are finished, but door 2 stays hidden
  // because its repair is still to be played. In the last row the mark names a stage beyond the
  // three doors, so it hides nothing.
  struct Case {
    std::vector<int> finished;
    int lastFirst;
    std::vector<bool> shown;
  } cases[] = {
      {{}, -1, {false, false, false}},
      {{1, 3}, -1, {true, false, true}},
      {{1, 2, 3}, 2, {true, false, true}},
      {{1, 12}, 12, {true, false, false}},  // no door for stage 12
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastFirst);
    Build(3, c.finished, c.lastFirst);
    EXPECT_EQ(DoorsShown(), c.shown);
    // With no mark set there is nothing to repair, so the check must neither start a flight nor
    // hold the player.
    if (c.lastFirst == -1) {
      control->CheckStoneFly();
      EXPECT_FALSE(doors->IsFlying());
      EXPECT_FALSE(Held());
    }
    world().Destroy(&control->object());
    world().Destroy(&doors->object());
    Step();
    // Finished stages add up in the save. Without emptying it and dropping the loaded data, stage
    // 3 of an earlier row would still show the third door in the last one.
    engine::Prefs::SetString(game::PrefsKeys::FinishStages, "");
    game::GameData::ResetInstance();
  }
}

TEST_F(HubControlTest, TheRepairFlightRisesSpinsAndJumpsHomeInThreeAndAHalfSeconds) {
  Build(3, {1, 2}, 2);
  engine::SceneObject* door = doors->brokenDoors[1].Get();
  ASSERT_FALSE(door->activeSelf());
  int called = 0;
  // The hub runs it when the hero is back home.
  doors->StoneFly([&] { ++called; }, game::StageControl::LastFirstFinishStage);
  // The mark is used up when the flight begins, not when it ends, so the same flight can't be
  // started from it twice.
  EXPECT_EQ(game::StageControl::LastFirstFinishStage, -1);
  engine::Transform& t = door->transform();

  StepSeconds(0.5);
  EXPECT_TRUE(Held());
  EXPECT_TRUE(camera->activeSelf());
  EXPECT_EQ(camera->GetComponent<engine::VirtualCamera>()->follow.Get(), &t);
  EXPECT_FALSE(door->activeSelf()) << "shown at 1 s";
  // Stage 2 has its gate at (20, 0, 0) and its door's home at (20, 0, 20). The door is already
  // placed high above the gate while still hidden.
  EXPECT_NEAR(t.position().y, game::BrokenDoorControl::kFlyHeight, 1e-3);
  EXPECT_NEAR(t.position().x, 20, 1e-3) << "above its stage gate";
  EXPECT_GT(t.localScale().x, 1.2f);

  // Sample times add up: 0.5 + 1.0 = 1.5 s, with the door visible and between its raised position
  // and home.
  StepSeconds(1.0);  // 1.5 s
  EXPECT_TRUE(door->activeSelf());
  EXPECT_GT(t.position().y, 10.f);
  EXPECT_LT(t.position().y, 20.f);
  EXPECT_GT(t.localScale().x, 1.f);
  EXPECT_LT(t.localScale().x, 2.f);

  StepSeconds(1.0);  // 2.5 s: on its jump home, back to size and angle
  EXPECT_NEAR(t.localScale().x, 1, 1e-3);
  EXPECT_NEAR(t.eulerAngles().y, 90, 0.5);
  // Size and angle are back before the door has landed, so the player is still held and the
  // callback has not run.
  EXPECT_GT(t.position().y, 0.5f);
  EXPECT_TRUE(Held());
  EXPECT_EQ(called, 0);

  StepSeconds(1.0);  // 3.5 s
  EXPECT_NEAR(t.position().x, 20, 1e-3);
  EXPECT_NEAR(t.position().y, 0, 1e-3);
  EXPECT_NEAR(t.position().z, 20, 1e-3);
  EXPECT_FALSE(camera->activeSelf());
  EXPECT_FALSE(Held());
  // The callback is checked a few frames after the landing, and must have run exactly once by
  // then.
  Step(3);
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(doors->IsFlying());
}

TEST_F(HubControlTest, ARepairFlightForAStageWithoutADoorOnlyClearsTheMark) {
  // Two doors are built, so stage 5 is finished but has none.
  Build(2, {5}, 5);
  int called = 0;
  control->CheckStoneFly();
  EXPECT_EQ(game::StageControl::LastFirstFinishStage, -1);
  doors->StoneFly([&] { ++called; }, 5);
  // No step is taken in between: without a door to fly, the callback runs within the call, so a
  // caller waiting for it can go on.
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(Held());
}

}  // namespace
}  // namespace actor_test
