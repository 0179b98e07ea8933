// The prefab pool: a reused instance equals a fresh one, releases are idempotent and delayed
// like destruction, and an instance that changed shape or died elsewhere is never reused.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/PrefabPool.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::PrefabPool;
using engine::SceneObject;
using engine::Vec3;

// The counters are neither registered fields nor cleared by OnPoolReset. They add up over all the
// lives of one instance, which is how the tests tell a reuse from a new creation.
struct PoolProbe : engine::Component, engine::IPoolReset {
  float speed = 1;
  std::vector<int> list;
  engine::Ref<SceneObject> visual;  // inside the prefab
  int runtime = 0;                  // not registered: cleared by OnPoolReset
  int awakes = 0, starts = 0, enables = 0, resets = 0, respawns = 0;
  void Awake() override { ++awakes; }
  void OnPoolSpawn() override {
    EXPECT_FALSE(object().activeSelf()) << "handed out before it is switched on";
    ++respawns;
  }
  void Start() override { ++starts; }
  void OnEnable() override { ++enables; }
  void OnPoolReset() override {
    runtime = 0;
    ++resets;
  }
  // The pool can put back only what is listed here; anything else a component changes is for its
  // OnPoolReset.
  static void Fields(engine::FieldList<PoolProbe>& f) {
    f.Field("speed", &PoolProbe::speed).Field("list", &PoolProbe::list).Field("visual", &PoolProbe::visual);
  }
};
// Runs before the tests do, so that the type name in the JSON below is known by then.
const bool kProbe = engine::RegisterComponent<PoolProbe>("PoolProbe");

constexpr const char* kPath = "Test/Pooled";

class PrefabPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw.LoadScene("Pool", [](engine::World&, engine::Scene&) {});
    // The values are chosen to show a missing reset. One child starts off and the other on, so a
    // test can flip both ways, and speed, with 3, differs from the 1 a new component has.
    tw->resources().AddText(kPath, R"({"name": "Pooled", "layer": "Weapon", "scale": [2, 2, 2],
      "components": [{"type": "PoolProbe", "speed": 3, "list": [1, 2], "visual": {"ref": "Visual"}}],
      "children": [{"name": "Visual", "active": false, "position": [0, 1, 0]},
                   {"name": "Tail", "position": [0, 0, -1]}]})");
  }
  PrefabPool& pool() { return tw->Service<PrefabPool>(); }
  SceneObject* Spawn(Vec3 at = Vec3(0)) { return pool().Spawn(kPath, at, engine::math::Identity()); }

  testing_support::TestWorld tw;
};

TEST_F(PrefabPoolTest, AReusedInstanceEqualsAFreshOne) {
  SceneObject* o = Spawn({1, 2, 3});
  auto* probe = o->GetComponent<PoolProbe>();
  ASSERT_NE(probe, nullptr);
  // Lets Start run in the first life, so that the count of 1 at the end proves that a reuse does
  // not repeat it.
  tw.Step();
  // A flight changes everything a flight can change.
  probe->speed = 99;
  // The list becomes 1, 2, 7. Restoring it has to replace the contents, not append to them.
  probe->list.push_back(7);
  probe->runtime = 5;
  o->SetLayer(0);
  o->SetName("Renamed");
  o->transform().SetLocalScale(Vec3(5));
  SceneObject* visual = o->FindChild("Visual");
  visual->SetActive(true);
  visual->transform().SetLocalPosition({4, 4, 4});
  o->FindChild("Tail")->SetActive(false);
  const uint64_t id = o->instanceId();

  pool().Release(o);
  // A release without a delay takes effect within the call: the instance is off, parked and reset
  // before any frame.
  EXPECT_FALSE(o->activeInHierarchy());
  EXPECT_EQ(pool().ParkedCount(kPath), 1);
  EXPECT_EQ(probe->resets, 1);

  SceneObject* again = Spawn({5, 0, 0});
  // Fatal if it fails, because the checks below go on using `probe` and `visual`, which were taken
  // in the first life.
  ASSERT_EQ(again, o);
  EXPECT_EQ(again->instanceId(), id);
  EXPECT_EQ(pool().createdCount(), 1u);
  EXPECT_EQ(again->transform().position(), Vec3(5, 0, 0));
  EXPECT_EQ(again->transform().localScale(), Vec3(2));
  EXPECT_EQ(again->name(), "Pooled");
  EXPECT_EQ(again->layer(), engine::Layers::kWeapon);
  EXPECT_FLOAT_EQ(probe->speed, 3);
  EXPECT_EQ(probe->list, (std::vector<int>{1, 2}));
  EXPECT_EQ(probe->visual.Get(), visual) << "references into the instance stay its own";
  EXPECT_EQ(probe->runtime, 0);
  EXPECT_FALSE(visual->activeSelf());
  EXPECT_EQ(visual->transform().localPosition(), Vec3(0, 1, 0));
  EXPECT_TRUE(again->FindChild("Tail")->activeInHierarchy());
  tw.Step();
  EXPECT_EQ(probe->awakes, 1);
  EXPECT_EQ(probe->starts, 1);
  // Enabled once when it was created and once on the reuse, while Awake and Start ran in the first
  // life only.
  EXPECT_EQ(probe->enables, 2);
  EXPECT_EQ(probe->respawns, 1) << "told once, on the reuse";
}

