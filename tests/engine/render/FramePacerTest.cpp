// The window's frame pacing, on a simulated clock: each frame costs its work, then its
// present (a display that waits for its refresh, or none), then the pacer's wait and the
// system's oversleep.
#include "engine/render/FramePacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using engine::FramePacer;

namespace {

struct Tally {
  int frames = 0;
  double shortest = 1e9;  // seconds between two frame starts, from the second frame on
};

struct Machine {
  std::function<double(int frame)> work = [](int) { return 0.001; };
  double refresh = 0;     // seconds between display refreshes a present waits for; 0: none
  double oversleep = 0;   // each wait ends this much late
};

// Frames started within `seconds` at a target of `fps`.
Tally Simulate(const Machine& m, int fps, double seconds) {
  FramePacer pacer;
  pacer.SetTarget(fps);
  Tally r;
  double t = 0, lastStart = -1;
  while (t < seconds) {
    if (r.frames >= 2) {  // the first frame has no schedule to keep yet
      r.shortest = std::min(r.shortest, t - lastStart);
    }
    lastStart = t;
    ++r.frames;
    t += m.work(r.frames);
    if (m.refresh > 0) t = std::ceil(t / m.refresh - 1e-9) * m.refresh;
    double wait = pacer.Wait(t);
    EXPECT_GE(wait, 0);
    if (wait > 0) t += wait + m.oversleep;
  }
  return r;
}

struct Case {
  const char* name;
  Machine machine;
  int fps;
  int minFrames, maxFrames;  // in 10 s
  double shortest;           // no two frames closer than this (seconds)
};

TEST(FramePacer, KeepsTheTargetRateOnEveryKindOfMachine) {
  const Case cases[] = {
      {"fast frames, no vsync", {}, 60, 600, 601, 1.0 / 60 - 1e-6},
      // Oversleeps do not add up: the schedule, not the last wake-up, sets the next frame.
      {"fast frames, every sleep 0.3 ms late", {[](int) { return 0.001; }, 0, 0.0003}, 60, 599, 601, 0.016},
      {"the low-quality setting", {}, 30, 300, 301, 1.0 / 30 - 1e-6},
      // A display refreshing slightly faster than the target: the pacer does not fight it
      // into every other refresh.
      {"vsync at 60.05 Hz", {[](int) { return 0.002; }, 1 / 60.05, 0}, 60, 600, 602, 1 / 60.05 - 1e-6},
      // Each frame waits for its refresh after the pacer's wait: never faster than the target.
      {"vsync at 144 Hz", {[](int) { return 0.002; }, 1 / 144.0, 0}, 60, 480, 601, 1.0 / 60 - 1e-6},
      {"frames slower than the target", {[](int) { return 0.025; }, 0, 0}, 60, 400, 401, 0.025 - 1e-6},
      // After a stall comes no burst of frames to catch up.
      {"a 2 s stall", {[](int f) { return f == 100 ? 2.0 : 0.001; }, 0, 0}, 60, 480, 482, 1.0 / 60 - 1e-6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tally r = Simulate(c.machine, c.fps, 10);
    EXPECT_GE(r.frames, c.minFrames);
    EXPECT_LE(r.frames, c.maxFrames);
    EXPECT_GE(r.shortest, c.shortest);
  }
}

TEST(FramePacer, NoTargetOrAChangedOneTakesEffectAtOnce) {
  FramePacer pacer;
  for (double t : {0.0, 0.001, 0.002}) EXPECT_EQ(pacer.Wait(t), 0) << "no target set";
  pacer.SetTarget(-1);
  EXPECT_EQ(pacer.Wait(0.003), 0);
  pacer.SetTarget(60);
  EXPECT_EQ(pacer.Wait(0.004), 0);  // the first paced frame starts the schedule
  EXPECT_NEAR(pacer.Wait(0.005), 1.0 / 60 - 0.001, 1e-9);
  pacer.SetTarget(30);
  EXPECT_EQ(pacer.Wait(0.03), 0);
  EXPECT_NEAR(pacer.Wait(0.031), 1.0 / 30 - 0.001, 1e-9);
  pacer.SetTarget(0);
  EXPECT_EQ(pacer.Wait(0.07), 0);
}

}  // namespace
