// Bodies, triggers and contacts stepped through the world's fixed steps.
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/IPhysicsListener.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Builds small scenes out of bodies, colliders and triggers, advances them in 0.02 s steps and
// compares positions, velocities, callbacks and query results with values worked out by hand.
// Fixture tests start from an empty scene, create objects, step, then assert, so each expectation
// depends on the steps taken before it. Recorder components write their callbacks into one shared
// log, which makes the order of delivery across objects checkable. The determinism check stands
// apart: it builds its own world twice and compares the final poses. Layer collision settings are
// shared by the whole process and are put back after each fixture test.
struct Recorder : Component, IPhysicsListener {
  // Borrowed from the test, which must keep the vector alive while the scene steps. Null turns
  // logging off, but collisions are still collected.
  std::vector<std::string>* log = nullptr;
  std::vector<Collision> collisions;
  std::function<void(Collider&)> onEnter;
  // Puts the receiver first and the other side last: the zone hearing the mover arrive gives
  // "Zone:enter:Mover".
  std::string Tag(const char* what, Collider& c) { return object().name() + ":" + what + ":" + c.object().name(); }
  void OnTriggerEnter(Collider& c) override {
    if (log) log->push_back(Tag("enter", c));
    // Runs after the log entry is written, so the entry survives even when the hook destroys this
    // object.
    if (onEnter) onEnter(c);
  }
  void OnTriggerStay(Collider& c) override {
    if (log) log->push_back(Tag("stay", c));
  }
  void OnTriggerExit(Collider& c) override {
    if (log) log->push_back(Tag("exit", c));
  }
  void OnCollisionEnter(const Collision& c) override {
    // Kept by value so that a test can examine the contact after stepping has finished.
    collisions.push_back(c);
    if (log) log->push_back(object().name() + ":collide:" + c.collider->object().name());
  }
};

class SimFixture : public ::testing::Test {
 protected:
  // The options are filled in by a lambda called on the spot, because a member initializer needs a
  // single expression. At 0.02 s per frame, Step(50) covers one second.
  TestWorld tw{[] {
    testing_support::TestWorldOptions o;
    o.frameSeconds = 0.02;  // one fixed step per frame
    return o;
  }()};
  void SetUp() override { tw.LoadScene("Sim", [](World&, Scene&) {}); }
  // The matrix is static state: without this reset, a layer pair ignored in one test would still
  // be ignored in the next.
  void TearDown() override { Physics::ResetLayerCollisionMatrix(); }

  // The box is 1 high and centred at -0.5, so its top lies at y = 0 and resting heights can be
  // read directly: a unit cube rests at 0.5.
  BoxCollider* Floor() {
    SceneObject* f = tw.Create("Floor");
    f->SetLayer(Layers::kGround);
    f->transform().SetPosition({0, -0.5f, 0});
    auto* b = f->AddComponent<BoxCollider>();
    b->SetSize({40, 1, 40});
    return b;
  }
};

TEST_F(SimFixture, KinematicDynamicSwitch) {
  SceneObject* o = tw.Create("Body");
  o->transform().SetPosition({0, 10, 0});
  auto* rb = o->AddComponent<Rigidbody>();
  o->AddComponent<SphereCollider>();
  rb->SetIsKinematic(true);
  tw.Step(10);
  // Exact equality is intended: a kinematic body is not integrated, so not even a rounding
  // difference may appear.
  EXPECT_EQ(o->transform().position().y, 10.0f);
  EXPECT_EQ(rb->velocity(), Vec3(0));

  rb->SetIsKinematic(false);
  tw.Step(10);
  float y = o->transform().position().y;
  // Ten steps are 0.2 s of free fall: about 0.2 m down and about 2 m/s, so both limits leave a
  // wide margin.
  EXPECT_LT(y, 9.9f);
  EXPECT_LT(rb->velocity().y, -1.0f);

  rb->SetIsKinematic(true);
  tw.Step(10);
  // The fall speed gathered while dynamic must not move the body once it is kinematic again.
  EXPECT_EQ(o->transform().position().y, y);
  // A kinematic body follows its transform.
  o->transform().SetPosition({3, 3, 3});
  tw.Step();
  EXPECT_EQ(o->transform().position(), Vec3(3, 3, 3));
  // The ray goes down through x = 3, z = 3, which shows that the collider moved along with the
  // transform.
  EXPECT_TRUE(Physics::Raycast({3, 10, 3}, {0, -1, 0}, 20));
  // Gravity off keeps a dynamic body where it is.
  rb->SetUseGravity(false);
  rb->SetIsKinematic(false);
  tw.Step(10);
  // The jump to x = 3 within one step amounts to 150 m/s. Staying exactly in place shows that
  // neither this speed nor the earlier fall carries over into the dynamic body.
  EXPECT_EQ(o->transform().position(), Vec3(3, 3, 3));
}

