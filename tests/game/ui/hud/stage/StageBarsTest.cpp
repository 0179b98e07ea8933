// The kill panel, the boss bar and the enemies' ground markers against real enemies and
// their container (the stage side is the enemy fixture's stand-ins).
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/World.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/ui/hud/stage/HpBarControl.h"
#include "game/ui/hud/stage/KillPanel.h"
#include "game/ui/hud/world/IndicatorArrowTip.h"
#include "tests/support/combat/EnemyStage.h"

#include <gtest/gtest.h>

namespace {

using testing_support::EnemyStage;
using testing_support::FakeLevelPart;
using EnemyOptions = EnemyStage::EnemyOptions;

// The kill panel, boss bar and ground markers are driven through level-part events, damage and
// stepped time, then read back through their public fields. The shared fixture owns one
// EnemyStage, which Make() has to build before w() or any other helper is used. Part() and
// EnemyIn() add level parts and enemies, Enter() makes a part current and announces it, and
// Triggers() drains the recorded animation triggers. Derived fixtures add the bound boss bar, and
// a player container with a body to steer. Most checks build on the state left by the steps before
// them, so reordering statements changes the expected values.
class BossKind : public game::EnemyBase {
 public:
  bool IsBossKind() const override { return true; }
};
// MarkerTest spawns this instead of a plain enemy for the isStatic rows, so those rows differ
// through the IsStaticKind() answer.
class StaticKind : public game::EnemyBase {
 public:
  bool IsStaticKind() const override { return true; }
};
// A body whose control ends as the test says (steered or not is all the markers ask).
class Body : public game::PlayerBase {};

class StageBarsTest : public ::testing::Test {
 protected:
  // Null until Make() runs; w() dereferences it without a check.
  std::unique_ptr<EnemyStage> stage;
  engine::World& w() { return stage->engineWorld(); }

  void Make(EnemyStage::Options o = {}) {
    stage = std::make_unique<EnemyStage>(o);
    w().Instantiate("UI/Prefabs/Hud/StageHud");
    // Recording starts after the HUD is instantiated, so Triggers() reports what the test itself
    // causes.
    w().Service<engine::AnimatorSystem>().SetRecording(true);
  }
  // Another level part with its container, quota `quota`.
  FakeLevelPart* Part(game::PartType type, int quota = 50) {
    // The running number gives each added part its own object name: Part0, Part1 and so on.
    engine::SceneObject* go = w().CreateObject("Part" + std::to_string(parts_++));
    auto* p = go->AddComponent<FakeLevelPart>();
    p->type = type;
    // Set together with the type so that the two descriptions of a boss part agree.
    p->isBossPart = type == game::PartType::BossPart;
    // The container sits on a child of the part's object, and the quota is the second number of
    // the panel's text, as in "0/5".
    w().CreateObject("EnemyContainer", &go->transform())->AddComponent<game::EnemyContainer>()->needKillEnemyCount = quota;
    return p;
  }
  game::EnemyBase* EnemyIn(FakeLevelPart* p, float x = 0) {
    EnemyOptions o;
    // Parenting to the part's own container decides which container counts the enemy's death; the
    // kill panel test relies on this to tell parts apart.
    o.parent = &p->GetEnemyContainer()->transform();
    o.position = {x, 0, 5};
    return stage->AddEnemy(o);
  }
  // One hit of 1000 is far above the health the tests set for an enemy they kill, such as 10 for
  // the elite.
  void Kill(game::EnemyBase* e) { e->TakeDamage(EnemyStage::Hit(1000)); }
  void Enter(FakeLevelPart* p) {
    // The event carries no part, so the current part has to be in place before it is triggered.
    // Raising it with none set is a case of its own below.
    stage->stageControl->currentPart = p;
    game::EventManager::TriggerEvent(game::EventNames::EVENT_LEVELPART_ACTIVE);
  }
  std::vector<std::string> Triggers(const std::string& object) {
    std::vector<std::string> out;
    auto& sys = w().Service<engine::AnimatorSystem>();
    // Other record kinds and other objects are skipped, and the matching names keep the order in
    // which they were recorded.
    for (const auto& r : sys.records())
      if (r.kind == engine::AnimRecord::SetTrigger && r.object == object) out.push_back(r.name);
    // This drops the records of all objects, not just the one asked for, so a second call for
    // another object finds nothing from before.
    sys.ClearRecords();
    return out;
  }

