/*
 * Steps a test world frame by frame and checks where tweens stand, which callbacks ran and which
 * handles are still alive. A tween is made by a static call, shaped by chained setters, and then
 * advanced by the world's TweenManager during Step. The default step is 1/60 s, so the frame
 * counts in the tests are durations times 60. Each test builds its own world, and the returned
 * handle may outlive the tween it names. The last test relies on replaced global allocation
 * operators, which count for the whole program.
 */
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::TweenClock;
using engine::Vec3;
using testing_support::TestWorld;

namespace {

constexpr float kTol = 1e-4f;

void ExpectNear(const Vec3& a, const Vec3& b, float tol = kTol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(TweenEase, EveryEaseStartsAtZeroAndEndsAtOne) {
  // Runs up to InOutBounce, so an ease placed after it in the enum would not be covered.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    auto e = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(engine::EaseName(e)));
    EXPECT_EQ(engine::EvaluateEase(e, 0.0f), 0.0f);
    EXPECT_EQ(engine::EvaluateEase(e, 1.0f), 1.0f);
    // Progress outside 0 to 1 is clamped, so a frame that runs past the end cannot push the value
    // beyond its target.
    EXPECT_EQ(engine::EvaluateEase(e, -0.5f), 0.0f);
    EXPECT_EQ(engine::EvaluateEase(e, 1.5f), 1.0f);
    Ease parsed;
    // The name must parse back to the same ease, which ties the two lookups together.
    ASSERT_TRUE(engine::ParseEase(engine::EaseName(e), parsed));
    EXPECT_EQ(parsed, e);
  }
  EXPECT_NEAR(engine::EvaluateEase(Ease::Linear, 0.25f), 0.25f, 1e-6f);
  // OutQuad is 1 - (1 - t)^2, so 0.5 gives 0.75, the mirror of InQuad's 0.25.
  EXPECT_NEAR(engine::EvaluateEase(Ease::OutQuad, 0.5f), 0.75f, 1e-6f);
  EXPECT_NEAR(engine::EvaluateEase(Ease::InQuad, 0.5f), 0.25f, 1e-6f);
  EXPECT_GT(engine::EvaluateEase(Ease::OutBack, 0.8f), 1.0f);  // overshoots
}

TEST(TweenClocks, ScaledStandsStillAtTimeScaleZeroWhileRealFinishes) {
  struct Case {
    TweenClock clock;
    float timeScale;
    bool finished;
  } cases[] = {
      {TweenClock::Scaled, 1, true},
      {TweenClock::Scaled, 0, false},
      {TweenClock::Real, 0, true},
      {TweenClock::Real, 0.25f, true},
      {TweenClock::Scaled, 0.25f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.clock) * 100 + c.timeScale * 100);
    TestWorld w;
    auto* t = &w.Create("mover")->transform();
    bool done = false;
    Tween::Move(t, Vec3(10, 0, 0), 0.5f).SetEase(Ease::Linear).SetClock(c.clock).OnComplete([&] { done = true; });
    w->time().SetTimeScale(c.timeScale);
    // With a time scale of 0.25 the scaled clock reaches just 0.125 s of the 0.5 s, so that tween
    // is unfinished, while the real clock ignores the scale.
    w.Step(30);  // 0.5 s of real time
    EXPECT_EQ(done, c.finished);
    if (c.finished) ExpectNear(t->position(), Vec3(10, 0, 0));
    if (c.timeScale == 0 && !c.finished) ExpectNear(t->position(), Vec3(0));
  }
}

TEST(TweenClocks, ScaledTweenFollowsTheTimeScale) {
  TestWorld w;
  auto* t = &w.Create("mover")->transform();
  Tween::Move(t, Vec3(1, 0, 0), 1.0f).SetEase(Ease::Linear);
  w->time().SetTimeScale(0.5f);
  // 60 frames at half speed are 0.5 s of a 1 s linear move, so x is 0.5.
  w.Step(60);
  EXPECT_NEAR(t->position().x, 0.5f, 1e-3f);
}

