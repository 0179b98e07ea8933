/*
 * Pins down the event bus and the callback chains beneath it. Listeners write their id into a
 * shared log, so the order and number of calls can be compared as a list. On the bus a name holds
 * a chain of one signature, set by its first listener, and a mismatch is logged and refused. The
 * bus is a component of the current scene and has to exist before anything can listen. The last
 * tests use chains directly, to show what removal, copying and changes during a call do.
 */
#include "game/framework/core/EventManager.h"

#include "game/framework/core/EventNames.h"
#include "game/framework/core/MulticastCallback.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using game::Callback;
using game::EventManager;
using game::EventNames;
using testing_support::TestWorld;

namespace {

// Records its calls by id. Void() and Float() build a new callback on each use; two built from the
// same object and method count as equal, which is what lets a later stop find an earlier start.
struct Listener : engine::Component {
  std::string id;
  std::vector<std::string>* log = nullptr;
  void OnVoid() { log->push_back(id); }
  // Cuts the value to a whole number, so 2.0f from listener B is logged as "B(2)".
  void OnFloat(float v) { log->push_back(id + "(" + std::to_string(static_cast<int>(v)) + ")"); }
  Callback<> Void() { return {this, &Listener::OnVoid}; }
  Callback<float> Float() { return {this, &Listener::OnFloat}; }
};

void WithBus(engine::World& w, engine::Scene&) { w.CreateObject("EventManager")->AddComponent<EventManager>(); }

struct BusFixture : ::testing::Test {
  TestWorld w;
  std::vector<std::string> log;
  // Sets the log pointer before the listener is handed out, because OnVoid and OnFloat use it
  // unchecked.
  Listener* Make(const std::string& id) {
    auto* l = w.Create("L" + id)->AddComponent<Listener>();
    l->id = id;
    l->log = &log;
    return l;
  }
  void SetUp() override { w.LoadScene("Bus", WithBus); }
};

enum class Op { StartVoid, StartFloat, StopVoid, StopFloat, Trigger, TriggerFloat, TriggerOtherName };
// One action and the calls it must cause. Triggers ignore who, and since the calls are compared
// after every step, an empty list also demands that a start or stop calls nobody.
struct Step {
  Op op;
  char who = 'A';  // A, B or C
  std::vector<std::string> calls = {};  // for triggers: who was called, in order
};
struct Case {
  const char* name;
  std::vector<Step> steps;
  // The total for the whole case, checked once after its last step.
  int errors;  // refused registrations / removals
};

class BusOperations : public BusFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(BusOperations, FollowTheTable) {
  const Case& c = GetParam();
  Listener* who[3] = {Make("A"), Make("B"), Make("C")};
  // Void and float listeners share this one name, which is how the type clashes come about.
  const std::string_view name = EventNames::EVENT_RESTORE_HP;
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const Step& s = c.steps[i];
    // Maps 'A' to 'C' onto 0 to 2; any other letter would index outside the array.
    Listener* l = who[s.who - 'A'];
    log.clear();
    switch (s.op) {
      case Op::StartVoid: EventManager::StartListening(name, l->Void()); break;
      case Op::StartFloat: EventManager::StartListening(name, l->Float()); break;
      case Op::StopVoid: EventManager::StopListening(name, l->Void()); break;
      case Op::StopFloat: EventManager::StopListening(name, l->Float()); break;
      case Op::Trigger: EventManager::TriggerEvent(name); break;
      case Op::TriggerFloat: EventManager::TriggerEvent<float>(name, 2.0f); break;
      case Op::TriggerOtherName: EventManager::TriggerEvent(EventNames::EVENT_RESOURCE_UPDATE); break;
    }
    EXPECT_EQ(log, s.calls) << c.name << ", step " << i;
  }
  EXPECT_EQ(w.log().Errors(), c.errors) << c.name;
}

