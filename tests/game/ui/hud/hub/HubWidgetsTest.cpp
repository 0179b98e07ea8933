// The hub's guide arrow, the ammunition counter and the attackers' bars.
#include "engine/core/World.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/ui/hud/hub/MainBaseArrowTip.h"
#include "game/ui/hud/world/FaceCamera.h"
#include "game/ui/hud/world/HudUIAmmo.h"
#include "game/ui/hud/world/HudUIMainEnemy.h"
#include "tests/game/ui/hud/HudFixture.h"

namespace ui_test {
namespace {

// A hero for the arrow to follow and three possible goals: the gate and two buildings. SetUp only
// loads the scene; each test calls Build itself, because the progress flags differ.
class ArrowTest : public HudFixture {
 protected:
  game::MainBaseArrowTip* arrow = nullptr;
  engine::SceneObject* hero = nullptr;
  engine::SceneObject* gate = nullptr;
  FakeBuilding* farm = nullptr;
  FakeBuilding* hall = nullptr;

  void SetUp() override {
    HudFixture::SetUp();
    LoadScene("Mainbase");
  }
  // Flags set before the arrow starts.
  void Build(const std::vector<const char*>& flags) {
    for (const char* f : flags) game::GameData::Instance().FinishGameProcess(f);
    hero = world().CreateObject("Hero");
    gate = world().CreateObject("RocketGate");
    // Raised to height 3 on purpose, so that a distance measured in three dimensions would give
    // wrong sizes.
    gate->transform().SetPosition({0, 3, 20});
    farm = world().CreateObject("Farm")->AddComponent<FakeBuilding>();
    farm->transform().SetPosition({-10, 0, 0});
    hall = world().CreateObject("Hall")->AddComponent<FakeBuilding>();
    hall->transform().SetPosition({10, 0, 0});
    // Only the hall has a tip point. The farm leaves its own null, and the arrow then aims at the
    // farm's transform.
    hall->point = &world().CreateObject("TipPoint", &hall->transform())->transform();
    hall->point->SetLocalPosition({0, 0, 2});

    // Kept inactive until every reference is set, as the arrow picks its goal when it starts.
    engine::SceneObject* o = world().CreateObjectInactive("MainBaseArrowTip");
    arrow = o->AddComponent<game::MainBaseArrowTip>();
    engine::SceneObject* root = world().CreateObject("Root", &o->transform());
    engine::SceneObject* rotate = world().CreateObject("Rotate", &root->transform());
    engine::SceneObject* scale = world().CreateObject("Scale", &rotate->transform());
    arrow->rootGo = root;
    arrow->rotateLayer = &rotate->transform();
    arrow->scaleLayer = &scale->transform();
    // A sibling of Root, not a child: it stands at the goal while the rest moves with the hero,
    // and it has to be switched on and off separately.
    arrow->rootArrowGo = world().CreateObject("GoalMarker", &o->transform());
    arrow->followTrans = &hero->transform();
    arrow->MainStageBuilding = gate;
    // The order matters: when both buildings ask, the first in the list wins.
    arrow->MainBaseBuildings = {&farm->object(), &hall->object()};
    o->SetActive(true);
  }
  engine::Transform* Target() { return arrow->targetTrans.Get(); }
};

// Names the goal instead of pointing at it, since the parameter table is built before any scene
// object exists.
enum class Goal { None, Gate, Farm, HallPoint };
struct TargetCase {
  std::vector<const char*> flags;
  bool farmNeeds, hallNeeds;
  Goal goal;
};

// ArrowTest already derives from the gtest base class, so the parameter is mixed in through
// WithParamInterface instead of TestWithParam.
class ArrowTargetTest : public ArrowTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(ArrowTargetTest, FollowsTheProgressFlagsAndTheBuildingsThatAskForIt) {
  const TargetCase& c = GetParam();
  Build(c.flags);
  // Set after Build but before the first step, in time for the arrow's start.
  farm->needTip = c.farmNeeds;
  hall->needTip = c.hallNeeds;
  tw->Step();  // the arrow aims when it starts
  engine::Transform* want = c.goal == Goal::Gate ? &gate->transform()
                            : c.goal == Goal::Farm ? &farm->transform()
                            : c.goal == Goal::HallPoint ? hall->point.Get()
                                                        : nullptr;
  EXPECT_EQ(Target(), want);
  EXPECT_EQ(arrow->isShow, want != nullptr);
  EXPECT_EQ(On(arrow->rootGo.Get()), want != nullptr);
  EXPECT_EQ(On(arrow->rootArrowGo.Get()), want != nullptr);
  if (want) {
    // The marker takes the goal's full position, height included, unlike the distance, which
    // ignores height.
    EXPECT_EQ(arrow->rootArrowGo->transform().position(), want->position());
  }
}

// Read by flags: with none, a building that asks wins and the gate is the fallback. After the
// first stage only an asking building counts. Once merging is learned the gate wins even over
// asking buildings, until the second stage is finished; then it is an asking building or nothing.
// The last row shows that the merge flag leads to the gate without the first-stage flag.
INSTANTIATE_TEST_SUITE_P(
    FlagsAndBuildings, ArrowTargetTest,
    ::testing::Values(TargetCase{{}, false, false, Goal::Gate}, TargetCase{{}, false, true, Goal::HallPoint},
                      TargetCase{{}, true, true, Goal::Farm},  // the first in the list that asks
                      TargetCase{{"Process_FinishFirstStage"}, false, false, Goal::None},
                      TargetCase{{"Process_FinishFirstStage"}, true, false, Goal::Farm},
                      TargetCase{{"Process_FinishFirstStage", "Process_FinishLearnMerge"}, true, true, Goal::Gate},
                      TargetCase{{"Process_FinishFirstStage", "Process_FinishLearnMerge"}, false, false, Goal::Gate},
                      TargetCase{{"Process_FinishFirstStage", "Process_FinishLearnMerge", "Process_FinishSecondStage"}, false, true, Goal::HallPoint},
                      TargetCase{{"Process_FinishFirstStage", "Process_FinishLearnMerge", "Process_FinishSecondStage"}, false, false, Goal::None},
                      TargetCase{{"Process_FinishLearnMerge"}, true, false, Goal::Gate}));

TEST_F(ArrowTest, GrowsWithTheDistanceToTheGoalsGroundPoint) {
  Build({});
  tw->Step();
  ASSERT_EQ(Target(), &gate->transform());
  // The expected sizes fit (distance - 2) / 4 held between 0 and 2: 6 gives 1, 10 gives 2, and 15
  // stays at 2.
  struct Case {
    float distance, scale;
  } cases[] = {{0, 0}, {2, 0}, {6, 1}, {10, 2}, {15, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    // The hero stands on the gate's z line, so distance 6 puts it at z = 14.
    hero->transform().SetPosition({0, 0, 20 - c.distance});  // the gate stands at height 3: only its ground point counts
    tw->Step();
    EXPECT_NEAR(arrow->scaleLayer->localScale().x, c.scale, 1e-4);
    EXPECT_EQ(arrow->transform().position(), hero->transform().position());
  }
  // Now the gate lies 5 along +x, a direction the approach along z could not have produced by
  // chance.
  hero->transform().SetPosition({-5, 0, 20});
  tw->Step();
  EXPECT_NEAR(glm::dot(arrow->rotateLayer->forward(), engine::Vec3(1, 0, 0)), 1, 1e-3);  // turned to the gate
  // The goal's own flag changing does not re-aim between events.
  hall->needTip = true;
  // No event is sent, so the arrow keeps the gate although the hall now asks.
  tw->Step();
  EXPECT_EQ(Target(), &gate->transform());
  // A goal that goes away hides the arrow.
  world().Destroy(gate);
  // One frame is enough and no event is needed: the arrow notices the lost goal by itself.
  tw->Step();
  EXPECT_FALSE(arrow->isShow);
  EXPECT_FALSE(On(arrow->rootGo.Get()));
}

TEST_F(ArrowTest, ReaimsOnTheListedFlagsAndAfterAModeUnlockEvenWhilePaused) {
  Build({});
  tw->Step();
  ASSERT_EQ(Target(), &gate->transform());
  // With no flags finished the hall would win at once, so whether the goal changes shows which
  // events make the arrow aim again.
  hall->needTip = true;
  // An unlisted flag changes nothing.
  game::EventManager::TriggerEvent<std::string>(game::EventNames::EVENT_FINISH_GAMEPROCESS, "Process_FinishFirstStage");
  EXPECT_EQ(Target(), &gate->transform());
  game::EventManager::TriggerEvent<std::string>(game::EventNames::EVENT_FINISH_GAMEPROCESS, "Process_FinishLevelUpAlly");
  // Checked without a step: a listed flag re-aims during the event call itself.
  EXPECT_EQ(Target(), hall->point.Get());

  hall->needTip = false;
  // Scaled time stands still from here, so the delayed re-aim below has to run on unscaled time.
  world().time().SetTimeScale(0);
  game::EventManager::TriggerEvent<game::GameType>(game::EventNames::EVENT_UNLOCK_GAMETYPE, game::GameType::Race);
  // The unlock hides the arrow first. It is still hidden after 0.05 s and back by 0.12 s, aimed at
  // the gate because the hall no longer asks.
  EXPECT_FALSE(arrow->isShow);
  tw->StepSeconds(0.05);
  EXPECT_FALSE(arrow->isShow);
  tw->StepSeconds(0.07);
  EXPECT_TRUE(arrow->isShow);
  EXPECT_EQ(Target(), &gate->transform());

  // A pending re-aim dies with the arrow.
  game::EventManager::TriggerEvent<game::GameType>(game::EventNames::EVENT_UNLOCK_GAMETYPE, game::GameType::Race);
  world().Destroy(&arrow->object());
  // Runs past the moment when the re-aim was due. Nothing is left to compare; the test is that the
  // late call does not touch the destroyed arrow.
  tw->StepSeconds(0.2);
}

class FloatingBarsTest : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    LoadScene("Mainbase");
    cam = world().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    // Tilted by 40 degrees, so a bar that never turned would not match the camera by accident.
    cam->transform().SetPositionAndRotation({0, 10, -10}, engine::math::Euler({40, 0, 0}));
  }
  engine::SceneObject* cam = nullptr;

