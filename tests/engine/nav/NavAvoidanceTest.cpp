// The crowd's own velocity sampler must choose exactly what Detour's adaptive sampler chooses:
// the seeded scenarios replay on it. Both are fed the same seeded crowds.
#include "engine/nav/NavAvoidance.h"

#include <DetourObstacleAvoidance.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <random>

using engine::NavAvoidance;

namespace {

struct Case {
  float pos[3], vel[3], dvel[3];
  float rad, vmax;
  int ncircles = 0, nsegments = 0;
  float cp[NavAvoidance::kMaxCircles][3], cvel[NavAvoidance::kMaxCircles][3], cdvel[NavAvoidance::kMaxCircles][3];
  float crad[NavAvoidance::kMaxCircles];
  float sp[NavAvoidance::kMaxSegments][3], sq[NavAvoidance::kMaxSegments][3];
};

dtObstacleAvoidanceParams Params(int divs, int rings, int depth) {
  dtObstacleAvoidanceParams p{};
  p.velBias = 0.4f;
  p.weightDesVel = 2.0f;
  p.weightCurVel = 0.75f;
  p.weightSide = 0.75f;
  p.weightToi = 2.5f;
  p.horizTime = 2.5f;
  p.gridSize = 33;
  p.adaptiveDivs = static_cast<unsigned char>(divs);
  p.adaptiveRings = static_cast<unsigned char>(rings);
  p.adaptiveDepth = static_cast<unsigned char>(depth);
  return p;
}

// A crowd around the agent: neighbours close by (some overlapping it, some on top of it),
// walls at all distances (some it touches), speeds up to and past its own.
Case RandomCase(std::mt19937& rng) {
  std::uniform_real_distribution<float> unit(-1, 1), frac(0, 1);
  Case c{};
  c.pos[0] = unit(rng) * 20;
  c.pos[1] = frac(rng);
  c.pos[2] = unit(rng) * 20;
  c.rad = 0.2f + frac(rng) * 0.6f;
  c.vmax = frac(rng) < 0.05f ? 0.0f : 0.5f + frac(rng) * 4;
  for (int k : {0, 2}) {
    c.vel[k] = unit(rng) * c.vmax;
    c.dvel[k] = frac(rng) < 0.05f ? 0.0f : unit(rng) * c.vmax;
  }
  c.ncircles = static_cast<int>(rng() % (NavAvoidance::kMaxCircles + 1));
  for (int i = 0; i < c.ncircles; ++i) {
    const float reach = frac(rng) < 0.2f ? c.rad : c.rad * 12;
    c.cp[i][0] = c.pos[0] + unit(rng) * reach;
    c.cp[i][1] = c.pos[1] + unit(rng) * 0.3f;
    c.cp[i][2] = c.pos[2] + unit(rng) * reach;
    if (frac(rng) < 0.05f) {
      c.cp[i][0] = c.pos[0];
      c.cp[i][2] = c.pos[2];
    }
    c.crad[i] = 0.2f + frac(rng) * 0.8f;
    for (int k : {0, 2}) {
      c.cvel[i][k] = unit(rng) * 4;
      c.cdvel[i][k] = frac(rng) < 0.3f ? c.cvel[i][k] : unit(rng) * 4;
    }
  }
  c.nsegments = static_cast<int>(rng() % (NavAvoidance::kMaxSegments + 1));
  for (int i = 0; i < c.nsegments; ++i) {
    const float off = frac(rng) < 0.15f ? frac(rng) * 0.005f : frac(rng) * c.rad * 12;
    const float ang = frac(rng) * 6.2831853f, len = 0.2f + frac(rng) * 6;
    const float nx = std::cos(ang), nz = std::sin(ang);
    // A wall `off` away from the agent, across the direction `ang`.
    const float mx = c.pos[0] + nx * off, mz = c.pos[2] + nz * off;
    const float t = unit(rng);
    c.sp[i][0] = mx - nz * len * (0.5f + t * 0.5f);
    c.sp[i][2] = mz + nx * len * (0.5f + t * 0.5f);
    c.sq[i][0] = mx + nz * len * (0.5f - t * 0.5f);
    c.sq[i][2] = mz - nx * len * (0.5f - t * 0.5f);
    c.sp[i][1] = c.sq[i][1] = c.pos[1];
  }
  return c;
}

uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

TEST(NavAvoidance, ChoosesWhatDetoursAdaptiveSamplerChooses) {
  struct Setting {
    int divs, rings, depth;
  };
  // What the crowd uses, Detour's own defaults, and a coarse and a fine pattern.
  const Setting settings[] = {{5, 2, 1}, {7, 2, 5}, {1, 1, 1}, {9, 3, 3}, {7, 4, 2}};
  std::unique_ptr<dtObstacleAvoidanceQuery, void (*)(dtObstacleAvoidanceQuery*)> detour(
      dtAllocObstacleAvoidanceQuery(), dtFreeObstacleAvoidanceQuery);
  ASSERT_TRUE(detour->init(NavAvoidance::kMaxCircles, NavAvoidance::kMaxSegments));
  NavAvoidance ours;
  std::mt19937 rng(20261228);
  int moved = 0, dodged = 0;
  for (const Setting& s : settings) {
    const dtObstacleAvoidanceParams params = Params(s.divs, s.rings, s.depth);
    ours.SetParams(params);
    for (int n = 0; n < 4000; ++n) {
      const Case c = RandomCase(rng);
      detour->reset();
      ours.Reset();
      for (int i = 0; i < c.ncircles; ++i) {
        detour->addCircle(c.cp[i], c.crad[i], c.cvel[i], c.cdvel[i]);
        ours.AddCircle(c.cp[i], c.crad[i], c.cvel[i], c.cdvel[i]);
      }
      for (int i = 0; i < c.nsegments; ++i) {
        detour->addSegment(c.sp[i], c.sq[i]);
        ours.AddSegment(c.sp[i], c.sq[i]);
      }
      float want[3], got[3];
      detour->sampleVelocityAdaptive(c.pos, c.rad, c.vmax, c.vel, c.dvel, want, &params);
      ours.Sample(c.pos, c.rad, c.vmax, c.vel, c.dvel, got);
      for (int k = 0; k < 3; ++k)
        ASSERT_EQ(Bits(want[k]), Bits(got[k])) << "setting " << s.divs << "/" << s.rings << "/" << s.depth << ", case "
                                               << n << ", axis " << k;
      if (want[0] != 0 || want[2] != 0) ++moved;
      if (want[0] != c.dvel[0] * params.velBias || want[2] != c.dvel[2] * params.velBias) ++dodged;
    }
  }
  // The cases are not all trivial: most move, and most move off the plain biased velocity.
  EXPECT_GT(moved, 15000);
  EXPECT_GT(dodged, 15000);
}

TEST(NavAvoidance, ObstaclesBeyondCapacityAreLeftOut) {
  NavAvoidance ours;
  ours.SetParams(Params(5, 2, 1));
  const float zero[3] = {0, 0, 0}, pos[3] = {0, 0, 0}, dvel[3] = {2, 0, 0};
  const float ahead[3] = {1, 0, 0}, wallP[3] = {0.8f, 0, -2}, wallQ[3] = {0.8f, 0, 2};
  auto fill = [&] {
    ours.Reset();
    for (int i = 0; i < NavAvoidance::kMaxCircles; ++i) {
      const float side[3] = {0, 0, 3.0f + static_cast<float>(i)};
      ours.AddCircle(side, 0.5f, zero, zero);
    }
    for (int i = 0; i < NavAvoidance::kMaxSegments; ++i) {
      const float p[3] = {-5, 0, 3.0f + static_cast<float>(i)}, q[3] = {-4, 0, 3.0f + static_cast<float>(i)};
      ours.AddSegment(p, q);
    }
  };
  float full[3], over[3], blocked[3];
  fill();
  ours.Sample(pos, 0.5f, 2, zero, dvel, full);
  // A neighbour and a wall straight ahead, past the capacity, change nothing...
  fill();
  ours.AddCircle(ahead, 0.5f, zero, zero);
  ours.AddSegment(wallP, wallQ);
  ours.Sample(pos, 0.5f, 2, zero, dvel, over);
  EXPECT_EQ(Bits(full[0]), Bits(over[0]));
  EXPECT_EQ(Bits(full[2]), Bits(over[2]));
  // ...while within it they turn the agent aside.
  ours.Reset();
  ours.AddCircle(ahead, 0.5f, zero, zero);
  ours.AddSegment(wallP, wallQ);
  ours.Sample(pos, 0.5f, 2, zero, dvel, blocked);
  EXPECT_NE(Bits(full[0]), Bits(blocked[0]));
}

}  // namespace