TEST_F(PrefabPoolTest, CopiesOfATemplateAreReusedAndComeOutAsInstantiateMakesThem) {
  SceneObject* holder = tw.Create("Holder");
  // Away from the origin, so that a copy which kept the holder as its parent, or its offset, would
  // show up in the position.
  holder->transform().SetPosition({10, 0, 0});
  SceneObject* model = tw->Instantiate(kPath, &holder->transform());
  model->SetActive(false);  // a template waiting in the scene
  // The prefab says 3, so a 4 in the copy can only come from the template.
  model->GetComponent<PoolProbe>()->speed = 4;

  SceneObject* a = pool().Spawn(*model, {1, 0, 0}, engine::math::Identity());
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->activeSelf()) << "a copy of an inactive template is inactive, like Instantiate's";
  EXPECT_EQ(a->transform().parent(), nullptr);
  a->SetActive(true);
  auto* probe = a->GetComponent<PoolProbe>();
  EXPECT_FLOAT_EQ(probe->speed, 4) << "copied from the template, not from its prefab";
  // The reuse below must bring this back to the template's 4.
  probe->speed = 50;
  pool().Release(a);
  EXPECT_EQ(pool().ParkedCount(*model), 1);
  EXPECT_EQ(pool().ParkedCount(kPath), 0) << "prefab instances and template copies are kept apart";

  // A copy of the template is parked at this point, but a spawn by path must not take it and makes
  // a new instance.
  EXPECT_NE(Spawn(), a);
  SceneObject* b = pool().Spawn(*model, {2, 0, 0}, engine::math::Identity());
  EXPECT_EQ(b, a);
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(b->transform().position(), Vec3(2, 0, 0));
  EXPECT_FLOAT_EQ(probe->speed, 4);
  EXPECT_EQ(probe->awakes, 1);
  // One copy and one prefab instance. The model, made by Instantiate, is not counted.
  EXPECT_EQ(pool().createdCount(), 2u);

  // Another template has copies of its own.
  SceneObject* other = tw->Instantiate(kPath, &holder->transform());
  other->SetActive(false);
  EXPECT_NE(pool().Spawn(*other, {0, 0, 0}, engine::math::Identity()), a);
}