// Moving a mesh's vertices in place: queries see the new surface at once, a body asleep on
// the old one wakes and falls through where it opened, and unmoved vertices change nothing.
TEST_F(SimFixture, MeshVerticesMoveInPlaceAndWakeWhatRestsOnThem) {
  SceneObject* mo = tw.Create("Floor");
  // A layer of its own lets the rays below mask out the box and hit only the mesh, through 1u <<
  // 6.
  mo->SetLayer(6);
  mo->transform().SetPosition({0, 0, 80});
  auto* mesh = mo->AddComponent<MeshCollider>();
  // Two squares side by side: x -5..0 and 0..5.
  std::vector<Vec3> v{{-5, 0, -5}, {0, 0, -5}, {0, 0, 5}, {-5, 0, 5}, {5, 0, -5}, {5, 0, 5}};
  // Vertices 1 and 2 lie on the seam and belong to both squares. The winding makes the faces point
  // up: for 0, 2, 1 the edges (5, 0, 10) and (5, 0, 0) have a cross product along +y.
  mesh->SetMesh(v, {0, 2, 1, 0, 3, 2, 1, 5, 4, 1, 2, 5});
  SceneObject* box = tw.Create("Box");
  box->transform().SetPosition({2, 0.5f, 80});
  box->AddComponent<BoxCollider>();
  auto* rb = box->AddComponent<Rigidbody>();
  tw.StepSeconds(4);
  // The wake-up check further down means nothing unless the box has really fallen asleep first.
  ASSERT_TRUE(rb->IsSleeping());
  ASSERT_NEAR(box->transform().position().y, 0.5f, 0.05f);
  // Passing identical positions must count as no change, so the sleeping box stays asleep through
  // the next step.
  mesh->UpdateVertices(v);
  tw.Step();
  EXPECT_TRUE(rb->IsSleeping());
  // The right square folds away under the box: its far edge moves onto the seam.
  v[4] = {0.01f, 0, -5};
  // The far edge stops at 0.01 instead of 0, so the right triangles keep a sliver of area. The box
  // covers x 1.5 to 2.5 and has nothing left beneath it.
  v[5] = {0.01f, 0, 5};
  mesh->UpdateVertices(v);
  // No step lies between the update and these rays, so the query shape itself must already have
  // changed. The ray at x = -2 shows that the left square is still there.
  EXPECT_FALSE(Physics::Raycast({2, 3, 80}, {0, -1, 0}, 10, 1u << 6));
  EXPECT_TRUE(Physics::Raycast({-2, 3, 80}, {0, -1, 0}, 10, 1u << 6));
  tw.StepSeconds(1);
  EXPECT_LT(box->transform().position().y, -1);
}

TEST_F(SimFixture, BodyDrivenByVelocityStopsAtWall) {
  Floor();
  SceneObject* wall = tw.Create("Wall");
  wall->SetLayer(Layers::kWall);
  wall->transform().SetPosition({3, 1, 0});
  wall->AddComponent<BoxCollider>()->SetSize({0.5f, 2, 6});

  SceneObject* p = tw.Create("Player");
  p->SetLayer(Layers::kPlayer);
  p->transform().SetPosition({0, 0.5f, 0});
  auto* rb = p->AddComponent<Rigidbody>();
  // Without frozen rotation the capsule could tip over, and its distance from the wall would no
  // longer be its radius.
  rb->SetConstraints(kFreezeRotation);
  p->AddComponent<CapsuleCollider>()->SetHeight(1);

  struct Driver : Component {
    Rigidbody* rb;
    // Only x is forced. Passing the current y velocity back leaves gravity working on the body.
    void FixedUpdate() override { rb->SetVelocity({5, rb->velocity().y, 0}); }
  };
  // The pointer has no initial value, so it must be set before the first step runs FixedUpdate.
  p->AddComponent<Driver>()->rb = rb;
  tw.StepSeconds(2);
  float x = p->transform().position().x;
  // The wall's near face is at 3 - 0.25 = 2.75 and the capsule radius is 0.5, so the centre should
  // stop at about 2.25. Unhindered, 5 m/s for 2 s would carry it 10 m.
  EXPECT_LT(x, 3 - 0.25f - 0.5f + 0.05f);
  EXPECT_GT(x, 3 - 0.25f - 0.5f - 0.1f);

  // Ignoring Player against Wall lets it through.
  Physics::IgnoreLayerCollision(Layers::kPlayer, Layers::kWall);
  tw.StepSeconds(1);
  // The wall's far face is at 3.25, so a centre beyond 4 is fully through.
  EXPECT_GT(p->transform().position().x, 4.0f);
}

TEST_F(SimFixture, TriggerEnterStayExitAndReEntry) {
  std::vector<std::string> log;
  SceneObject* zone = tw.Create("Zone");
  auto* zc = zone->AddComponent<BoxCollider>();
  zc->SetSize({2, 2, 2});
  zc->SetIsTrigger(true);
  zone->AddComponent<Recorder>()->log = &log;

  SceneObject* mover = tw.Create("Mover");
  mover->transform().SetPosition({5, 0, 0});
  // One body in the pair is enough for trigger events, and a kinematic one stays wherever the test
  // puts it.
  mover->AddComponent<Rigidbody>()->SetIsKinematic(true);
  mover->AddComponent<SphereCollider>();
  mover->AddComponent<Recorder>()->log = &log;

  // Teleports the mover and then steps; the steps after the first see an unchanged overlap and so
  // yield stays.
  auto at = [&](float x, int steps = 1) {
    mover->transform().SetPosition({x, 0, 0});
    tw.Step(steps);
  };
  at(5);
  EXPECT_TRUE(log.empty());
  at(0, 3);
  at(5);
  at(0.5f);
  // The zone reaches x = 1 and the sphere has radius 0.5. Three steps at 0 give one enter and two
  // stays, 5 gives the exit, and 0.5 overlaps again. In each pair of entries the zone hears first.
  EXPECT_EQ(log, (std::vector<std::string>{"Zone:enter:Mover", "Mover:enter:Zone", "Zone:stay:Mover", "Mover:stay:Zone",
                                           "Zone:stay:Mover", "Mover:stay:Zone", "Zone:exit:Mover", "Mover:exit:Zone",
                                           "Zone:enter:Mover", "Mover:enter:Zone"}));

  // Disabling forgets the pair quietly; enabling while overlapping enters again.
  log.clear();
  // No exit is sent on disabling, so code that counts enters and exits cannot rely on them
  // balancing.
  zc->SetEnabled(false);
  tw.Step(2);
  EXPECT_TRUE(log.empty());
  zc->SetEnabled(true);
  tw.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Zone:enter:Mover", "Mover:enter:Zone"}));

  // The same for an object deactivated and activated inside the zone.
  log.clear();
  mover->SetActive(false);
  tw.Step();
  mover->SetActive(true);
  tw.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Zone:enter:Mover", "Mover:enter:Zone"}));

  // Turning the trigger solid ends the trigger pair.
  log.clear();
  zc->SetIsTrigger(false);
  tw.Step();
  ASSERT_FALSE(log.empty());
  // Unlike disabling, a change to solid does report an exit. Only the first entry is checked here.
  EXPECT_EQ(log[0], "Zone:exit:Mover");
}