// In the second case B is refused while A's void chain exists, and accepted once A has left, so
// one error is counted. With a duplicate, A B A loses its last A and leaves A B. Triggering with
// the wrong type is silent, whereas starting or stopping with it logs an error. The case names are
// sentences, so tests are named by index.
INSTANTIATE_TEST_SUITE_P(
    Table, BusOperations,
    ::testing::Values(
        Case{"first listener fixes the type; a float listener is refused",
             {{Op::StartVoid, 'A'}, {Op::StartFloat, 'B'}, {Op::Trigger, 'A', {"A"}}, {Op::TriggerFloat, 'A', {}}},
             1},
        Case{"a float listener is accepted once the chain has emptied",
             {{Op::StartVoid, 'A'},
              {Op::StartFloat, 'B'},
              {Op::StopVoid, 'A'},
              {Op::StartFloat, 'B'},
              {Op::TriggerFloat, 'A', {"B(2)"}},
              {Op::Trigger, 'A', {}}},
             1},
        Case{"registration order; after one stops only the other is called",
             {{Op::StartVoid, 'A'}, {Op::StartVoid, 'B'}, {Op::Trigger, 'A', {"A", "B"}}, {Op::StopVoid, 'A'}, {Op::Trigger, 'A', {"B"}}},
             0},
        Case{"a duplicate is called twice; stopping removes the last occurrence",
             {{Op::StartVoid, 'A'},
              {Op::StartVoid, 'B'},
              {Op::StartVoid, 'A'},
              {Op::Trigger, 'A', {"A", "B", "A"}},
              {Op::StopVoid, 'A'},
              {Op::Trigger, 'A', {"A", "B"}}},
             0},
        Case{"triggers without listeners, of another name or of another type do nothing",
             {{Op::Trigger, 'A', {}},
              {Op::TriggerFloat, 'A', {}},
              {Op::StartVoid, 'A'},
              {Op::TriggerFloat, 'A', {}},
              {Op::TriggerOtherName, 'A', {}}},
             0},
        Case{"stopping what was never added, or for a name without entry, changes nothing",
             {{Op::StopVoid, 'B'}, {Op::StartVoid, 'A'}, {Op::StopVoid, 'B'}, {Op::Trigger, 'A', {"A"}}},
             0},
        Case{"stopping with another type is refused and keeps the chain",
             {{Op::StartVoid, 'A'}, {Op::StopFloat, 'A'}, {Op::Trigger, 'A', {"A"}}},
             1}),
    [](const ::testing::TestParamInfo<Case>& info) { return "Case" + std::to_string(info.index); });

TEST_F(BusFixture, RefusalSaysInvalidCast) {
  Listener* a = Make("A");
  EventManager::StartListening(EventNames::EVENT_RESTORE_HP, a->Void());
  EventManager::StartListening(EventNames::EVENT_RESTORE_HP, a->Float());
  EXPECT_TRUE(w.log().ContainsError("InvalidCast"));
  // The refused float callback must not have been added beside the void one.
  EXPECT_EQ(EventManager::ListenerCount(EventNames::EVENT_RESTORE_HP), 1);
}

TEST_F(BusFixture, ANewSceneStartsWithAnEmptyTable) {
  Listener* a = Make("A");
  EventManager::StartListening(EventNames::EVENT_BOSS_ACTIVE, a->Void());
  ASSERT_EQ(EventManager::ListenerCount(EventNames::EVENT_BOSS_ACTIVE), 1);
  // Compare identities, not addresses: the new bus may reuse the old one's memory.
  uint64_t oldId = EventManager::instance()->instanceId();

  // Listeners belong to the bus of their scene: the new scene brings a new bus, and nothing is
  // carried over.
  w.LoadScene("Next", WithBus);
  EventManager* bus = EventManager::instance();
  ASSERT_NE(bus, nullptr);
  EXPECT_NE(bus->instanceId(), oldId);
  EXPECT_EQ(EventManager::ListenerCount(EventNames::EVENT_BOSS_ACTIVE), 0);
  EventManager::TriggerEvent(EventNames::EVENT_BOSS_ACTIVE);
  EXPECT_TRUE(log.empty());
}

TEST_F(BusFixture, DispatchRunsOverASnapshot) {
  Listener* b = Make("B");
  Listener* c = Make("C");
  const auto name = EventNames::EVENT_LEVELPART_ACTIVE;
  // A stops B and adds C while the trigger runs: B is still called this time, C is not.
  auto* a = w.Create("LA")->AddComponent<Listener>();
  // Bound to a but running a lambda. It holds name and the log by reference and the two listeners
  // by value. The same callback object is kept for the stop further down.
  Callback<> selfStopping(a, [&, b, c] {
    log.push_back("A");
    EventManager::StopListening(name, b->Void());
    EventManager::StartListening(name, c->Void());
  });
  EventManager::StartListening(name, selfStopping);
  EventManager::StartListening(name, b->Void());
  EventManager::TriggerEvent(name);
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));

  log.clear();
  // Takes A out first; otherwise the second trigger would run the lambda again and log A as well.
  EventManager::StopListening(name, selfStopping);
  EventManager::TriggerEvent(name);
  EXPECT_EQ(log, (std::vector<std::string>{"C"}));
}

TEST_F(BusFixture, AListenerOnADestroyedObjectIsSkipped) {
  Listener* a = Make("A");
  Listener* b = Make("B");
  EventManager::StartListening(EventNames::EVENT_CITYSTATUS_CHANGE, a->Void());
  EventManager::StartListening(EventNames::EVENT_CITYSTATUS_CHANGE, b->Void());
  // The object is destroyed but not yet freed, so the bus has to ask whether the target is still
  // alive; a pointer that still works proves nothing.
  w->Destroy(&a->object());
  EventManager::TriggerEvent(EventNames::EVENT_CITYSTATUS_CHANGE);  // same frame: a is still in memory
  EXPECT_EQ(log, (std::vector<std::string>{"B"}));
}