TEST_F(PrefabPoolTest, ReleaseIsDelayedOnScaledTimeAndIdempotent) {
  SceneObject* o = Spawn();
  pool().Release(o, 0.5f);
  pool().Release(o, 0.8f);  // the earlier due time wins
  tw.StepSeconds(0.4);
  EXPECT_TRUE(o->activeInHierarchy());
  tw->time().SetTimeScale(0);
  tw.StepSeconds(5);
  EXPECT_TRUE(o->activeInHierarchy()) << "the delay waits while paused";
  tw->time().SetTimeScale(1);
  // Scaled time is now about 0.6 s, past the first due time of 0.5 but short of 0.8. The instance
  // would still be on if the second call had moved the release.
  tw.StepSeconds(0.2);
  EXPECT_FALSE(o->activeInHierarchy());
  // Already parked: neither the immediate nor the delayed call may park it a second time.
  pool().Release(o);
  pool().Release(o, 0.1f);
  tw.StepSeconds(1);
  EXPECT_EQ(pool().ParkedCount(kPath), 1) << "released three more times, parked once";
  EXPECT_EQ(Spawn(), o);
  // Had it been parked twice, this spawn would hand out the same object that the line above has
  // just put to use.
  EXPECT_NE(Spawn(), o);
  EXPECT_EQ(pool().createdCount(), 2u);
}

TEST_F(PrefabPoolTest, AnInstanceThatChangedShapeOrDiedElsewhereIsNotReused) {
  SceneObject* lostChild = Spawn();
  // Kept as a number because the object is freed at a frame end. A later object may get the same
  // address, so the ids are compared, not the pointers.
  const uint64_t lostId = lostChild->instanceId();
  tw->Destroy(lostChild->FindChild("Tail"));
  pool().Release(lostChild);
  // With a child missing it no longer matches the prefab, so releasing it destroys it instead of
  // parking it.
  EXPECT_TRUE(lostChild->destroyed());

  // Stuck to a target that is destroyed with it.
  SceneObject* target = tw.Create("Target");
  SceneObject* stuck = Spawn();
  const uint64_t stuckId = stuck->instanceId();
  stuck->transform().SetParent(&target->transform());
  pool().Release(stuck, 2);
  tw->Destroy(target);
  // Passes the due time of 2 s. The pending release then finds an instance that went with its
  // target, and must leave it alone.
  tw.StepSeconds(3);

  SceneObject* fresh = Spawn();
  EXPECT_NE(fresh->instanceId(), lostId);
  EXPECT_NE(fresh->instanceId(), stuckId);
  // The lost one, the stuck one and the fresh one: nothing was reused.
  EXPECT_EQ(pool().createdCount(), 3u);
  EXPECT_EQ(pool().ParkedCount(kPath), 0);
}

TEST_F(PrefabPoolTest, SwitchedOffItInstantiatesAndDestroys) {
  SceneObject* parked = Spawn();
  engine::Ref<SceneObject> handle(parked);
  pool().Release(parked);
  // Switching off also clears what is parked already, by the end of the next frame.
  pool().SetEnabled(false);
  tw.Step();
  EXPECT_FALSE(handle) << "parked instances go";
  SceneObject* a = Spawn();
  const uint64_t first = a->instanceId();
  // The delay still holds while the pool is off; when it is due the instance is destroyed.
  pool().Release(a, 0.1f);
  tw.StepSeconds(0.2);
  EXPECT_NE(Spawn()->instanceId(), first);
  EXPECT_EQ(pool().ParkedCount(kPath), 0);
}

TEST_F(PrefabPoolTest, ParkedInstancesDieWithTheScene) {
  SceneObject* o = Spawn();
  engine::Ref<SceneObject> handle(o);
  pool().Release(o);
  // Replaces the scene that SetUp loaded, and the parked instance goes with it. The spawn below
  // therefore has to create a second one.
  tw.LoadScene("Next", [](engine::World&, engine::Scene&) {});
  tw.Step();
  EXPECT_FALSE(handle);
  EXPECT_NE(Spawn(), nullptr);
  EXPECT_EQ(pool().createdCount(), 2u);
}

TEST_F(PrefabPoolTest, AnObjectFromElsewhereIsDestroyed) {
  SceneObject* plain = tw.Create("Plain");
  engine::Ref<SceneObject> handle(plain);
  // The object never came from the pool, so there is nowhere to park it. The delay is kept and
  // then it is destroyed.
  pool().Release(plain, 0.1f);
  tw.StepSeconds(0.2);
  EXPECT_FALSE(handle);
}

}  // namespace