// Both spheres sit at the origin and overlap, so the silence comes from the missing Rigidbody and
// not from distance.
TEST_F(SimFixture, TriggersWithoutABodyOnEitherSideStayQuiet) {
  std::vector<std::string> log;
  SceneObject* zone = tw.Create("Zone");
  auto* zc = zone->AddComponent<SphereCollider>();
  zc->SetIsTrigger(true);
  zone->AddComponent<Recorder>()->log = &log;
  tw.Create("Static")->AddComponent<SphereCollider>();
  tw.Step(3);
  EXPECT_TRUE(log.empty());
}

TEST_F(SimFixture, DestroyingOrDeactivatingDuringCallbacksIsSafe) {
  std::vector<std::string> log;
  SceneObject* zone = tw.Create("Zone");
  auto* zc = zone->AddComponent<BoxCollider>();
  zc->SetSize({4, 4, 4});
  zc->SetIsTrigger(true);
  auto* rec = zone->AddComponent<Recorder>();
  rec->log = &log;
  std::vector<SceneObject*> movers;
  for (int i = 0; i < 3; ++i) {
    SceneObject* m = tw.Create(fmt::format("M{}", i));
    // Centres at 0, 0.5 and 1 with radius 0.2 are inside the zone, which reaches 2, so the three
    // movers would enter in the same step.
    m->transform().SetPosition({static_cast<float>(i) * 0.5f, 0, 0});
    m->AddComponent<Rigidbody>()->SetIsKinematic(true);
    m->AddComponent<SphereCollider>()->SetRadius(0.2f);
    m->AddComponent<Recorder>()->log = &log;
    movers.push_back(m);
  }
  // The first enter destroys the second mover and deactivates the third.
  rec->onEnter = [&](Collider& c) {
    // The two later enters are already due in this step when the hook runs. They must be dropped,
    // or callbacks would reach a destroyed and an inactive object.
    if (&c.object() == movers[0]) {
      tw->Destroy(movers[1]);
      movers[2]->SetActive(false);
    }
  };
  tw.Step();
  // M0 itself was left alone, so its own half of the pair is still delivered after the hook
  // returns.
  EXPECT_EQ(log, (std::vector<std::string>{"Zone:enter:M0", "M0:enter:Zone"}));
  log.clear();
  tw.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Zone:stay:M0", "M0:stay:Zone"}));
  // Destroying the zone itself inside its callback.
  log.clear();
  rec->onEnter = nullptr;
  movers[2]->SetActive(true);
  rec->onEnter = [&](Collider&) { tw->Destroy(zone); };
  tw.Step(3);
  // The zone dies after its own entry is logged, so M2 never hears about it. M0 gets no further
  // stay, and no exits follow in the remaining steps.
  EXPECT_EQ(log, (std::vector<std::string>{"Zone:enter:M2"}));
}

TEST_F(SimFixture, CollisionEnterReportsPointNormalAndImpulse) {
  BoxCollider* floor = Floor();
  auto* floorRec = floor->object().AddComponent<Recorder>();
  SceneObject* ball = tw.Create("Ball");
  // Placed at x = 1 and not at the floor's origin, so a contact point wrongly taken from the
  // floor's centre would show up.
  ball->transform().SetPosition({1, 2, 0});
  auto* rb = ball->AddComponent<Rigidbody>();
  rb->SetMass(2);
  ball->AddComponent<SphereCollider>();
  auto* rec = ball->AddComponent<Recorder>();
  tw.StepSeconds(1.5);
  // The ball lands after roughly 0.55 s and lies on the floor for the rest of the time; that
  // lasting contact must not produce a second enter.
  ASSERT_EQ(rec->collisions.size(), 1u);
  const Collision& c = rec->collisions[0];
  EXPECT_EQ(c.collider, floor);
  // The floor has no Rigidbody, so the ball is told null, while the floor's own record names the
  // ball's body.
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_EQ(&c.gameObject(), &floor->object());
  EXPECT_NEAR(c.contact.point.y, 0, 0.05f);
  EXPECT_NEAR(c.contact.point.x, 1, 0.05f);
  // The normal points towards the object receiving the callback: up for the ball, down for the
  // floor.
  EXPECT_NEAR(glm::length(c.contact.normal - Vec3(0, 1, 0)), 0, 1e-3f);
  // Falling 1.5 m: about 5.4 m/s on 2 kg.
  EXPECT_GT(c.impulse.y, 5.0f);
  // The expected impulse is about 2 * 5.4 = 10.8; the limits leave room for the solver and the
  // step size.
  EXPECT_LT(c.impulse.y, 15.0f);
  ASSERT_EQ(floorRec->collisions.size(), 1u);
  EXPECT_EQ(floorRec->collisions[0].rigidbody, rb);
  EXPECT_NEAR(floorRec->collisions[0].contact.normal.y, -1, 1e-3f);
  // Both sides describe the same hit, so the impulses are equal and opposite.
  EXPECT_NEAR(floorRec->collisions[0].impulse.y, -c.impulse.y, 1e-4f);
}

