// The hub's ammunition road, headless at campaign level 25 with every tower empty: the hero
// fills up at the depot, walks through each tower's feeding zone, the towers bring batch 1
// down (the hero refilling them as they run dry), the hero restarts the reload robot, which
// fills up and feeds the emptiest tower; a restart an hour later charges exactly that hour,
// and the robot works on with nothing carried.
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/RectTransform.h"
#include "game/base/defence/FlyAmmoBox.h"
#include "game/base/defence/EnemyMainBase.h"
#include "game/base/defence/MainBaseArmorzone.h"
#include "game/base/defence/MainEnemyContainer.h"
#include "game/base/defence/MainSceneReload.h"
#include "game/base/defence/towers/BulletTower.h"
#include "game/base/defence/towers/MainSceneTowerContainer.h"
#include "game/data/save/PrefsKeys.h"
#include "game/data/types/EnumNames.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/ui/hud/world/HudUIAmmo.h"
#include "tests/support/GameHarness.h"
#include "tests/support/InputRecorder.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowRun.h"
#include "tests/support/base/HubWalker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using testing_support::GameHarness;
using testing_support::LikeColour;
using testing_support::Seen;
using testing_support::Spot;
using testing_support::TestWorld;

namespace {

constexpr int kWidth = 540, kHeight = 960;  // the window's size

bool InHub(TestWorld& run) { return run->scenes().activeSceneName() == "Mainbase" && !game::LoadingScene::Loading(); }

void Progressed(engine::PrefsStore& store, int level) {
  for (std::string_view k : {game::PrefsKeys::Process_FinishLearning, game::PrefsKeys::Process_FinishMainBaseCG,
                             game::PrefsKeys::Process_FinishShowAllStage, game::PrefsKeys::Process_FinishFirstStage})
    store.SetInt(k, 1);
  store.SetInt("StageLevel", level);
}

// The save the depot walk starts from: the robot half-way through its period.
void DepotWalkSave(engine::PrefsStore& store) {
  Progressed(store, 25);
  store.SetInt("MainSceneReloadTime", 600);
}

std::unique_ptr<TestWorld> OpenHub(GameHarness& game) {
  auto run = game.NewRun();
  run->LoadScene("Application");
  EXPECT_TRUE(run->StepUntil([&] { return InHub(*run); }, 60 * 20));
  return run;
}

struct Hub {
  game::MainEnemyContainer* defence = nullptr;
  game::MainSceneReload* robot = nullptr;
  engine::Vec3 depot{0};
  std::vector<game::MainSceneTowerContainer*> towers;

