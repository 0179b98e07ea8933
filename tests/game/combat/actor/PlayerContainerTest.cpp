// The player container: rescued slimes carried between scenes, the breadcrumb trail and its
// followers, sending the slimes home to the farm, and the developer keys.
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "game/base/HostageSlime.h"
#include "game/data/save/GameData.h"
#include "game/ui/hud/stage/ICollectSlimeUI.h"
#include "tests/support/combat/ActorFixture.h"

#include <nlohmann/json.hpp>

namespace actor_test {
namespace {

using engine::Vec3;
using game::HostageBase;
using game::HostageSlime;
using game::HostageType;

// Stands in for the slime counter and keeps every number it is given, so a test can check both the
// values and how often they were sent.
class CountingSlimeUI : public engine::Component, public game::ICollectSlimeUI {
 public:
  std::vector<int> shown;
  // Registering in the slot is what lets the number arrive through the interface, without the
  // sender knowing this class.
  void Awake() override { game::SeamSlot<game::ICollectSlimeUI>::Register(this); }
  void SetCurrentSlimeNumber(int n) override { shown.push_back(n); }
};

// Each test starts with a hero at the origin and one frame run. Slimes then pass between three
// places that the helpers read: the stored level string, the container's follower list and the
// farm's pocket.
class PlayerContainerTest : public ActorFixture {
 protected:
  void SetUp() override {
    ActorFixture::SetUp();
    hero = MakeHero({0, 0, 0});
    Step();
  }
  // The fallback "?" keeps a missing key apart from one that was cleared to an empty string.
  std::string Stored() { return engine::Prefs::GetString("HOSTAGE_LEVEL_INFO", "?"); }
  // Lists levels in follower order and skips followers that are not slimes, such as builders.
  std::vector<int> Levels() const {
    std::vector<int> out;
    for (auto& f : container->m_followItems)
      if (auto* s = dynamic_cast<HostageSlime*>(f.Get())) out.push_back(s->SlimeLevel);
    return out;
  }
  // A missing key parses as an empty object and a missing list as an empty one, so "nothing sent
  // yet" needs no special case.
  std::vector<int> Pocket() {
    auto j = nlohmann::json::parse(engine::Prefs::GetString("MergeInPocket", "{}"));
    return j.value("slimeLevelList", std::vector<int>{});
  }
  // Walks the hero `steps` frames along +x at `perFrame` units.
  void Walk(int steps, float perFrame) {
    // One frame runs after each small move, so the trail sees every position on the way rather
    // than one jump.
    for (int i = 0; i < steps; ++i) {
      hero->transform().SetPosition(hero->transform().position() + Vec3(perFrame, 0, 0));
      Step();
    }
  }

