// The shipped city towers and their upgrade panel: each tower type once with nine model
// stages, working pivots, muzzles, tolerances and speeds, bullets that outlive the range,
// the upgrade table from level 1 to its maximum, an icon for every line and stage, and the
// panel's rows under the names its lines are bound by.
#include "engine/anim/Animator.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Sprites.h"
#include "game/base/defence/MainEnemyContainer.h"
#include "game/base/defence/towers/BulletTower.h"
#include "game/base/defence/towers/MainEnemyPool.h"
#include "game/base/defence/towers/MainSceneTower.h"
#include "game/base/defence/towers/MainSceneTowerContainer.h"
#include "game/base/defence/towers/MainSceneTowerFire.h"
#include "game/base/defence/upgrade/MainEnemyUPgradesItem.h"
#include "game/base/defence/upgrade/MainEnemySliderUITriggerUI.h"
#include "game/base/defence/upgrade/MainEnemyUpgradeUITriggerUI.h"
#include "game/data/tables/MainEnemyUpgradeTemplate.h"
#include "game/data/types/EnumNames.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using game::GradesType;

TEST(TowerContent, FourTowersWithNineStagesAndBulletsThatCrossTheirRange) {
  testing_support::GameHarness game;
  // Progress is stored before the run is created, so the hub starts with it already in place. The
  // towers are expected to be unlocked at this stage level.
  game.store().SetInt("StageLevel", 25);
  auto run = game.NewRun();
  run->LoadScene("Mainbase");
  run->Step();
  EXPECT_EQ(run->log().Errors(), 0);
  game::MainEnemyContainer* defence = game::MainEnemyContainer::Instance();
  ASSERT_NE(defence, nullptr);
  EXPECT_NE(game::MainEnemyPool::Instance(), nullptr);
  std::set<GradesType> types;
  // Exactly four towers here and no repeated type in the loop leave four distinct types, which the
  // last line confirms.
  ASSERT_EQ(defence->torwes.size(), 4u);
  for (const auto& ref : defence->torwes) {
    // The cast gives null both for an empty reference and for an object of another class, so the
    // one ASSERT covers the two cases.
    auto* t = dynamic_cast<game::MainSceneTowerContainer*>(ref.Get());
    ASSERT_NE(t, nullptr);
    SCOPED_TRACE(game::EnumName(t->en_GradesType));
    EXPECT_TRUE(types.insert(t->en_GradesType).second) << "each type once";
    EXPECT_TRUE(t->Unlocked());
    ASSERT_EQ(t->upgradeDatas.size(), 9u);
    EXPECT_NE(t->FeedPoint(), nullptr);
    for (const auto* go : {&t->go_lock, &t->go_unlock, &t->go_Tips, &t->go_inactivated, &t->go_activated}) EXPECT_TRUE(*go);
    EXPECT_TRUE(t->tx_count && t->tx_unlockTips);
    // Created anew for every tower: the nine stages of one tower must differ in material, while
    // two towers may share one.
    std::set<std::string> mats;
    for (const auto& d : t->upgradeDatas) {
      game::MainSceneTower* turret = d.mainSceneTower.Get();
      ASSERT_NE(turret, nullptr);
      EXPECT_TRUE(mats.insert(d.mat).second) << "a look each";
      EXPECT_FALSE((*run)->resources().ResolveFile(d.mat + ".json").empty()) << d.mat;
      EXPECT_TRUE(turret->tran_X && turret->tran_Y && turret->tran_aim && turret->an_self);
      // The pitch node has to lie below the yaw node, so that turning the tower sideways carries
      // the barrel along. Beside each other, the two would turn independently.
      EXPECT_TRUE(turret->tran_X->IsChildOf(*turret->tran_Y)) << "pitch rides on yaw";
      EXPECT_GT(turret->max_ShotAngel_X, 0);
      EXPECT_GT(turret->max_ShotAngel_Y, 0);
      EXPECT_GE(turret->f_aimXSpeed, 45) << "a turret that turns a degree a second never aims";
      EXPECT_GE(turret->f_aimYSpeed, 45);
      // A turret's animator reads its controller once the turret is first shown.
      if (!turret->object().activeSelf()) turret->object().SetActive(true);
      EXPECT_TRUE(turret->an_self->HasParameter("b_noammo") && turret->an_self->HasParameter("t_shot"));
      auto* gun = turret->GetComponentInChildren<game::MainSceneTowerFire>(true);
      ASSERT_NE(gun, nullptr);
      EXPECT_TRUE(gun->transform().IsChildOf(*turret->tran_X)) << "the gun points where the barrel points";
      ASSERT_FALSE(gun->muzzleDatas.empty());
      for (const auto& m : gun->muzzleDatas) EXPECT_TRUE(m.tran_muzzle);
      // The bullet is built from the path the gun itself holds, so the speed, range and lifetime
      // compared below belong together.
      engine::SceneObject* b = (*run)->Instantiate(gun->bulletTower.path);
      ASSERT_NE(b, nullptr) << gun->bulletTower.path;
      auto* bullet = b->GetComponent<game::BulletTower>();
      ASSERT_NE(bullet, nullptr);
      // The bullet carries its own tower type, so a gun given another tower's bullet fails here
      // even though the prefab loads.
      EXPECT_EQ(bullet->gradesType, t->en_GradesType);
      // Lifetime times speed is the distance a bullet can fly. At speed 30 a life of 2 seconds
      // reaches 60, enough for a range of 50 but not for 70. Slowing a bullet therefore means
      // lengthening its life.
      EXPECT_GE(bullet->f_liveTime * gun->f_velocity, turret->ShotRaiud);
      EXPECT_GE(bullet->i_TriggerCount, 1);
      EXPECT_TRUE(bullet->go_modle && bullet->line);
      (*run)->Destroy(b);
    }
  }
  EXPECT_EQ(types.size(), 4u);
}