 private:
  int parts_ = 0;
};

// One panel is taken through several parts in turn. Kills in a container that is not current must
// leave the text alone, yet still count when that part is entered later.
TEST_F(StageBarsTest, KillPanelCountsItsPartsContainerOnly) {
  Make();
  // The true includes inactive objects, which is needed because the panel starts hidden.
  game::KillPanel* panel = w().FindObjectOfType<game::KillPanel>(true);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->object().activeSelf());

  FakeLevelPart* a = stage->part;
  // The quota equals the three enemies made next, so the third death is the one that reaches it.
  a->GetEnemyContainer()->needKillEnemyCount = 3;
  std::vector<game::EnemyBase*> as = {EnemyIn(a, 0), EnemyIn(a, 2), EnemyIn(a, 4)};
  FakeLevelPart* b = Part(game::PartType::BattlePart, 2);
  std::vector<game::EnemyBase*> bs = {EnemyIn(b, 0), EnemyIn(b, 2)};
  FakeLevelPart* rest = Part(game::PartType::RestPart);
  FakeLevelPart* c = Part(game::PartType::BattlePart, 5);
  FakeLevelPart* boss = Part(game::PartType::BossPart);
  a->GetEnemyContainer()->Active();
  // Part b wakes although it is not entered, so its enemies can die while another part is current.
  b->GetEnemyContainer()->Active();
  stage->world().Step();
  // This death comes before the panel has seen part a, which is why the first row expects "1/3"
  // and no "Kill" trigger.
  Kill(as[0]);
  stage->world().Step();

  struct Step {
    const char* what;
    std::function<void()> act;
    bool shown;
    const char* number;  // nullptr: the number is off, the cleared label on
    // The exact triggers expected on the panel since the last drain, in order; an empty list means
    // there were none.
    std::vector<std::string> triggers;
  } steps[] = {
      {"a battle part with a kill already", [&] { Enter(a); }, true, "1/3", {}},
      {"a kill in another container", [&] { Kill(bs[0]); }, true, "1/3", {}},
      {"a kill of its own", [&] { Kill(as[1]); }, true, "2/3", {"Kill"}},
      {"the quota", [&] { Kill(as[2]); }, true, nullptr, {"Change"}},
      {"a rest part", [&] { Enter(rest); stage->world().StepSeconds(2); }, false, nullptr, {}},
      {"the next battle part, its own numbers", [&] { Enter(b); }, true, "1/2", {}},
      {"a battle part right after another", [&] { Enter(c); }, true, "0/5", {}},
      {"a kill in the part left behind", [&] { Kill(bs[1]); }, true, "0/5", {}},
      {"a boss part", [&] { Enter(boss); stage->world().StepSeconds(2); }, false, "0/5", {}},
  };
  // The rows share one panel and run in order. The "1/2" on entering b, for instance, comes from
  // bs[0], which died three rows earlier while a was current.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(panel->object().activeSelf(), s.shown);
    // A hidden row ends here, so its number is not compared. Its triggers are not drained either:
    // the empty list of the row after the rest part covers the hiding as well.
    if (!s.shown) continue;
    // Reaching the quota swaps the two halves of the panel: the cleared label comes on while the
    // fight object and its number go off.
    EXPECT_EQ(panel->mClearTextGo->activeSelf(), s.number == nullptr);
    EXPECT_EQ(panel->mFightGo->activeSelf(), s.number != nullptr);
    EXPECT_EQ(panel->mEnemyNumberText->object().activeSelf(), s.number != nullptr);
    // A null number stands for "no number shown" and cannot be compared with a string.
    if (s.number) {
      EXPECT_EQ(panel->mEnemyNumberText->text, s.number);
    }
    EXPECT_EQ(Triggers("KillPanel"), s.triggers);
  }
}

// Three separate situations on one panel: an event with no current part, a hide overtaken by a
// show, and a kill event after the container is gone.
TEST_F(StageBarsTest, KillPanelWithoutAPartOrContainerStaysHiddenAndAGoneContainerChangesNothing) {
  Make();
  game::KillPanel* panel = w().FindObjectOfType<game::KillPanel>(true);
  game::EventManager::TriggerEvent(game::EventNames::EVENT_LEVELPART_ACTIVE);  // no current part
  EXPECT_FALSE(panel->object().activeSelf());
  EXPECT_TRUE(stage->world().log().ContainsError("no level part"));

  FakeLevelPart* a = stage->part;
  game::EnemyBase* e = EnemyIn(a);
  a->GetEnemyContainer()->Active();
  Enter(a);
  ASSERT_TRUE(panel->object().activeSelf());
  // A hide while its animation still plays, then a show: it stays shown.
  panel->Hide();
  panel->Show();
  // Time passes so that a switch-off left over from Hide() would have a chance to show.
  stage->world().StepSeconds(0.5);
  EXPECT_TRUE(panel->object().activeSelf());

  // The container is destroyed before the kill event is raised. The text then has to stay at
  // "0/50" instead of counting or failing.
  w().Destroy(&a->GetEnemyContainer()->object());
  stage->world().Step();
  game::EventManager::TriggerEvent<game::EnemyBase*>(game::EventNames::EVENT_KILL_ENEMY, e);
  EXPECT_EQ(panel->mEnemyNumberText->text, "0/50");
}