TEST(TweenClocks, PhysicsStepTweensAdvanceOncePerFixedStep) {
  TestWorld w;
  w->time().SetFixedDeltaTime(0.02f);
  std::vector<uint64_t> steps;
  float value = 0;
  Tween::Float(0, 1, 1.0f, [&](float v) { value = v; })
      .SetEase(Ease::Linear)
      .SetClock(TweenClock::PhysicsStep)
      .OnUpdate([&] { steps.push_back(w->time().fixedStepCount()); });
  // 12 / 60 = 0.2 s, and 0.2 / 0.02 gives the 10 steps. A tween advanced per frame would have been
  // updated 12 times.
  w.Step(12);  // 0.2 s of frames: 10 fixed steps
  const uint64_t ran = w->time().fixedStepCount();
  ASSERT_EQ(ran, 10u);
  ASSERT_EQ(steps.size(), ran);
  // The first update reads 0, so the counter goes up after the tweens of that step have run.
  for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i], i);  // one update per step, in order
  EXPECT_NEAR(value, 0.2f, 1e-4f);

  w->time().SetTimeScale(0);  // no fixed steps run
  w.Step(10);
  EXPECT_NEAR(value, 0.2f, 1e-4f);
}

TEST(TweenTiming, StartsCountingInTheFrameAfterItWasMade) {
  TestWorld w;
  bool fired = false;
  Tween::DelayedCall(0.5f, [&] { fired = true; });
  // 0.5 s are 30 frames. Checking at 29 as well catches a call that comes one frame early.
  w.Step(29);
  EXPECT_FALSE(fired);
  w.Step(1);
  EXPECT_TRUE(fired);
}

TEST(TweenKill, ByIdAndByTarget) {
  TestWorld w;
  auto* a = &w.Create("a")->transform();
  auto* b = &w.Create("b")->transform();
  int completed = 0, killed = 0;
  // Counts completions and kills apart, because a plain kill must run OnKill without OnComplete.
  auto count = [&](Tween t) { return t.OnComplete([&] { ++completed; }).OnKill([&] { ++killed; }); };
  Tween t1 = count(Tween::Move(a, Vec3(1), 1).SetId("hud"));
  // A null setter is allowed: such a tween just passes time and runs its callbacks.
  Tween t2 = count(Tween::Float(0, 1, 1, nullptr).SetId("hud"));
  Tween t3 = count(Tween::Scale(b, 2.0f, 1));
  Tween t4 = count(Tween::Rotate(b, Vec3(0, 90, 0), 1));
  Tween t5 = count(Tween::Move(a, Vec3(2), 1));
  w.Step(5);

  EXPECT_EQ(Tween::KillById("hud"), 2);
  EXPECT_FALSE(t1.IsActive());
  EXPECT_FALSE(t2.IsActive());
  EXPECT_EQ(killed, 2);
  EXPECT_EQ(completed, 0);

  EXPECT_TRUE(Tween::IsTweening(b));
  // Both tweens on b go, whatever property they move, and the later move on a stays.
  EXPECT_EQ(Tween::KillTarget(b), 2);
  EXPECT_FALSE(t3.IsActive());
  EXPECT_FALSE(t4.IsActive());
  EXPECT_FALSE(Tween::IsTweening(b));
  EXPECT_TRUE(t5.IsActive());
  EXPECT_EQ(killed, 4);

  // Completing by target jumps to the end value and calls back.
  EXPECT_EQ(Tween::CompleteTarget(&a->object()), 1);
  ExpectNear(a->position(), Vec3(2));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t5.IsActive());
  EXPECT_EQ(Tween::KillById("nothing"), 0);
  // Gives the manager frames in which to drop ended tweens before they are counted.
  w.Step(2);
  EXPECT_EQ(w->Service<engine::TweenManager>().activeCount(), 0);
}

