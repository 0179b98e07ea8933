/*
 * Steps animators through small private test worlds and checks the messages, state changes and
 * records that come out. Door is the usual setup: it puts a message receiver and a state listener
 * on one object, so a test sets parameters or triggers, steps some frames and compares what was
 * heard. Other tests register controllers as JSON text and read the load errors, or hang
 * behaviours on named states. Nothing advances between steps: clips move, transitions are taken
 * and events arrive only as frames pass. Frames last 1/60 s unless a test sets another length, and
 * the step counts are chosen from that.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateBehaviour.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Resources.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::AnimRecord;
using engine::Animator;
using engine::AnimatorSystem;
using engine::AnimStateInfo;
using testing_support::TestWorld;

namespace {

// Notes every message it is sent, with the frame it arrived in.
struct Receiver : engine::Component {
  // names, args and frames grow together, so index i in each of them describes the same message.
  std::vector<std::string> names;
  std::vector<engine::MessageArg> args;
  std::vector<uint64_t> frames;
  // The handler keeps its own copy of name because it outlives the caller's string, which is often
  // a temporary made from a literal.
  void Listen(const std::string& name) {
    RegisterMessage(name, [this, name](const engine::MessageArg& a) {
      names.push_back(name);
      args.push_back(a);
      frames.push_back(world().time().frameCount());
    });
  }
  // Counts only names passed to Listen; zero for another name does not show that it was never
  // sent.
  int Count(const std::string& name) const { return static_cast<int>(std::count(names.begin(), names.end(), name)); }
};

// The events are listed out of time order on purpose: they must still fire as Begin, Mid, End. End
// at 1.0 and Begin at 0.0 meet at the loop seam, where the order is easiest to get wrong.
const char* kLoopClip = R"({
  "parameters": [{"name": "Go", "type": "trigger"}],
  "layers": [{"states": [
    {"name": "Loop", "length": 1.0, "loop": true, "events": [
      {"time": 0.5, "name": "Mid"}, {"time": 1.0, "name": "End"}, {"time": 0.0, "name": "Begin"}]}
  ]}]
})";

// A world with one animated object, ready to step. The listeners capture this, so a Door has to
// stay where it was built. The raw pointers are borrowed from the world w and are good only while
// it lives.
struct Door {
  TestWorld w;
  engine::SceneObject* obj = nullptr;
  Animator* anim = nullptr;
  Receiver* rx = nullptr;
  std::vector<std::string> changes;
  explicit Door(const char* controller = "Animators/Door", bool unscaled = false, const char* text = nullptr) {
    // The text has to be registered before SetController below, which looks the controller up by
    // this path.
    if (text) w->resources().AddText(controller, text);
    obj = w.Create("door");
    rx = obj->AddComponent<Receiver>();
    for (const char* n : {"OnDoorSound", "OnOpened", "OnSwing", "OnPulse", "Begin", "Mid", "End"}) rx->Listen(n);
    anim = obj->AddComponent<Animator>();
    anim->unscaledTime = unscaled;
    anim->SetController(controller);
    // changes holds the states of the first layer alone: Pulse is entered too, as the system's
    // records show, but no expected list here contains it. The first state is entered on the first
    // step rather than in SetController, so this listener still hears "enter Closed" although it
    // is added afterwards.
    anim->AddStateListener(
        "", [this](Animator&, const AnimStateInfo& i) { changes.push_back("enter " + std::string(i.state)); },
        [this](Animator&, const AnimStateInfo& i) { changes.push_back("exit " + std::string(i.state)); }, 0);
  }
};

// Loads each controller found in the content, so a broken one fails here under its own path. The
// check for an empty list keeps the test from passing when nothing was found, and clearing the
// errors per path charges each error to the right controller.
TEST(AnimatorContent, EveryControllerLoadsCleanly) {
  TestWorld w;
  auto paths = w->resources().List("Animators", ".json");
  ASSERT_FALSE(paths.empty());
  for (const auto& p : paths) {
    SCOPED_TRACE(p);
    w->resources().ClearErrors();
    EXPECT_NE(w->Service<AnimatorSystem>().Load(p), nullptr);
    EXPECT_TRUE(w->resources().errors().empty()) << (w->resources().errors().empty() ? "" : w->resources().errors()[0]);
  }
}

// A faulty part is reported and the rest still loads. The three errors are an unknown parameter
// type, a target state that does not exist, and a transition with nothing to set it off. The first
// transition has an exit time, so only its target is wrong.
TEST(AnimatorContent, BadControllerNamesFileAndField) {
  TestWorld w;
  w->resources().AddText("Animators/Bad", R"({"parameters": [{"name": "A", "type": "colour"}],
    "layers": [{"states": [{"name": "S"}], "transitions": [{"from": "S", "to": "Nowhere", "exitTime": 1},
                                                            {"from": "S", "to": "S"}]}]})");
  auto c = w->Service<AnimatorSystem>().Load("Animators/Bad");
  ASSERT_NE(c, nullptr);  // still usable: one state
  const auto& errs = w->resources().errors();
  ASSERT_EQ(errs.size(), 3u);
  EXPECT_NE(errs[0].find("parameters[0].type"), std::string::npos);
  EXPECT_NE(errs[1].find("transitions[0].to"), std::string::npos);
  EXPECT_NE(errs[2].find("needs conditions or an exit time"), std::string::npos);
  auto* a = w.Create("x")->AddComponent<Animator>();
  EXPECT_FALSE(a->SetController("Animators/Missing"));
  w.Step(2);  // an animator without a controller just stands still
}

// Two kinds of overflow. 1e999 does not fit a double, so the whole text is refused as JSON and
// Load returns null. 1e300 is a valid double but too large for a float, and 1e10 is too large for
// a 32-bit int; those are errors of single fields, and the controller still loads.
TEST(AnimatorContent, NumbersOutOfRangeAreErrorsNotCrashes) {
  TestWorld w;
  w->resources().AddText("Animators/Huge", R"({"layers": [{"states": [{"name": "S", "length": 1e999}]}]})");
  w->resources().AddText("Animators/Big", R"({"parameters": [{"name": "F", "type": "float", "default": 1e300}],
    "layers": [{"states": [{"name": "S", "speed": -1e300, "events": [{"time": 0.5, "name": "E", "int": 1e10}]}]}]})");
  EXPECT_EQ(w->Service<AnimatorSystem>().Load("Animators/Huge"), nullptr);
  ASSERT_EQ(w->resources().errors().size(), 1u);
  EXPECT_NE(w->resources().errors()[0].find("invalid JSON"), std::string::npos);
  w->resources().ClearErrors();
  EXPECT_NE(w->Service<AnimatorSystem>().Load("Animators/Big"), nullptr);
  const auto& errs = w->resources().errors();
  ASSERT_EQ(errs.size(), 3u);
  EXPECT_NE(errs[0].find("parameters[0].default"), std::string::npos);
  EXPECT_NE(errs[1].find("speed"), std::string::npos);
  EXPECT_NE(errs[2].find("events[0].int"), std::string::npos);
}

// The frame lengths run from a small part of the loop to more than three whole loops. At 3.3 s a
// single step has to deliver all ten events, so an animator that looked only at where the clip
// ends up would lose most of them.
TEST(AnimatorEvents, FireAtTheirClipTimeOncePerLoopWhateverTheFrameLength) {
  // 3.3 s of a 1 s looping clip: Begin at 0,1,2,3; Mid at .5,1.5,2.5; End at 1,2,3.
  for (double frame : {1.0 / 60, 0.1, 0.3, 1.1, 3.3}) {
    SCOPED_TRACE(frame);
    Door d("Animators/Loop", false, kLoopClip);
    d.w->Service<AnimatorSystem>().SetRecording(true);
    d.w.SetFrameSeconds(frame);
    // The division may land just below a whole number, so it is rounded rather than cut off: 198,
    // 33, 11, 3 and 1 frames.
    d.w.Step(static_cast<int>(std::lround(3.3 / frame)));
    EXPECT_EQ(d.rx->Count("Begin"), 4);
    EXPECT_EQ(d.rx->Count("Mid"), 3);
    EXPECT_EQ(d.rx->Count("End"), 3);
    // In clip order: each loop's end comes before the next loop's beginning.
    std::vector<std::string> want = {"Begin", "Mid", "End", "Begin", "Mid", "End", "Begin", "Mid", "End", "Begin"};
    EXPECT_EQ(d.rx->names, want);
    int recorded = 0;
    // The comparison adds 1 for an event record and 0 for enters and other kinds; 4 + 3 + 3 makes
    // the ten expected.
    for (auto& r : d.w->Service<AnimatorSystem>().records()) recorded += r.kind == AnimRecord::Event;
    EXPECT_EQ(recorded, 10);
  }
}

// Two objects in one world listen for the same name, so a message sent to the whole world would
// show up on the second one. 40 frames are 0.67 s, enough to pass the 0.5 s opening clip and its
// last event.
TEST(AnimatorEvents, ReachOnlyTheirOwnObjectWithTheirArguments) {
  Door d;
  auto* other = d.w.Create("other")->AddComponent<Receiver>();
  other->Listen("OnDoorSound");
  d.anim->SetTrigger("Open");
  d.w.Step(40);
  ASSERT_EQ(d.rx->Count("OnDoorSound"), 1);
  // Indexing args by position relies on the sound being the first message heard and OnOpened the
  // second. The Glow layer has no weight, so its OnPulse does not come in between.
  EXPECT_EQ(d.rx->args[0].stringValue, "creak");
  ASSERT_EQ(d.rx->Count("OnOpened"), 1);
  EXPECT_EQ(d.rx->args[1].intValue, 1);
  EXPECT_EQ(other->Count("OnDoorSound"), 0);
}

// Mid comes round at 0.5, 1.5 and 2.5 s with nobody listening, yet the log may name it only once;
// otherwise a looping clip would fill the log.
TEST(AnimatorEvents, UnheardEventWarnsOnce) {
  TestWorld w;
  auto* a = w.Create("deaf")->AddComponent<Animator>();
  w->resources().AddText("Animators/Loop", kLoopClip);
  a->SetController("Animators/Loop");
  w.StepSeconds(3.5);
  int warnings = 0;
  for (auto& l : w.log().lines()) warnings += l.text.find("event 'Mid'") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

// Follows one trigger through its life: set, used by the transition it allows, kept while another
// condition fails, then used at last. The steps build on each other, since every part starts from
// the state the one before left.
TEST(AnimatorTransitions, TriggerRaisesExitThenEnterAndIsConsumedOnce) {
  Door d;
  d.w.Step(1);
  EXPECT_EQ(d.changes, (std::vector<std::string>{"enter Closed"}));
  d.anim->SetTrigger("Open");
  d.anim->SetTrigger("Open");  // twice before a frame: still one change
  d.w.Step(1);
  EXPECT_EQ(d.changes, (std::vector<std::string>{"enter Closed", "exit Closed", "enter Opening"}));
  // GetBool on a trigger tells whether it is still waiting to be used.
  EXPECT_FALSE(d.anim->GetBool("Open"));
  EXPECT_TRUE(d.anim->IsInTransition());
  // Back in Closed, a trigger left over from the double set would open the door again within these
  // five frames.
  d.anim->Play("Closed");
  d.w.Step(5);
  EXPECT_TRUE(d.anim->IsInState("Closed"));  // the trigger was used up

  // A condition that fails keeps the trigger waiting.
  d.anim->SetBool("Locked", true);
  // Opening needs both the trigger and an unlocked door. The trigger must not be spent on the
  // failed attempt, so that unlocking alone opens the door on the next frame.
  d.anim->SetTrigger("Open");
  d.w.Step(5);
  EXPECT_TRUE(d.anim->IsInState("Closed"));
  EXPECT_TRUE(d.anim->GetBool("Open"));
  d.anim->SetBool("Locked", false);
  d.w.Step(1);
  EXPECT_TRUE(d.anim->IsInState("Opening"));

  // Any-state transition.
  d.changes.clear();
  d.anim->SetTrigger("Break");
  d.w.Step(1);
  EXPECT_EQ(d.changes, (std::vector<std::string>{"exit Opening", "enter Broken"}));
  // The any-state transition also covers Broken itself. Without a guard the second trigger would
  // add another exit and enter, making four changes in place of two.
  d.anim->SetTrigger("Break");
  d.w.Step(3);
  EXPECT_EQ(d.changes.size(), 2u);  // not into itself again
}

// A listener may remove itself and add others while it runs; the callbacks own what they
// capture, and the list grows under the running one.
TEST(AnimatorListeners, OneThatRemovesItselfAndAddsOthersWhileItRunsIsSafe) {
  Door d;
  auto heard = std::make_shared<std::vector<std::string>>();
  int self = 0;
  // self is captured by reference because the id is known only once AddStateListener returns. The
  // callback first runs when Opening is entered, after the assignment.
  self = d.anim->AddStateListener(
      "Opening",
      [heard, &self, &d](Animator& a, const AnimStateInfo& i) {
        a.RemoveStateListener(self);
        for (int k = 0; k < 40; ++k)  // enough to move the list elsewhere
          a.AddStateListener(
              "Broken", [heard, k](Animator&, const AnimStateInfo&) { if (k == 39) heard->push_back("later"); }, nullptr);
        // Uses heard and d after the listener has been removed and the list has grown, which works
        // only if the running callback and its captures are kept alive until it returns.
        heard->push_back("once " + std::string(i.state) + " " + std::to_string(d.changes.size()));
      },
      nullptr);
  d.w.Step(1);
  // The second round enters Opening again. A listener that had not really been removed would add
  // another "once" entry and 40 more listeners.
  for (int round = 0; round < 2; ++round) {
    d.anim->SetTrigger("Open");
    d.w.Step(1);
    d.anim->Play("Closed");
    d.w.Step(1);
  }
  d.anim->SetTrigger("Break");
  d.w.Step(1);
  // The 3 is the size of changes at that moment: enter Closed, exit Closed, enter Opening. Door's
  // own listener was added first and had already noted the last one. A single "later" shows that
  // the last of the 40 was kept and called once.
  EXPECT_EQ(*heard, (std::vector<std::string>{"once Opening 3", "later"}));
  EXPECT_EQ(d.changes.back(), "enter Broken");  // the listeners before them still hear every change
}

// The frame count is clip length over speed times 60: 0.5 s at speed 2 is 0.25 s, or 15 frames,
// and at speed 0.5 it is 1 s, or 60 frames.
TEST(AnimatorTransitions, ExitTimeFollowsClipLengthAndSpeed) {
  struct Case {
    float speed;
    int frames;  // frames spent in "Opening" at 60 fps (0.5 s clip)
  } cases[] = {{1, 30}, {2, 15}, {0.5f, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    Door d;
    d.anim->SetFloat("Speed", c.speed);
    d.anim->SetTrigger("Open");
    d.w.Step(1);
    ASSERT_TRUE(d.anim->IsInState("Opening"));
    // Counting starts from the frame that entered Opening, so the frame spent on taking the
    // trigger is left out.
    uint64_t entered = d.w->time().frameCount();
    ASSERT_TRUE(d.w.StepUntil([&] { return d.anim->IsInState("Open"); }, 200));
    EXPECT_EQ(static_cast<int>(d.w->time().frameCount() - entered), c.frames);
    EXPECT_EQ(d.rx->Count("OnOpened"), 1);  // the clip's last event fired before leaving
    // The last event and the change to Open fall in the same frame; leaving the state must not
    // swallow an event due at the clip's very end.
    EXPECT_EQ(d.rx->frames.back(), d.w->time().frameCount());
  }
}

// With time scale zero the ordinary animator still takes the transition, since that needs no time,
// but its clip stays at the start. The one on real time gets 0.67 s and runs through the 0.5 s
// clip.
TEST(AnimatorClocks, RealTimeAnimatorsRunAtTimeScaleZero) {
  Door scaled;
  Door real("Animators/Door", true);
  for (Door* d : {&scaled, &real}) {
    d->w->time().SetTimeScale(0);
    d->anim->SetTrigger("Open");
    d->w.Step(40);
  }
  EXPECT_TRUE(scaled.anim->IsInState("Opening"));
  EXPECT_EQ(scaled.anim->normalizedTime(), 0.0f);
  EXPECT_TRUE(real.anim->IsInState("Open"));
  EXPECT_EQ(real.rx->Count("OnOpened"), 1);
}

// A layer without weight runs but keeps quiet. Giving it weight must not bring the missed pulses
// along: the count after the next second is two, not four.
TEST(AnimatorLayers, ZeroWeightLayerSendsNoEventsUntilWeighted) {
  Door d;
  d.w.Step(61);
  EXPECT_EQ(d.rx->Count("OnPulse"), 0);
  EXPECT_EQ(d.anim->GetLayerIndex("Glow"), 1);
  d.anim->SetLayerWeight("Glow", 1);
  d.w.Step(60);  // 1 s of a 0.5 s loop: two pulses
  EXPECT_EQ(d.rx->Count("OnPulse"), 2);
  EXPECT_EQ(d.anim->GetLayerWeight(1), 1.0f);
}

// The calls run in one sequence because the list of records at the end checks them all together,
// including what must not be recorded.
TEST(AnimatorControl, PlaySwapDisableAndRecording) {
  Door d;
  auto& sys = d.w->Service<AnimatorSystem>();
  sys.SetRecording(true);
  d.w.Step(1);
  EXPECT_TRUE(d.anim->Play("Open"));
  EXPECT_FALSE(d.anim->Play("NoSuchState"));
  EXPECT_TRUE(d.anim->IsInState("Open"));
  d.anim->SetBool("Locked", true);
  d.anim->SetFloat("Speed", 3);

  // Disabled: stands still; enabled again: starts over with defaults.
  d.anim->SetEnabled(false);
  float t = d.anim->normalizedTime();
  d.w.Step(10);
  EXPECT_EQ(d.anim->normalizedTime(), t);
  // The return to Closed and to default parameters shows at once, without a step, while the
  // matching Enter waits for the next frame. The controller is swapped before that frame comes, so
  // the records hold no second Enter for Closed.
  d.anim->SetEnabled(true);
  EXPECT_TRUE(d.anim->IsInState("Closed"));
  EXPECT_FALSE(d.anim->GetBool("Locked"));

  d.w->resources().AddText("Animators/Loop", kLoopClip);
  d.anim->SetController("Animators/Loop");
  d.w.Step(1);
  EXPECT_TRUE(d.anim->IsInState("Loop"));
  EXPECT_FALSE(d.anim->HasParameter("Open"));
  d.anim->SetTrigger("Open");  // unknown now: ignored with a warning

  // Both layers enter their first states on the first step, hence Pulse beside Closed. Neither
  // disabling nor swapping writes an Exit for the state that was left, and the trigger unknown to
  // the new controller leaves no record.
  std::vector<std::pair<AnimRecord::Kind, std::string>> seen;
  for (auto& r : sys.records()) seen.emplace_back(r.kind, r.name);
  std::vector<std::pair<AnimRecord::Kind, std::string>> want = {
      {AnimRecord::Enter, "Closed"},  {AnimRecord::Enter, "Pulse"},    {AnimRecord::Exit, "Closed"},
      {AnimRecord::Enter, "Open"},    {AnimRecord::SetBool, "Locked"}, {AnimRecord::SetFloat, "Speed"},
      {AnimRecord::Enter, "Loop"},    {AnimRecord::Event, "Begin"},
  };
  EXPECT_EQ(seen, want);
  EXPECT_TRUE(d.w.log().Contains("no parameter 'Open'"));
}

// Animators skip their system while no world records; one world's switching never silences
// another's recording.
TEST(AnimatorControl, WritesAreRecordedWhileTheirWorldRecordsWhateverOtherWorldsDo) {
  Door a;
  auto& sys = a.w->Service<AnimatorSystem>();
  sys.SetRecording(true);
  sys.SetRecording(true);
  {
    Door b;
    auto& other = b.w->Service<AnimatorSystem>();
    other.SetRecording(false);  // off while off
    other.SetRecording(false);
    other.SetRecording(true);
    other.SetRecording(false);
    Door c;
    c.w->Service<AnimatorSystem>().SetRecording(true);
    c.anim->SetBool("Locked", true);
    // One record only: c is never stepped, so no state has been entered yet and the write to
    // Locked stands alone.
    EXPECT_EQ(c.w->Service<AnimatorSystem>().records().size(), 1u);
  }  // c's world goes while it records
  a.anim->SetBool("Locked", true);
  sys.SetRecording(false);
  a.anim->SetFloat("Speed", 2);
  // Switching on again keeps the earlier records. Locked from before the pause is still there,
  // Speed 2 fell into the gap, and Speed 3 follows.
  sys.SetRecording(true);
  a.anim->SetFloat("Speed", 3);
  std::vector<std::pair<AnimRecord::Kind, float>> seen;
  for (auto& r : sys.records())
    if (r.kind == AnimRecord::SetBool || r.kind == AnimRecord::SetFloat) seen.emplace_back(r.kind, r.value);
  const std::vector<std::pair<AnimRecord::Kind, float>> want = {{AnimRecord::SetBool, 1.0f}, {AnimRecord::SetFloat, 3.0f}};
  EXPECT_EQ(seen, want);
}

// Sets up an animator the way scene data does, by field name on an inactive object. The fields
// must be in place before activation, because waking loads the controller, and the trigger can be
// set only once that controller has declared it.
TEST(AnimatorFields, ControllerAndUnscaledTimeFromData) {
  TestWorld w;
  const auto* type = engine::FieldRegistry::Find("Animator");
  ASSERT_NE(type, nullptr);
  auto* o = w->CreateObjectInactive("fromData");
  auto* a = static_cast<Animator*>(type->add(*o));
  engine::LoadContext ctx(w.world());
  EXPECT_TRUE(type->setField(*a, "controller", engine::Json("Animators/Door"), ctx));
  EXPECT_TRUE(type->setField(*a, "unscaledTime", engine::Json(true), ctx));
  o->SetActive(true);
  w->time().SetTimeScale(0);
  a->SetTrigger("Open");
  w.Step(1);
  EXPECT_TRUE(a->IsInState("Opening"));
  // 35 more frames are 0.58 s, past the 0.5 s clip. At time scale zero only a working unscaledTime
  // lets them count.
  w.Step(35);
  EXPECT_TRUE(a->IsInState("Open"));
}

}  // namespace

namespace {

// An exit time of 0.5 on a loop comes round at 0.5, 1.5 and so on. Ready turns true at 0.7, and
// the transition must wait for 1.5 rather than leave at once because 0.7 is already past 0.5.
TEST(AnimatorTransitions, LoopingExitTimeWaitsForTheNextLoopWhenConditionsComeLate) {
  TestWorld w;
  w->resources().AddText("Animators/Wait", R"({
    "parameters": [{"name": "Ready", "type": "bool"}],
    "layers": [{"states": [{"name": "Wait", "length": 1.0, "loop": true}, {"name": "Done"}],
                "transitions": [{"from": "Wait", "to": "Done", "exitTime": 0.5,
                                 "conditions": [{"param": "Ready", "op": "if"}]}]}]})");
  auto* a = w.Create("w")->AddComponent<Animator>();
  a->SetController("Animators/Wait");
  w.SetFrameSeconds(0.1);
  w.Step(7);  // 0.7: the exit time went by without the condition
  a->SetBool("Ready", true);
  w.Step(7);  // 1.4
  EXPECT_TRUE(a->IsInState("Wait"));
  w.Step(1);  // 1.5
  EXPECT_TRUE(a->IsInState("Done"));
}

// Awake hands the component's own "controller" text to SetController, which assigns it.
TEST(Animator, AControllerNamedInSceneDataLoadsWhenTheObjectWakes) {
  TestWorld w;
  w->resources().AddText("Animators/Test/Loop", kLoopClip);
  w.LoadScene("Scene", [](engine::World& world, engine::Scene&) {
    engine::SceneObject* o = world.CreateObjectInactive("Animated");
    // The text is set while the object is inactive, so it is there when activation wakes the
    // component.
    o->AddComponent<Animator>()->controller = "Animators/Test/Loop";
    o->SetActive(true);
  });
  auto* a = w->FindObjectOfType<Animator>();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a->controllerData(), nullptr);
  EXPECT_EQ(a->controllerData()->path, "Animators/Test/Loop");
  // The argument and the field can be the same string here, so this checks that the assignment
  // leaves the text whole.
  EXPECT_EQ(a->controller, "Animators/Test/Loop");
  EXPECT_EQ(a->currentStateName(), "Loop");
}

}  // namespace

namespace {
TEST(AnimatorControl, HandlerSwappingToAMissingControllerEndsTheEventPass) {
  // The second event has no receiver: once the controller is gone nothing may fire or warn about it.
  TestWorld w;
  w->resources().AddText("Animators/Swapper", R"({"layers": [{"states": [
    {"name": "S", "length": 1.0, "events": [{"time": 0.2, "name": "Swap"}, {"time": 0.4, "name": "Unheard"}]}]}]})");
  auto* obj = w.Create("swapper");
  auto* rx = obj->AddComponent<Receiver>();
  auto* anim = obj->AddComponent<Animator>();
  ASSERT_TRUE(anim->SetController("Animators/Swapper"));
  // Runs in the middle of the frame's event pass and takes away the controller whose events are
  // being walked.
  rx->RegisterMessage("Swap", [anim](const engine::MessageArg&) { anim->SetController("Animators/NoSuchController"); });
  w.SetFrameSeconds(0.5);  // both events fall due in one frame
  w.Step(3);
  // A failed swap leaves the animator with no controller; it does not fall back to the old one.
  EXPECT_FALSE(anim->HasState("S"));
  EXPECT_FALSE(w.log().Contains("Unheard"));
}
}  // namespace

namespace {

// Counts what its own state did; every instance is a separate one.
struct CountingBehaviour : engine::AnimatorStateBehaviour {
  // Shared by all instances and kept between tests, so each test that reads it clears it first.
  static inline std::vector<std::string> log;
  void OnStateEnter(Animator& a, const AnimStateInfo& i) override {
    ++enters;
    log.push_back(a.object().name() + " enter " + std::string(i.state) + " " + std::to_string(enters));
  }
  void OnStateExit(Animator& a, const AnimStateInfo& i) override {
    log.push_back(a.object().name() + " exit " + std::string(i.state));
    // A behaviour that swaps the controller away must survive its own call.
    if (a.object().name() == "swapper") a.SetController("Animators/Plain");
  }
  // Belongs to one instance, so the number in the log tells whether two animators share a
  // behaviour or a swap made a new one.
  int enters = 0;
};
// Registers the name while the program starts, before a test loads a controller that refers to it.
const bool kCounting = engine::RegisterStateBehaviour<CountingBehaviour>("CountingBehaviour");

const char* kSwing = R"({
  "parameters": [{"name": "Swing", "type": "trigger"}],
  "layers": [{"states": [{"name": "Idle"},
                         {"name": "Attack", "length": 0.5, "behaviours": ["CountingBehaviour"]}],
              "transitions": [{"from": "Idle", "to": "Attack", "conditions": [{"param": "Swing"}]},
                              {"from": "Attack", "to": "Idle", "exitTime": 1}]}]})";

TEST(AnimatorStateBehaviours, NamedStatesHearEnterAndExitPerAnimator) {
  CountingBehaviour::log.clear();
  TestWorld w;
  w->resources().AddText("Animators/Swing", kSwing);
  w->resources().AddText("Animators/Plain", R"({"layers": [{"states": [{"name": "Idle"}]}]})");
  Animator* a = w.Create("a")->AddComponent<Animator>();
  Animator* b = w.Create("b")->AddComponent<Animator>();
  ASSERT_TRUE(a->SetController("Animators/Swing"));
  ASSERT_TRUE(b->SetController("Animators/Swing"));
  w.SetFrameSeconds(0.1);
  for (int i = 0; i < 2; ++i) {
    a->SetTrigger("Swing");
    // At 0.1 s a frame, one frame enters Attack, five play its 0.5 s and the exit falls within the
    // seven, so each round ends in Idle, ready for the next trigger.
    w.Step(7);  // in, 0.5 s of clip, out
  }
  b->SetTrigger("Swing");
  w.Step(1);
  // a counts to 2 because its behaviour lives on between visits, while b starts at 1 with an
  // instance of its own.
  EXPECT_EQ(CountingBehaviour::log, (std::vector<std::string>{"a enter Attack 1", "a exit Attack", "a enter Attack 2",
                                                              "a exit Attack", "b enter Attack 1"}));

  // A swapped controller takes its behaviours along.
  CountingBehaviour::log.clear();
  // b is in Attack at this point, yet the expected log has no exit: swapping the controller does
  // not call OnStateExit. The new enter counts 1 again, so the behaviour was made afresh.
  b->SetController("Animators/Plain");
  b->SetController("Animators/Swing");
  b->SetTrigger("Swing");
  w.Step(1);
  EXPECT_EQ(CountingBehaviour::log, (std::vector<std::string>{"b enter Attack 1"}));
}

TEST(AnimatorStateBehaviours, OneThatSwapsTheControllerOnExitIsSafe) {
  CountingBehaviour::log.clear();
  TestWorld w;
  w->resources().AddText("Animators/Swing", kSwing);
  w->resources().AddText("Animators/Plain", R"({"layers": [{"states": [{"name": "Idle"}]}]})");
  Animator* a = w.Create("swapper")->AddComponent<Animator>();
  ASSERT_TRUE(a->SetController("Animators/Swing"));
  a->SetTrigger("Swing");
  w.SetFrameSeconds(0.1);
  // Eight frames take in the whole swing and the exit that swaps. The transition under way belongs
  // to the old controller and must not go on to use it after the call returns.
  w.Step(8);
  EXPECT_EQ(a->controllerData()->path, "Animators/Plain");
  EXPECT_EQ(CountingBehaviour::log, (std::vector<std::string>{"swapper enter Attack 1", "swapper exit Attack"}));
}

// Two bad entries, an unregistered name and a number, each give an error with their index. The
// good name beside them is kept and the controller still loads.
TEST(AnimatorStateBehaviours, UnknownNameIsAnErrorOfTheFileAndField) {
  TestWorld w;
  w->resources().AddText("Animators/Typo", R"({"layers": [{"states": [
    {"name": "Attack", "behaviours": ["CountingBehaviour", "MeleeAttackAnimatorStat", 3]}]}]})");
  auto c = w->Service<AnimatorSystem>().Load("Animators/Typo");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->layers[0].states[0].behaviours, (std::vector<std::string>{"CountingBehaviour"}));
  const auto& errs = w->resources().errors();
  ASSERT_EQ(errs.size(), 2u);
  EXPECT_NE(errs[0].find("Animators/Typo"), std::string::npos);
  EXPECT_NE(errs[0].find("behaviours[1]"), std::string::npos);
  EXPECT_NE(errs[0].find("MeleeAttackAnimatorStat"), std::string::npos);
  EXPECT_NE(errs[1].find("behaviours[2]"), std::string::npos);
}

}  // namespace