TEST_F(StageBarsTest, TheTutorialDrivesTheKillPanelItself) {
  EnemyStage::Options o;
  // In this scene the level-part event neither shows nor hides the panel; LearningShow() and
  // Hide() do.
  o.scene = "LearningScene";
  Make(o);
  game::KillPanel* panel = w().FindObjectOfType<game::KillPanel>(true);
  FakeLevelPart* a = stage->part;
  a->GetEnemyContainer()->needKillEnemyCount = 2;
  game::EnemyBase* e = EnemyIn(a);
  a->GetEnemyContainer()->Active();
  Enter(a);
  EXPECT_FALSE(panel->object().activeSelf());
  // The container is handed over directly, so the count comes from it without going through the
  // current part.
  panel->LearningShow(a->GetEnemyContainer());
  EXPECT_TRUE(panel->object().activeSelf());
  EXPECT_TRUE(panel->mFightGo->activeSelf());
  EXPECT_EQ(panel->mEnemyNumberText->text, "0/2");
  Kill(e);
  // The text is checked with no step in between, so the kill has to reach the panel during the
  // damage call.
  EXPECT_EQ(panel->mEnemyNumberText->text, "1/2");
  Enter(Part(game::PartType::RestPart));  // still the tutorial's
  EXPECT_TRUE(panel->object().activeSelf());
  panel->Hide();
  stage->world().StepSeconds(2);  // the kill's slow motion is over by then
  EXPECT_FALSE(panel->object().activeSelf());
}

// Make() has to come first in SetUp, because the bar that Instance() returns belongs to the HUD it
// instantiates.
class BossBarTest : public StageBarsTest {
 protected:
  game::HpBarControl* bar = nullptr;
  void SetUp() override {
    Make();
    bar = game::HpBarControl::Instance();
    ASSERT_NE(bar, nullptr);
  }
  // Asking for the hierarchy state means the bar also counts as closed when a parent object is
  // off.
  bool Open() { return bar->bossRootGo->activeInHierarchy(); }
};

// Two bosses are alive at once; the bar stays with the first until that one is disabled, whatever
// happens to the second.
TEST_F(BossBarTest, TheFirstBossBindsUntilItDiesAndShowsItsCaption) {
  EXPECT_FALSE(Open());
  // The warning is on before any boss exists, so the bar's opening has something to hide.
  bar->BossWarningShow();
  EXPECT_TRUE(bar->bossWarningTipGo->activeSelf());
  EnemyOptions o;
  o.hp = 100;
  o.position = {0, 0, 5};
  auto* first = stage->AddEnemy<BossKind>(o);
  o.position = {3, 0, 5};
  // The options are reused, so the second boss also starts with 100 health and differs in its
  // position.
  auto* second = stage->AddEnemy<BossKind>(o);
  stage->Activate();
  EXPECT_TRUE(Open());
  EXPECT_TRUE(bar->bossTextGo->activeSelf());
  EXPECT_FALSE(bar->eliteTextGo->activeSelf());
  // The bar holds the health interface, so the boss is cast to that type before the pointers are
  // compared.
  EXPECT_EQ(bar->_bossHealth.Get(), static_cast<game::IHealth*>(first));
  // The bar's opening hides the warning by its animation.
  EXPECT_EQ(Triggers("Warning"), std::vector<std::string>{"Hide"});
  stage->world().StepSeconds(0.5);
  EXPECT_FALSE(bar->bossWarningTipGo->activeSelf());

  first->TakeDamage(EnemyStage::Hit(40));
  // 100 - 40 leaves 60 of 100, and the main fill takes that 0.6 at once, without a step.
  EXPECT_FLOAT_EQ(bar->bossHpFillImage->fillAmount, 0.6f);
  stage->world().StepSeconds(0.4);
  // The trailing fill is still on its way down 0.4 s after the hit and has arrived at 1.1 s.
  EXPECT_GT(bar->bossHpSubFillImage->fillAmount, 0.6f);
  stage->world().StepSeconds(0.7);
  EXPECT_FLOAT_EQ(bar->bossHpSubFillImage->fillAmount, 0.6f);
  // Another boss's hit shows the bound one's health.
  second->TakeDamage(EnemyStage::Hit(90));
  // The second boss took 90 of its 100, so a bar that followed the last one hit would read 0.1
  // here.
  EXPECT_FLOAT_EQ(bar->bossHpFillImage->fillAmount, 0.6f);
  // Another boss's death leaves the bar bound.
  bar->BossDisable(second);
  EXPECT_TRUE(Open());
  bar->BossDisable(first);
  EXPECT_FALSE(Open());
  // Closing also releases the bound health, not just the visible root.
  EXPECT_FALSE(bar->_bossHealth);
}