TEST(TweenTargets, DestroyedTargetDropsTheTweenWithoutCallingBack) {
  TestWorld w;
  auto* holder = w.Create("holder");
  auto* mover = w.Create("mover");
  int calls = 0;
  // A delayed call moves nothing, so SetTarget is what ties its life to the holder.
  Tween call = Tween::DelayedCall(0.1f, [&] { ++calls; }).SetTarget(holder).OnKill([&] { ++calls; });
  Tween move = Tween::Move(&mover->transform(), Vec3(5), 0.2f)
                   .OnComplete([&] { ++calls; })
                   .OnKill([&] { ++calls; })
                   .OnUpdate([&] { ++calls; });
  w->Destroy(holder);
  w->Destroy(mover);
  // Checked before any step: the handle looks at its target and does not wait for the manager's
  // next pass.
  EXPECT_FALSE(call.IsActive());  // reads dead at once
  EXPECT_FALSE(move.IsActive());
  // 0.5 s is past the end of both tweens, so a callback that was merely late would be seen. Even
  // OnKill must stay silent.
  w.Step(30);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(w->Service<engine::TweenManager>().activeCount(), 0);
}

TEST(TweenLoops, EndValuesAfterRestartAndYoyoLoops) {
  struct Case {
    int loops;
    LoopType type;
    float end;
  } cases[] = {
      {1, LoopType::Restart, 4}, {2, LoopType::Restart, 4}, {2, LoopType::Yoyo, 0},
      {3, LoopType::Yoyo, 4},    {4, LoopType::Yoyo, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loops * 10 + static_cast<int>(c.type));
    TestWorld w;
    auto* t = &w.Create("m")->transform();
    int steps = 0;
    bool done = false;
    Tween tw = Tween::LocalMoveX(t, 4, 0.25f)
                   .SetLoops(c.loops, c.type)
                   .OnStepComplete([&] { ++steps; })
                   .OnComplete([&] { done = true; });
    // One loop of 0.25 s is 15 frames. Three loops must be unfinished at frame 44 and done at
    // frame 45.
    w.Step(15 * c.loops - 1);
    EXPECT_FALSE(done);
    w.Step(1);
    EXPECT_TRUE(done);
    // The step callback runs for the final loop too, along with OnComplete.
    EXPECT_EQ(steps, c.loops);
    // An even number of yoyo loops ends back at the start, 0, and an odd number at 4. Restart
    // loops end at 4 whatever their number.
    EXPECT_NEAR(t->localPosition().x, c.end, kTol);
    EXPECT_FALSE(tw.IsActive());
  }
}

TEST(TweenLoops, YoyoGoesBackHalfWayThroughTheSecondLoop) {
  TestWorld w;
  float v = -1;
  // A loop count of -1 runs without end, so the value can be sampled in later loops: 5 at 1.5 s, 0
  // at 2 s and 2.5 at 2.25 s.
  Tween::Float(0, 10, 1, [&](float x) { v = x; }).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  w.Step(90);  // 1.5 s: halfway back
  EXPECT_NEAR(v, 5, 1e-3f);
  w.Step(30);
  EXPECT_NEAR(v, 0, 1e-3f);
  w.Step(15);
  EXPECT_NEAR(v, 2.5f, 1e-3f);
}

