// The heads-up displays through a stage: the kill panel opens with its part, hits show the
// enemy bars and they fade, a swallow shows the control panel whose quit button brings the
// hero out, the quota clears the panel, and a boss's bar binds and closes.
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/ui/hud/control/ControlPanel.h"
#include "game/ui/hud/stage/HpBarControl.h"
#include "game/ui/hud/stage/KillPanel.h"
#include "game/ui/hud/world/HudUI.h"
#include "tests/support/combat/SwallowStage.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using testing_support::EnemyStage;
using testing_support::SwallowStage;

class BossKind : public game::EnemyBase {
 public:
  bool IsBossKind() const override { return true; }
};

game::EnemyBase* EnemyWithBar(SwallowStage& s, float degrees, float distance) {
  const float a = degrees * engine::math::kDeg2Rad;
  EnemyStage::EnemyOptions o;
  o.hp = 10;
  o.position = {std::sin(a) * distance, 0, std::cos(a) * distance};
  o.bar = "UI/Prefabs/Hud/HudUI_Enemy";
  return s.AddEnemy(o);
}

game::HudUI* BarOf(game::EnemyBase* e) { return e->transform().parent()->object().GetComponentInChildren<game::HudUI>(true); }

TEST(HudScenario, APartItsHitsASwallowAQuitTheQuotaAndABoss) {
  SwallowStage s;
  engine::World& w = s.engineWorld();
  w.Instantiate("UI/Prefabs/Hud/StageHud");
  testing_support::UiDriver ui(s.world());
  s.container->needKillEnemyCount = 3;
  game::EnemyBase* target = EnemyWithBar(s, 0, 3);
  game::EnemyBase* left = EnemyWithBar(s, -60, 4);
  game::EnemyBase* right = EnemyWithBar(s, 60, 4);
  s.Activate();
  s.stageControl->currentPart = s.part;
  game::EventManager::TriggerEvent(game::EventNames::EVENT_LEVELPART_ACTIVE);
  s.Step();

  // The part is active: 0 of 3.
  game::KillPanel* panel = w.FindObjectOfType<game::KillPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->mEnemyNumberText->text, "0/3");

  // A hit shows the enemy's bar; it fades 3 s later.
  game::HudUI* leftBar = BarOf(left);
  ASSERT_NE(leftBar, nullptr);
  EXPECT_FALSE(leftBar->hpRootGo->activeSelf());
  left->TakeDamage(EnemyStage::Hit(4));
  EXPECT_TRUE(leftBar->hpRootGo->activeSelf());
  EXPECT_FLOAT_EQ(leftBar->mHpFillImage->fillAmount, 0.6f);
  s.StepSeconds(3.7);
  EXPECT_FALSE(leftBar->hpRootGo->activeSelf());

  // The swallow: the control panel shows the body's quit button with its icon.
  game::ControlPanel* controls = game::ControlPanel::Instance();
  ASSERT_NE(controls, nullptr);
  EXPECT_FALSE(controls->mQuitButton->object().activeSelf());
  s.stick().Hold({0, 80});
  s.Step();
  ASSERT_EQ(s.hero->mCurrentSwallowTarget.Get(), target);
  s.stick().LetGo();
  s.StepSeconds(1.3);
  ASSERT_NE(s.Slave(), nullptr);
  EXPECT_TRUE(controls->mQuitButton->object().activeInHierarchy());
  EXPECT_EQ(controls->mRoleIconImage->sprite, "UI/Texture/UITexture/card/icon_in/Soldier");
  EXPECT_FALSE(controls->mTimeText->text.empty());
  EXPECT_EQ(panel->mEnemyNumberText->text, "1/3");  // the swallowed enemy left the part

  // Quit, pressed by path: the hero comes back out, alive, and the quit is counted.
  w.Service<engine::UiSystem>().Layout();
  ui.Click("StageHud/ControlPanel/QuitButton");
  s.Step();
  EXPECT_EQ(s.Slave(), nullptr);
  EXPECT_EQ(s.players->manualQuitCount, 1);
  EXPECT_FALSE(controls->mQuitButton->object().activeSelf());
  s.StepSeconds(1);
  EXPECT_TRUE(s.hero->object().activeInHierarchy());
  EXPECT_FALSE(s.hero->IsDead());

  // The quota: the cleared label replaces the count.
  left->TakeDamage(EnemyStage::Hit(100));
  right->TakeDamage(EnemyStage::Hit(100));
  EXPECT_TRUE(panel->mClearTextGo->activeSelf());
  EXPECT_FALSE(panel->mEnemyNumberText->object().activeSelf());
  s.StepSeconds(2);

  // A boss part: its boss binds the screen bar, its death closes it.
  engine::SceneObject* bossPart = w.CreateObject("BossPart");
  auto* part = bossPart->AddComponent<testing_support::FakeLevelPart>();
  part->type = game::PartType::BossPart;
  auto* bossContainer = w.CreateObject("EnemyContainer", &bossPart->transform())->AddComponent<game::EnemyContainer>();
  EnemyStage::EnemyOptions o;
  o.parent = &bossContainer->transform();
  o.position = {0, 0, 6};
  o.hp = 50;
  BossKind* boss = s.AddEnemy<BossKind>(o);
  s.stageControl->currentPart = part;
  game::EventManager::TriggerEvent(game::EventNames::EVENT_LEVELPART_ACTIVE);
  bossContainer->Active();
  game::HpBarControl* bossBar = game::HpBarControl::Instance();
  ASSERT_NE(bossBar, nullptr);
  EXPECT_TRUE(bossBar->bossRootGo->activeSelf());
  EXPECT_TRUE(bossBar->bossTextGo->activeSelf());
  boss->TakeDamage(EnemyStage::Hit(20));
  EXPECT_FLOAT_EQ(bossBar->bossHpFillImage->fillAmount, 0.6f);
  boss->TakeDamage(EnemyStage::Hit(100));
  EXPECT_FALSE(bossBar->bossRootGo->activeSelf());
  s.StepSeconds(3);  // the boss's slow motion is over by then
  EXPECT_FALSE(panel->object().activeSelf());  // hidden on the boss part
}

}  // namespace