TEST_F(BossBarTest, AnOrdinaryEnemyFlaggedAsBossIsAnElite) {
  EnemyOptions o;
  // The flag is set on an enemy that is not a BossKind: the bar still opens, but with the elite
  // caption in place of the boss one.
  o.isBoss = true;
  o.hp = 10;
  game::EnemyBase* elite = stage->AddEnemy(o);
  stage->Activate();
  EXPECT_TRUE(Open());
  EXPECT_FALSE(bar->bossTextGo->activeSelf());
  EXPECT_TRUE(bar->eliteTextGo->activeSelf());
  // The death itself closes the bar here; the test above calls BossDisable() directly.
  Kill(elite);
  EXPECT_FALSE(Open());
}

// --- ground markers -------------------------------------------------------------------------

struct MarkerCase {
  const char* what;
  // True puts the body in the container's SlavePlayer; false leaves the hero out.
  bool steered;
  game::RoleType role;
  // Chooses a distance of 2 or 9, on either side of the body's AttackRange of 4.
  bool inRange;
  bool isStatic;
  bool boss;
  bool shown;
  // Compared only when the marker is shown, so hidden rows carry None as a filler.
  game::IndicatorArrowTip::Look look;
};

class MarkerTest : public StageBarsTest, public ::testing::WithParamInterface<MarkerCase> {
 protected:
  game::PlayerContainer* pc = nullptr;
  Body* body = nullptr;
  void SetUp() override {
    Make();
    engine::SceneObject* players = w().CreateObject("PlayerContainer");
    pc = players->AddComponent<game::PlayerContainer>();
    // The body hangs under the container through BodyRoot, so it belongs to the container's
    // hierarchy from the moment it is created.
    body = w().CreateObject("Body", &w().CreateObject("BodyRoot", &players->transform())->transform())->AddComponent<Body>();
    body->AttackRange = 4;  // it refreshes its container's in-reach list every frame
  }
  game::IndicatorArrowTip* MarkerOn(game::EnemyBase* e) {
    return w().Instantiate("UI/Prefabs/Hud/IndicatorArrowTip", &e->transform())->GetComponent<game::IndicatorArrowTip>();
  }
  // Both conditions count, because they can differ: while a marker pops out, isShow is already
  // false but the renderer is still on.
  bool Visible(game::IndicatorArrowTip* m) { return m->isShow && m->meshRenderer->enabled(); }
};

// Each row builds one enemy with its marker, wakes the stage and optionally hands over a body
// before the look is read.
TEST_P(MarkerTest, LookFollowsWhatThePlayerCanDo) {
  const MarkerCase& c = GetParam();
  EnemyOptions o;
  o.role = c.role;
  o.isBoss = c.boss;
  o.position = {0, 0, c.inRange ? 2.0f : 9.0f};
  game::EnemyBase* e = c.isStatic ? stage->AddEnemy<StaticKind>(o) : stage->AddEnemy(o);
  game::IndicatorArrowTip* marker = MarkerOn(e);
  EXPECT_FLOAT_EQ(marker->transform().localScale().y, game::IndicatorArrowTip::kHeightScale);
  stage->Activate();
  if (c.steered) pc->SlavePlayer = body;
  // Taking a body over hides the marker for a moment, so the 40 frames let it settle before it is
  // read.
  stage->world().Step(40);
  EXPECT_EQ(Visible(marker), c.shown);
  if (c.shown) {
    EXPECT_EQ(marker->look(), c.look);
    // The colour has to match the material that belongs to the look; the last branch stands for
    // NotInRange.
    EXPECT_EQ(marker->meshRenderer->material.color, c.look == game::IndicatorArrowTip::Look::Attach  ? marker->attachMat.color
                                                    : c.look == game::IndicatorArrowTip::Look::Enemy ? marker->enemyMat.color
                                                    : c.look == game::IndicatorArrowTip::Look::Boss  ? marker->bossMat.color
                                                                                                     : marker->enemyNotInRange.color);
  }
}