TEST(TowerContent, TheUpgradeTableRunsFromOneToItsMaximumAndCapacitiesRise) {
  testing_support::GameHarness game;
  auto run = game.NewRun();
  const auto& rows = game::MainEnemyUpgradeTemplate::Dic();
  ASSERT_GE(rows.size(), 12u);
  int previous = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const game::MainEnemyUpgradeTemplate& r = rows[i];
    // Rows are stored from index 0 and levels count from 1, so the row at index 0 must be level 1.
    const int level = static_cast<int>(i) + 1;
    ASSERT_NE(game::MainEnemyUpgradeTemplate::Tem(level), nullptr) << "contiguous from 1: " << level;
    const int prices[] = {r.TowerA, r.TowerB, r.TowerC, r.TowerD, r.Bullet};
    const bool last = i + 1 == rows.size();
    // A negative price marks the maximum. The comparison works both ways: all five prices of the
    // last row must be negative, and no price before it may be. A price of 0 still counts as a
    // price.
    for (int p : prices) EXPECT_EQ(p < 0, last) << "only the last level is the maximum: " << level;
    for (int cap : {r.TowerAMax, r.TowerBMax, r.TowerCMax, r.TowerDMax, r.BulletMax}) EXPECT_GT(cap, 0);
    // Strictly rising from above 0, so a level that leaves this capacity unchanged fails. The
    // other capacities are only required to be positive.
    EXPECT_GT(r.TowerAMax, previous);
    previous = r.TowerAMax;
  }
}

TEST(TowerContent, ThePanelsStandOnTheTriggerCanvasWithEveryLineIconAndChild) {
  testing_support::GameHarness game;
  game.store().SetInt("StageLevel", 25);
  auto run = game.NewRun();
  run->LoadScene("Mainbase");
  run->Step();
  game::MainEnemyContainer* defence = game::MainEnemyContainer::Instance();
  ASSERT_NE(defence, nullptr);
  // The container holds its panels through general references, so the cast checks that the object
  // behind each is the right kind of panel and not merely that one is set.
  EXPECT_NE(dynamic_cast<game::MainEnemyUpgradeUITriggerUI*>(defence->triggerUI.Get()), nullptr);
  EXPECT_NE(dynamic_cast<game::MainEnemySliderUITriggerUI*>(defence->sliderUI.Get()), nullptr);
  auto rows = (*run)->FindObjectsOfType<game::MainEnemyUPgradesItem>(true);
  std::set<GradesType> lines;
  for (game::MainEnemyUPgradesItem* r : rows) {
    lines.insert(r->gradesType);
    SCOPED_TRACE(game::EnumName(r->gradesType));
    // The fields as the content binds them are the ones the row finds by its children's names.
    auto bound = std::make_tuple(r->tx_level.Get(), r->btn_BuyBtn.Get(), r->tx_pricea.Get(), r->btn_Cantbuy.Get(), r->tx_priceb.Get(),
                                 r->ps_levelup.Get(), r->btn_BuyBtnCard.Get(), r->tx_price_card_a.Get(), r->btn_CantbuyCard.Get(),
                                 r->tx_price_card_b.Get(), r->btn_BtnMaxLevel.Get(), r->go_mask.Get(), r->itemIcon.Get(),
                                 r->go_levelmaxTips.Get(), r->go_StarLevel.Get());
    // The stars are copied before LoadData, as the tuple above is, because the comparison needs
    // what the content bound and not what the row found for itself.
    std::vector<engine::Image*> stars;
    for (const auto& s : r->lis_Stars) stars.push_back(s.Get());
    // Has to stand between the two readings. Moved above them, both would show the row's own
    // findings and could not differ.
    r->LoadData();
    EXPECT_EQ(bound, std::make_tuple(r->tx_level.Get(), r->btn_BuyBtn.Get(), r->tx_pricea.Get(), r->btn_Cantbuy.Get(), r->tx_priceb.Get(),
                                     r->ps_levelup.Get(), r->btn_BuyBtnCard.Get(), r->tx_price_card_a.Get(), r->btn_CantbuyCard.Get(),
                                     r->tx_price_card_b.Get(), r->btn_BtnMaxLevel.Get(), r->go_mask.Get(), r->itemIcon.Get(),
                                     r->go_levelmaxTips.Get(), r->go_StarLevel.Get()));
    // Stops the test before the loop below indexes the list that LoadData left behind.
    ASSERT_EQ(r->lis_Stars.size(), 10u);
    for (size_t i = 0; i < stars.size(); ++i) {
      // Two null stars would be equal, so each one is also required to be set.
      EXPECT_NE(stars[i], nullptr);
      EXPECT_EQ(stars[i], r->lis_Stars[i].Get());
    }
    // Stages 0 to 8 are nine icons, as many as a tower has models. The name is the prefix, the
    // line's enum name and the stage number, so the last icon of a line ends in 8.
    for (int stage = 0; stage <= 8; ++stage) {
      const std::string icon = std::string(game::MainEnemyUPgradesItem::kIconPrefix) + game::EnumName(r->gradesType) + std::to_string(stage);
      EXPECT_TRUE((*run)->Service<engine::Sprites>().Exists(icon)) << icon;
    }
  }
  // Both counts are needed: six rows with one line repeated would still give five lines, and the
  // row count catches that. The fifth line, beside the four towers, is the bullet.
  EXPECT_EQ(lines.size(), 5u);
  EXPECT_EQ(rows.size(), 5u);
}

}  // namespace