  explicit Hub(game::MainEnemyContainer* d) : defence(d) {
    if (!d) return;
    robot = d->GetComponentInChildren<game::MainSceneReload>(true);
    if (auto* zone = d->GetComponentInChildren<game::MainBaseArmorzone>(true)) depot = zone->transform().position();
    towers = d->object().GetComponentsInChildren<game::MainSceneTowerContainer>(true);
  }
  int Stock() const {
    int n = 0;
    for (auto* t : towers) n += t->AmmoCount();
    return n;
  }
  std::vector<std::string> StockKeys() const {
    std::vector<std::string> keys;
    for (auto* t : towers) keys.push_back("TowerAmmo" + game::EnumName(t->en_GradesType));
    return keys;
  }
  int StoredStock(GameHarness& game) const {
    int n = 0;
    for (const std::string& key : StockKeys()) n += game.store().GetInt(key, 0);
    return n;
  }
};

// Into the hub's defence from the hero's start, round the rocket's ring.
bool WalkIn(testing_support::HubWalker& walk) {
  return walk.UntilControl(15) && walk.To({0, 0, -11}, 0.6f, 20) && walk.To({12.5f, 0, -11}, 0.6f, 20) &&
         walk.To({12.5f, 0, 5.2f}, 0.6f, 20);
}

// Between the depot and the feeding zones along the wall, clear of the upgrade ring (whose
// panel would take the screen).
constexpr float kLaneX = 17.8f;
float HeroX() { return game::PlayerContainer::Instance()->ControlledPlayerTrans()->position().x; }
bool ToFeeding(testing_support::HubWalker& walk, game::MainSceneTowerContainer& t) {
  if (HeroX() < kLaneX - 1 && !walk.To({kLaneX, 0, 5.2f}, 0.6f, 30)) return false;
  return walk.To(t.FeedPoint()->position(), 0.3f, 30);
}
bool ToDepot(testing_support::HubWalker& walk, const engine::Vec3& depot) {
  if (HeroX() > kLaneX - 1 && !walk.To({kLaneX, 0, 5.2f}, 0.6f, 30)) return false;
  return walk.To(depot, 0.3f, 30);
}

TEST(AmmoRoad, TheHeroFeedsTheTowersTheyHoldBatchOneTheRobotTakesOverAndAnHourAwayIsCharged) {
  GameHarness game;
  game.device().SetLocalNow(2024, 5, 17, 20, 30);
  Progressed(game.store(), 25);
  auto run = OpenHub(game);
  Hub hub(game::MainEnemyContainer::Instance());
  game::MainEnemyContainer* defence = hub.defence;
  ASSERT_NE(defence, nullptr);
  ASSERT_NE(hub.robot, nullptr);
  ASSERT_EQ(hub.towers.size(), 4u);
  for (auto* t : hub.towers) {
    EXPECT_TRUE(t->Unlocked());
    EXPECT_EQ(t->AmmoCount(), 0);
  }
  EXPECT_FALSE(hub.robot->IsActive);  // a new game: the robot rests
  game::EnemyMainBase* waves = defence->enemyMainBase.Get();
  ASSERT_NE(waves, nullptr);
  ASSERT_EQ(waves->batch_Index, 1);
  const int full = defence->i_MaxAmmo;
  const std::string fullText = std::to_string(full) + "/" + std::to_string(full);

  // Fill up at the depot.
  testing_support::HubWalker walk(*run);
  ASSERT_TRUE(WalkIn(walk));
  ASSERT_TRUE(walk.To(hub.depot, 0.3f, 20));
  ASSERT_TRUE(run->StepUntil([&] { return defence->i_NowAmmo == full; }, 60 * 20)) << defence->i_NowAmmo;
  ASSERT_NE(defence->hudUIAmmo.Get(), nullptr);
  EXPECT_EQ(defence->hudUIAmmo->mAmmoNumberText->text, fullText);
  EXPECT_TRUE(defence->hudUIAmmo->isShow);

  // Through each feeding zone: every stock rises to its capacity, the counter falls.
  int carried = defence->i_NowAmmo;
  for (auto* t : hub.towers) {
    SCOPED_TRACE(game::EnumName(t->en_GradesType));
    ASSERT_TRUE(ToFeeding(walk, *t));
    ASSERT_TRUE(run->StepUntil([&] { return t->AmmoCount() >= t->MaxAmmoCount() - 2 && t->i_flyCount == 0; }, 60 * 5));
    EXPECT_LT(defence->i_NowAmmo, carried);
    carried = defence->i_NowAmmo;
  }
  EXPECT_EQ(defence->hudUIAmmo->mAmmoNumberText->text, std::to_string(carried) + "/" + std::to_string(full));

  // Batch 1 walks in and falls to the towers; the hero keeps them fed from the depot.
  const double limit = (*run)->time().time() + 400;
  auto fallen = [&] { return waves->batch_Index >= 2; };
  int refills = 0;
  while (!fallen() && (*run)->time().time() < limit) {
    if (defence->i_NowAmmo == 0) {
      ASSERT_TRUE(ToDepot(walk, hub.depot));
      run->StepUntil([&] { return defence->i_NowAmmo == full || fallen(); }, 60 * 15);
      ++refills;
    }
    auto* emptiest = *std::min_element(hub.towers.begin(), hub.towers.end(),
                                       [](auto* a, auto* b) { return a->AmmoSurplus() < b->AmmoSurplus(); });
    ASSERT_TRUE(ToFeeding(walk, *emptiest));
    run->StepUntil([&] { return fallen() || defence->i_NowAmmo == 0 || emptiest->AmmoCount() >= emptiest->MaxAmmoCount() - 2; },
                   60 * 4);
  }
  EXPECT_FALSE((*run)->FindObjectsOfType<game::BulletTower>(true).empty());  // the towers fired
  ASSERT_TRUE(fallen()) << "kills " << waves->i_KillEnemyCount << ", refills " << refills << ", stock " << hub.Stock();

  // The hero restarts the robot; it fills up and goes to feed the emptiest tower.
  ASSERT_TRUE(ToDepot(walk, hub.depot));
  ASSERT_TRUE(walk.To({12.0f, 0, 5.2f}, 0.6f, 20));
  ASSERT_TRUE(walk.To({12.0f, 0, hub.robot->transform().position().z}, 0.6f, 20));
  ASSERT_TRUE(walk.To(hub.robot->transform().position() + engine::Vec3(-1.4f, 0, 0), 0.25f, 30));
  ASSERT_TRUE(run->StepUntil([&] { return hub.robot->IsActive; }, 60 * 2));
  ASSERT_TRUE(walk.To({12.0f, 0, hub.robot->tran_StartPoint->position().z}, 0.6f, 20));
  ASSERT_TRUE(walk.To({12.0f, 0, 0}, 0.6f, 20));  // out of its way
  ASSERT_TRUE(run->StepUntil([&] { return hub.robot->AmmoCount() == hub.robot->i_MaxAmmoCount; }, 60 * 40));
  game::IDefenceTower* goal = nullptr;
  ASSERT_TRUE(run->StepUntil([&] {
    if (!goal) goal = hub.robot->NextTower();
    return goal != nullptr;
  }, 60 * 60)) << "no tower at or below nine tenths";
  auto* fed = dynamic_cast<game::MainSceneTowerContainer*>(goal);
  ASSERT_NE(fed, nullptr);
  ASSERT_TRUE(run->StepUntil([&] { return fed->c_addAmomoBOT.IsRunning() && fed->i_flyCount > 0; }, 60 * 30))
      << game::EnumName(fed->en_GradesType);
  EXPECT_LT(hub.robot->AmmoCount(), hub.robot->i_MaxAmmoCount);

  // An hour away: the first opening of the day charges (3600 + 600) / 30 rounds.
  run->StepSeconds(4.5);  // the stamp is rewritten every 4 s
  const std::vector<std::string> stockKeys = hub.StockKeys();  // the towers go with the scene
  run.reset();
  int stored = 0;
  for (const std::string& key : stockKeys) stored += game.store().GetInt(key, 0);
  const int usedSeconds = game.store().GetInt("MainSceneReloadTime");
  ASSERT_LT(usedSeconds, 1200);
  game.device().AdvanceSeconds(3600);
  game::MainEnemyContainer::b_ActiveGame = false;  // a new launch of the game
  run = OpenHub(game);
  Hub again(game::MainEnemyContainer::Instance());
  ASSERT_NE(again.defence, nullptr);
  EXPECT_EQ(again.StoredStock(game), std::max(0, stored - 140));
  EXPECT_EQ(again.Stock(), again.StoredStock(game));
  EXPECT_EQ(again.defence->i_NowAmmo, 0);
  EXPECT_TRUE(again.robot->IsActive);
  EXPECT_EQ(again.robot->AmmoCount(), 0);
  EXPECT_EQ(game.store().GetInt("MainSceneReloadTime"), usedSeconds + 1);
  game::MainEnemyContainer::b_ActiveGame = false;
}

// The hub opened on its own (as `gooler --scene Mainbase --input FILE` opens it) at the
// window's size (drags are in pixels) from a save with the robot half-way through its period,
// its touches recorded for the window.
struct DepotWalk {
  GameHarness game;
  std::unique_ptr<TestWorld> run;
  std::unique_ptr<testing_support::InputRecorder> touches;
  std::unique_ptr<testing_support::HubWalker> walk;
  Hub hub{nullptr};