// Bodies moved by code touch neither each other nor the static world; a dynamic body still
// collides with them, a trigger still hears them, and a body turned dynamic collides again.
TEST_F(SimFixture, KinematicBodiesMakeNoContactsWithEachOtherOrTheStaticWorld) {
  std::vector<std::string> log;
  auto make = [&](const char* name, Vec3 at, bool kinematic) {
    SceneObject* o = tw.Create(name);
    o->transform().SetPosition(at);
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetIsKinematic(kinematic);
    // Keeps the second body in place once it turns dynamic, so the contacts seen then come from
    // the overlap and not from falling.
    rb->SetUseGravity(false);
    o->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    o->AddComponent<Recorder>()->log = &log;
    return rb;
  };
  SceneObject* wall = tw.Create("Wall");
  wall->transform().SetPosition({0, 0, 0.4f});
  // The wall covers z 0.3 to 0.5 and the cubes reach z = 0.5, so both kinematic bodies overlap it
  // from the start, as they do each other.
  wall->AddComponent<BoxCollider>()->SetSize({4, 1, 0.2f});
  wall->AddComponent<Recorder>()->log = &log;
  make("KinA", {0, 0, 0}, true);
  Rigidbody* b = make("KinB", {0.5f, 0, 0}, true);
  tw.Step(3);
  // The streamed log[0] is evaluated only when the expectation fails, that is, when the log has an
  // entry, so an empty log is never indexed.
  EXPECT_TRUE(log.empty()) << log[0];

  SceneObject* zone = tw.Create("Zone");
  auto* zc = zone->AddComponent<BoxCollider>();
  zc->SetSize({3, 3, 3});
  zc->SetIsTrigger(true);
  tw.Step();
  // The zone carries no Recorder, so only the bodies' side appears. The wall has one but no body,
  // and hears nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"KinA:enter:Zone", "KinB:enter:Zone"}));

  log.clear();
  b->SetIsKinematic(false);
  tw.Step();
  // Searches for the entries instead of comparing the whole log, since the order and any further
  // contacts are not part of what is checked.
  EXPECT_NE(std::find(log.begin(), log.end(), "KinB:collide:KinA"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "KinB:collide:Wall"), log.end());
}

// A body moved by code answers the velocity of its last step, whenever it is read, and pushes
// a dynamic body it runs into at that velocity.
TEST_F(SimFixture, AKinematicBodyAnswersTheVelocityOfItsLastStepAndPushesWithIt) {
  Physics::SetGravity({0, 0, 0});
  SceneObject* mover = tw.Create("Mover");
  auto* rb = mover->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  mover->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
  tw.Step();
  EXPECT_EQ(rb->velocity(), Vec3(0));

  mover->transform().SetPosition({0.1f, 0, 0});
  tw.Step();
  // 0.1 m in 0.02 s is 5 m/s.
  EXPECT_NEAR(rb->velocity().x, 5, 1e-4f);
  // Moved again between steps: still the velocity of the step.
  mover->transform().SetPosition({3, 0, 0});
  // Hands the new transform to physics without a step. A velocity taken from this jump would read
  // (3 - 0.1) / 0.02 = 145 m/s.
  Physics::SyncTransforms();
  EXPECT_NEAR(rb->velocity().x, 5, 1e-4f);
  // Two steps unread: the later one counts (3 -> 3.04 -> 3.02).
  mover->transform().SetPosition({3.04f, 0, 0});
  tw.Step();
  mover->transform().SetPosition({3.02f, 0, 0});
  mover->transform().SetEulerAngles({0, 90, 0});
  tw.Step();
  EXPECT_NEAR(rb->velocity().x, -1, 1e-3f);
  // A quarter turn in one step is about 78.5 rad/s, far above the default cap of 7, so the cap
  // must not apply to motion derived from a kinematic body's transform.
  EXPECT_NEAR(rb->angularVelocity().y, glm::radians(90.0f) / 0.02f, 1e-2f);
  tw.Step();
  // A step without any movement has to clear the velocity, not leave the last one standing.
  EXPECT_NEAR(glm::length(rb->velocity()), 0, 1e-5f);

  // Into a resting crate at 2 m/s: the crate leaves at about the mover's speed, not just
  // pushed out of the overlap (about 0.2 m/s).
  SceneObject* crate = tw.Create("Crate");
  crate->transform().SetPosition({5, 0, 0});
  auto* crateRb = crate->AddComponent<Rigidbody>();
  crate->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
  mover->transform().SetEulerAngles({0, 0, 0});
  for (int i = 0; i < 40; ++i) {
    // Each step advances 0.04 m, which is 2 m/s. The unit cubes touch when the mover reaches x =
    // 4, around the 25th step, and it ends at 4.62, so the crate must be pushed to about 5.62 or
    // beyond.
    mover->transform().SetPosition({3.02f + 0.04f * static_cast<float>(i + 1), 0, 0});
    tw.Step();
  }
  EXPECT_GT(crateRb->velocity().x, 1.5f);
  EXPECT_GT(crate->transform().position().x, 5.5f);
}

