/*
 * Pins down when the world calls the hooks of components and what lookups answer while objects
 * come and go. Recorder writes its hooks into the vector behind gLog, which LogScope sets for the
 * length of a test, and the table test compares that whole log with the expected order. Further
 * tests cover destruction that waits for the frame end, changes made inside an update pass,
 * remembered component lookups and messages by name. The compile-time checks at the end fix which
 * hooks count for a type.
 */
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Not owned: it points into the current LogScope and is null outside one, so hooks that run then
// are dropped.
std::vector<std::string>* gLog = nullptr;

// Records every hook it receives as "<object>.<hook>".
struct Recorder : Component {
  void Awake() override { Say("Awake"); }
  void OnEnable() override { Say("OnEnable"); }
  void Start() override { Say("Start"); }
  void Update() override { Say("Update"); }
  void OnDisable() override { Say("OnDisable"); }
  void OnDestroy() override { Say("OnDestroy"); }
  void Say(const char* hook) {
    if (gLog) gLog->push_back(object().name() + "." + hook);
  }
};

// Only Awake: the world must never visit it for Update.
struct Quiet : Component {};

// Only one may exist at a time, because the destructor sets the pointer to null and does not
// restore an earlier one.
struct LogScope {
  std::vector<std::string> log;
  LogScope() { gLog = &log; }
  ~LogScope() { gLog = nullptr; }
};

using Log = std::vector<std::string>;