using L = game::IndicatorArrowTip::Look;
using R = game::RoleType;
// Read the rows in pairs. The same Hydrant is Attach with the hero out and hidden when steered,
// while a boss looks like Boss in both states.
INSTANTIATE_TEST_SUITE_P(
    States, MarkerTest,
    ::testing::Values(MarkerCase{"hero out, usable role", false, R::Soldier, false, false, false, true, L::Attach},
                      MarkerCase{"hero out, a role not bought", false, R::SwordMan, true, false, false, false, L::None},
                      MarkerCase{"steered, in reach", true, R::Soldier, true, false, false, true, L::Enemy},
                      MarkerCase{"steered, out of reach", true, R::Soldier, false, false, false, true, L::NotInRange},
                      MarkerCase{"steered, a role not bought still counts", true, R::SwordMan, false, false, false, true, L::NotInRange},
                      MarkerCase{"steered, static", true, R::Hydrant, true, true, false, false, L::None},
                      MarkerCase{"hero out, static of a usable role", false, R::Hydrant, true, true, false, true, L::Attach},
                      MarkerCase{"boss, hero out", false, R::Gorvan, false, false, true, true, L::Boss},
                      MarkerCase{"boss, steered", true, R::Gorvan, true, false, true, true, L::Boss}));

// This uses the parameterised fixture without a parameter, so GetParam() must not be called here.
TEST_F(MarkerTest, ItHidesWhenTheBodyChangesAndOneSecondAfterItStopsMattering) {
  EnemyOptions o;
  // A distance of 2 is inside the AttackRange of 4, which is why the look becomes Enemy, not
  // NotInRange, once the body is steered.
  o.position = {0, 0, 2};
  game::EnemyBase* e = stage->AddEnemy(o);
  game::IndicatorArrowTip* marker = MarkerOn(e);
  EXPECT_FALSE(Visible(marker));  // hidden until the part wakes
  stage->world().StepSeconds(0.5);
  EXPECT_FALSE(Visible(marker));
  stage->Activate();
  stage->world().Step();
  EXPECT_TRUE(Visible(marker));
  EXPECT_EQ(marker->look(), L::Attach);
  // Taking a body over: hidden at the change, back with the body's look.
  pc->SlavePlayer = body;
  // The change takes two frames: the first hides the marker and the second shows it again with the
  // new look.
  stage->world().Step();
  EXPECT_FALSE(marker->isShow);
  stage->world().Step();
  EXPECT_TRUE(marker->isShow);
  EXPECT_EQ(marker->look(), L::Enemy);
  // It leaves the container's lists (as when taken over): the marker stays 1 s, then pops out.
  stage->container->RemoveEnemy(e);
  stage->world().StepSeconds(0.9);
  EXPECT_TRUE(marker->isShow);
  // 0.9 + 0.15 s crosses the one-second mark, so the two checks enclose the moment isShow drops.
  stage->world().StepSeconds(0.15);
  EXPECT_FALSE(marker->isShow);
  stage->world().StepSeconds(0.6);
  // The renderer goes off later than isShow, once the pop-out has had time to finish.
  EXPECT_FALSE(marker->meshRenderer->enabled());
}

// Each mode gets a fresh stage. In CrazyStage the marker object is destroyed, while in Race it
// stays but is not shown.
TEST(MarkerModes, GoneInCrazyIdleInRace) {
  for (game::GameType mode : {game::GameType::CrazyStage, game::GameType::Race}) {
    SCOPED_TRACE(static_cast<int>(mode));
    EnemyStage::Options o;
    o.mode = mode;
    EnemyStage stage(o);
    game::EnemyBase* e = stage.AddEnemy();
    // The Ref turns false once its object is destroyed, so it can be tested after the marker has
    // removed itself.
    engine::Ref<engine::SceneObject> marker(stage.engineWorld().Instantiate("UI/Prefabs/Hud/IndicatorArrowTip", &e->transform()));
    stage.Activate();
    stage.world().Step(5);
    if (mode == game::GameType::CrazyStage) {
      EXPECT_FALSE(marker);
    } else {
      // An assert rather than an expect, because the next line dereferences the marker.
      ASSERT_TRUE(marker);
      EXPECT_FALSE(marker->GetComponent<game::IndicatorArrowTip>()->isShow);
    }
  }
}

}  // namespace