TEST(TweenControl, PauseRestartAutoKillAndDeadHandles) {
  TestWorld w;
  float v = 0;
  Tween t = Tween::Float(0, 1, 0.5f, [&](float x) { v = x; }).SetEase(Ease::Linear).SetAutoKill(false);
  w.Step(15);
  EXPECT_NEAR(v, 0.5f, 1e-4f);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  // Longer than the rest of the tween, so a pause that failed to hold would end at 1.
  w.Step(30);
  EXPECT_NEAR(v, 0.5f, 1e-4f);
  t.Play();
  w.Step(15);
  EXPECT_NEAR(v, 1, 1e-4f);
  EXPECT_TRUE(t.IsActive());  // kept: auto-kill is off
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsPlaying());
  // Writes the start value at once: v is 0 before the next step. Six frames later it is 0.1 / 0.5
  // = 0.2.
  t.Restart();
  EXPECT_NEAR(v, 0, 1e-4f);
  w.Step(6);
  EXPECT_NEAR(v, 0.2f, 1e-4f);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  t.SetEase(Ease::InQuad).Play();  // harmless on a dead handle
  // A default-made handle names no tween and must accept calls just like one whose tween has
  // ended.
  Tween none;
  EXPECT_FALSE(none.IsActive());
  none.Kill();
}

TEST(TweenControl, DelayRelativeAndIntValues) {
  TestWorld w;
  auto* t = &w.Create("m")->transform();
  t->SetPosition(Vec3(1, 2, 3));
  // With SetRelative the vector is an offset, so the end is (1, 3, 3). The delay fills the first
  // 30 frames and the position must not change during them.
  Tween::Move(t, Vec3(0, 1, 0), 0.5f).SetRelative().SetDelay(0.5f);
  w.Step(30);
  ExpectNear(t->position(), Vec3(1, 2, 3));
  w.Step(30);
  ExpectNear(t->position(), Vec3(1, 3, 3));

  std::vector<int> shown;
  // The setter runs when the whole number changes, not on each frame; otherwise the list would
  // hold many repeats.
  Tween::Int(0, 3, 0.5f, [&](int v) { shown.push_back(v); }).SetEase(Ease::Linear);
  w.Step(40);
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3}));
}

TEST(TweenSequence, InsertJoinAppendTiming) {
  TestWorld w;  // 60 frames a second
  auto* a = &w.Create("a")->transform();
  std::vector<std::pair<std::string, int>> log;
  // The text pointer is captured by value because the parameter is gone by the time the callback
  // runs; the world and the log outlive it.
  auto at = [&](const char* what) { return [&, what] { log.emplace_back(what, static_cast<int>(w->time().frameCount())); }; };
  Tween s = Tween::NewSequence();
  // Append starts at the current end and Join starts together with the last appended tween. So the
  // x move covers 0 to 0.5 s, the scale 0 to 0.25, the pause runs to 0.75, the callback sits
  // there, and the y move runs to 1.25. Insert places its tween at the given time without moving
  // the others.
  s.Append(Tween::LocalMoveX(a, 1, 0.5f).OnStart(at("move-start")).OnComplete(at("move-end")))
      .Join(Tween::Scale(a, 2.0f, 0.25f).OnComplete(at("scale-end")))
      .AppendInterval(0.25f)
      .AppendCallback(at("callback"))
      .Append(Tween::LocalMoveY(a, 1, 0.5f).OnStart(at("moveY-start")))
      .Insert(0.25f, Tween::Float(0, 1, 0.25f, nullptr).OnStart(at("float-start")).OnComplete(at("float-end")))
      .InsertCallback(0.1f, at("early"))
      .OnComplete(at("done"));
  EXPECT_NEAR(s.Duration(), 1.25f, 1e-6f);
  w.Step(80);
  // Frames are times multiplied by 60, so 0.75 s is frame 45. Entries that share a frame have a
  // fixed order too: scale-end before float-start at 15, and move-end before float-end at 30.
  std::vector<std::pair<std::string, int>> want = {
      {"move-start", 1}, {"early", 6},   {"scale-end", 15}, {"float-start", 15}, {"move-end", 30},
      {"float-end", 30}, {"callback", 45}, {"moveY-start", 45}, {"done", 75},
  };
  EXPECT_EQ(log, want);
  ExpectNear(a->localPosition(), Vec3(1, 1, 0));
  ExpectNear(a->localScale(), Vec3(2));
  EXPECT_FALSE(s.IsActive());
}