  FakeHero* hero = nullptr;
};

TEST_F(PlayerContainerTest, TheStoredLevelsSpawnFollowersOfThoseLevels) {
  struct Case {
    const char* stored;
    std::vector<int> levels;
    // Empty pieces between or after commas are skipped silently. A piece that is no number logs
    // one error and is skipped too, and the levels after it still load.
    int errors;
  } cases[] = {{"2,3,", {2, 3}, 0}, {"", {}, 0}, {",,5", {5}, 0}, {"2,x,3,", {2, 3}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Loading adds to the followers already there, so the last case's slimes are removed first,
    // objects before the list that refers to them.
    for (auto& f : container->m_followItems) tw->world().Destroy(&f->object());
    container->m_followItems.clear();
    engine::Prefs::SetString("HOSTAGE_LEVEL_INFO", c.stored);
    tw->log().Clear();
    container->LoadFollower();
    EXPECT_EQ(Levels(), c.levels);
    EXPECT_EQ(tw->log().Errors(), c.errors);
  }
  // The last case left levels 2 and 3, so the first follower is level 2 and its model is at index
  // 1.
  auto* first = dynamic_cast<HostageSlime*>(container->m_followItems.front().Get());
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsFollow);
  EXPECT_EQ(first->transform().position(), hero->transform().position());
  ASSERT_GE(first->levelList.size(), 3u);
  EXPECT_FALSE(first->levelList[0]->activeSelf());
  EXPECT_TRUE(first->levelList[1]->activeSelf()) << "only its own level's model shows";
  EXPECT_FALSE(first->levelList[2]->activeSelf());
}

TEST_F(PlayerContainerTest, TheTrailGrowsOnlyWhileTheLeaderMovesAndFollowersKeepTheirPlaces) {
  EXPECT_EQ(container->m_followPos.size(), 301u);
  EXPECT_EQ(skills->loads, 1) << "the skills load with the container";
  engine::Prefs::SetString("HOSTAGE_LEVEL_INFO", "1,1,");
  container->LoadFollower();
  // 40 steps of 0.05 bring the leader to x = 2. Each step puts a new point at the front, and old
  // ones drop off the end to keep 301.
  Walk(40, 0.05f);
  ASSERT_EQ(container->m_followPos.size(), 301u) << "with few followers the trail keeps its length";
  EXPECT_NEAR(container->m_followPos.front().x, 2, 1e-4f);
  const Vec3 newest = container->m_followPos.front();
  // Standing still adds nothing; the followers close up on their points and stop there.
  Step(240);
  EXPECT_EQ(container->m_followPos.front(), newest);
  for (size_t i = 0; i < container->m_followItems.size(); ++i) {
    HostageBase* f = container->m_followItems[i].Get();
    // Follower i belongs at point (i + 1) * 10. At 0.05 per point that is x = 1.5 for the first
    // and 1.0 for the second, give or take the small distance at which they stop.
    const Vec3 spot = container->m_followPos[(i + 1) * 10];
    EXPECT_LT(glm::length(f->transform().position() - spot), 0.21f) << i;
  }
  EXPECT_NEAR(container->m_followItems[0]->transform().position().x, 2 - 10 * 0.05f, 0.21f);
}

TEST_F(PlayerContainerTest, ThirtyFollowersStretchTheTrailTo311Points) {
  // Loading a follower also enters it in the container's list, as the count below shows.
  for (int i = 0; i < 30; ++i) HostageBase::LoadFollowHostage(HostageType::normal, Vec3(0));
  ASSERT_EQ(container->GetFollowerNumber(), 30);
  Walk(5, 0.1f);
  EXPECT_EQ(container->m_followPos.size(), 306u);
  // The trail grows one point a step from 301 to 306, then would reach 326, but stops at 311. The
  // thirtieth follower's place is index 300, so it still fits.
  Walk(20, 0.1f);
  EXPECT_EQ(container->m_followPos.size(), 311u);
  EXPECT_NEAR(container->m_followPos.front().x, 2.5f, 1e-4f);
  EXPECT_EQ(container->GetSkillFollowPos(), container->m_followPos[10]);
}

TEST_F(PlayerContainerTest, SendingHomeAlongOnePathStopsEarlyWithoutRescuedSlimes) {
  engine::Prefs::SetString("HOSTAGE_LEVEL_INFO", "4,");
  HostageBase* worker = HostageBase::LoadFollowHostage(HostageType::buildingWorker, Vec3(0));
  ASSERT_NE(worker, nullptr);
  // With only a builder following, this form returns before it touches the pocket or the key, so
  // the stored "4," survives for the load below.
  container->SendFollowerToMerge(std::vector<Vec3>{{0, 0, 10}});
  EXPECT_EQ(container->GetFollowerNumber(), 1) << "a builder is no slime to send";
  EXPECT_EQ(Stored(), "4,");
  EXPECT_TRUE(Pocket().empty());

  container->LoadFollower();  // a level-4 slime joins
  // The new slime is added behind the builder, and the Ref follows it after it has left the list.
  engine::Ref<HostageBase> slime = container->m_followItems.back();
  // Two legs of 5 units make the walk 10 long. The books are settled at once: the slime leaves the
  // list, its level goes to the pocket and the key is emptied while it is still walking.
  container->SendFollowerToMerge(std::vector<Vec3>{{0, 0, 5}, {5, 0, 5}});
  EXPECT_EQ(container->GetFollowerNumber(), 1);
  EXPECT_EQ(Pocket(), (std::vector<int>{4}));
  EXPECT_EQ(Stored(), "");
  // It walks the 10 units at 5 per second, then goes.
  StepSeconds(1.0);
  ASSERT_TRUE(slime);
  EXPECT_TRUE(slime->mIsMoving);
  StepSeconds(1.2);
  EXPECT_FALSE(slime);
}

TEST_F(PlayerContainerTest, SendingHomeAlongRandomPathsAlwaysClearsTheKey) {
  engine::Prefs::SetString("HOSTAGE_LEVEL_INFO", "4,");
  HostageBase::LoadFollowHostage(HostageType::buildingWorker, Vec3(0));
  const std::vector<std::vector<Vec3>> paths{{{0, 0, 5}}, {{5, 0, 0}}};
  // Unlike the single-path form, this one empties the key even though there is no slime to send.
  container->SendFollowerToMerge(paths);
  EXPECT_EQ(Stored(), "") << "no early stop";
  EXPECT_TRUE(Pocket().empty());

  engine::Prefs::SetString("HOSTAGE_LEVEL_INFO", "2,6,");
  container->LoadFollower();
  // Copied before sending, because that takes the slimes out of the list. The first entry is the
  // builder, who stays.
  std::vector<engine::Ref<HostageBase>> sent(container->m_followItems.begin() + 1, container->m_followItems.end());
  container->SendFollowerToMerge(paths);
  EXPECT_EQ(Pocket(), (std::vector<int>{2, 6}));
  EXPECT_EQ(container->GetFollowerNumber(), 1);
  // Each waits 1 to 3 s before it walks its 5 units (1 s), so all are gone after 4 s.
  StepSeconds(0.9);
  for (auto& s : sent) EXPECT_EQ(s->transform().position(), Vec3(0));
  StepSeconds(3.2);
  for (auto& s : sent) EXPECT_FALSE(s);
}

TEST_F(PlayerContainerTest, CarriedSlimesSurviveAWonChainedStageAndAreLostOnAFail) {
  engine::Prefs::SetString("HOSTAGE_LEVEL_INFO", "2,3,");
  auto* counter = tw->Create("CollectSlimeUI")->AddComponent<CountingSlimeUI>();
  container->LoadFollower();
  // Joins the two carried slimes, so three get saved, but the counter shows 1 because carried ones
  // are not rescues of this stage.
  container->AddSavedHostageSlime(5);
  EXPECT_EQ(counter->shown, (std::vector<int>{1})) << "the counter shows this stage's rescues";
  container->SaveFollower();
  EXPECT_EQ(Stored(), "2,3,5,");

  // The next stage of the chain: carried in, won again with no rescue.
  tw->LoadScene("Stage");
  // The old container and hero belonged to the scene just left, so both are fetched anew before
  // use. The followers then appear without a call to LoadFollower() here.
  container = game::PlayerContainer::Instance();
  ASSERT_NE(container, nullptr);
  hero = MakeHero({0, 0, 0});
  Step();
  EXPECT_EQ(Levels(), (std::vector<int>{2, 3, 5}));
  // Saving again writes the whole list afresh, so carried slimes are neither doubled nor dropped.
  container->SaveFollower();
  EXPECT_EQ(Stored(), "2,3,5,");
  // A failed run: restart and home both clear what was carried.
  container->ClearFollower();
  EXPECT_EQ(Stored(), "");
}

TEST_F(PlayerContainerTest, DeveloperKeysRaiseTheSteeredClassOrHealEveryBody) {
  container->developerKeys = true;
  auto& data = game::GameData::Instance();
  // Press and release are queued for the same frame, so one call counts as one key press and a
  // level rises by exactly one.
  auto press = [&](engine::Key k) {
    world().Service<engine::Input>().Queue(engine::InputCommand::KeyPress(k));
    world().Service<engine::Input>().Queue(engine::InputCommand::KeyRelease(k));
    Step();
  };
  const int master = data.GetRoleLevel(game::RoleClass::Master);
  // The hero is steered here, so the key raises the Master class. Once the Tank is taken over, the
  // same key raises the Tank and leaves Master alone.
  press(engine::Key::Num9);
  EXPECT_EQ(data.GetRoleLevel(game::RoleClass::Master), master + 1);

  FakeEnemy* tank = MakeEnemy("Tank", {0, 0, 3});
  game::PlayerBase* body = TakeOver(tank);
  Step();
  const int before = data.GetRoleLevel(game::RoleType::Tank);
  press(engine::Key::Num9);
  EXPECT_EQ(data.GetRoleLevel(game::RoleType::Tank), before + 1);
  EXPECT_EQ(data.GetRoleLevel(game::RoleClass::Master), master + 1);

  body->SetCurrentHp(1);
  press(engine::Key::Num8);
  EXPECT_EQ(body->CurrentHp(), body->MaxHp());

  // With the switch off the same key must change nothing, so the level stays at the single raise
  // from before.
  container->developerKeys = false;
  press(engine::Key::Num9);
  EXPECT_EQ(data.GetRoleLevel(game::RoleType::Tank), before + 1);
}

}  // namespace
}  // namespace actor_test