TEST_F(SimFixture, DroppedBodyComesToRestAndSleeps) {
  Floor();
  SceneObject* box = tw.Create("Crate");
  box->transform().SetPosition({0, 3, 0});
  box->transform().SetEulerAngles({0, 30, 0});
  auto* rb = box->AddComponent<Rigidbody>();
  box->AddComponent<BoxCollider>();
  EXPECT_FALSE(rb->IsSleeping());
  // Allows up to 10 s of simulated time and stops at the first step where the body sleeps.
  bool slept = tw.StepUntil([&] { return rb->IsSleeping(); }, 500);
  ASSERT_TRUE(slept);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
  EXPECT_LT(rb->speed(), 0.2f);
  // An impulse wakes it.
  rb->AddForce({0, 5, 0}, ForceMode::VelocityChange);
  // Read before any step: adding the force must itself wake the body.
  EXPECT_FALSE(rb->IsSleeping());
  tw.Step(5);
  // 5 m/s for 0.1 s lifts the box by about 0.45 m from its rest at 0.5.
  EXPECT_GT(box->transform().position().y, 0.6f);
}

TEST_F(SimFixture, ForcesImpulsesDragAndAngularCap) {
  Physics::SetGravity({0, 0, 0});
  SceneObject* o = tw.Create("Body");
  auto* rb = o->AddComponent<Rigidbody>();
  rb->SetMass(2);
  o->AddComponent<SphereCollider>();
  EXPECT_EQ(Physics::gravity(), Vec3(0));
  rb->AddForce({4, 0, 0}, ForceMode::Impulse);     // 2 m/s on 2 kg
  rb->AddForce({0, 1, 0}, ForceMode::VelocityChange);
  // Impulses show up in the velocity at once, without a step; the second one adds to the first.
  EXPECT_NEAR(rb->velocity().x, 2, 1e-5f);
  EXPECT_NEAR(rb->velocity().y, 1, 1e-5f);
  tw.Step(50);  // 1 s
  // Reaching the full 2 m also shows that there is no drag by default.
  EXPECT_NEAR(o->transform().position().x, 2, 1e-3f);
  rb->SetDrag(1);
  Vec3 v0 = rb->velocity();
  tw.Step(10);
  // Drag 1 multiplies the velocity by 1 - 1 * 0.02 = 0.98 per step, so 2 m/s becomes about 1.63
  // after ten steps.
  EXPECT_NEAR(rb->velocity().x, v0.x * std::pow(0.98f, 10.0f), 1e-3f);
  // Angular velocity is capped at the maximum (7 rad/s by default).
  rb->SetAngularVelocity({0, 100, 0});
  // The clamp happens in the setter, since no step has run yet.
  EXPECT_NEAR(glm::length(rb->angularVelocity()), Rigidbody::kDefaultMaxAngularVelocity, 1e-4f);
  // The cap has to be raised first, or the 40 set next would be cut to 7.
  rb->SetMaxAngularVelocity(50);
  rb->SetAngularVelocity({0, 40, 0});
  tw.Step();
  // The default angular drag of 0.05 takes a thousandth off per step: 40 becomes 39.96.
  EXPECT_NEAR(rb->angularVelocity().y, 40 * (1 - 0.05f * 0.02f), 1e-2f);
  // Continuous force: F/m * t.
  rb->SetDrag(0);
  rb->SetVelocity(Vec3(0));
  for (int i = 0; i < 50; ++i) {
    // A force acts for one step only and is added again each time: 2 / 2 * 0.02 = 0.02 m/s per
    // step, or 1 m/s after fifty.
    rb->AddForce({0, 0, 2}, ForceMode::Force);
    tw.Step();
  }
  EXPECT_NEAR(rb->velocity().z, 1, 1e-3f);
}

