// The Crazy road, headless: each battle mode entered as the hub starts it (its mode kept, the
// city and the clock as that mode needs them) through the Crazy loading screen; the first
// stick drag starts the arena and its waves; a wave boss killed throws a weapon box, whose
// cards are taken with the screen's buttons (an ally, then a weapon for a companion); the
// Crazy boss dies, continue pays the row and the hub is reached with the mode booked. A lost
// city defence is retried and won.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/companions/SonSlimeContainer.h"
#include "game/data/save/GameData.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyContainer.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/stages/loot/LootItems.h"
#include "game/stages/modes/crazy/Card.h"
#include "game/stages/modes/crazy/CardChoosePanel.h"
#include "game/stages/modes/crazy/CrazyStageManager.h"
#include "game/stages/modes/crazy/CrazyStageSO.h"
#include "game/stages/parts/LevelPart.h"
#include "tests/support/GameHarness.h"
#include "tests/support/UiDriver.h"
#include "tests/support/combat/CrazyPilot.h"

#include <gtest/gtest.h>

namespace {

using game::CrazyBattleMode;
using game::GameState;
using testing_support::TestWorld;

constexpr const char* kCards = "Common/UIRoot/CanvasPanels/CardChoosePanel/";

std::string Active(TestWorld& run) { return run->scenes().activeSceneName(); }
bool Arrived(TestWorld& run, const std::string& scene) { return Active(run) == scene && !game::LoadingScene::Loading(); }
GameState State() { return game::GameManager::mGameState(); }

game::PlayerBase* Steered() {
  game::PlayerContainer* pc = game::PlayerContainer::Instance();
  return pc ? pc->ControlledPlayerBase.Get() : nullptr;
}

void Place(const engine::Vec3& at) {
  game::PlayerBase* body = Steered();
  if (!body) return;
  body->transform().SetPosition(at);
  if (auto* rb = body->GetComponent<engine::Rigidbody>()) {
    rb->SetPosition(at);
    rb->SetVelocity(engine::Vec3(0));
  }
  engine::Physics::SyncTransforms();
}

struct CrazyRoad {
  testing_support::GameHarness game;
  std::unique_ptr<TestWorld> run;

  CrazyRoad() {
    // Noon of a weekday: the first defence window is open.
    game.device().SetLocalNow(2024, 5, 1, 12, 30);
    run = game.NewRun();
    run->world().random().SetSeed(7);
    run->LoadScene("LoadingBlankScene");
    run->Step();
  }
  ~CrazyRoad() { game::CrazyStageSO::ResetInstance(); }

  // As the hub's start panel does it.
  void Enter(CrazyBattleMode mode) {
    game::GameData::Instance().CurrentGameType = game::GameType::CrazyStage;
    game::CrazyStageManager* m = game::CrazyStageManager::Instance();
    m->CrazyBattleMode = mode;
    m->TimeRangeNo = 0;
    game::GameManager::Instance()->ChangeGameState(GameState::Prepare);
    const std::string scene(game::CrazyStageManager::SceneOf(mode));
    game::LoadingScene::GotoScene(scene, "LoadingCrazyScene");
    ASSERT_TRUE(run->StepUntil([&] { return Arrived(*run, scene); }, 60 * 15)) << Active(*run);
    run->StepSeconds(0.5);
  }

  void FirstDrag() { testing_support::CrazyPilot(*run).FirstDrag(); }

  game::EnemyContainer* Container() { return game::EnemyContainer::Instance(); }

  // A wave boss made where the waves come from and killed: it throws a weapon box.
  game::LootWeaponBox* KillAWaveBoss() {
    for (int attempt = 0; attempt < 6; ++attempt) {
      engine::SceneObject* go = run->world().Instantiate("Prefabs/AllItem/Enemy/Enemy_Gorvan", engine::Vec3(4, 0, -6),
                                                         engine::Quat(1, 0, 0, 0), &Container()->transform());
      game::EnemyBase* boss = go ? go->GetComponentInChildren<game::EnemyBase>(true) : nullptr;
      if (!boss) return nullptr;
      boss->InitSpawnEnemy(1, false);
      boss->SpawnEnemyActive();  // as a wave wakes its enemies
      run->StepSeconds(0.5);
      boss->Dead(game::HitBoxData{});
      run->StepSeconds(3);
      for (game::LootWeaponBox* box : run->world().FindObjectsOfType<game::LootWeaponBox>())
        if (!box->IsRemoved()) return box;
    }
    return nullptr;
  }