TEST(TweenSequence, RestartLoopsRewindChildrenAndKillTakesThemAlong) {
  TestWorld w;
  auto* a = &w.Create("a")->transform();
  int loops = 0;
  Tween s = Tween::NewSequence()
                .Append(Tween::LocalMoveX(a, 1, 0.5f).SetEase(Ease::Linear))
                .Append(Tween::LocalMoveY(a, 1, 0.5f).SetEase(Ease::Linear))
                .SetLoops(3)
                .OnStepComplete([&] { ++loops; });
  // The second loop is 0.25 s old: x is halfway through its move again and y must be back at 0,
  // although the first loop left both at 1.
  w.Step(75);  // 1.25 s: first half of the second loop
  EXPECT_NEAR(a->localPosition().x, 0.5f, 1e-3f);
  EXPECT_NEAR(a->localPosition().y, 0.0f, 1e-3f);
  EXPECT_EQ(loops, 1);
  auto& mgr = w->Service<engine::TweenManager>();
  EXPECT_EQ(mgr.activeCount(), 1);  // children are not top-level tweens
  s.Kill();
  w.Step(1);
  EXPECT_EQ(mgr.activeCount(), 0);
  // After the kill the position must stay put, which shows that the children stopped with their
  // sequence.
  Vec3 p = a->localPosition();
  w.Step(30);
  ExpectNear(a->localPosition(), p);
}

TEST(TweenTargets, TransformGoneStopsTheTweenEvenWhenItsKeyIsAnotherObject) {
  // The key only groups tweens for kill-by-target; the moved transform must still guard it.
  TestWorld w;
  auto* owner = w.Create("owner");
  auto* child = w.Create("child", &owner->transform());
  int calls = 0;
  // SetTarget changes the key to the owner, which stays alive. Checking the key alone would let
  // the tween write to a freed transform.
  Tween move = Tween::Move(&child->transform(), Vec3(5), 0.5f).SetTarget(owner).OnUpdate([&] { ++calls; });
  w.Step(3);
  int before = calls;
  w->Destroy(child);
  EXPECT_FALSE(move.IsActive());
  w.Step(40);  // the child's transform is freed at the end of the first frame
  EXPECT_EQ(calls, before);
  EXPECT_EQ(w->Service<engine::TweenManager>().activeCount(), 0);
}

TEST(TweenSequence, ChildWithDestroyedTargetIsSkippedSequenceGoesOn) {
  TestWorld w;
  auto* gone = w.Create("gone");
  auto* a = &w.Create("a")->transform();
  bool done = false;
  Tween::NewSequence()
      .Append(Tween::Move(&gone->transform(), Vec3(1), 0.25f))
      .Append(Tween::Move(a, Vec3(2), 0.25f))
      .OnComplete([&] { done = true; });
  w->Destroy(gone);
  // Two tweens of 0.25 s fill 30 frames, plus one to spare. The dead first child must not stop the
  // second from running.
  w.Step(31);
  EXPECT_TRUE(done);
  ExpectNear(a->position(), Vec3(2));
}