  DepotWalk() {
    game.device().SetLocalNow(2024, 5, 17, 20, 30);
    DepotWalkSave(game.store());
    run = game.NewRun();
    (*run)->Service<engine::Screen>().SetSize(kWidth, kHeight);
    touches = std::make_unique<testing_support::InputRecorder>(run->world());
    run->LoadScene("Mainbase");
    hub = Hub(game::MainEnemyContainer::Instance());
    walk = std::make_unique<testing_support::HubWalker>(*run);
  }
  // Into the city; a window takes a little longer to hand the hero over, so the walk starts
  // well after that.
  bool In() {
    if (!walk->UntilControl(15)) return false;
    run->StepSeconds(3);
    return WalkIn(*walk);
  }
  bool OntoTheDepot() { return walk->To(hub.depot + engine::Vec3(0, 0, -0.5f), 0.3f, 20); }
};

// The hero walks to the depot and stands there while boxes fly; GOOLER_AMMO_SCRIPT names the
// file the touches are written to.
TEST(AmmoRoad, AWalkToTheDepotMakesAReplayableScript) {
  DepotWalk depot;
  Hub& hub = depot.hub;
  ASSERT_NE(hub.robot, nullptr);
  ASSERT_TRUE(depot.In());
  EXPECT_TRUE(hub.robot->IsActive);
  ASSERT_TRUE(depot.OntoTheDepot());
  depot.run->StepSeconds(1);
  EXPECT_GT(hub.defence->i_NowAmmo + hub.defence->i_flyCount, 0);
  if (const char* out = std::getenv("GOOLER_AMMO_SCRIPT")) depot.touches->Save(out);
  EXPECT_GT(depot.touches->size(), 6u);
}

// The same walk in the window: the touches replayed by the game under a virtual display from
// the same save at the same frame length; the shot taken while boxes fly to the hero shows the
// boxes, the robot and the hero's counter where the headless world puts them. GOOLER_DEPOT_SCRIPT
// keeps the touches and GOOLER_DEPOT_DATA the save.
TEST(AmmoRoadWindow, TheHeroAtTheDepotWithBoxesInFlightAndTheRobotUnderWay) {
  if (!testing_support::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  DepotWalk depot;
  TestWorld& run = *depot.run;
  Hub& hub = depot.hub;
  ASSERT_NE(hub.robot, nullptr);
  ASSERT_TRUE(depot.In());
  ASSERT_TRUE(depot.OntoTheDepot());
  auto flying = [&] {
    std::vector<game::FlyAmmoBox*> out;
    for (auto* b : run->FindObjectsOfType<game::FlyAmmoBox>())
      if (b->object().activeInHierarchy() && !b->Landed() && b->tran_target.Get()) out.push_back(b);
    return out;
  };
  engine::Transform* robotBody = hub.robot->transform().Find("Model/Body");
  ASSERT_NE(robotBody, nullptr);
  auto inView = [](const engine::Vec3& p) { return testing_support::OnScreen(p, kWidth, kHeight); };
  engine::Camera* cam = nullptr;
  // Boxes on their way to the hero, with the robot somewhere in the picture.
  ASSERT_TRUE(run.StepUntil([&] {
    cam = engine::Camera::Main(run.world());
    return cam && flying().size() >= 2 && hub.defence->i_NowAmmo > 0 && inView(cam->WorldToScreenPoint(robotBody->position()));
  }, 60 * 30));
  const double at = run->time().unscaledTime();
  std::vector<Spot> boxes;
  for (game::FlyAmmoBox* b : flying()) {
    engine::Transform* crate = b->transform().Find("Crate");
    ASSERT_NE(crate, nullptr);
    const engine::Vec3 p = cam->WorldToScreenPoint(crate->position());
    if (inView(p)) boxes.push_back({"box", p, LikeColour(crate->object().GetComponent<engine::MeshRenderer>()->material.color)});
  }
  ASSERT_FALSE(boxes.empty()) << "boxes in view";
  const Spot robot{"robot", cam->WorldToScreenPoint(robotBody->position()),
                   LikeColour(robotBody->object().GetComponent<engine::MeshRenderer>()->material.color)};
  game::HudUIAmmo* counter = hub.defence->hudUIAmmo.Get();
  ASSERT_TRUE(counter && counter->isShow);
  const std::string counterText = counter->mAmmoNumberText->text;
  const engine::Rect textRect = counter->mAmmoNumberText->object().GetComponent<engine::RectTransform>()->screenRect();
  const Spot counterSpot{"counter", engine::Vec3(textRect.center(), 1), [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; }};

  testing_support::TempDir dir;
  const std::string script = dir.File("depot.input");
  ASSERT_TRUE(depot.touches->Save(script));
  const std::filesystem::path save = dir.File("save");
  std::filesystem::create_directories(save);
  {
    auto file = engine::PrefsStore::OpenFile((save / "prefs.sqlite").string());
    DepotWalkSave(*file);
    file->Save();
  }
  // For `gooler --scene Mainbase --data-dir DIR --input FILE` by hand.
  if (const char* keep = std::getenv("GOOLER_DEPOT_SCRIPT")) {
    depot.touches->Save(keep);
    std::printf("shot at %.17g\n", at);
  }
  if (const char* keep = std::getenv("GOOLER_DEPOT_DATA")) {
    std::filesystem::create_directories(keep);
    std::filesystem::copy(save, keep, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
  testing_support::Screenshot shot;
  std::string error;
  ASSERT_TRUE(testing_support::RunForScreenshot("--scene Mainbase --input '" + script + "'" + testing_support::ReplayFrameArgument(), at, shot, error, save))
      << error;
  ASSERT_EQ(shot.width, kWidth);
  int seenBoxes = 0;
  for (const Spot& b : boxes) seenBoxes += Seen(shot, b, 6);
  EXPECT_GE(seenBoxes, 1) << "boxes of " << boxes.size();
  EXPECT_TRUE(Seen(shot, robot, 8)) << "the robot";
  EXPECT_TRUE(Seen(shot, counterSpot, static_cast<int>(textRect.height / 2))) << "the counter " << counterText;
}

}  // namespace