// A scripted pile: the same steps twice give the same bits.
std::vector<float> RunPile(int steps) {
  testing_support::TestWorldOptions opt;
  opt.frameSeconds = 0.02;
  TestWorld tw(opt);
  std::vector<Rigidbody*> bodies;
  tw.LoadScene("Pile", [&](World& w, Scene&) {
    SceneObject* f = w.CreateObject("Floor");
    f->transform().SetPosition({0, -0.5f, 0});
    f->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    for (int i = 0; i < 24; ++i) {
      SceneObject* o = w.CreateObject(fmt::format("B{}", i));
      // The remainders by 4 and 3 stagger the columns and the 0.6 spacing stacks them from 1.0 to
      // 14.8, so bodies strike one another off centre and the pile gets many varied contacts.
      o->transform().SetPosition({(i % 4) * 0.45f - 0.7f, 1.0f + i * 0.6f, (i % 3) * 0.4f - 0.4f});
      o->transform().SetEulerAngles({i * 7.0f, i * 13.0f, 0});
      auto* rb = o->AddComponent<Rigidbody>();
      if (i % 2) o->AddComponent<BoxCollider>()->SetSize({0.5f, 0.4f, 0.6f});
      else o->AddComponent<SphereCollider>()->SetRadius(0.3f);
      rb->SetDrag(0.1f);
      bodies.push_back(rb);
    }
  });
  // A second single load starts the simulation afresh; the run must not notice.
  tw.LoadScene("Pile");
  // The pointers collected so far may belong to the scene just replaced. The list is gathered
  // anew, and its order decides which bodies are disturbed below.
  bodies.clear();
  for (auto* rb : tw->FindObjectsOfType<Rigidbody>()) bodies.push_back(rb);
  for (int s = 0; s < steps; ++s) {
    // A push at step 40 and a kinematic spell from step 60 to 90 bring waking and switching of
    // modes into the comparison, not just free settling.
    if (s == 40) bodies[3]->AddForce({3, 4, 0}, ForceMode::VelocityChange);
    if (s == 60) bodies[7]->SetIsKinematic(true);
    if (s == 90) bodies[7]->SetIsKinematic(false);
    tw.Step();
  }
  std::vector<float> out;
  for (auto* rb : bodies) {
    Vec3 p = rb->transform().position();
    Quat q = rb->transform().rotation();
    out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  return out;
}

TEST(PhysicsDeterminism, SameScriptedRunTwiceGivesTheSameBits) {
  auto a = RunPile(200);
  auto b = RunPile(200);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  // Compares bytes, which is stricter than ==: 0.0 and -0.0 would differ. The size check above
  // keeps memcmp inside both buffers, and the non-empty check keeps it from passing on nothing.
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

}  // namespace

namespace {

TEST_F(SimFixture, BodyAddedToAnObjectWithCollidersTakesThemAndGivesThemBack) {
  Floor();
  SceneObject* enemy = tw.Create("Enemy");
  enemy->SetLayer(Layers::kEnemy);
  enemy->transform().SetPosition({0, 2, 0});
  auto* col = enemy->AddComponent<CapsuleCollider>();
  col->SetHeight(1);
  SceneObject* hand = tw.Create("Hand", &enemy->transform());
  hand->transform().SetLocalPosition({1, 0, 0});
  auto* handCol = hand->AddComponent<SphereCollider>();
  handCol->SetRadius(0.2f);
  tw.Step();
  EXPECT_EQ(col->attachedRigidbody(), nullptr);
  // With colliders but no body the object is static, so gravity does not touch it.
  EXPECT_EQ(enemy->transform().position().y, 2.0f);

  auto* rb = enemy->AddComponent<Rigidbody>();
  rb->SetDrag(0.8f);
  rb->SetAngularDrag(0.1f);
  rb->AddForce({0, 0, 3}, ForceMode::VelocityChange);
  tw.Step();
  EXPECT_EQ(col->attachedRigidbody(), rb);
  // The new body also takes over the collider on the child object, not only the one beside it.
  EXPECT_EQ(handCol->attachedRigidbody(), rb);
  ASSERT_TRUE(tw.StepUntil([&] { return rb->IsSleeping(); }, 600));
  Vec3 rest = enemy->transform().position();
  EXPECT_GT(rest.z, 0.5f);
  EXPECT_LT(rest.y, 1.0f);
  // The hand still rides along, where the body came to rest.
  EXPECT_NEAR(glm::length(handCol->transform().position() - rest), 1.0f, 1e-3f);

  // Destroys only the component; the object and its colliders live on and must go back to being
  // static.
  tw->Destroy(rb);
  tw.Step();
  EXPECT_EQ(col->attachedRigidbody(), nullptr);
  enemy->transform().SetPosition({0, 5, 0});
  tw.Step(10);
  EXPECT_EQ(enemy->transform().position().y, 5.0f);  // static again
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 9, 0}, {0, -1, 0}, hit, 10, Layers::GetMask("Enemy")));
  EXPECT_EQ(hit.collider, col);
  // A capsule of height 1 and radius 0.5 is a sphere, so its top is at 5.5 however the body has
  // tipped, and 9 - 5.5 = 3.5.
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
}

// A body's only collider, set off from its origin (a character's capsule standing on its
// feet): the body rests on the collider's underside, turns with it, and queries find the
// shape where it is drawn, after teleports and turns alike.
TEST_F(SimFixture, ABodyWithOneOffsetColliderRestsTurnsAndIsFoundAtItsShape) {
  Floor();
  struct Case {
    const char* name;
    float top;  // of the shape at rest, above the body's origin
  };
  const Case cases[] = {{"capsule", 2}, {"box", 1}, {"sphere", 1}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i].name);
    // Four units between cases keep a body left over from an earlier one away from the next.
    const float x = static_cast<float>(i) * 4;
    SceneObject* o = tw.Create(cases[i].name);
    o->transform().SetPosition({x, 3, 0});
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetConstraints(kFreezeRotation);
    if (i == 0) {
      auto* c = o->AddComponent<CapsuleCollider>();
      c->SetHeight(2);
      c->SetCenter({0, 1, 0});
    } else if (i == 1) {
      o->AddComponent<BoxCollider>()->SetCenter({0, 0.5f, 0});
    } else {
      o->AddComponent<SphereCollider>()->SetCenter({0, 0.5f, 0});
    }
    ASSERT_TRUE(tw.StepUntil([&] { return rb->IsSleeping(); }, 500));
    // The colliders are centred so that their underside is at the body's origin; resting on the
    // floor therefore puts the origin at 0.
    EXPECT_NEAR(o->transform().position().y, 0, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({x, 5, 0}, {0, -1, 0}, hit, 10));
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_NEAR(hit.point.y, cases[i].top, 0.06f);
    // Probes on both sides of the top surface: one just inside finds exactly this shape, one just
    // above finds nothing.
    EXPECT_EQ(Physics::OverlapSphere({x, cases[i].top - 0.2f, 0}, 0.05f).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere({x, cases[i].top + 0.3f, 0}, 0.05f).empty());

    // Lying on its side in the air: the shape lies beside the origin, not above it.
    rb->SetIsKinematic(true);
    rb->SetPosition({x, 5, 0});
    // MoveRotation takes effect during the step that follows. A quarter turn about z carries +y to
    // -x, so the shape then covers x - top to x.
    rb->MoveRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1)));
    tw.Step();
    EXPECT_EQ(o->transform().position(), Vec3(x, 5, 0));
    EXPECT_EQ(Physics::OverlapSphere({x - cases[i].top + 0.2f, 5, 0}, 0.05f).size(), 1u);
    // This point would be inside the shape had it stayed upright; finding nothing shows that the
    // old pose is gone.
    EXPECT_TRUE(Physics::OverlapSphere({x, 5 + cases[i].top - 0.2f, 0}, 0.05f).empty());

    // Falling again, it keeps its pose about the origin.
    rb->SetIsKinematic(false);
    tw.Step(5);
    // An x that does not shift shows that the pose is kept about the origin and not about the
    // collider's offset centre.
    EXPECT_NEAR(o->transform().position().x, x, 1e-4f);
    EXPECT_LT(o->transform().position().y, 5);
    // The z part of a quaternion for a 90 degree turn about z is sin 45, about 0.707.
    EXPECT_LT(std::abs(o->transform().rotation().z - std::sin(glm::radians(45.0f))), 1e-4f);
  }
}

