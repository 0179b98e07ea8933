#pragma once
// Velocity sampling for obstacle avoidance: the adaptive pattern of Detour's
// dtObstacleAvoidanceQuery, computed with the same float operations in the same order (so the
// same velocity comes out, bit for bit), but with what stays the same over a call worked out
// once per neighbour and wall rather than once per sample, and with samples and obstacles that
// cannot change the answer left out:
// - a sample whose speed penalties alone reach the best penalty so far cannot win;
// - a sample is dropped once its nearest impact comes sooner than the best so far allows,
//   whichever obstacle is found first (the nearest impact is the same in any order);
// - a neighbour that is apart and that the sample moves away from gives no impact.
// Internal to engine/nav (it brings in Detour headers).
#include <DetourCrowd.h>
#include <DetourObstacleAvoidance.h>

namespace engine {

class NavAvoidance {
 public:
  static constexpr int kMaxCircles = DT_CROWDAGENT_MAX_NEIGHBOURS;
  static constexpr int kMaxSegments = 8;

  void SetParams(const dtObstacleAvoidanceParams& params);
  void Reset() { ncircles_ = nsegments_ = 0; }
  // Beyond the capacity, further obstacles are ignored.
  void AddCircle(const float* pos, float rad, const float* vel, const float* dvel);
  void AddSegment(const float* p, const float* q);
  // The chosen velocity for an agent at `pos` of radius `rad`, at most `vmax` fast, moving at
  // `vel` and wanting `dvel`.
  void Sample(const float* pos, float rad, float vmax, const float* vel, const float* dvel, float* nvel);

 private:
  struct Circle {
    float p[3], vel[3], dvel[3], rad;
    // Worked out once per call: the direction to it and the side to pass it on, its offset
    // from the agent and how far apart they are (negative when overlapping).
    float dp[3], np0, np2, s0, s2, c;
  };
  struct Segment {
    float p[3], q[3];
    bool touch;
    float n0, n2;  // the normal tested when touching
    float v0, v2, w0, w2, vw;  // along the wall, from its start to the agent, and their cross product
  };

  void Prepare(const float* pos, float rad, const float* dvel);
  // Whether the candidate beats `minPenalty`; its penalty in `penalty` when it does.
  bool Better(const float* vcand, const float* vel, const float* dvel, float minPenalty, float& penalty) const;

  dtObstacleAvoidanceParams params_{};
  float ca_ = 1, sa_ = 0;        // the turn between two directions of the pattern
  float chalf_ = 1, shalf_ = 0;  // and half of it
  float invHorizTime_ = 0, invVmax_ = 0;
  bool speedBound_ = true;  // the side and impact penalties are never negative
  Circle circles_[kMaxCircles];
  Segment segments_[kMaxSegments];
  int ncircles_ = 0, nsegments_ = 0;
};

}  // namespace engine