TEST(TweenKinds, EachKindLandsWhereItShould) {
  TestWorld w;
  auto make = [&](const char* n) { return &w.Create(n)->transform(); };
  auto* jump = make("jump");
  auto* punch = make("punch");
  auto* shake = make("shake");
  auto* path = make("path");
  auto* spin = make("spin");
  auto* rot = make("rot");
  float peak = 0;
  // A jump ends level with its start, so its height has to be recorded on the way.
  Tween::Jump(jump, Vec3(4, 0, 0), 2, 2, 1).SetEase(Ease::Linear).OnUpdate([&] { peak = std::max(peak, jump->position().y); });
  Tween::PunchScale(punch, Vec3(0.5f), 0.5f);
  Tween::ShakePosition(shake, Vec3(1), 0.5f);
  std::vector<Vec3> pts = {Vec3(1, 0, 0), Vec3(1, 0, 1), Vec3(0, 0, 1)};
  bool passedMiddle = false;
  Tween::Path(path, pts, 1).OnUpdate([&] {
    // The end position alone could not tell this route from a straight line to the last point.
    if (engine::math::Distance(path->position(), Vec3(1, 0, 1)) < 0.1f) passedMiddle = true;
  });
  Tween::RotateAdd(spin, Vec3(0, 360, 0), 0.5f);
  Tween::Rotate(rot, Vec3(0, 270, 0), 0.5f).SetEase(Ease::Linear);  // shortest: -90
  bool shakeMoved = false;
  // Samples halfway through the 0.5 s tweens, because the shake and the full spin end where they
  // began and would look unmoved afterwards.
  w.Step(15);
  EXPECT_GT(engine::math::Distance(spin->localRotation() * Vec3(0, 0, 1), Vec3(0, 0, 1)), 1.0f);  // half a turn
  // 270 degrees is the same rotation as -90, so the short way round passes -45 at half time and
  // not 135.
  EXPECT_NEAR(engine::math::Angle(rot->rotation(), engine::math::Euler(0, -45, 0)), 0, 0.5f);
  shakeMoved = engine::math::Magnitude(shake->localPosition()) > 0;
  // Brings the total to 65 frames, past the longest tween of 1 s.
  w.Step(50);
  ExpectNear(jump->position(), Vec3(4, 0, 0));
  EXPECT_NEAR(peak, 2, 0.05f);
  ExpectNear(punch->localScale(), Vec3(1));
  EXPECT_TRUE(shakeMoved);
  ExpectNear(shake->localPosition(), Vec3(0));
  ExpectNear(path->position(), Vec3(0, 0, 1));
  EXPECT_TRUE(passedMiddle);
  EXPECT_NEAR(engine::math::Angle(spin->localRotation(), engine::math::Identity()), 0, 0.1f);
  EXPECT_NEAR(engine::math::Angle(rot->rotation(), engine::math::Euler(0, 270, 0)), 0, 0.05f);
}

// A minimal widget: it stores what is written to it, so the tweens must reach colour and fill
// through the two interfaces alone.
struct FakeImage : engine::Component, engine::IColorTarget, engine::IFillTarget {
  engine::Color color;
  float fill = 0;
  engine::Color GetTweenColor() const override { return color; }
  void SetTweenColor(const engine::Color& c) override { color = c; }
  float GetFillAmount() const override { return fill; }
  void SetFillAmount(float f) override { fill = f; }
};

TEST(TweenKinds, FillColourAndFadeThroughTheWidgetInterfaces) {
  TestWorld w;
  auto* img = w.Create("img")->AddComponent<FakeImage>();
  img->color = engine::Color(1, 0, 0, 1);
  Tween::Fill(img, 1, 0.5f);
  Tween::ColorTo(img, engine::Color(0, 0, 1, 1), 0.5f).SetEase(Ease::Linear);
  // Shares the colour with the tween above, which aims for an alpha of 1. After 30 of 60 frames
  // the alpha must read 0.5, so the fade's value has to stand.
  Tween::Fade(img, 0.0f, 1.0f).SetEase(Ease::Linear);
  w.Step(30);
  EXPECT_NEAR(img->fill, 1, kTol);
  EXPECT_NEAR(img->color.b, 1, kTol);
  EXPECT_NEAR(img->color.a, 0.5f, 1e-3f);
  EXPECT_TRUE(Tween::IsTweening(img));
  // The fill and the colour change are over after 0.5 s, so the fade is the one left to kill.
  EXPECT_EQ(Tween::KillTarget(img), 1);
}

