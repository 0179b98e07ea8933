// The city's towers in the window: a headless run from a stocked save walks the hero into
// the city while the towers fire at batch 1; its touches are replayed by the game under a
// virtual display from the same save at the same frame length, and the shot taken while the
// towers fire shows the towers, their bullets and the attackers where the headless world
// projects them. Skipped where xvfb-run is not installed. GOOLER_TOWER_SCRIPT keeps the
// touches and GOOLER_TOWER_DATA the save, for `gooler --scene Mainbase --data-dir DIR --input FILE`.
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/prefs/PrefsStore.h"
#include "game/base/defence/MainEnemyContainer.h"
#include "game/base/defence/MainSceneEnemy.h"
#include "game/base/defence/towers/BulletTower.h"
#include "game/base/defence/towers/MainSceneTower.h"
#include "game/base/defence/towers/MainSceneTowerContainer.h"
#include "tests/support/GameHarness.h"
#include "tests/support/InputRecorder.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowRun.h"
#include "tests/support/base/HubWalker.h"
#include "tests/support/base/TowerStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using testing_support::LikeColour;
using testing_support::Screenshot;
using testing_support::Seen;
using testing_support::Spot;

namespace {

constexpr int kWidth = 540, kHeight = 960;

TEST(TowerRoadWindow, TheTowersFireInTheWindowWhereTheHeadlessWorldSaysTheyDo) {
  if (!testing_support::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  testing_support::GameHarness game;
  game.device().SetLocalNow(2024, 5, 17, 20, 30);
  testing_support::SeedTowerStore(game.store());
  auto run = game.NewRun();
  (*run)->Service<engine::Screen>().SetSize(kWidth, kHeight);  // the window's size
  testing_support::InputRecorder touches(run->world());
  run->LoadScene("Mainbase");
  testing_support::HubWalker walk(*run);
  ASSERT_TRUE(walk.UntilControl(15));
  ASSERT_TRUE(walk.To({0, 0, -11}, 0.6f, 20));
  ASSERT_TRUE(walk.To({18, 0, -11}, 0.6f, 20));
  ASSERT_TRUE(walk.To({16.5f, 0, 3}, 0.5f, 20));
  run->StepSeconds(3);  // the defence's camera settles over the city
  auto flying = [&] {
    std::vector<game::BulletTower*> out;
    for (auto* b : (*run)->FindObjectsOfType<game::BulletTower>())
      if (b->b_CanHit && b->startSpeed > 0) out.push_back(b);
    return out;
  };
  ASSERT_TRUE(run->StepUntil([&] { return flying().size() >= 3; }, 60 * 20));
  const double at = (*run)->time().unscaledTime();

  // Where the headless world puts what must be seen.
  engine::Camera* cam = engine::Camera::Main(run->world());
  ASSERT_NE(cam, nullptr);
  std::vector<Spot> spots;
  for (auto* t : (*run)->FindObjectsOfType<game::MainSceneTowerContainer>()) {
    game::MainSceneTower* turret = t->mainSceneTower.Get();
    ASSERT_NE(turret, nullptr);
    engine::Transform* head = turret->tran_Y->Find("Head");
    ASSERT_NE(head, nullptr);
    const engine::Color c = head->object().GetComponent<engine::MeshRenderer>()->material.color;
    spots.push_back({std::string(game::EnumName(t->en_GradesType)), cam->WorldToScreenPoint(head->position()), LikeColour(c)});
  }
  auto inView = [](const engine::Vec3& p) { return testing_support::OnScreen(p, kWidth, kHeight); };
  std::vector<Spot> bullets, attackers;
  for (game::BulletTower* b : flying()) {
    const engine::Vec3 p = cam->WorldToScreenPoint(b->transform().position());
    if (inView(p)) bullets.push_back({"bullet", p, LikeColour(b->go_modle->GetComponent<engine::MeshRenderer>()->material.color)});
  }
  for (const auto& r : game::MainEnemyContainer::Instance()->lis_enemyMainScenes)
    if (game::MainSceneEnemy* e = r.Get(); e && !e->b_die) {
      const engine::Vec3 p = cam->WorldToScreenPoint(e->HitPoint());
      auto* body = e->GetComponentInChildren<engine::MeshRenderer>();
      if (inView(p) && body) attackers.push_back({"attacker", p, LikeColour(body->material.color)});
    }
  ASSERT_FALSE(bullets.empty()) << "bullets in view";
  ASSERT_FALSE(attackers.empty()) << "attackers in view";

  testing_support::TempDir dir;
  const std::string script = dir.File("towers.input");
  ASSERT_TRUE(touches.Save(script));
  const std::filesystem::path save = dir.File("save");
  std::filesystem::create_directories(save);
  {
    auto file = engine::PrefsStore::OpenFile((save / "prefs.sqlite").string());
    testing_support::SeedTowerStore(*file);
    file->Save();
  }
  if (const char* keep = std::getenv("GOOLER_TOWER_SCRIPT")) {
    touches.Save(keep);
    std::printf("shot at %.17g\n", at);
  }
  if (const char* keep = std::getenv("GOOLER_TOWER_DATA")) {
    std::filesystem::create_directories(keep);
    std::filesystem::copy(save, keep, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
  Screenshot shot;
  std::string error;
  ASSERT_TRUE(testing_support::RunForScreenshot("--scene Mainbase --input '" + script + "'" + testing_support::ReplayFrameArgument(), at, shot, error, save))
      << error;
  ASSERT_EQ(shot.width, kWidth);
  // The city's houses stand in front of some towers from this camera: most must show.
  auto seen = [&](const std::vector<Spot>& list) {
    int n = 0;
    for (const Spot& s : list) n += Seen(shot, s, 6);
    return n;
  };
  EXPECT_GE(seen(spots), 2) << "towers";
  EXPECT_GE(seen(bullets), 1) << "bullets of " << bullets.size();
  EXPECT_GE(seen(attackers), 1) << "attackers of " << attackers.size();
}

}  // namespace