  // Walks over the box: the card choice opens.
  void PickUp(game::LootWeaponBox* box) {
    Place(box->transform().position());
    ASSERT_TRUE(run->StepUntil([] { return game::CardChoosePanel::GetCardChoosePanel()->object().activeSelf(); }, 60 * 5));
  }

  // The shown slot whose card is of `type`, or -1.
  int SlotOf(game::CrazyStageSO::CardType type) {
    game::CardChoosePanel* p = game::CardChoosePanel::GetCardChoosePanel();
    for (size_t i = 0; i < p->cardList.size(); ++i)
      if (game::Card* c = p->cardList[i].Get(); c && c->object().activeSelf() && c->theCardInfo.cardType == type) return static_cast<int>(i);
    return -1;
  }

  // Boxes picked while the choice was open open it again: each takes its first card.
  void TakeWhatIsLeft() {
    for (int i = 0; i < 6 && game::CardChoosePanel::GetCardChoosePanel()->object().activeSelf(); ++i) {
      run->StepSeconds(0.6);
      game::Card* first = nullptr;
      for (const auto& c : game::CardChoosePanel::GetCardChoosePanel()->cardList)
        if (c && c->object().activeSelf() && !first) first = c.Get();
      if (!first) break;
      const bool ally = first->theCardInfo.cardType == game::CrazyStageSO::CardType::Actor;
      testing_support::UiDriver(*run).Click(std::string(kCards) + "Cards/" + first->object().name() + (ally ? "/Actor" : "/Weapon"));
    }
  }

  void KillTheCrazyBoss() { ASSERT_TRUE(testing_support::CrazyPilot(*run).KillTheCrazyBoss()); }