  game::HudUIMainEnemy* AttackerBar(engine::SceneObject* attacker) {
    // With no parent, 2.5 is the bar's own starting height, which it keeps above the attacker as
    // it follows.
    engine::SceneObject* o = WorldBar(nullptr, "HudUIMainEnemy", 2.5f);
    auto* bar = o->AddComponent<game::HudUIMainEnemy>();
    bar->hpRootGo = &o->transform().GetChild(0)->object();
    bar->hpCanvasGroup = bar->hpRootGo->GetComponent<engine::CanvasGroup>();
    bar->mHpFillImage = FillAt(&bar->hpRootGo->transform(), "Fill");
    bar->mHpSubFillImage = FillAt(&bar->hpRootGo->transform(), "SubFill");
    bar->mLevelNumberText = TextAt(&bar->hpRootGo->transform(), "Level");
    bar->followTrans = &attacker->transform();
    // Last, once all references are wired, so that the bar starts complete.
    o->SetActive(true);
    return bar;
  }
};

TEST_F(FloatingBarsTest, AttackerBarDrainsItsTrailingFillAndGoesWithItsAttacker) {
  engine::SceneObject* attacker = world().CreateObject("Attacker");
  attacker->transform().SetPosition({3, 0, 4});
  game::HudUIMainEnemy* bar = AttackerBar(attacker);
  // Held as a Ref because it is tested after the bar is destroyed, when a raw pointer could not
  // be.
  engine::Ref<engine::SceneObject> barGo(&bar->object());
  bar->InitLevel(12);
  bar->InitHp(80, 100);
  EXPECT_EQ(bar->mLevelNumberText->text, "12");
  EXPECT_FLOAT_EQ(bar->mHpFillImage->fillAmount, 0.8f);
  // Setting the first health moves both fills together; only later changes let the second one
  // trail.
  EXPECT_FLOAT_EQ(bar->mHpSubFillImage->fillAmount, 0.8f);
  tw->Step();
  // The attacker's (3, 0, 4) plus the bar's height of 2.5.
  EXPECT_EQ(bar->transform().position(), engine::Vec3(3, 2.5f, 4));
  EXPECT_TRUE(SameRotation(bar->transform().rotation(), cam->transform().rotation()));

  // The front fill drops at once while the trailing one drains over about a second: partway at 0.5
  // s, empty by 1.05 s.
  bar->UpdateHealth(0, 100);
  EXPECT_FLOAT_EQ(bar->mHpFillImage->fillAmount, 0);
  tw->StepSeconds(0.5);
  EXPECT_GT(bar->mHpSubFillImage->fillAmount, 0.05f);
  EXPECT_LT(bar->mHpSubFillImage->fillAmount, 0.75f);
  tw->StepSeconds(0.55);
  EXPECT_FLOAT_EQ(bar->mHpSubFillImage->fillAmount, 0);

  // Whole numbers in floating point; no maximum reads as empty.
  struct Case {
    int hp, max;
    float fill;
  } cases[] = {{1, 3, 1.0f / 3}, {150, 100, 1}, {-5, 100, 0}, {5, 0, 0}, {5, -1, 0}};
  for (const Case& c : cases) {
    bar->InitHp(c.hp, c.max);
    EXPECT_FLOAT_EQ(bar->mHpFillImage->fillAmount, c.fill) << c.hp << "/" << c.max;
  }

  // True asks for a fade: the root stays on while the alpha falls and is switched off only at the
  // end.
  bar->Hide(true);
  tw->StepSeconds(0.25);
  EXPECT_TRUE(On(bar->hpRootGo.Get()));
  EXPECT_LT(bar->hpCanvasGroup->alpha, 1);
  tw->StepSeconds(0.3);
  EXPECT_FALSE(On(bar->hpRootGo.Get()));
  bar->Show();
  EXPECT_TRUE(On(bar->hpRootGo.Get()));
  // The fade left the alpha low, so Show has to restore it or the bar would be on but invisible.
  EXPECT_EQ(bar->hpCanvasGroup->alpha, 1);

  world().Destroy(attacker);
  tw->Step();
  tw->Step();
  EXPECT_FALSE(barGo);
}

TEST_F(FloatingBarsTest, AmmoCounterLivesOnlyInHubScenesAndStaysPutWithoutAHero) {
  struct Case {
    const char* scene;
    bool active;
  } cases[] = {{"Mainbase", true}, {"MainbaseDefence", true}, {"MainStage", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // Replaces the scene from SetUp, so the counter is judged by the scene it wakes in.
    LoadScene(c.scene);
    engine::SceneObject* hero = world().CreateObject("Hero");
    hero->transform().SetPosition({1, 0, 1});
    engine::SceneObject* o = WorldBar(nullptr, "HudUIAmmo", 3);
    auto* ammo = o->AddComponent<game::HudUIAmmo>();
    ammo->hpRootGo = &o->transform().GetChild(0)->object();
    ammo->hpCanvasGroup = ammo->hpRootGo->GetComponent<engine::CanvasGroup>();
    ammo->mAmmoNumberText = TextAt(&ammo->hpRootGo->transform(), "Ammo");
    ammo->followTrans = &hero->transform();
    o->SetActive(true);
    // Read straight after activation with no step: outside the hub scenes the counter switches
    // itself off as it wakes.
    EXPECT_EQ(o->activeSelf(), c.active);
    if (!c.active) continue;
    ammo->UpdateAmmo(7, 30);
    EXPECT_EQ(ammo->mAmmoNumberText->text, "7/30");
    ammo->Show();
    tw->Step();
    EXPECT_EQ(o->transform().position(), engine::Vec3(1, 3, 1));
    // False skips the fade, so the root is off at once.
    ammo->Hide(false);
    EXPECT_FALSE(On(ammo->hpRootGo.Get()));
    ammo->Show();
    EXPECT_TRUE(On(ammo->hpRootGo.Get()));

    // Cleared so that the count below covers only the frames without a hero.
    tw->log().Clear();
    world().Destroy(hero);
    tw->Step(3);
    EXPECT_EQ(o->transform().position(), engine::Vec3(1, 3, 1));
    // Three frames but one line: the missing hero is reported once, not on every frame.
    EXPECT_EQ(tw->log().lines().size(), 1u);
  }
}

TEST_F(FloatingBarsTest, FaceCameraTurnsAndFollows) {
  engine::SceneObject* thing = world().CreateObject("Thing");
  thing->transform().SetPosition({2, 1, 2});
  auto* face = world().CreateObject("Label")->AddComponent<game::FaceCamera>();
  face->followTrans = &thing->transform();
  tw->Step();
  // The label starts at the origin with no height of its own, so it lands exactly on the thing.
  EXPECT_EQ(face->transform().position(), engine::Vec3(2, 1, 2));
  EXPECT_TRUE(SameRotation(face->transform().rotation(), cam->transform().rotation()));
}

}  // namespace
}  // namespace ui_test
