// A stage gate played as a player meets it, headless and driven by the stick alone: the hero
// stands in the gate's lock zone until his diamonds have paid for the stage, walks through the
// entrance, plays the stage through its boss fight and comes home to a bonus gate with its countdown while the
// stage's door flies into place.
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/base/BrokenDoorControl.h"
#include "game/base/MainBaseControl.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/data/types/GameConstant.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyContainer.h"
#include "game/stages/StageConfig.h"
#include "game/stages/StageControl.h"
#include "game/stages/gates/StageTrigger.h"
#include "tests/support/GameHarness.h"
#include "tests/support/base/HubWalker.h"
#include "tests/support/combat/StagePilot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::GameHarness;
using testing_support::TestWorld;

namespace {

std::string Active(TestWorld& run) { return run->scenes().activeSceneName(); }

bool Arrived(TestWorld& run, const std::string& scene) {
  return Active(run) == scene && !game::LoadingScene::Loading();
}

engine::Vec3 At(TestWorld& run, const char* path) {
  engine::SceneObject* o = run->Find(path);
  EXPECT_NE(o, nullptr) << path;
  return o ? o->transform().position() : engine::Vec3(0);
}

game::StageTrigger* Gate(TestWorld& run, int stageNo) {
  for (game::StageTrigger* g : run->FindObjectsOfType<game::StageTrigger>())
    if (g->stageNo == stageNo) return g;
  return nullptr;
}

// The enemies a stuck run still waits for, for failure messages.
std::string Alive() {
  std::string out;
  if (game::EnemyContainer* c = game::EnemyContainer::Instance())
    for (const auto& ref : c->aliveEnemyList)
      if (game::EnemyBase* e = ref.Get()) {
        const engine::Vec3 p = e->transform().position();
        out += "\n  " + e->object().name() + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
               ")" + (e->IsBoss() ? " boss" : "") + (e->IsBossKind() ? " bosskind" : "") + (e->IsControlled() ? " controlled" : "") +
               (e->IsDead() ? " dead" : "");
      }
  return out;
}

// The hub's camera keeps the hero in view: walked over to the stage gates, he and the
// gates are on the screen.
TEST(GateRoad, TheHubCameraFollowsTheHeroToTheGates) {
  GameHarness game;
  auto run = game.NewRun();
  (*run)->Service<engine::Screen>().SetSize(540, 960);
  run->LoadScene("Mainbase");
  testing_support::HubWalker walk(*run);
  ASSERT_TRUE(walk.UntilControl(15));
  ASSERT_TRUE(walk.To(engine::Vec3(-7.5f, 0, -3.5f), 0.4f, 30));
  run->StepSeconds(1);
  engine::Camera* cam = engine::Camera::Main(run->world());
  ASSERT_NE(cam, nullptr);
  auto onScreen = [&](const engine::Vec3& p) {
    const engine::Vec3 s = cam->WorldToScreenPoint(p);
    return s.z > 0 && s.x >= 0 && s.x <= 540 && s.y >= 0 && s.y <= 960;
  };
  game::PlayerBase* hero = game::PlayerContainer::Instance()->ControlledPlayerBase.Get();
  ASSERT_NE(hero, nullptr);
  EXPECT_TRUE(onScreen(hero->transform().position()));
  for (const char* gate : {"StageGates/Gate1", "StageGates/Gate2", "StageGates/Gate3"}) EXPECT_TRUE(onScreen(At(*run, gate))) << gate;
}

TEST(GateRoad, DiamondsOpenTheGateTheStageIsWonAndTheGateComesBackAsABonus) {
  GameHarness game;
  game.device().SetLocalNow(2024, 5, 17, 20, 30);
  // A player past the tutorial and the first hub visit, with the diamonds the gate asks.
  game.store().SetInt(game::PrefsKeys::Process_FinishLearning, 1);
  game.store().SetInt(game::PrefsKeys::Process_FinishShowAllStage, 1);
  game.store().SetInt(game::PrefsKeys::Process_FinishFirstStage, 1);
  auto run = game.NewRun();
  std::vector<std::string> scenes;
  (*run)->scenes().sceneLoaded.push_back([&](engine::Scene& s, engine::LoadSceneMode) { scenes.push_back(s.name()); });
  run->LoadScene("Application");
  ASSERT_TRUE(run->StepUntil([&] { return Arrived(*run, "Mainbase"); }, 60 * 20));
  game::GameData& data = game::GameData::Instance();
  using game::GameConstant;
  data.AddResourceByType(GameConstant::ResType::Diamond, 130);
  const int diamonds = data.GetResourceByType(GameConstant::ResType::Diamond);

  testing_support::HubWalker walk(*run);
  ASSERT_TRUE(walk.UntilControl(15));
  game::StageTrigger* gate = Gate(*run, 1);
  ASSERT_NE(gate, nullptr);
  ASSERT_NE(game::StageControl::Instance()->GetStageConfigByStageNo(1), nullptr);
  const int need = game::StageControl::Instance()->GetStageConfigByStageNo(1)->unlockMapNeed;
  ASSERT_LE(need, diamonds);
  EXPECT_EQ(gate->StageName->text, "Locked");
  EXPECT_TRUE(gate->showGo->activeInHierarchy());

  // Standing in the lock zone: the diamonds fly in and the last landing opens the stage.
  ASSERT_TRUE(walk.To(At(*run, "StageGates/Gate1/Lock/LockZone"), 0.3f, 30));
  ASSERT_TRUE(run->StepUntil([&] { return game::StageControl::Instance()->IsStageUnlock(1); }, 60 * 8));
  EXPECT_EQ(data.GetResourceByType(GameConstant::ResType::Diamond), diamonds - need);
  EXPECT_EQ(gate->LockNumber->text, std::to_string(need) + "/" + std::to_string(need));
  EXPECT_EQ(gate->StageName->text, "Stage1");
  EXPECT_TRUE(gate->UnlockGo->activeInHierarchy());

  // Through the entrance into the stage, which is played to its win.
  ASSERT_TRUE(walk.To(At(*run, "StageGates/Gate1/Unlock/Entrance"), 0.3f, 30));
  ASSERT_TRUE(run->StepUntil([&] { return Arrived(*run, "GameSceneReal"); }, 60 * 10));
  testing_support::StagePilot pilot(*run);
  ASSERT_TRUE(pilot.PlayUntil([] { return game::GameManager::mGameState() == game::GameState::Success; }, 360))
      << pilot.Describe() << Alive();
  pilot.Step();
  EXPECT_EQ(game::StageControl::Instance()->GetFinishTime(1), 1);

  // Home: the gate is a bonus gate waiting out its countdown, and the stage's door flies in.
  ASSERT_TRUE(run->StepUntil([&] { return Arrived(*run, "Mainbase"); }, 60 * 15));
  gate = Gate(*run, 1);
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->StageName->text, "Bonus");
  EXPECT_TRUE(gate->NeedRefresh);
  EXPECT_TRUE(gate->timeCountDownText->object().activeInHierarchy());
  const std::string left = gate->timeCountDownText->text;
  EXPECT_TRUE(left == "03:00" || left.rfind("02:", 0) == 0) << left;
  EXPECT_FALSE(gate->mainModelGo->activeSelf());
  game::BrokenDoorControl* doors = (*run)->FindObjectOfType<game::BrokenDoorControl>();
  ASSERT_NE(doors, nullptr);
  ASSERT_TRUE(run->StepUntil([&] { return doors->IsFlying(); }, 60 * 10)) << "the door flight starts at home";
  ASSERT_TRUE(run->StepUntil([&] { return !doors->IsFlying(); }, 60 * 6));
  ASSERT_FALSE(doors->brokenDoors.empty());
  EXPECT_TRUE(doors->brokenDoors[0]->activeSelf());
  EXPECT_EQ(game::StageControl::LastFirstFinishStage, -1);
  ASSERT_TRUE(walk.UntilControl(5)) << "the flight gives the stick back";
  EXPECT_FALSE(run->log().ContainsError("no handler"));
}

}  // namespace
