/*
 * Runs a LightFsm through short scripts and compares what happened with an expected log. For each
 * table row a fresh Rig builds one machine whose callbacks append lines to a shared log, and the
 * script adds return values and markers to that same log, so answers are checked in order with the
 * callbacks. States have to be registered before a transition can name them, which is why the
 * scripts call Add first. A separate test covers registering the same state twice, where the error
 * text matters as well as the log.
 */
#include "game/framework/core/LightFsm.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using game::LightFsm;

namespace {

constexpr int A = 1, B = 2, C = 3, D = 4;
std::string N(int s) { return s == A ? "A" : s == B ? "B" : s == C ? "C" : s == D ? "D" : std::to_string(s); }

struct Rig {
  std::vector<std::string> log;
  // Both lambdas hold this, so a Rig must stay where it was built: a copy would still write to the
  // first one's log. The log is declared before the machine, so it exists before any callback can
  // run and outlives the machine.
  LightFsm fsm{A, [this](float) { log.push_back("before"); }, [this](float) { log.push_back("after"); }};

  // extraEnter runs after the enter line is written, so whatever a nested switch logs comes below
  // the line of the state that started it.
  void Add(int s, std::function<void(int)> extraEnter = {}) {
    fsm.AddState(
        s,
        [this, s, extraEnter](int prev) {
          log.push_back("enter " + N(s) + "<" + N(prev));
          if (extraEnter) extraEnter(prev);
        },
        [this, s](int next) { log.push_back("exit " + N(s) + ">" + N(next)); },
        [this, s](float dt, float elapsed) {
          char buf[64];
          // One decimal is enough because the scripts step by 0.5. The elapsed value already
          // includes the current step: a first update prints 0.5 0.5.
          std::snprintf(buf, sizeof buf, "update %s %.1f %.1f", N(s).c_str(), dt, elapsed);
          log.push_back(buf);
        });
  }
  void Mark(const std::string& what) { log.push_back(what); }
  void Answer(bool r) { log.push_back(r ? "true" : "false"); }
};

struct Case {
  const char* name;
  std::function<void(Rig&)> script;
  std::vector<std::string> log;
  int finalState;
};

class LightFsmSequences : public ::testing::TestWithParam<Case> {};

TEST_P(LightFsmSequences, ProduceTheCallbackLog) {
  const Case& c = GetParam();
  testing_support::LogCapture capture;
  Rig r;
  c.script(r);
  EXPECT_EQ(r.log, c.log) << c.name;
  EXPECT_EQ(r.fsm.CurrentState(), c.finalState) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LightFsmSequences,
    ::testing::Values(
        Case{"the first matching transition wins",
             [](Rig& r) {
               r.Add(A), r.Add(B), r.Add(C);
               r.fsm.AddTransition(A, B, 1);
               // Same source state and same event as the line above; only the order of
               // registration decides that B is taken.
               r.fsm.AddTransition(A, C, 1);
               r.Answer(r.fsm.TriggerEvent(1));
             },
             {"exit A>B", "enter B<A", "true"},
             B},
        Case{"an any-state transition covers only the states registered before it",
             [](Rig& r) {
               r.Add(A), r.Add(B);
               // Only A and B exist here, so D, added next, gets no transition for event 2 and the
               // last trigger answers false.
               r.Answer(r.fsm.AddAnyToTransition(B, 2));
               r.Add(D);
               r.fsm.SwitchToState(D);
               r.Answer(r.fsm.TriggerEvent(2));
             },
             {"true", "exit A>D", "enter D<A", "false"},
             D},
        Case{"a matching transition into the current state answers true and calls nothing",
             [](Rig& r) {
               r.Add(A), r.Add(B);
               r.fsm.AddAnyToTransition(B, 2);
               r.fsm.TriggerEvent(2);
               r.Mark("in B");
               // The any-state transition also covers its own target B, so event 2 matches and
               // answers true, but no exit or enter line follows the marker.
               r.Answer(r.fsm.TriggerEvent(2));
             },
             {"exit A>B", "enter B<A", "in B", "true"},
             B},
        Case{"elapsed time grows per update and restarts with a switch",
             [](Rig& r) {
               r.Add(A), r.Add(B);
               r.fsm.Update(0.5f);
               r.fsm.Update(0.5f);
               r.fsm.SwitchToState(B);
               r.fsm.Update(0.5f);
             },
             {"before", "update A 0.5 0.5", "after", "before", "update A 0.5 1.0", "after", "exit A>B", "enter B<A", "before",
              "update B 0.5 0.5", "after"},
             B},
        Case{"a forced switch to the current state exits and enters it again",
             [](Rig& r) {
               r.Add(A);
               r.fsm.Update(0.5f);
               // The forced switch restarts the time too: the next update prints 0.5, not 1.0.
               r.Answer(r.fsm.SwitchToState(A, true));
               r.fsm.Update(0.5f);
             },
             {"before", "update A 0.5 0.5", "after", "exit A>A", "enter A<A", "true", "before", "update A 0.5 0.5", "after"},
             A},
        Case{"unforced switch to the current state, and switch to an unknown one, are refused",
             [](Rig& r) {
               r.Add(A);
               r.Answer(r.fsm.SwitchToState(A));
               // Forcing lifts only the check for the current state; state 9 was never registered,
               // so the answer is still false.
               r.Answer(r.fsm.SwitchToState(9, true));
               r.Answer(r.fsm.AddTransition(A, 9, 1));
               r.Answer(r.fsm.AddAnyToTransition(9, 1));
               // The two refused transitions left nothing behind for event 1 to match.
               r.Answer(r.fsm.TriggerEvent(1));
             },
             {"false", "false", "false", "false", "false"},
             A},
        Case{"an enter callback may switch again; the inner switch completes first",
             [](Rig& r) {
               r.Add(A);
               r.Add(B, [&r](int) { r.fsm.TriggerEvent(3); });
               r.Add(C);
               r.fsm.AddTransition(A, B, 1);
               r.fsm.AddTransition(B, C, 3);
               // The outer call answers true only after the inner switch has logged its lines, and
               // it does not put B back: the final state stays C.
               r.Answer(r.fsm.TriggerEvent(1));
             },
             {"exit A>B", "enter B<A", "exit B>C", "enter C<B", "true"},
             C},
        Case{"setting the current state directly calls nothing and keeps the elapsed time",
             [](Rig& r) {
               r.Add(A), r.Add(B);
               r.fsm.SwitchToState(B);
               r.fsm.Update(0.5f);
               r.fsm.SetCurrentState(A);
               // B had 0.5 before the detour through A, so its next update prints 1.0.
               r.fsm.SetCurrentState(B);
               r.fsm.Update(0.5f);
             },
             {"exit A>B", "enter B<A", "before", "update B 0.5 0.5", "after", "before", "update B 0.5 1.0", "after"},
             B},
        Case{"after the current state is set directly, the next update runs that state",
             [](Rig& r) {
               r.Add(A), r.Add(B);
               r.fsm.SwitchToState(B);
               r.fsm.Update(0.5f);
               // A has had no update yet and prints 0.5, not 1.0: with the case above, this shows
               // that elapsed time is counted per state.
               r.fsm.SetCurrentState(A);
               r.fsm.Update(0.5f);
             },
             {"exit A>B", "enter B<A", "before", "update B 0.5 0.5", "after", "before", "update A 0.5 0.5", "after"},
             A},
        Case{"the default state is not entered, and an unregistered current state does not update",
             [](Rig& r) {
               r.fsm.Update(0.5f);
               r.Add(B);
               // The current state is still the unregistered A, so adding B changes nothing. Even
               // the before and after callbacks stay silent.
               r.fsm.Update(0.5f);
               r.Add(A);
               // Now A runs, without an enter line, and prints 0.5 because the two earlier updates
               // did not count.
               r.fsm.Update(0.5f);
             },
             {"before", "update A 0.5 0.5", "after"},
             A}),
    [](const ::testing::TestParamInfo<Case>& info) { return "Case" + std::to_string(info.index); });

TEST(LightFsm, ADuplicateStateIsAnErrorAndKeepsTheFirst) {
  testing_support::LogCapture capture;
  Rig r;
  r.Add(A);
  r.Add(B);
  EXPECT_FALSE(r.fsm.AddState(B, [&r](int) { r.Mark("second B"); }));
  // The message carries the number of the refused state; B is 2.
  EXPECT_TRUE(capture.ContainsError("不能重复添加状态2行为"));
  // Entering B shows which registration survived: the log has the first one's line and no "second
  // B".
  r.fsm.SwitchToState(B);
  EXPECT_EQ(r.log, (std::vector<std::string>{"exit A>B", "enter B<A"}));
}

}  // namespace