  void Continue(const std::string& panel) {
    testing_support::UiDriver(*run).Click("Common/UIRoot/CanvasPanels/" + panel);
    ASSERT_TRUE(run->StepUntil([&] { return Arrived(*run, "Mainbase"); }, 60 * 20)) << Active(*run);
  }
};

struct ModeCase {
  CrazyBattleMode mode;
  int cityHp;
  int cityAfter;
  int window0After;
  int crazyLevelAfter, cityLevelAfter;
  const char* event;
};

TEST(CrazyScenario, EachModeFromTheLoadingScreenThroughCardsAndItsBossToTheHub) {
  for (const ModeCase& c : {ModeCase{CrazyBattleMode::OutsideDefense, 2, 3, 1, 2, 1, "OutsideDefenseFinish"},
                            ModeCase{CrazyBattleMode::Simulate, 3, 3, 0, 1, 1, "SimulateFinish"},
                            ModeCase{CrazyBattleMode::CityDefense, 0, 3, 1, 1, 2, "CityDefenseFinish"}}) {
    SCOPED_TRACE(game::EnumName(c.mode));
    CrazyRoad road;
    road.game.store().SetInt("CITY_HP_KEY", c.cityHp);
    road.Enter(c.mode);
    game::CrazyStageManager* m = game::CrazyStageManager::Instance();
    ASSERT_TRUE(m->CurrentStageConfig);
    EXPECT_FLOAT_EQ(m->StageTime, 300);
    EXPECT_EQ(State(), GameState::Prepare);
    road.FirstDrag();
    EXPECT_EQ(State(), GameState::Playing);
    EXPECT_TRUE(m->IsInSurvive);
    ASSERT_NE(road.Container(), nullptr);
    game::PlayerContainer::Instance()->IsPlayerDebug = true;  // the waves do not end the walk
    // The first wave arrives.
    ASSERT_TRUE(road.run->StepUntil([&] { return !road.Container()->aliveEnemyList.empty(); }, 60 * 10));

    // A box: three allies; one taken with its button, and the hero swallows it.
    game::LootWeaponBox* box = road.KillAWaveBoss();
    ASSERT_NE(box, nullptr);
    road.PickUp(box);
    EXPECT_EQ(road.run->world().time().timeScale(), 0);
    EXPECT_EQ(road.SlotOf(game::CrazyStageSO::CardType::Weapon), -1);
    const int ally = road.SlotOf(game::CrazyStageSO::CardType::Actor);
    ASSERT_GE(ally, 0);
    const game::RoleType role = game::CardChoosePanel::GetCardChoosePanel()->cardList[ally]->theCardInfo.roleType;
    testing_support::UiDriver(*road.run).Click(std::string(kCards) + "Cards/Card" + std::to_string(ally) + "/Actor");
    ASSERT_TRUE(road.run->StepUntil([&] { return Steered() && Steered()->roleType == role; }, 60 * 5));

    // The next box: a weapon card (re-rolled for free when none came) arms a companion.
    box = road.KillAWaveBoss();
    ASSERT_NE(box, nullptr);
    road.PickUp(box);
    if (road.SlotOf(game::CrazyStageSO::CardType::Weapon) < 0) {
      testing_support::UiDriver(*road.run).Click(std::string(kCards) + "ReRoll");
      road.run->Step();
    }
    const int weapon = road.SlotOf(game::CrazyStageSO::CardType::Weapon);
    ASSERT_GE(weapon, 0);
    testing_support::UiDriver(*road.run).Click(std::string(kCards) + "Cards/Card" + std::to_string(weapon) + "/Weapon");
    road.run->StepSeconds(1);
    EXPECT_GE(game::SonSlimeContainer::Instance()->currentSlotNumber, 1);
    road.TakeWhatIsLeft();
    EXPECT_EQ(road.run->world().time().timeScale(), 1);

    // The Crazy boss: victory, continue, the hub.
    const int reward = m->CurrentStageConfig->coin;
    const int coins = game::GameData::Instance().GetResourceByType(game::ResType::Coin);
    road.KillTheCrazyBoss();
    road.Continue("CrazyStageSuccessPanel/Box/Continue");
    game::GameData& data = game::GameData::Instance();
    EXPECT_GE(data.GetResourceByType(game::ResType::Coin), coins + reward);
    EXPECT_EQ(data.GetCityHp(), c.cityAfter);
    EXPECT_FALSE(data.CheckCityBroken(true));
    EXPECT_EQ(data.GetFinishTimeRangeState(0), c.window0After);
    EXPECT_EQ(road.game.store().GetInt("CrazyStage", 1), c.crazyLevelAfter);
    EXPECT_EQ(road.game.store().GetInt("CityCrazyStage", 1), c.cityLevelAfter);
    int booked = 0;
    for (const auto& [e, p] : road.game.AnalyticsSent()) booked += e == c.event;
    EXPECT_EQ(booked, 1);
  }
}

TEST(CrazyScenario, ALostCityDefenceIsRetriedAndWon) {
  CrazyRoad road;
  road.game.store().SetInt("CITY_HP_KEY", 0);
  road.Enter(CrazyBattleMode::CityDefense);
  road.FirstDrag();
  game::GameManager::Instance()->ChangeGameState(GameState::Fail);
  road.run->StepSeconds(0.5);
  testing_support::UiDriver(*road.run).Click("Common/UIRoot/CanvasPanels/CrazyStageFailPanel/Box/Retry");
  EXPECT_TRUE(game::GameData::Instance().CheckCityBroken(true));
  ASSERT_TRUE(road.run->StepUntil([&] { return Arrived(*road.run, "CrazyStage") && State() == GameState::Prepare; }, 60 * 20));
  road.run->StepSeconds(0.5);
  road.FirstDrag();
  game::PlayerContainer::Instance()->IsPlayerDebug = true;
  road.KillTheCrazyBoss();
  // Retry and continue share their ten-second throttle; a played run outlasts it.
  road.run->StepSeconds(10);
  road.Continue("CrazyStageSuccessPanel/Box/Continue");
  game::GameData& data = game::GameData::Instance();
  EXPECT_FALSE(data.CheckCityBroken(true));
  EXPECT_EQ(data.GetCityHp(), 3);
  EXPECT_EQ(road.game.store().GetInt("CityCrazyStage", 1), 2);
}

}  // namespace
