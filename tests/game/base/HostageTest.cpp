// Rescued slimes: their level in a main stage, the touch that saves them, the face bubble,
// the caged ones and the builder's walk out.
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/base/HostageBuildingWorker.h"
#include "game/base/HostageInCage.h"
#include "game/base/HostageSlime.h"
#include "game/data/save/GameData.h"
#include "game/data/types/GameConstant.h"
#include "game/enemies/PatrolPath.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/Haptics.h"
#include "game/framework/sound/Sound2D.h"
#include "tests/support/combat/ActorFixture.h"

#include <set>

namespace actor_test {
namespace {

using engine::Vec3;
using game::HostageSlime;

// Offers captives built from the real slime prefab, a body to touch them with, and paths to walk.
// Tests that need a particular parent pass it to Captive(); the others share one root made on
// first use.
class HostageTest : public ActorFixture {
 protected:
  HostageSlime* Captive(Vec3 pos, engine::Transform* parent = nullptr) {
    engine::SceneObject* go = game::QuindleUtils::InstantiatePrefab(game::HostageBase::kHostageSlime, &EnsureRoot(parent));
    go->transform().SetPosition(pos);
    return go->GetComponent<HostageSlime>();
  }
  engine::Transform& EnsureRoot(engine::Transform* parent) {
    // A given parent is used as it is and never remembered, so the cached root is only ever the
    // "Captives" object.
    if (parent) return *parent;
    if (!root) root = world().CreateObject("Captives");
    return root->transform();
  }
  // A body on the "Player" layer that the test walks into triggers.
  engine::SceneObject* Toucher(Vec3 pos) {
    engine::SceneObject* go = world().CreateObject("Toucher");
    go->SetLayer(game::GameConstant::LayerMask_Player());
    go->transform().SetPosition(pos);
    go->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    return go;
  }
  // The total covers the whole test so far, so an unchanged count after a second touch means that
  // no new sound started.
  int Plays(std::string_view clip) {
    auto* audio = world().Service<engine::AudioSystem>().recording();
    int n = 0;
    if (audio)
      for (const auto& e : audio->events()) n += e.kind == engine::RecordingAudioBackend::Event::Start && e.clip == clip;
    return n;
  }
  // Nodes are attached in walking order while the path is inactive, so the component finds them
  // all once it goes live.
  engine::SceneObject* Path(std::vector<Vec3> nodes) {
    engine::SceneObject* go = world().CreateObjectInactive("Path");
    for (const Vec3& p : nodes) world().CreateObject("Node", &go->transform())->transform().SetPosition(p);
    go->AddComponent<game::PatrolPath>();
    go->SetActive(true);
    return go;
  }
  engine::SceneObject* root = nullptr;
};

TEST_F(HostageTest, InAMainStageTheLevelIsDrawnUpToTheFarmBuildingLevel) {
  // The building level and the exact set of slime levels it allows: 1 gives only level 1, while 3
  // gives 1, 2 and 3.
  struct Case {
    int building;
    std::set<int> levels;
  } cases[] = {{1, {1}}, {3, {1, 2, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.building);
    game::GameData::Instance().SetMergeBuildingLevel(c.building);
    std::vector<HostageSlime*> slimes;
    tw->LoadScene("MainStage", [&](engine::World&, engine::Scene&) {
      // The slimes are made inside the load callback so that they belong to the main stage. Forty
      // are enough to see every level: with even odds over three levels, the chance of missing one
      // is about 3 in 10 million.
      for (int i = 0; i < 40; ++i) slimes.push_back(Captive(Vec3(i, 0, 0)));
    });
    std::set<int> seen;
    for (HostageSlime* s : slimes) {
      seen.insert(s->SlimeLevel);
      // Only the drawn level's model shows.
      for (size_t m = 0; m < s->levelList.size(); ++m)
        EXPECT_EQ(s->levelList[m]->activeSelf(), static_cast<int>(m) == s->SlimeLevel - 1);
    }
    EXPECT_EQ(seen, c.levels);
    // The root belongs to the scene of this round. Clearing it makes the next round build a new
    // one instead of parenting slimes to a stale pointer.
    root = nullptr;
  }
}

TEST_F(HostageTest, OutsideAMainStageTheGivenLevelStaysAndAnOutOfRangeLevelShowsTheLast) {
  // A building level of 3 would allow other levels in a main stage, so staying at 1 shows that no
  // draw takes place here.
  game::GameData::Instance().SetMergeBuildingLevel(3);
  HostageSlime* s = Captive(Vec3(0));
  EXPECT_EQ(s->SlimeLevel, 1);
  // Drops earlier messages so that the single error counted below comes from the two SetSlimeLevel
  // calls.
  tw->log().Clear();
  s->SetSlimeLevel(25);
  s->SetSlimeLevel(26);
  EXPECT_TRUE(s->levelList.back()->activeSelf());
  EXPECT_FALSE(s->levelList.front()->activeSelf());
  EXPECT_EQ(tw->log().Errors(), 1);
}

TEST_F(HostageTest, ATouchSavesTheSlimeOnceAndAFollowerIsNotSavedAgain) {
  game::Haptics::SetEnabled(true);
  world().CreateObject("App")->AddComponent<game::Sound2D>();
  HostageSlime* waiting = Captive(Vec3(5, 0, 0));
  waiting->SetSlimeLevel(4);
  // The raw pointer dangles once the slime is destroyed, whereas the Ref turns false and can still
  // be tested.
  engine::Ref<HostageSlime> ref(waiting);
  auto* follower = static_cast<HostageSlime*>(game::HostageBase::LoadFollowHostage(game::HostageType::normal, Vec3(-5, 0, 0)));
  Step();
  // Starts far from both slimes and is stepped there once, so the contact comes from the move that
  // follows.
  engine::SceneObject* toucher = Toucher(Vec3(0, 0, 30));
  Step();
  toucher->transform().SetPosition(Vec3(5, 0.4f, 0));
  Step(3);
  EXPECT_FALSE(ref) << "a saved slime is gone at once";
  // The list stores the slime's level, not a count, so one rescue at level 4 leaves a single 4.
  EXPECT_EQ(container->m_savedHostageSlime, std::vector<int>{4});
  EXPECT_EQ(Plays("Audio/hostage"), 1);
  EXPECT_EQ(game::Haptics::Played().back(), game::HapticTypes::MediumImpact);

  // Same approach as for the waiting slime, but the follower must add neither a saved level nor a
  // sound.
  toucher->transform().SetPosition(follower->transform().position() + Vec3(0, 0.4f, 0));
  Step(3);
  EXPECT_EQ(container->m_savedHostageSlime.size(), 1u);
  EXPECT_EQ(Plays("Audio/hostage"), 1);
}

TEST_F(HostageTest, FacesCloseInRealTimeAndTheSharedHideIdCancelsEveryPendingHide) {
  HostageSlime* a = Captive(Vec3(0));
  HostageSlime* b = Captive(Vec3(3, 0, 0));
  Step();
  // The bubble's canvas is the parent of its animator, and its active state is what tells whether
  // a face is on show.
  engine::SceneObject* canvasA = &a->bubbleAnimator->transform().parent()->object();
  ASSERT_FALSE(canvasA->activeSelf());

  a->ShowHappyFace();
  EXPECT_TRUE(canvasA->activeSelf());
  int shown = 0;
  for (auto& f : a->happyFaceList) shown += f->activeSelf();
  EXPECT_EQ(shown, 1);
  game::QuindleUtils::TimeScale(0);  // the bubble runs on real time
  // After 3.2 s the face is on its way out but still active; by 3.7 s the half-second hide has run
  // and the canvas is off.
  StepSeconds(3.2);
  EXPECT_TRUE(canvasA->activeSelf()) << "hide pending for 0.5 s";
  StepSeconds(0.5);
  EXPECT_FALSE(canvasA->activeSelf());

  a->ShowHelpFace();
  EXPECT_TRUE(a->IsShowHelpFace);
  a->HideFace();
  // Must stay below the 0.5 s hide delay, or a's canvas would be gone before b could cancel
  // anything.
  StepSeconds(0.2);
  b->ShowHelpFace();  // cancels a's pending hide too
  StepSeconds(1);
  // 1.2 s after HideFace the canvas would long be off if the hide had survived. Slimes share one
  // hide id, so showing a face on b keeps a's open as well.
  EXPECT_TRUE(canvasA->activeSelf());
  game::QuindleUtils::ResetTimeScale();
}

TEST_F(HostageTest, CagedSlimesCannotBeTouchedUntilTheCageOpens) {
  engine::SceneObject* cage = world().CreateObjectInactive("Cage");
  engine::SceneObject* top = world().CreateObject("Top", &cage->transform());
  engine::SceneObject* fx = world().CreateObject("Fx", &cage->transform());
  fx->SetActive(false);
  engine::SceneObject* slimesRoot = world().CreateObject("Slimes", &cage->transform());
  // The slimes are parented under the cage before it goes live, since the cage collects them from
  // slimesRoot itself.
  HostageSlime* s1 = Captive(Vec3(0), &slimesRoot->transform());
  HostageSlime* s2 = Captive(Vec3(1, 0, 0), &slimesRoot->transform());
  auto* c = cage->AddComponent<game::HostageInCage>();
  c->cageUpGo = top, c->explosionGo = fx, c->slimesRoot = slimesRoot;
  cage->SetActive(true);
  Step();
  ASSERT_EQ(c->hostageSlimes.size(), 2u);
  EXPECT_FALSE(s1->GetComponent<engine::Collider>()->enabled());
  EXPECT_FALSE(s2->GetComponent<engine::Collider>()->enabled());

  // The opening takes effect within the call: colliders, effect and cage top are checked without a
  // step in between.
  cage->SendMessage("Triggered");
  EXPECT_TRUE(s1->GetComponent<engine::Collider>()->enabled());
  EXPECT_TRUE(fx->activeSelf());
  EXPECT_FALSE(top->activeSelf());
}

TEST_F(HostageTest, TheBuilderWalksOutOnceAtFiveUnitsASecond) {
  auto* worker = static_cast<game::HostageBuildingWorker*>(
      game::QuindleUtils::InstantiatePrefab(game::HostageBase::kHostageBuildingWorker)->GetComponent<game::HostageBase>());
  ASSERT_NE(worker, nullptr);
  engine::Ref<game::HostageBase> ref(worker);
  worker->transform().SetPosition(Vec3(-5, 0, 0));
  engine::SceneObject* path = Path({Vec3(0), Vec3(10, 0, 0)});
  // Lies 40 units off along z, so any move towards it would show in the worker's z, which the
  // first path keeps at 0.
  engine::SceneObject* elsewhere = Path({Vec3(0, 0, 40)});
  Step();
  worker->MoveToExitDoor(path->GetComponent<game::PatrolPath>());
  StepSeconds(1);
  // Sent at about x = 0, with 10 units still to go on the first path.
  worker->MoveToExitDoor(elsewhere->GetComponent<game::PatrolPath>());
  StepSeconds(1.5);
  ASSERT_TRUE(ref);
  EXPECT_NEAR(worker->transform().position().z, 0, 0.01f) << "the second release walks nowhere";
  // After 2.5 s at 5 units a second the worker has covered 12.5 units and stands near x = 7.5.
  EXPECT_GT(worker->transform().position().x, 5);
  // Takes the walk to 3.1 s, just past the 3 s needed for 5 units to the first node and 10 to the
  // second, after which the worker is destroyed.
  StepSeconds(0.6);
  EXPECT_FALSE(ref) << "a 15 unit walk takes 3 s";
}

}  // namespace
}  // namespace actor_test
