// The heads-up content: every prefab builds cleanly, the stage bar has a mark for every
// battle part of the longest shipped stage, every role type has its icon, and every enemy
// template carries its bar and its ground marker.
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Sprites.h"
#include "game/data/tables/StageTemplate.h"
#include "game/enemies/EnemyBase.h"
#include "game/stages/ILevelPart.h"
#include "game/ui/hud/control/ControlPanel.h"
#include "game/ui/hud/stage/StageProgress.h"
#include "game/ui/hud/world/HudUI.h"
#include "game/ui/hud/world/IndicatorArrowTip.h"
#include "tests/game/ui/hud/HudFixture.h"

#include <algorithm>

namespace ui_test {
namespace {

class HudContentTest : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    LoadScene("MainStage");
  }
};

TEST_F(HudContentTest, EveryHudPrefabBuildsWithoutErrors) {
  for (const char* name : {"StageHud", "HubHud", "HudUI_Enemy", "HudUI_Player", "HudUIAmmo", "HudUIMainEnemy", "IndicatorArrowTip"}) {
    SCOPED_TRACE(name);
    const size_t before = world().resources().errors().size();
    engine::World::InstantiateOptions o;
    o.active = false;  // the build alone: the bars would look for their actor
    engine::SceneObject* go = world().Instantiate(std::string("UI/Prefabs/Hud/") + name, o);
    ASSERT_NE(go, nullptr);
    for (size_t i = before; i < world().resources().errors().size(); ++i) ADD_FAILURE() << world().resources().errors()[i];
    world().Destroy(go);
  }
}

TEST_F(HudContentTest, TheStageBarHasAMarkForEveryBattlePartOfTheLongestStage) {
  int longest = game::StageProgress::kGateStageMarks;
  for (const game::StageTemplate* row : game::StageTemplate::Lis()) {
    const std::string path = row->path + row->prefab;
    if (!world().resources().Exists(path)) continue;  // stages not made yet
    engine::World::InstantiateOptions o;
    o.active = false;
    engine::SceneObject* stage = world().Instantiate(path, o);
    ASSERT_NE(stage, nullptr) << path;
    int battle = 0;
    for (game::ILevelPart* part : stage->GetComponentsInChildren<game::ILevelPart>(true)) battle += part->partType() == game::PartType::BattlePart;
    longest = std::max(longest, battle);
    world().Destroy(stage);
  }
  world().Instantiate("UI/Prefabs/Hud/StageHud");
  game::StageProgress* bar = game::StageProgress::Instance();
  ASSERT_NE(bar, nullptr);
  ASSERT_GE(static_cast<int>(bar->partProgressList.size()), longest);
  for (const auto& mark : bar->partProgressList) {
    ASSERT_TRUE(mark);
    EXPECT_TRUE(mark->clearGo && mark->bossGo && mark->currentGo) << mark->object().name();
  }
}

TEST_F(HudContentTest, EveryRoleTypeHasItsIcon) {
  auto& sprites = world().Service<engine::Sprites>();
  for (const auto& e : game::EnumEntries(game::RoleType{})) {
    if (e.value == game::RoleType::None) continue;
    const std::string path = game::ControlPanel::RoleIconPath(e.value);
    const engine::SpriteImage* img = sprites.Find(path);
    ASSERT_NE(img, nullptr) << path;
    EXPECT_EQ(img->width, img->height) << path;
  }
}

TEST_F(HudContentTest, EveryEnemyTemplateCarriesItsBarAndGroundMarker) {
  int checked = 0;
  for (const auto& e : game::EnumEntries(game::RoleType{})) {
    const std::string path = "Prefabs/AllItem/Enemy/Enemy_" + std::string(e.name);
    if (e.value == game::RoleType::None || !world().resources().Exists(path)) continue;  // roles with no ordinary enemy
    SCOPED_TRACE(path);
    engine::World::InstantiateOptions o;
    o.active = false;
    engine::SceneObject* root = world().Instantiate(path, o);
    ASSERT_NE(root, nullptr);
    game::EnemyBase* enemy = root->GetComponentInChildren<game::EnemyBase>(true);
    ASSERT_NE(enemy, nullptr);
    // The bar sits beside the enemy under the root; the marker below the enemy, which it
    // finds among its ancestors.
    game::HudUI* bar = root->GetComponentInChildren<game::HudUI>(true);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->transform().parent(), &root->transform());
    game::IndicatorArrowTip* marker = root->GetComponentInChildren<game::IndicatorArrowTip>(true);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->object().GetComponentInParent<game::EnemyBase>(true), enemy);
    world().Destroy(root);
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace ui_test