TEST(EventBus, WithoutABusStoppingAndTriggeringDoNothingAndStartingIsAnError) {
  TestWorld w;
  w.LoadScene("NoBus", [](engine::World&, engine::Scene&) {});
  std::vector<std::string> log;
  auto* a = w.Create("A")->AddComponent<Listener>();
  a->id = "A";
  a->log = &log;
  // Stopping and triggering with no bus stay silent, as the zero error count shows. A start would
  // lose the registration, so it is reported.
  EventManager::StopListening(EventNames::EVENT_DOOR_PASS, a->Void());
  EventManager::TriggerEvent(EventNames::EVENT_DOOR_PASS);
  EXPECT_EQ(w.log().Errors(), 0);
  EventManager::StartListening(EventNames::EVENT_DOOR_PASS, a->Void());
  EXPECT_EQ(w.log().Errors(), 1);
  EXPECT_TRUE(log.empty());
}

TEST(Callbacks, ChainsCallInOrderAndRemoveByIdentity) {
  TestWorld w;
  std::vector<std::string> log;
  auto* a = w.Create("A")->AddComponent<Listener>();
  auto* b = w.Create("B")->AddComponent<Listener>();
  a->id = "A";
  b->id = "B";
  a->log = b->log = &log;

  game::ED_Void_F onProgress;
  onProgress(1.0f);  // an empty chain does nothing
  onProgress += a->Float();
  onProgress += b->Float();
  onProgress += a->Float();
  onProgress(3.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"A(3)", "B(3)", "A(3)"}));

  log.clear();
  // This newly built callback equals the stored ones, and the last match goes: A B A becomes A B.
  onProgress -= a->Float();
  // A lambda has its own identity; sharing the object b does not make it equal to b's member
  // callback.
  onProgress -= Callback<float>(b, [](float) {});  // another callback of the same object: not removed
  onProgress(4.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"A(4)", "B(4)"}));
  EXPECT_EQ(onProgress.Count(), 2);
}

int gFreeCalls = 0;
// Adds up the values, not the calls, so two registrations called with 2 give 4.
void CountFree(float v) { gFreeCalls += static_cast<int>(v); }

// A chain held alone changes in place; a copy, or a call under way, still sees the chain as
// it was. Member and free functions keep their identity and their calls.
TEST(Callbacks, AChangedChainLeavesItsCopiesAndRunningCallsAsTheyWere) {
  TestWorld w;
  std::vector<std::string> log;
  auto* a = w.Create("A")->AddComponent<Listener>();
  auto* b = w.Create("B")->AddComponent<Listener>();
  a->id = "A";
  b->id = "B";
  a->log = b->log = &log;

  game::ED_Void chain;
  chain += a->Void();
  // The copy is taken while the chain holds A alone. Adding B afterwards must not reach it, so the
  // log reads A B from the chain, then A from the copy.
  game::ED_Void copy = chain;
  chain += b->Void();
  chain.Invoke();
  copy.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "A"}));

  log.clear();
  copy = chain;
  // Clearing one chain must not empty the copy that was equal to it a moment ago.
  chain.Clear();
  EXPECT_TRUE(chain.IsEmpty());
  copy.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));

  // Alone again: cleared and joined in place; a listener that joins or leaves during a call
  // changes only the next call.
  log.clear();
  // During the first call the lambda adds B and removes A, yet that call still reaches A. The
  // second call sees the lambda and B, and while it runs the lambda adds B once more.
  chain += {a, [&]() {
              log.push_back("A+");
              chain += b->Void();
              chain -= a->Void();
            }};
  chain += a->Void();
  chain.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"A+", "A"}));
  log.clear();
  chain.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"A+", "B"}));
  // B is in the chain twice by now, once from each call, so it takes two removals to leave the
  // lambda alone.
  chain -= b->Void();
  chain -= b->Void();
  EXPECT_EQ(chain.Count(), 1);  // the lambda

  game::ED_Void_F free;
  free += Callback<float>(&CountFree);
  free += Callback<float>(&CountFree);
  free(2.0f);
  EXPECT_EQ(gFreeCalls, 4);
  // Free functions are matched by their address, so one of the two goes and the next call adds 1,
  // giving 5.
  free -= Callback<float>(&CountFree);
  free(1.0f);
  EXPECT_EQ(gFreeCalls, 5);

  game::ED_Void onB;
  onB += b->Void();
  w->Destroy(&b->object());
  // The step completes the destruction, so unlike in the bus test above the listener may no longer
  // be in memory; the chain must notice this without touching it.
  w.Step();
  log.clear();
  onB.Invoke();
  EXPECT_TRUE(log.empty());
}

}  // namespace
