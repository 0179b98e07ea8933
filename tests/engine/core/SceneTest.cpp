/*
 * Covers how scenes and prefabs are built, from callbacks, JSON text or live objects, and what is
 * left in the world afterwards. Marker components write awake and destroy events into the vector
 * behind gEvents, which a test sets when it cares about the order. The prefab tests put JSON under
 * a resource path, instantiate it, and judge the built tree together with the list of errors. The
 * JSON finds Marker and Linker by the names they are registered under before the tests run.
 */
#include "engine/core/FieldRegistry.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Not owned: it points at a vector local to a test. It has to be null again before that vector
// goes, because the world outlives it and still runs OnDestroy hooks.
std::vector<std::string>* gEvents = nullptr;

struct Marker : Component {
  // The question mark shows that no label was set, or that a bad one was refused.
  std::string label = "?";
  void Awake() override {
    if (gEvents) gEvents->push_back("awake " + label);
  }
  void OnDestroy() override {
    if (gEvents) gEvents->push_back("destroy " + label);
  }
  static void Fields(FieldList<Marker>& f) { f.Field("label", &Marker::label); }
};
// The string is what the "type" key in the JSON refers to; it differs from the name of the struct.
const bool kMarker = RegisterComponent<Marker>("TestMarker");

void Build(World& w, const std::string& label) {
  // Created inactive so that the label is in place when Awake logs it. On an active object Awake
  // would run inside AddComponent and log "awake ?".
  auto* m = w.CreateObjectInactive(label);
  m->AddComponent<Marker>()->label = label;
  m->SetActive(true);
}

TEST(Scenes, HeldAsyncLoadActivatesOnlyWhenAllowed) {
  TestWorld w;
  std::vector<std::string> events;
  gEvents = &events;
  w->scenes().Register("Old", [](World& wd, Scene&) { Build(wd, "old"); });
  w->scenes().Register("New", [](World& wd, Scene&) { Build(wd, "new"); });
  w.LoadScene("Old");
  auto* keeper = w.Create("Keeper");
  keeper->AddComponent<Marker>()->label = "keeper";
  w->DontDestroyOnLoad(keeper);

  w->scenes().SetSimulatedLoadSeconds(0.5);
  auto op = w->scenes().LoadSceneAsync("New");
  ASSERT_TRUE(op);
  op->SetAllowSceneActivation(false);
  // Four times the simulated load time, so nothing but the hold can keep the scene from
  // activating.
  w.StepSeconds(2.0);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);  // stops at 0.9 while held
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(w->scenes().activeSceneName(), "Old");

  // Drops the wake-ups of the set-up, so that only the events of the switch are compared.
  events.clear();
  op->SetAllowSceneActivation(true);
  w.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(w->scenes().activeSceneName(), "New");
  // The old scene is gone before the new one wakes; the persistent object survives.
  EXPECT_EQ(events, (std::vector<std::string>{"destroy old", "awake new"}));
  EXPECT_NE(w->Find("Keeper"), nullptr);
  EXPECT_EQ(w->Find("old"), nullptr);
  // Cleared before `events` goes out of scope, as the world declared above it is torn down later
  // and destroys its markers then.
  gEvents = nullptr;
}

TEST(Scenes, AdditiveLoadKeepsTheActiveSceneAndUnloadRemovesOnlyItsObjects) {
  TestWorld w;
  w->scenes().Register("Base", [](World& wd, Scene&) { Build(wd, "base"); });
  w->scenes().Register("Overlay", [](World& wd, Scene&) { Build(wd, "overlay"); });
  w.LoadScene("Base");
  w->scenes().LoadScene("Overlay", LoadSceneMode::Additive);
  // An additive load works within the call: the objects are there without a frame, and the active
  // scene stays the same.
  EXPECT_EQ(w->scenes().activeSceneName(), "Base");
  EXPECT_NE(w->Find("overlay"), nullptr);
  auto op = w->scenes().UnloadSceneAsync("Overlay");
  w.Step(2);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(w->Find("overlay"), nullptr);
  EXPECT_NE(w->Find("base"), nullptr);
}