TEST_F(SimFixture, SetPositionTeleportsAtOnce) {
  SceneObject* o = tw.Create("Body");
  auto* rb = o->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  o->AddComponent<SphereCollider>();
  tw.Step();
  rb->SetPosition({10, 0, 0});
  // No step has run since the call: SetPosition must update the transform and the query shape at
  // once.
  EXPECT_EQ(o->transform().position(), Vec3(10, 0, 0));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({10, 5, 0}, {0, -1, 0}, hit, 10));
  EXPECT_EQ(hit.rigidbody(), rb);
  // A kinematic body moved by MovePosition lands there after the step.
  rb->SetIsKinematic(true);
  rb->MovePosition({12, 0, 0});
  // MovePosition only sets a target, so the transform still reads the old place until the step.
  EXPECT_EQ(o->transform().position(), Vec3(10, 0, 0));
  tw.Step();
  EXPECT_EQ(o->transform().position(), Vec3(12, 0, 0));
}

}  // namespace

namespace {

TEST_F(SimFixture, ScaledObjectsRebuildTheirShapes) {
  SceneObject* o = tw.Create("Grow");
  auto* s = o->AddComponent<SphereCollider>();
  // The collider can be found by queries before the first step.
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  o->transform().SetLocalScale(Vec3(2));
  tw.Step();
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10));
  EXPECT_EQ(hit.collider, s);
  // Scale 2 turns radius 0.5 into 1, so the ray from y = 5 now travels 4 instead of 4.5. The hit
  // still names the same component.
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
}

}  // namespace

namespace {

TEST_F(SimFixture, PrefabDataSetsColliderAndBodyFields) {
  // Created inactive so that the fields are set before the components come into play, as data
  // loading needs.
  SceneObject* o = tw->CreateObjectInactive("FromData");
  LoadContext ctx(tw.world());
  // Adds the component through its registry entry and sends each JSON key through setField, so a
  // key the type does not accept fails by name. ASSERT_NE returns from this lambda only, not from
  // the test.
  auto set = [&](const char* type, const char* json) {
    const ComponentType* t = FieldRegistry::Find(type);
    ASSERT_NE(t, nullptr) << type;
    Component* c = t->add(*o);
    Json j = Json::parse(json);
    for (auto it = j.begin(); it != j.end(); ++it) EXPECT_TRUE(t->setField(*c, it.key(), it.value(), ctx)) << it.key();
  };
  set("Rigidbody", R"({"mass": 3, "drag": 0.8, "angularDrag": 0.1, "useGravity": false, "isKinematic": true,
                       "constraints": 112, "maxAngularVelocity": 20})");
  set("BoxCollider", R"({"center": [0, 1, 0], "size": [2, 2, 2], "isTrigger": true})");
  set("SphereCollider", R"({"radius": 0.25})");
  set("CapsuleCollider", R"({"radius": 0.3, "height": 1.5, "direction": 2})");
  set("MeshCollider", R"({"vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [0, 2, 1]})");
  EXPECT_EQ(ctx.errorCount, 0);
  auto* rb = o->GetComponent<Rigidbody>();
  EXPECT_EQ(rb->mass(), 3);
  EXPECT_TRUE(rb->isKinematic());
  // Shows that the plain number 112 in the data means exactly the frozen rotation axes.
  EXPECT_EQ(rb->constraints(), static_cast<uint32_t>(kFreezeRotation));
  EXPECT_EQ(rb->maxAngularVelocity(), 20);
  EXPECT_EQ(o->GetComponent<BoxCollider>()->center(), Vec3(0, 1, 0));
  EXPECT_TRUE(o->GetComponent<BoxCollider>()->isTrigger());
  EXPECT_EQ(o->GetComponent<CapsuleCollider>()->direction(), 2);
  o->SetActive(true);
  // The box covers y 0 to 2, so the probe at 1.9 is inside it; the other shapes stay near the
  // origin and cannot reach. Since the box is a trigger, the query has to ask for triggers.
  EXPECT_EQ(Physics::OverlapSphere({0, 1.9f, 0}, 0.05f, kAllLayers, QueryTriggers::Collide).size(), 1u);
}

}  // namespace

namespace {

TEST_F(SimFixture, ChildColliderMovedWithinItsBodyFollows) {
  SceneObject* root = tw.Create("Body");
  auto* rb = root->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  root->AddComponent<SphereCollider>();
  SceneObject* arm = tw.Create("Arm", &root->transform());
  arm->transform().SetLocalPosition({2, 0, 0});
  auto* armCol = arm->AddComponent<SphereCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2, 5, 0}, {0, -1, 0}, hit, 10));
  EXPECT_EQ(hit.collider, armCol);
  arm->transform().SetLocalPosition({0, 0, 2});
  tw.Step();
  // Neither ray passes through the root's own sphere, so a hit can only come from the arm, and a
  // miss here means that its old place was cleared.
  EXPECT_FALSE(Physics::Raycast({2, 5, 0}, {0, -1, 0}, 10));
  ASSERT_TRUE(Physics::Raycast({0, 5, 2}, {0, -1, 0}, hit, 10));
  EXPECT_EQ(hit.collider, armCol);
}

}  // namespace