TEST(Lifecycle, OrderAcrossCreateActivateDeactivateDestroy) {
  struct Case {
    const char* name;
    std::function<void(TestWorld&)> act;
    // Compared as a whole, so a hook that runs once too often fails a case just as a missing one
    // does.
    Log expected;
  };
  std::vector<Case> cases = {
      {"add to active object: Awake and OnEnable at once, Start before the first Update",
       [](TestWorld& w) {
         w.Create("A")->AddComponent<Recorder>();
         // Entries starting with "--" are put in by the test. They split the hooks that ran inside
         // the calls before them from those that ran later.
         gLog->push_back("--frame");
         w.Step();
       },
       {"A.Awake", "A.OnEnable", "--frame", "A.Start", "A.Update"}},
      {"parent before child when a tree becomes active",
       [](TestWorld& w) {
         // The parent starts inactive, so adding the recorders wakes neither object. Activation
         // then finishes P, Awake and OnEnable both, before it turns to C; it does not run every
         // Awake first.
         auto* p = w->CreateObjectInactive("P");
         p->AddComponent<Recorder>();
         auto* c = w->CreateObject("C", &p->transform());
         c->AddComponent<Recorder>();
         gLog->push_back("--activate");
         p->SetActive(true);
       },
       {"--activate", "P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}},
      {"an inactive object runs no creation until activated",
       [](TestWorld& w) {
         auto* o = w->CreateObjectInactive("I");
         o->AddComponent<Recorder>();
         // Three frames pass without an entry, which shows that Start and Update are held back
         // too, not just Awake.
         w.Step(3);
         gLog->push_back("--activate");
         o->SetActive(true);
         w.Step();
       },
       {"--activate", "I.Awake", "I.OnEnable", "I.Start", "I.Update"}},
      {"deactivate and reactivate: no second Awake or Start",
       [](TestWorld& w) {
         auto* o = w.Create("D");
         o->AddComponent<Recorder>();
         w.Step();
         o->SetActive(false);
         // A frame while the object is off must add nothing, neither an Update nor a second
         // OnDisable.
         w.Step();
         o->SetActive(true);
       },
       {"D.Awake", "D.OnEnable", "D.Start", "D.Update", "D.OnDisable", "D.OnEnable"}},
      {"destroy waits for the end of the frame, then OnDisable and OnDestroy",
       [](TestWorld& w) {
         auto* o = w.Create("X");
         o->AddComponent<Recorder>();
         // Destroyed before its first frame, the object gets no Start or Update in the step below,
         // only the two closing hooks.
         w->Destroy(o);
         gLog->push_back("--after-destroy-call");
         w.Step();
       },
       {"X.Awake", "X.OnEnable", "--after-destroy-call", "X.OnDisable", "X.OnDestroy"}},
      {"a disabled component wakes but is not enabled, started or updated",
       [](TestWorld& w) {
         auto* o = w->CreateObjectInactive("E");
         // The component must be disabled while its object is still inactive. On an active object
         // AddComponent would already have run OnEnable.
         o->AddComponent<Recorder>()->SetEnabled(false);
         o->SetActive(true);
         w.Step();
       },
       {"E.Awake"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    // Declared after the world, so it goes first. The hooks that run while the world is torn down
    // then find gLog null instead of a vector that no longer exists.
    LogScope scope;
    c.act(w);
    EXPECT_EQ(scope.log, c.expected);
  }
}

// The singleton pattern: a lookup from inside a creation step finds the component being created.
struct Manager : Component {
  // Static, so it outlives a world; the test clears it before use.
  static inline Manager* seenFromAwake = nullptr;
  void Awake() override { seenFromAwake = world().FindObjectOfType<Manager>(); }
};

TEST(Lifecycle, NestedLookupDuringCreationFindsTheObjectBeingCreated) {
  TestWorld w;
  Manager::seenFromAwake = nullptr;
  auto* m = w.Create("(singleton) Manager")->AddComponent<Manager>();
  // The lookup ran inside AddComponent, before m was assigned, so the component must be findable
  // before its own Awake has returned.
  EXPECT_EQ(Manager::seenFromAwake, m);
}

TEST(Lifecycle, DestroyedTargetsReadAsNoneAtOnceButLiveUntilFrameEnd) {
  TestWorld w;
  LogScope scope;
  auto* o = w.Create("T");
  auto* child = w.Create("Child", &o->transform());
  auto* r = child->AddComponent<Recorder>();
  // Three kinds of reference, to the destroyed root, to a component on its child and to the
  // child's transform. Destroying the root must empty all of them, not just the first.
  Ref<SceneObject> ref(o);
  Ref<Recorder> childRef(r);
  Ref<Transform> tref(&child->transform());
  w->Destroy(o);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(tref);
  EXPECT_EQ(w->FindObjectOfType<Recorder>(), nullptr);
  // Not yet torn down: no OnDestroy before the frame ends.
  EXPECT_EQ(std::count(scope.log.begin(), scope.log.end(), "Child.OnDestroy"), 0);
  w.Step();
  EXPECT_EQ(std::count(scope.log.begin(), scope.log.end(), "Child.OnDestroy"), 1);
}

// Structural changes during a pass: destroy and create inside Update are safe; new objects
// join the next pass.
struct Spawner : Component {
  int updates = 0;
  int* victimUpdates = nullptr;
  Ref<SceneObject> victim;
  void Update() override {
    ++updates;
    if (victimUpdates) *victimUpdates = -1;
    // The reference reads as none once the victim is destroyed, so later updates do not destroy it
    // again.
    if (auto* v = victim.Get()) world().Destroy(v);
    // Each spawner makes one more on its first update only. A spawned one does the same when its
    // own turn comes.
    if (updates == 1) world().CreateObject("Spawned")->AddComponent<Spawner>();
  }
};

TEST(Lifecycle, StructuralChangesDuringUpdateAreSafe) {
  TestWorld w;
  // A is made before B and so updates first, which lets it destroy B before B's turn in the same
  // pass.
  auto* a = w.Create("A")->AddComponent<Spawner>();
  auto* b = w.Create("B")->AddComponent<Spawner>();
  a->victim = &b->object();
  int bUpdates = 0;
  b->victimUpdates = &bUpdates;  // B writes -1 here if it is ever updated
  w.Step();
  EXPECT_EQ(a->updates, 1);
  EXPECT_EQ(bUpdates, 0);  // destroyed before its turn: not visited
  auto all = w->FindObjectsOfType<Spawner>();
  ASSERT_EQ(all.size(), 2u);  // A and the spawned one
  EXPECT_EQ(all[1]->updates, 0);
  w.Step();
  // The pointers in `all` are still good: the second frame frees neither of these two. It also
  // makes a further spawner, which is not in this list.
  EXPECT_EQ(all[1]->updates, 1);
}

TEST(Lookups, FindersOnASmallTree) {
  TestWorld w;
  auto* root = w.Create("Common");
  auto* canvas = w.Create("CanvasTop", &root->transform());
  auto* deep = w.Create("Panel", &canvas->transform());
  w.Create("Label", &deep->transform());
  auto* direct = w.Create("Label", &root->transform());  // a direct child wins over a deep one
  EXPECT_EQ(w->Find("Common/CanvasTop"), canvas);
  // The full path leads to the deep Label, while FindChild below prefers the direct one of the
  // same name.
  EXPECT_EQ(w->Find("Common/CanvasTop/Panel/Label"), &deep->transform().GetChild(0)->object());
  EXPECT_EQ(root->FindChild("Label"), direct);
  // Panel is a grandchild of the root, so FindChild looks below the direct children as well.
  EXPECT_EQ(root->FindChild("Panel"), deep);
  EXPECT_EQ(w->Find("Common/Missing"), nullptr);
  canvas->SetActive(false);
  EXPECT_EQ(w->Find("Common/CanvasTop"), nullptr);  // only active objects are found by path
  // Panel's own flag is still on, but its parent is off, so it counts as inactive. Lookups skip it
  // unless they are told to include inactive objects.
  auto* r = deep->AddComponent<Quiet>();
  EXPECT_EQ(root->GetComponentInChildren<Quiet>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Quiet>(true), r);
  EXPECT_EQ(deep->GetComponentInParent<Quiet>(true), r);
}

struct Shape : Component {};
struct Round : Shape {};
struct Square : Shape {};
// Not a component itself: it stands for an interface that a component may also implement and be
// looked up by.
struct Sized {
  virtual ~Sized() = default;
};
struct Box : Component, Sized {};
// Each N makes a type of its own, a cheap way to ask about many different types.
template <int N>
struct Tag : Component {};

// Lookups remember their answers, misses too: every add and destroy must show at once.
TEST(Lookups, AnswersFollowAddsAndDestroysOnTheSameObject) {
  TestWorld w;
  auto* o = w.Create("O");
  // Asked while the object has neither, so that a miss is remembered. The adds below must replace
  // that answer.
  EXPECT_EQ(o->GetComponent<Shape>(), nullptr);
  EXPECT_EQ(o->GetComponent<Sized>(), nullptr);
  auto* round = o->AddComponent<Round>();
  auto* box = o->AddComponent<Box>();
  EXPECT_EQ(o->GetComponent<Shape>(), round);
  // The Sized part of a Box need not start at the address of its Component part, so the lookup has
  // to return the converted pointer.
  EXPECT_EQ(o->GetComponent<Sized>(), static_cast<Sized*>(box));
  EXPECT_EQ(o->GetComponent<Square>(), nullptr);
  auto* square = o->AddComponent<Square>();
  EXPECT_EQ(o->GetComponent<Square>(), square);
  EXPECT_EQ(o->GetComponent<const Shape>(), round);

  w->Destroy(round);  // the next shape answers at once, and after the frame frees it
  EXPECT_EQ(o->GetComponent<Shape>(), square);
  EXPECT_EQ(o->GetComponent<Round>(), nullptr);
  w.Step();
  EXPECT_EQ(o->GetComponent<Shape>(), square);
  auto* again = o->AddComponent<Round>();  // after the square: the square stays first
  EXPECT_EQ(o->GetComponent<Round>(), again);
  EXPECT_EQ(o->GetComponent<Shape>(), square);

  // More types than the object remembers: the early ones are asked again and still right.
  o->AddComponent<Tag<3>>();
  EXPECT_EQ(o->GetComponent<Tag<0>>(), nullptr);
  EXPECT_EQ(o->GetComponent<Tag<1>>(), nullptr);
  EXPECT_EQ(o->GetComponent<Tag<2>>(), nullptr);
  // The one tag that was added must be found in the midst of the misses around it.
  EXPECT_NE(o->GetComponent<Tag<3>>(), nullptr);
  EXPECT_EQ(o->GetComponent<Tag<4>>(), nullptr);
  EXPECT_EQ(o->GetComponent<Tag<5>>(), nullptr);
  EXPECT_EQ(o->GetComponent<Tag<6>>(), nullptr);
  EXPECT_EQ(o->GetComponent<Shape>(), square);
  EXPECT_EQ(o->GetComponent<Sized>(), static_cast<Sized*>(box));
  EXPECT_EQ(o->GetComponent<Round>(), again);

  auto* child = w.Create("Child", &o->transform());
  EXPECT_EQ(child->GetComponentInParent<Box>(), box);
  w->Destroy(o);  // the whole tree: nothing answers any more
  // Nothing has been stepped since Destroy, so o and child are still allocated and may be asked.
  EXPECT_EQ(o->GetComponent<Shape>(), nullptr);
  EXPECT_EQ(o->GetComponent<Sized>(), nullptr);
  EXPECT_EQ(child->GetComponentInParent<Box>(true), nullptr);
}

struct Listener : Component {
  std::vector<std::string> heard;
  // Registering here is early enough for a message sent right after AddComponent, since Awake runs
  // inside that call on an active object.
  void Awake() override {
    RegisterMessage("OnShowEnd", [this](const MessageArg&) { heard.push_back("show"); });
    RegisterMessage("Hit", [this](const MessageArg& a) { heard.push_back("hit " + std::to_string(a.intValue)); });
  }
};

TEST(Lookups, MessagesByNameReachRegisteredHandlersOnly) {
  TestWorld w;
  auto* o = w.Create("L");
  auto* l = o->AddComponent<Listener>();
  // The result tells whether a handler took the message, and the handler runs within the call,
  // without a frame in between.
  EXPECT_TRUE(o->SendMessage("OnShowEnd"));
  EXPECT_TRUE(o->SendMessage("Hit", 3));
  EXPECT_FALSE(o->SendMessage("Nobody"));
  EXPECT_EQ(l->heard, (std::vector<std::string>{"show", "hit 3"}));
}

}  // namespace

namespace {
struct OnlyLate : engine::Component {
  void LateUpdate() override {}
};
static_assert(engine::detail::HooksOf<Quiet>() == 0, "a component without hooks is never visited");
// Recorder overrides six hooks, yet only Update is in its mask. Awake, Start and the others do not
// make the world visit a component every frame.
static_assert(engine::detail::HooksOf<Recorder>() == engine::kHookUpdate);
static_assert(engine::detail::HooksOf<OnlyLate>() == engine::kHookLateUpdate);
}  // namespace
