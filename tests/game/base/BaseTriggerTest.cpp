// The hub's floor rings: filling in scaled time, firing once or in a loop, and TriggerOff
// only after a firing.
#include "engine/core/SceneObject.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/base/BaseTrigger.h"
#include "game/base/BaseTriggerNew.h"
#include "game/data/types/GameConstant.h"
#include "tests/support/combat/ActorFixture.h"

namespace actor_test {
namespace {

using engine::Vec3;

// Counts the ring's calls, bound as the scene binds them.
class RingListener : public engine::Component {
 public:
  int on = 0, off = 0;
  void Awake() override {
    RegisterMessage("On", [this](const engine::MessageArg&) { ++on; });
    RegisterMessage("Off", [this](const engine::MessageArg&) { ++off; });
  }
};

// Holds one listener and one player-layer body. Tests build rings at the origin with Ring(), then
// move the body in and out by hand. All rings of a test report to the same listener, so its counts
// are sums over them.
class BaseTriggerTest : public ActorFixture {
 protected:
  void SetUp() override {
    ActorFixture::SetUp();
    listener = world().CreateObject("Listener")->AddComponent<RingListener>();
    toucher = world().CreateObject("Toucher");
    toucher->SetLayer(game::GameConstant::LayerMask_Player());
    toucher->transform().SetPosition(kAway);
    toucher->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    // Kinematic, so the body stays where a test puts it instead of falling or being pushed.
    toucher->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  }
  template <class R>
  R* Ring(bool loop = false, bool instant = false) {
    // Built inactive so that the collider, bindings and flags are all in place before the ring
    // goes live.
    engine::SceneObject* go = world().CreateObjectInactive("Ring");
    auto* col = go->AddComponent<engine::SphereCollider>();
    col->SetRadius(1.5f);
    col->SetIsTrigger(true);
    auto* ring = go->AddComponent<R>();
    // The strings must match the names RingListener registers, or the counters stay at zero.
    ring->Triggered = {{&listener->object(), "On"}};
    ring->TriggerOff = {{&listener->object(), "Off"}};
    // Only BaseTrigger gets discs and flags here. For another ring type the branch is discarded at
    // compile time, so loop and instant have no effect on it.
    if constexpr (std::is_same_v<R, game::BaseTrigger>) {
      engine::SceneObject* disc = world().CreateObject("Fill", &go->transform());
      disc->AddComponent<engine::MeshFilter>();
      ring->FillMeshRender = disc->AddComponent<engine::MeshRenderer>();
      ring->insideCircle = disc;
      ring->outCircle = world().CreateObject("Out", &go->transform());
      ring->canLoopTrigger = loop;
      ring->IsInstantTrigger = instant;
    }
    go->SetActive(true);
    Step();
    return ring;
  }
  void Enter() { toucher->transform().SetPosition(Vec3(0)); }
  void Leave() { toucher->transform().SetPosition(kAway); }
  // Reads the fill from the ring's material; -1 means the property was not set, which no real fill
  // share can be mistaken for.
  float Fill(game::BaseTrigger* r) { return r->FillMeshRender->material.GetFloat(game::BaseTrigger::kFillProperty, -1); }

  static constexpr Vec3 kAway{0, 0, 40};
  RingListener* listener = nullptr;
  engine::SceneObject* toucher = nullptr;
};

TEST_F(BaseTriggerTest, TheFillRunsInScaledTimeAndLeavingEarlyRestartsItFromEmpty) {
  auto* ring = Ring<game::BaseTrigger>();
  Enter();
  StepSeconds(1.0);
  // A full fill takes 1.5 s, so one second inside shows about 0.67.
  EXPECT_NEAR(Fill(ring), 1.0f / 1.5f, 0.05f);
  EXPECT_TRUE(ring->IsInTrigger());
  Leave();
  StepSeconds(0.2);
  EXPECT_EQ(listener->off, 0) << "no TriggerOff without a firing";
  Enter();
  // Had the first second been kept, the total would be 2.2 s and the ring would have fired by now.
  // From empty, 1.2 s falls short and the next 0.4 s passes 1.5.
  StepSeconds(1.2);
  EXPECT_EQ(listener->on, 0) << "the fill restarted from empty";
  StepSeconds(0.4);
  EXPECT_EQ(listener->on, 1);
  EXPECT_TRUE(ring->IsTriggered());
  StepSeconds(3);
  EXPECT_EQ(listener->on, 1) << "a plain ring fires once until left";
  Leave();
  StepSeconds(0.1);
  EXPECT_EQ(listener->off, 1);
  EXPECT_FALSE(ring->IsTriggered());
  EXPECT_FALSE(ring->insideCircle->activeSelf()) << "a ring left after firing empties at once";
}

TEST_F(BaseTriggerTest, ALoopingRingFiresEveryFillAndStillClosesOnExit) {
  auto* ring = Ring<game::BaseTrigger>(true);
  Enter();
  // Fills complete at 1.5, 3.0 and 4.5 s, which makes three firings and leaves the fourth fill
  // barely begun.
  StepSeconds(4.6);
  EXPECT_EQ(listener->on, 3);
  // A looping ring does not stay triggered between fills, yet leaving must still send TriggerOff
  // for the earlier firings.
  EXPECT_FALSE(ring->IsTriggered());
  Leave();
  StepSeconds(0.1);
  EXPECT_EQ(listener->off, 1);
}

TEST_F(BaseTriggerTest, InstantRingsFireOnEntryAndCloseOnlyAfterFiring) {
  auto* ring = Ring<game::BaseTrigger>(false, true);
  auto* fresh = Ring<game::BaseTriggerNew>();
  // Ten units apart, the two 1.5 unit rings cannot both hold the 0.3 unit body, so each change in
  // the counts belongs to one ring.
  fresh->object().transform().SetPosition(Vec3(0, 0, 10));
  Step();
  Enter();
  Step(3);
  EXPECT_EQ(listener->on, 1);
  EXPECT_TRUE(ring->IsTriggered());
  toucher->transform().SetPosition(Vec3(0, 0, 10));  // out of one, into the other
  Step(3);
  EXPECT_EQ(listener->off, 1);
  EXPECT_EQ(listener->on, 2);
  EXPECT_TRUE(fresh->IsTriggered());
  Leave();
  Step(3);
  EXPECT_EQ(listener->off, 2);
  EXPECT_FALSE(fresh->IsInTrigger());
}

TEST_F(BaseTriggerTest, ALockedRingIgnoresThePlayer) {
  // An instant ring would fire on entry, so a zero count after three steps can only come from the
  // lock.
  auto* ring = Ring<game::BaseTrigger>(false, true);
  ring->LockTrigger();
  Enter();
  Step(3);
  EXPECT_EQ(listener->on, 0);
  EXPECT_FALSE(ring->outCircle->activeSelf());
  // The body leaves before the unlock, so the firing checked below comes from a fresh entry.
  Leave();
  Step();
  ring->UnlockTrigger();
  EXPECT_TRUE(ring->outCircle->activeSelf());
  Enter();
  Step(3);
  EXPECT_EQ(listener->on, 1);
}

}  // namespace
}  // namespace actor_test