TEST_F(SimFixture, CorpseLayersTouchOnlyTheGroundWallsAndDefault) {
  // Each row: the layer a falling body is on, whether a floor on `floorLayer` catches it.
  struct Case {
    int bodyLayer, floorLayer;
    bool caught;
  };
  const Case cases[] = {
      {Layers::kCorpse, Layers::kGround, true},       {Layers::kCorpse, Layers::kWall, true},
      {Layers::kCorpse, Layers::kDefault, true},      {Layers::kCorpse, Layers::kEnemy, false},
      {Layers::kCorpse, Layers::kPlayer, false},      {Layers::kCorpse, Layers::kCorpse, false},
      {Layers::kNoCollision, Layers::kGround, false}, {Layers::kNoCollision, Layers::kDefault, false},
      {Layers::kEnemy, Layers::kGround, true},        {Layers::kPlayer, Layers::kEnemy, true},
      // The hub's attackers walk on the mesh and are found by queries only.
      {Layers::NameToLayer("HubAttacker"), Layers::kGround, false}, {Layers::kPlayer, Layers::NameToLayer("HubAttacker"), false},
  };
  // Moves each row 10 units along. The floors are only 2 wide, so bodies left from earlier rows
  // never meet later ones.
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("body {} on floor {}", Layers::LayerToName(c.bodyLayer), Layers::LayerToName(c.floorLayer)));
    SceneObject* floor = tw.Create("Floor");
    floor->SetLayer(c.floorLayer);
    floor->transform().SetPosition({x, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({2, 1, 2});
    SceneObject* body = tw.Create("Body");
    body->SetLayer(c.bodyLayer);
    body->transform().SetPosition({x, 1, 0});
    body->AddComponent<Rigidbody>();
    body->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    x += 10;
    tw.StepSeconds(1.5);
    // A caught body rests at y = 0.25, while one that is let through falls about 11 m in 1.5 s, so
    // -0.5 separates the two clearly.
    EXPECT_EQ(body->transform().position().y > -0.5f, c.caught);
  }
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::kNoCollision, Layers::kNoCollision));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(Layers::kEnemy, Layers::kPlayer));
}

namespace {

// A floor of thin triangles fanned out from a hole, and a ball driven across it as a robot
// drives itself: pressed down and pushed along by setting its velocity each step. Contacts near an edge shared with the next triangle must
// take the floor's normal, not one leaning off the edge, or each step kicks the ball sideways.
TEST_F(SimFixture, ABallDrivenAcrossAFanOfThinTrianglesKeepsItsLine) {
  SceneObject* floor = tw.Create("Floor");
  floor->SetLayer(Layers::kGround);
  auto* mesh = floor->AddComponent<MeshCollider>();
  constexpr int n = 50;
  std::vector<Vec3> v;
  std::vector<int> t;
  for (int i = 0; i < n; ++i) {
    // The inner ring is a circle of radius 1, the rim of the hole.
    const float a = glm::two_pi<float>() * static_cast<float>(i) / n;
    v.push_back({std::cos(a), 0, std::sin(a)});
  }
  for (int i = 0; i < n; ++i) {
    const Vec3 in = v[static_cast<size_t>(i)];
    // Stretches each rim point outwards onto a square of half width 10: (0.8, 0, 0.6) would go to
    // (10, 0, 7.5). On a unit circle the larger coordinate is at least about 0.7, so the division
    // is never by zero.
    v.push_back(in * (10 / std::max(std::fabs(in.x), std::fabs(in.z))));
  }
  for (int i = 0; i < n; ++i) {
    // Wraps the last segment back to vertex 0, which closes the ring.
    const int j = (i + 1) % n;
    // Splits each segment between the rings into two upward-facing triangles. Inner indices run 0
    // to 49 and outer ones 50 to 99, so the last segment gives 49, 50, 99 and 49, 0, 50.
    t.insert(t.end(), {i, n + j, n + i, i, j, n + j});
  }
  mesh->SetMesh(v, t);
  struct Driver : Component {
    Rigidbody* rb = nullptr;
    // Overwrites the whole velocity, so gravity cannot build up and a sideways kick lasts at most
    // until the next step; it shows in the position instead.
    void FixedUpdate() override { rb->SetVelocity({0, -5, 4}); }
  };
  SceneObject* ball = tw.Create("Ball");
  ball->transform().SetPosition({2.5f, 0, -7});
  auto* rb = ball->AddComponent<Rigidbody>();
  rb->SetConstraints(kFreezeRotationX | kFreezeRotationZ);
  auto* s = ball->AddComponent<SphereCollider>();
  s->SetRadius(0.25f);
  // Raises the sphere by its radius so that the body's origin is at the contact height, near y =
  // 0.
  s->SetCenter({0, 0.25f, 0});
  ball->AddComponent<Driver>()->rb = rb;
  float worstSide = 0;
  for (int step = 0; step < 150; ++step) {
    tw.Step();
    // Keeps the largest deviation over the whole run, since a kick to one side could be undone by
    // a later one and not show at the end.
    worstSide = std::max(worstSide, std::fabs(ball->transform().position().x - 2.5f));
  }
  // At 4 m/s for 3 s the ball should get from z = -7 to about 5. Its line at x = 2.5 passes clear
  // of the hole, so it has floor beneath it all the way.
  EXPECT_GT(ball->transform().position().z, -3) << "driven across";
  EXPECT_GT(ball->transform().position().y, -0.15f) << "held up";
  EXPECT_LT(worstSide, 0.05f);
}

}  // namespace