TEST(Scenes, LoadFromContentFile) {
  TestWorld w;
  std::vector<std::string> entered;
  // Added before the load, so that it hears of the scene being entered.
  w->scenes().sceneLoaded.push_back([&](Scene& s, LoadSceneMode) { entered.push_back(s.name()); });
  w.LoadScene("Demo");
  EXPECT_EQ(entered, std::vector<std::string>{"Demo"});
  EXPECT_NE(w->Find("Common/CanvasTop"), nullptr);
  EXPECT_EQ(w.log().Errors(), 0);
}

TEST(Prefabs, BadFieldIsReportedWithFileAndFieldAndTheRestLoads) {
  TestWorld w;
  // Two faults in one file, a number where a string belongs and an unknown component type. Neither
  // may stop the objects around it from being built.
  w->resources().AddText("Prefabs/Test/Broken", R"({
    "name": "Broken",
    "components": [ { "type": "TestMarker", "label": 12 } ],
    "children": [
      { "name": "Good", "components": [ { "type": "TestMarker", "label": "good" } ] },
      { "name": "Odd", "components": [ { "type": "NoSuchType" } ] }
    ]
  })");
  auto* o = w->Instantiate("Prefabs/Test/Broken");
  ASSERT_NE(o, nullptr);
  auto* good = o->FindChild("Good");
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->GetComponent<Marker>()->label, "good");
  EXPECT_EQ(o->GetComponent<Marker>()->label, "?");  // the bad value leaves the default
  const auto& errors = w->resources().errors();
  // One error for each fault, in file order: the root's field first, then the type on the child
  // Odd.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Prefabs/Test/Broken"), std::string::npos);
  EXPECT_NE(errors[0].find("label"), std::string::npos);
  EXPECT_NE(errors[1].find("NoSuchType"), std::string::npos);
  EXPECT_NE(errors[1].find("Odd"), std::string::npos);
}

// Holds one field of each kind that a prefab can fill here: references to components, a prefab
// path, a list and a vector.
struct Linker : Component {
  Ref<Transform> muzzle;
  Ref<Marker> marker;
  PrefabRef bullet;
  std::vector<int> counts;
  Vec3 offset{0};
  bool awakeSawMuzzle = false;
  // Notes whether the reference was already set at this moment; looking after Instantiate has
  // returned could not tell.
  void Awake() override { awakeSawMuzzle = static_cast<bool>(muzzle); }
  static void Fields(FieldList<Linker>& f) {
    f.Field("muzzle", &Linker::muzzle).Field("marker", &Linker::marker).Field("bullet", &Linker::bullet)
        .Field("counts", &Linker::counts).Field("offset", &Linker::offset);
  }
};
const bool kLinker = RegisterComponent<Linker>("TestLinker");

TEST(Prefabs, ReferencesInsideThePrefabAreSetBeforeAwakeAndInactiveInstancesSleep) {
  TestWorld w;
  w->resources().AddText("Prefabs/Test/Bullet", R"({"name": "Bullet"})");
  // The "ref" paths start at the object that holds the component, here Gun. The marker's path
  // names an object, and the reference gets the Marker found on it.
  w->resources().AddText("Prefabs/Test/Gun", R"({
    "name": "Gun", "position": [1, 2, 3],
    "components": [ { "type": "TestLinker", "muzzle": {"ref": "Barrel/Muzzle"}, "marker": {"ref": "Barrel"},
                      "bullet": "Prefabs/Test/Bullet", "counts": [1, 2, 3], "offset": [0, 1, 0] } ],
    "children": [ { "name": "Barrel", "components": [ { "type": "TestMarker", "label": "barrel" } ],
                    "children": [ { "name": "Muzzle", "position": [0, 0, 2] } ] } ]
  })");
  std::vector<std::string> events;
  gEvents = &events;
  World::InstantiateOptions opt;
  opt.active = false;
  auto* gun = w->Instantiate("Prefabs/Test/Gun", opt);
  ASSERT_NE(gun, nullptr);
  EXPECT_TRUE(events.empty());  // instantiated inactive: no creation yet
  gun->SetActive(true);
  EXPECT_EQ(events, std::vector<std::string>{"awake barrel"});
  auto* l = gun->GetComponent<Linker>();
  EXPECT_TRUE(l->awakeSawMuzzle);
  EXPECT_EQ(l->marker->label, "barrel");
  EXPECT_EQ(l->bullet.path, "Prefabs/Test/Bullet");
  EXPECT_EQ(l->counts, (std::vector<int>{1, 2, 3}));
  // The gun stands at z = 3 and the muzzle 2 further along, with Barrel adding nothing: 3 + 2 = 5.
  EXPECT_FLOAT_EQ(l->muzzle->position().z, 5.0f);
  EXPECT_EQ(w->resources().errors().size(), 0u);
  gEvents = nullptr;
}

