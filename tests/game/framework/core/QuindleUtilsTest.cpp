/*
 * Exercises the static helpers of QuindleUtils, and their ZPUtils counterparts, mostly inside a
 * small test world. The helpers take no world argument, so a test that needs time, random numbers
 * or scene objects creates its TestWorld first and then sees the effects through it. Time moves
 * when a test steps frames, and draws become predictable once a scripted generator is installed in
 * the world. Pure calculations such as splitting, remapping and enum parsing run without a world.
 */
#include "game/framework/core/QuindleUtils.h"

#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/tween/Tween.h"
#include "game/framework/core/ZPUtils.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

using game::QuindleUtils;
using game::ZPUtils;
using testing_support::TestWorld;

namespace {

// Answers integer draws from a script and records the ranges asked for.
struct ScriptedRandom : engine::Random {
  std::deque<int> script;
  std::vector<std::pair<int, int>> asked;
  int Range(int min, int maxExclusive) override {
    asked.emplace_back(min, maxExclusive);
    // An exhausted script answers the lower bound, which is always a legal draw when the range is
    // not empty.
    int v = script.empty() ? min : script.front();
    if (!script.empty()) script.pop_front();
    // Checks the script itself: a value outside the requested range fails the test instead of
    // passing for a real draw.
    EXPECT_TRUE(v >= min && v < maxExclusive) << v << " outside [" << min << ", " << maxExclusive << ")";
    return v;
  }
};

ScriptedRandom& Script(TestWorld& w, std::deque<int> values) {
  auto r = std::make_unique<ScriptedRandom>();
  r->script = std::move(values);
  // Taken before the move, since r is null afterwards. The object itself does not move, but the
  // world owns it now, so the reference must not be used after the world or its generator is gone.
  ScriptedRandom& ref = *r;
  w->SetRandom(std::move(r));
  return ref;
}

TEST(QuindleUtils, CanClickTimelineOnRealTime) {
  TestWorld w;
  QuindleUtils::TimeScale(0);  // debounce ignores the time scale
  enum Who { Q, Z, QDefault };
  struct Row {
    double at;
    Who who;
    const char* key;
    bool expected;
  };
  // Rows must be in ascending time, because the loop only steps forward. With the 0.5 s interval,
  // "Play" is refused at 0.3, accepted at 0.6 since the last accepted click was at 0.0, and
  // refused at 0.9, only 0.3 after that one.
  const Row rows[] = {
      {0.0, Q, "Play", true},
      {0.0, Q, "click", true},
      {0.0, Z, "click", true},  // the two maps are separate
      {0.3, Q, "Play", false},
      {0.3, Z, "click", false},
      {0.6, Q, "Play", true},  // the refusal at 0.3 did not move the reference time
      {0.6, Z, "click", true},
      {0.9, Q, "Play", false},
      {0.9, QDefault, "", true},  // first use of the default key
      {1.0, QDefault, "", false},
  };
  double now = 0;
  for (const Row& r : rows) {
    // Rows with equal times run in the same frame, which shows that different keys do not block
    // each other.
    if (r.at > now) {
      w.StepFrame(r.at - now);
      now = r.at;
    }
    // QDefault rows call the overload without a key; their empty key serves only the failure
    // message.
    bool got = r.who == Q ? QuindleUtils::CanClick(r.key, 0.5f) : r.who == Z ? ZPUtils::CanClick(r.key, 0.5f) : QuindleUtils::CanClick(0.5f);
    EXPECT_EQ(got, r.expected) << "at " << r.at << " key " << r.key << " who " << r.who;
  }
}

TEST(QuindleUtils, TimeScaleMovesTheFixedStepWithIt) {
  TestWorld w;
  QuindleUtils::TimeScale(0.2f);
  EXPECT_FLOAT_EQ(w->time().timeScale(), 0.2f);
  // The normal fixed step of 0.02 is multiplied by the scale: 0.02 × 0.2 = 0.004.
  EXPECT_FLOAT_EQ(w->time().fixedDeltaTime(), 0.004f);
  QuindleUtils::TimeScale(0);
  EXPECT_FLOAT_EQ(w->time().fixedDeltaTime(), 0.0f);
  QuindleUtils::ResetTimeScale();
  EXPECT_FLOAT_EQ(w->time().timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(w->time().fixedDeltaTime(), 0.02f);
}

TEST(QuindleUtils, EvenSplitTable) {
  struct Row {
    int n, m;
    std::vector<int> parts;
  };
  // The remainder goes to the leading parts, one each: 10 into 4 is 2 with 2 left over, so 3, 3,
  // 2, 2. Parts that would be zero are dropped, so 2 into 5 gives two ones, and a zero or negative
  // argument on either side gives an empty list.
  const Row rows[] = {
      {7, 3, {3, 2, 2}}, {2, 5, {1, 1}}, {0, 3, {}}, {6, 3, {2, 2, 2}}, {10, 4, {3, 3, 2, 2}},
      {1, 1, {1}},       {5, 0, {}},     {-1, 4, {}}, {4, -2, {}},
  };
  for (const Row& r : rows) EXPECT_EQ(QuindleUtils::EvenSplit(r.n, r.m), r.parts) << r.n << ", " << r.m;
}

TEST(QuindleUtils, ReshuffleSwapsFromTheEndInOrder) {
  TestWorld w;
  // i = 0: j = 1 in [0, 3] swaps 1 and 3; i = 1: j = 0 in [0, 2] swaps 0 and 2;
  // i = 2: j = 1 in [0, 1] swaps 1 with itself; i = 3: j = 0.
  ScriptedRandom& r = Script(w, {1, 0, 1, 0});
  std::vector<std::string> list = {"a", "b", "c", "d"};
  QuindleUtils::Reshuffle(list);
  // Step by step: a b c d, then a d c b after the first swap, then c d a b after the second; the
  // last two swaps change nothing.
  EXPECT_EQ(list, (std::vector<std::string>{"c", "d", "a", "b"}));
  // The upper bound is exclusive and shrinks by one per step. The final draw has one possible
  // result but is still made, so four elements use four draws.
  EXPECT_EQ(r.asked, (std::vector<std::pair<int, int>>{{0, 4}, {0, 3}, {0, 2}, {0, 1}}));

  std::vector<int> empty;
  QuindleUtils::Reshuffle(empty);
  // Still four: an empty list asks for no number.
  EXPECT_EQ(r.asked.size(), 4u);
}

TEST(QuindleUtils, RandomPicksDrawFromTheRunsGenerator) {
  TestWorld w;
  ScriptedRandom& r = Script(w, {2, 7});
  std::vector<int> list = {10, 20, 30};
  EXPECT_EQ(QuindleUtils::RandomList(list), 30);     // index 2 of [0, 3)
  EXPECT_EQ(QuindleUtils::RandomInt(5, 9), 7);       // both ends included: [5, 10)
  EXPECT_EQ(r.asked, (std::vector<std::pair<int, int>>{{0, 3}, {5, 10}}));
  EXPECT_EQ(QuindleUtils::RandomInt(3, 3), 3);
  // An empty list has no element to pick, so the result is the zero value of the element type:
  // null for pointers, 0 for int.
  EXPECT_EQ(QuindleUtils::RandomList(std::vector<engine::SceneObject*>{}), nullptr);
  EXPECT_EQ(QuindleUtils::RandomList(std::vector<int>{}), 0);
}

TEST(QuindleUtils, RandomOnSphereLiesOnTheSphereOrWithinTheCircle) {
  TestWorld w;
  // No script here: the draws come from the world's own generator, so only the bounds are checked,
  // over repeated draws.
  for (int i = 0; i < 50; ++i) {
    engine::Vec3 p = QuindleUtils::RandomOnSphere(3, false);
    EXPECT_NEAR(glm::length(p), 3.0f, 1e-4f);
    engine::Vec3 q = QuindleUtils::RandomOnSphere(3, true);
    // With the flag set the point lies flat at y = 0 and may fall anywhere inside the circle, so
    // its length has only an upper limit.
    EXPECT_EQ(q.y, 0.0f);
    EXPECT_LE(glm::length(q), 3.0f + 1e-4f);
  }
}

TEST(QuindleUtils, FindersPreferDirectChildrenThenEarlierSubtrees) {
  TestWorld w;
  // The tree: root holds a, b and x in that order; a holds another x, which holds a t; b holds a
  // second t and hidden.
  auto* root = w.Create("root");
  auto* a = w.Create("a", &root->transform());
  auto* xUnderA = w.Create("x", &a->transform());
  auto* tUnderX = w.Create("t", &xUnderA->transform());
  auto* b = w.Create("b", &root->transform());
  w.Create("t", &b->transform());
  auto* x = w.Create("x", &root->transform());
  b->SetActive(false);  // inactive objects are found too
  auto* hidden = w.Create("hidden", &b->transform());

  // The direct child wins although a, with its own x, comes before it.
  EXPECT_EQ(QuindleUtils::FindGameObjectByNameInAllChildren(&root->transform(), "x"), x);
  // Root has no direct child t, so subtrees are searched in order: the t below a is found before
  // the one below b, even though it lies one level deeper.
  EXPECT_EQ(QuindleUtils::FindGameObjectByNameInAllChildren(&root->transform(), "t"), tUnderX);
  EXPECT_EQ(QuindleUtils::FindGameObject(root, "hidden"), hidden);
  // This finder looks at direct children only, and t is further down.
  EXPECT_EQ(QuindleUtils::FindGameObjectByName(&root->transform(), "t"), nullptr);
  EXPECT_EQ(QuindleUtils::FindGameObjectByName(&root->transform(), "b"), b);
  EXPECT_EQ(ZPUtils::FindGameObjectByName(&root->transform(), "X"), nullptr);  // exact comparison
  EXPECT_EQ(QuindleUtils::FindGameObject(nullptr, "x"), nullptr);
  EXPECT_EQ(QuindleUtils::FindGameObjectByNameInAllChildren(nullptr, "x"), nullptr);
  EXPECT_EQ(QuindleUtils::FindGameObject(root, "nothing"), nullptr);

  auto* follow = tUnderX->AddComponent<engine::Component>();
  EXPECT_EQ(QuindleUtils::FindComponent<engine::Component>(root, "t"), follow);
  // The object a is found but carries no such component, so the answer is null just as for a
  // missing object.
  EXPECT_EQ(ZPUtils::FindComponent<engine::Component>(root, "a"), nullptr);
}

struct Marker : engine::Component {};

TEST(QuindleUtils, ChildrenLayersAndMissingComponents) {
  TestWorld w;
  auto* parent = w.Create("parent");
  auto* c1 = w.Create("c1", &parent->transform());
  auto* c2 = w.Create("c2", &parent->transform());
  auto* grandchild = w.Create("g", &c1->transform());

  QuindleUtils::DisableAllChildren(parent);
  EXPECT_FALSE(c1->activeSelf());
  EXPECT_FALSE(c2->activeSelf());
  EXPECT_TRUE(grandchild->activeSelf());  // direct children only
  EXPECT_TRUE(parent->activeSelf());

  QuindleUtils::DestoryAllChildren(parent);
  EXPECT_TRUE(c1->destroyed());
  EXPECT_TRUE(c2->destroyed());
  EXPECT_FALSE(parent->destroyed());
  w.Step();
  // The children are marked destroyed at once, while the child count is checked after a frame has
  // run.
  EXPECT_EQ(parent->transform().childCount(), 0);

  parent->SetLayer(engine::Layers::kEnemy);
  // One shared bit is enough; the extra bit 0 in the mask does no harm.
  EXPECT_TRUE(QuindleUtils::IsInLayerMask(parent, engine::Layers::Bit(engine::Layers::kEnemy) | 1u));
  EXPECT_FALSE(QuindleUtils::IsInLayerMask(parent, engine::Layers::Bit(engine::Layers::kPlayer)));

  Marker* m = QuindleUtils::AddMissingComponent<Marker>(parent);
  ASSERT_NE(m, nullptr);
  // The second call returns the component already there, and the count of one below confirms that
  // none was added.
  EXPECT_EQ(QuindleUtils::AddMissingComponent<Marker>(parent), m);
  std::vector<Marker*> all;
  parent->GetComponents(all);
  EXPECT_EQ(all.size(), 1u);
}

TEST(QuindleUtils, InstantiatePrefabForms) {
  TestWorld w;
  // Registers the prefab as JSON text under the path that the calls below load, so no asset file
  // is needed.
  w->resources().AddText("Prefabs/Test/Box", R"({"name": "Box", "children": [{"name": "Lid"}]})");
  auto* parent = w.Create("parent");

  engine::SceneObject* under = QuindleUtils::InstantiatePrefab("Prefabs/Test/Box", &parent->transform());
  ASSERT_NE(under, nullptr);
  EXPECT_EQ(under->transform().parent(), &parent->transform());
  EXPECT_NE(under->FindChild("Lid"), nullptr);

  engine::SceneObject* loose = QuindleUtils::InstantiatePrefab("Prefabs/Test/Box");
  engine::SceneObject* again = QuindleUtils::InstantiatePrefab("Prefabs/Test/Box");  // from the cache
  ASSERT_NE(loose, nullptr);
  ASSERT_NE(again, nullptr);
  // Both calls use the same prefab, yet each must produce an object of its own.
  EXPECT_NE(loose, again);
  EXPECT_EQ(loose->transform().parent(), nullptr);

  const engine::Vec3 pos(1, 2, 3);
  engine::SceneObject* posed = QuindleUtils::InstantiatePrefab("Prefabs/Test/Box", pos, engine::math::Euler(0, 90, 0), &parent->transform());
  ASSERT_NE(posed, nullptr);
  EXPECT_NEAR(glm::distance(posed->transform().position(), pos), 0.0f, 1e-5f);
  EXPECT_EQ(posed->transform().parent(), &parent->transform());

  EXPECT_EQ(ZPUtils::Instantiate("Prefabs/Test/Box")->name(), "Box");

  // Empties the log so that the error checked below can only come from the failing call.
  w.log().Clear();
  EXPECT_EQ(QuindleUtils::InstantiatePrefab("Prefabs/Test/Nope", &parent->transform()), nullptr);
  EXPECT_TRUE(w.log().ContainsError("预制件不存在.请检查:Prefabs/Test/Nope"));
  EXPECT_EQ(QuindleUtils::InstantiatePrefab("Prefabs/Test/Nope"), nullptr);
}

enum class Kind { None = 0, Melee = 1, Range = 2 };
struct KindEntry {
  Kind value;
  std::string_view name;
};
constexpr KindEntry kKindNames[] = {{Kind::None, "None"}, {Kind::Melee, "Melee"}, {Kind::Range, "Range"}};
// The unnamed parameter only selects the overload by type. Being declared next to Kind lets
// argument-dependent lookup find it from another namespace, and the span stays valid because the
// array has static storage.
constexpr std::span<const KindEntry> EnumEntries(Kind) { return kKindNames; }

TEST(QuindleUtils, ToEnumAndRemap) {
  testing_support::LogCapture capture;
  EXPECT_EQ(QuindleUtils::ToEnum<Kind>("Range"), Kind::Range);
  EXPECT_EQ(capture.Errors(), 0);
  // An unknown name falls back to None, the zero value, and logs one error.
  EXPECT_EQ(QuindleUtils::ToEnum<Kind>("range"), Kind::None);  // case-sensitive
  EXPECT_EQ(capture.Errors(), 1);

  EXPECT_FLOAT_EQ(QuindleUtils::Remap(5, 0, 10, 0, 100), 50);
  EXPECT_FLOAT_EQ(QuindleUtils::Remap(15, 0, 10, 0, 100), 150);  // not clamped
  // The target range may run downwards: 2 lies halfway between 1 and 3, and halfway from 10 to 0
  // is 5.
  EXPECT_FLOAT_EQ(QuindleUtils::Remap(2, 1, 3, 10, 0), 5);
}

}  // namespace

namespace {

TEST(QuindleUtils, DelayActionWaitsOnScaledTime) {
  TestWorld w;
  w.SetFrameSeconds(0.1);
  int fired = 0;
  QuindleUtils::TimeScale(0);
  QuindleUtils::DelayAction([&] { ++fired; }, 1.0f);
  w.StepSeconds(3.0);  // paused: no scaled time passes
  EXPECT_EQ(fired, 0);

  QuindleUtils::TimeScale(0.5f);
  w.StepSeconds(1.5);  // 0.75 s of scaled time
  EXPECT_EQ(fired, 0);
  w.StepSeconds(1.0);  // 1.25 s
  EXPECT_EQ(fired, 1);
  w.StepSeconds(2.0);
  EXPECT_EQ(fired, 1);  // once

  QuindleUtils::DelayAction(nullptr, 0.1f);  // no action: nothing to call
  w.StepSeconds(1.0);
}

TEST(QuindleUtils, DelayActionIsCancelledWithItsTarget) {
  TestWorld w;
  w.SetFrameSeconds(0.1);
  auto* killed = w.Create("killed");
  auto* destroyed = w.Create("destroyed");
  auto* kept = w.Create("kept");
  std::vector<std::string> log;
  QuindleUtils::DelayAction([&] { log.push_back("killed"); }, 0.5f, killed);
  QuindleUtils::DelayAction([&] { log.push_back("destroyed"); }, 0.5f, destroyed);
  QuindleUtils::DelayAction([&] { log.push_back("kept"); }, 0.5f, kept);
  // Lets one 0.1 s frame pass so that the delays are already under way, but not yet due, when two
  // of them are cancelled.
  w.Step();
  // The answer is the number of tweens stopped, so the delay is itself a tween tied to the target
  // it was given.
  EXPECT_EQ(engine::Tween::KillTarget(killed), 1);
  w->Destroy(destroyed);
  // Runs well past the 0.5 s delay, so a cancelled action that was still alive would show up in
  // the log.
  w.StepSeconds(1.0);
  EXPECT_EQ(log, (std::vector<std::string>{"kept"}));
}

}  // namespace