TEST(TweenCallbacks, CallbacksMayKillAndCreateTweens) {
  TestWorld w;
  int chain = 0;
  // A named std::function, captured by reference, lets the callback schedule itself again; it must
  // outlive the steps below.
  std::function<void()> again = [&] {
    if (++chain < 3) Tween::DelayedCall(0.1f, again);
  };
  Tween::DelayedCall(0.02f, again);
  Tween victim = Tween::Float(0, 1, 10, nullptr);
  // Runs at 0.05 s, between the chain's first call at 0.02 s and its next one about 0.1 s later.
  // KillAll is called from inside a tween's own callback, while the manager is working through its
  // tweens.
  Tween::DelayedCall(0.05f, [&] { victim.Kill(); Tween::KillAll(); });
  w.Step(60);
  EXPECT_EQ(chain, 1);  // KillAll took the chain's next call too
  EXPECT_FALSE(victim.IsActive());
  EXPECT_EQ(w->Service<engine::TweenManager>().activeCount(), 0);
}

TEST(TweenPool, RecordsAreReused) {
  TestWorld w;
  for (int round = 0; round < 5; ++round) {
    // 0.01 s is shorter than a frame, so two steps finish a round. 500 calls are made in total,
    // yet the pool may not grow past the 100 alive at once.
    for (int i = 0; i < 100; ++i) Tween::DelayedCall(0.01f, [] {});
    w.Step(2);
  }
  EXPECT_LE(w->Service<engine::TweenManager>().poolSize(), 100);
}

}  // namespace

// Counts heap allocations, to show that running tweens allocate nothing per frame. The
// replaced operators pair malloc with free; g++ cannot see that through the inlining and
// warns about a mismatch that is not there.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
// Atomic because allocations can come from any thread in the program.
std::atomic<long> gAllocs{0};
}
void* operator new(std::size_t n) {
  ++gAllocs;
  // operator new must return a non-null pointer even for size 0, where malloc may give null, so at
  // least one byte is requested.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
// The sized form must be replaced as well, so that both kinds of delete hand malloc's memory to
// free.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(TweenPool, RunningTweensAllocateNothingPerFrame) {
  TestWorld w;
  std::vector<engine::Transform*> ts;
  for (int i = 0; i < 50; ++i) ts.push_back(&w.Create("t")->transform());
  float sink = 0;
  const long setupStart = gAllocs.load();
  for (int i = 0; i < 50; ++i) {
    // Five endless top-level tweens for each of the 50 transforms make the 250 counted at the end;
    // a sequence counts as one, whatever it contains.
    Tween::Move(ts[i], Vec3(1), 1).SetLoops(-1, LoopType::Yoyo);
    Tween::Path(ts[i], {Vec3(1, 0, 0), Vec3(2, 1, 0)}, 2).SetLoops(-1);
    Tween::ShakeRotation(ts[i], Vec3(10), 1).SetLoops(-1);
    Tween::Float(0, 1, 0.3f, [&sink](float v) { sink += v; }).SetLoops(-1, LoopType::Yoyo);
    Tween::NewSequence()
        .Append(Tween::Scale(ts[i], 2.0f, 0.2f))
        .AppendCallback([&sink] { sink += 1; })
        .Append(Tween::Scale(ts[i], 1.0f, 0.2f))
        .SetLoops(-1);
  }
  ASSERT_GT(gAllocs.load() - setupStart, 0);  // the counter sees allocations
  w.Step(3);  // paths and first passes set up
  auto& mgr = w->Service<engine::TweenManager>();
  const long before = gAllocs.load();
  // Calls the manager directly, so allocations by the rest of a frame do not count. 120 passes are
  // 2 s, long enough for the tweens to wrap around and for the sequences to replay their
  // callbacks.
  for (int i = 0; i < 120; ++i) mgr.OnPhase(engine::Phase::Tweens, 1.0f / 60);
  EXPECT_EQ(gAllocs.load() - before, 0);
  EXPECT_EQ(mgr.activeCount(), 250);
  // Shows that the setters and callbacks did run, so the zero above is not that of an idle
  // manager.
  EXPECT_GT(sink, 0);
}

}  // namespace