// Wraps `inner` in `depth` pairs: with "[", "1", "]" and 3 the result is [[[1]]].
std::string Nested(const std::string& open, const std::string& inner, const std::string& close, int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  s += inner;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

// Counts the levels along the first children, the root being 1. It loops instead of recursing, so
// that the depth of the tree costs no stack.
int TreeDepth(const SceneObject& o) {
  int depth = 1;
  for (const SceneObject* cur = &o; !cur->transform().children().empty(); ++depth) cur = &cur->transform().children()[0]->object();
  return depth;
}

// Content that would once abort the game (or overflow the stack) is an error naming the file
// and where in it; a file JSON cannot hold loads as missing, a bad value keeps its default.
TEST(Prefabs, BadFilesAreErrorsNotCrashes) {
  struct Case {
    const char* name;
    std::string json;
    // False when the file as a whole is refused and Instantiate gives null. True when only a part
    // of it is dropped.
    bool built;
    std::vector<std::string> error;  // parts of the one error expected
    int depth = 1;                   // of the built tree
  };
  // Each repeat opens a children array with one object in it and leaves that object open for the
  // next. The closing parts end them in turn, and the last brace ends Top.
  const std::string deepChildren = R"({"name": "Top")" + Nested(R"(, "children": [{"name": "Kid")", "", "}]", 20000) + "}";
  // The size of a number decides how much is lost. 1e999 does not fit a double, so the JSON itself
  // is refused; 1e300 does fit but is beyond a float, whose limit is about 3.4e38, so only that
  // field is dropped. Likewise 3000000000 is above the int limit of 2147483647.
  const Case cases[] = {
      {"a number beyond a double", R"({"name": "P", "position": [1e999, 0, 0]})", false, {"Prefabs/Test/Bad", "invalid JSON"}},
      {"a number beyond a float", R"({"name": "P", "components": [{"type": "TestLinker", "offset": [1e300, 0, 0]}]})", true,
       {"Prefabs/Test/Bad", "offset", "within range"}},
      {"a rotation beyond a float", R"({"name": "P", "rotation": [0, -1e300, 0]})", true, {"rotation", "-1e+300"}},
      {"a whole number beyond an int", R"({"name": "P", "components": [{"type": "TestLinker", "counts": [3000000000]}]})",
       true, {"counts[0]", "out of range"}},
      {"a layer beyond an int", R"({"name": "P", "layer": 99999999999})", true, {"layer", "99999999999"}},
      {"children nested 20000 deep", deepChildren, true, {"Prefabs/Test/Bad", "deeper than 128"}, 128},
      {"a value nested 20000 deep", R"({"name": "P", "components": [{"type": "TestLinker", "offset": )" +
                                        Nested("[", "1", "]", 20000) + "}]}",
       true, {"offset", "an array"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, so that the errors and the resource of the last one, stored under
    // the same path, do not carry over.
    TestWorld w;
    w->resources().AddText("Prefabs/Test/Bad", c.json);
    SceneObject* o = w->Instantiate("Prefabs/Test/Bad");
    EXPECT_EQ(o != nullptr, c.built);
    if (o) {
      EXPECT_EQ(TreeDepth(*o), c.depth);
    }
    const auto& errors = w->resources().errors();
    ASSERT_EQ(errors.size(), 1u);
    for (const std::string& part : c.error) EXPECT_NE(errors[0].find(part), std::string::npos) << errors[0];
    // The value nested 20000 deep is about 40000 characters long, so the message has to cut it
    // short.
    EXPECT_LT(errors[0].size(), 600u) << "a deep value is not printed whole";
  }
}

TEST(Scenes, ASceneFileJsonCannotHoldLoadsAsAnEmptySceneWithAnError) {
  TestWorld w;
  w->resources().AddText("Scenes/Huge", R"({"objects": [{"name": "A", "position": [0, 1e999, 0]}]})");
  // The name alone is enough: the text was stored under the Scenes folder, where the load looks
  // for it.
  w.LoadScene("Huge");
  EXPECT_EQ(w->Find("A"), nullptr);
  ASSERT_EQ(w->resources().errors().size(), 1u);
  EXPECT_NE(w->resources().errors()[0].find("invalid JSON"), std::string::npos);
}

TEST(Prefabs, MissingPrefabAnswersNoneAndLogsOnce) {
  TestWorld w;
  EXPECT_EQ(w->Instantiate("Prefabs/Nope"), nullptr);
  EXPECT_EQ(w->Instantiate("Prefabs/Nope"), nullptr);
  int n = 0;
  // The condition adds 1 for a line that has both the path and the words "not found". Two failed
  // calls must give one such line.
  for (auto& l : w.log().lines()) n += l.text.find("Prefabs/Nope") != std::string::npos && l.text.find("not found") != std::string::npos;
  EXPECT_EQ(n, 1);
}

TEST(Resources, PathsCannotLeaveTheContentFolder) {
  // A ".." that is a whole part of the path is refused wherever it stands, as are a leading slash
  // and a backslash. Dots inside a name, as in a..b, are fine.
  for (const char* bad : {"../secret", "/etc/passwd", "Config/../../x", "a\\b", ""}) EXPECT_FALSE(Resources::IsSafePath(bad)) << bad;
  for (const char* good : {"Config/GameConfig", "Prefabs/AllItem/Player/Player_Tank", "a..b/c"}) EXPECT_TRUE(Resources::IsSafePath(good)) << good;
}

}  // namespace

namespace {
TEST(Prefabs, CloneOfALiveObjectCopiesFieldsAndRepointsInnerReferences) {
  TestWorld w;
  auto* outside = w.Create("Outside");
  auto* orig = w.Create("Item");
  orig->transform().SetPosition({1, 0, 0});
  auto* icon = w.Create("Icon", &orig->transform());
  icon->AddComponent<Marker>()->label = "icon";
  auto* l = orig->AddComponent<Linker>();
  // Both references point into the object being copied. If they were copied as they are, the clone
  // would go on using the original's icon.
  l->muzzle = &icon->transform();
  l->marker = icon->GetComponent<Marker>();
  l->counts = {4, 5};
  Ref<SceneObject> keep(outside);
  (void)keep;
  auto* copy = w->Instantiate(*orig);
  ASSERT_NE(copy, nullptr);
  auto* cl = copy->GetComponent<Linker>();
  ASSERT_NE(cl, nullptr);
  EXPECT_EQ(cl->counts, (std::vector<int>{4, 5}));
  EXPECT_EQ(cl->muzzle.Get(), &copy->FindChild("Icon")->transform());  // inner reference re-pointed
  EXPECT_EQ(cl->marker->label, "icon");
  // The labels are equal, so only comparing the pointers proves that the clone has a Marker of its
  // own.
  EXPECT_NE(cl->marker.Get(), l->marker.Get());
  EXPECT_FLOAT_EQ(copy->transform().position().x, 1.0f);
  EXPECT_TRUE(w->resources().errors().empty());
}
}  // namespace
