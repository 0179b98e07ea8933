#include "engine/nav/NavAvoidance.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine {
namespace {
constexpr float kPi = 3.14159265f;
constexpr int kMaxPatternDivs = 32;
constexpr int kMaxPatternRings = 4;
}  // namespace

void NavAvoidance::SetParams(const dtObstacleAvoidanceParams& params) {
  params_ = params;
  speedBound_ = params_.weightSide >= 0 && params_.weightToi >= 0;
  const int nd = dtClamp(static_cast<int>(params_.adaptiveDivs), 1, kMaxPatternDivs);
  const float da = (1.0f / static_cast<float>(nd)) * kPi * 2;
  ca_ = std::cos(da);
  sa_ = std::sin(da);
  chalf_ = std::cos(da * 0.5f);
  shalf_ = std::sin(da * 0.5f);
}

void NavAvoidance::AddCircle(const float* pos, float rad, const float* vel, const float* dvel) {
  if (ncircles_ >= kMaxCircles) return;
  Circle& c = circles_[ncircles_++];
  dtVcopy(c.p, pos);
  c.rad = rad;
  dtVcopy(c.vel, vel);
  dtVcopy(c.dvel, dvel);
}

void NavAvoidance::AddSegment(const float* p, const float* q) {
  if (nsegments_ >= kMaxSegments) return;
  Segment& s = segments_[nsegments_++];
  dtVcopy(s.p, p);
  dtVcopy(s.q, q);
}

void NavAvoidance::Prepare(const float* pos, float rad, const float* dvel) {
  static const float kOrigin[3] = {0, 0, 0};
  for (int i = 0; i < ncircles_; ++i) {
    Circle& cir = circles_[i];
    float dv[3];
    dtVsub(cir.dp, cir.p, pos);
    dtVnormalize(cir.dp);
    dtVsub(dv, cir.dvel, dvel);
    // Pass on the side the neighbour is not already heading for.
    if (dtTriArea2D(kOrigin, cir.dp, dv) < 0.01f) {
      cir.np0 = -cir.dp[2];
      cir.np2 = cir.dp[0];
    } else {
      cir.np0 = cir.dp[2];
      cir.np2 = -cir.dp[0];
    }
    cir.s0 = cir.p[0] - pos[0];
    cir.s2 = cir.p[2] - pos[2];
    const float r = rad + cir.rad;
    cir.c = (cir.s0 * cir.s0 + cir.s2 * cir.s2) - r * r;
  }
  for (int i = 0; i < nsegments_; ++i) {
    Segment& seg = segments_[i];
    // An agent all but on the wall only checks which way it heads. One clear of the wall's
    // box by twice that distance cannot be that near.
    constexpr float kTouch = 0.01f, kClear = 2 * kTouch;
    float t;
    seg.touch = pos[0] > std::min(seg.p[0], seg.q[0]) - kClear && pos[0] < std::max(seg.p[0], seg.q[0]) + kClear &&
                pos[2] > std::min(seg.p[2], seg.q[2]) - kClear && pos[2] < std::max(seg.p[2], seg.q[2]) + kClear &&
                dtDistancePtSegSqr2D(pos, seg.p, seg.q, t) < dtSqr(kTouch);
    seg.v0 = seg.q[0] - seg.p[0];
    seg.v2 = seg.q[2] - seg.p[2];
    seg.n0 = -seg.v2;
    seg.n2 = seg.v0;
    seg.w0 = pos[0] - seg.p[0];
    seg.w2 = pos[2] - seg.p[2];
    seg.vw = seg.v2 * seg.w0 - seg.v0 * seg.w2;
  }
}

bool NavAvoidance::Better(const float* vcand, const float* vel, const float* dvel, float minPenalty,
                          float& penalty) const {
  // Straying from the desired and the current velocity.
  const float vpen = params_.weightDesVel * (dtVdist2D(vcand, dvel) * invVmax_);
  const float vcpen = params_.weightCurVel * (dtVdist2D(vcand, vel) * invVmax_);
  // The other penalties are never negative, so the sum cannot come out lower.
  if (speedBound_ && vpen + vcpen >= minPenalty) return false;
  // The soonest impact that could still win; a sample with an impact sooner loses.
  const float minPen = minPenalty - vpen - vcpen;
  const float tThreshold = (params_.weightToi / minPen - 0.1f) * params_.horizTime;
  if (tThreshold - params_.horizTime > -FLT_EPSILON) return false;

  float tmin = params_.horizTime;
  float side = 0;
  // Relative velocity of each neighbour, as if both dodged half.
  const float w0 = vcand[0] * 2 - vel[0];
  const float w2 = vcand[2] * 2 - vel[2];
  for (int i = 0; i < ncircles_; ++i) {
    const Circle& cir = circles_[i];
    const float vab0 = w0 - cir.vel[0];
    const float vab2 = w2 - cir.vel[2];
    side += dtClamp(dtMin((cir.dp[0] * vab0 + cir.dp[2] * vab2) * 0.5f + 0.5f, (cir.np0 * vab0 + cir.np2 * vab2) * 2),
                    0.0f, 1.0f);
    float a = vab0 * vab0 + vab2 * vab2;
    if (a < 0.0001f) continue;  // not moving apart or together
    const float b = vab0 * cir.s0 + vab2 * cir.s2;
    // Apart and moving away: both crossings lie behind (far enough behind not to round to 0).
    if (cir.c > 0.0f && b < -1e-30f * a) continue;
    const float d = b * b - a * cir.c;
    if (d < 0.0f) continue;
    a = 1.0f / a;
    const float rd = std::sqrt(d);
    float htmin = (b - rd) * a;
    const float htmax = (b + rd) * a;
    // Overlapping: keep away harder.
    if (htmin < 0.0f && htmax > 0.0f) htmin = -htmin * 0.5f;
    if (htmin >= 0.0f && htmin < tmin) {
      tmin = htmin;
      if (tmin < tThreshold) return false;
    }
  }
  for (int i = 0; i < nsegments_; ++i) {
    const Segment& seg = segments_[i];
    float htmin;
    if (seg.touch) {
      // Heading into the wall hits it at once; heading off it, never.
      if (seg.n0 * vcand[0] + seg.n2 * vcand[2] < 0.0f) continue;
      htmin = 0.0f;
    } else {
      float d = vcand[2] * seg.v0 - vcand[0] * seg.v2;
      if (std::fabs(d) < 1e-6f) continue;
      d = 1.0f / d;
      const float t = seg.vw * d;
      if (t < 0 || t > 1) continue;
      const float s = (vcand[2] * seg.w0 - vcand[0] * seg.w2) * d;
      if (s < 0 || s > 1) continue;
      htmin = t;
    }
    // Walls ahead count for less than agents.
    htmin *= 2.0f;
    if (htmin < tmin) {
      tmin = htmin;
      if (tmin < tThreshold) return false;
    }
  }
  // Averaged, so that many neighbours do not outweigh the rest.
  if (ncircles_) side /= static_cast<float>(ncircles_);
  const float spen = params_.weightSide * side;
  const float tpen = params_.weightToi * (1.0f / (0.1f + tmin * invHorizTime_));
  penalty = vpen + vcpen + spen + tpen;
  return penalty < minPenalty;
}

void NavAvoidance::Sample(const float* pos, float rad, float vmax, const float* vel, const float* dvel, float* nvel) {
  Prepare(pos, rad, dvel);
  invHorizTime_ = 1.0f / params_.horizTime;
  invVmax_ = vmax > 0 ? 1.0f / vmax : FLT_MAX;

  // The pattern: the origin, then rings of directions turned from the desired one.
  float pat[(kMaxPatternDivs * kMaxPatternRings + 1) * 2];
  int npat = 0;
  const int nd = dtClamp(static_cast<int>(params_.adaptiveDivs), 1, kMaxPatternDivs);
  const int nr = dtClamp(static_cast<int>(params_.adaptiveRings), 1, kMaxPatternRings);
  const int depth = static_cast<int>(params_.adaptiveDepth);
  // The desired direction, and the same turned half a step for every other ring.
  float ddir[2][2] = {{dvel[0], dvel[2]}, {}};
  float len = std::sqrt(ddir[0][0] * ddir[0][0] + ddir[0][1] * ddir[0][1]);
  if (len != 0) {
    len = 1.0f / len;
    ddir[0][0] *= len;
    ddir[0][1] *= len;
  }
  ddir[1][0] = ddir[0][0] * chalf_ - ddir[0][1] * shalf_;
  ddir[1][1] = ddir[0][0] * shalf_ + ddir[0][1] * chalf_;
  pat[0] = 0;
  pat[1] = 0;
  npat++;
  for (int j = 0; j < nr; ++j) {
    const float r = static_cast<float>(nr - j) / static_cast<float>(nr);
    pat[npat * 2 + 0] = ddir[j % 2][0] * r;
    pat[npat * 2 + 1] = ddir[j % 2][1] * r;
    const float* last1 = pat + npat * 2;
    const float* last2 = last1;
    npat++;
    // Each step turns one direction further right and one further left.
    for (int i = 1; i < nd - 1; i += 2) {
      pat[npat * 2 + 0] = last1[0] * ca_ + last1[1] * sa_;
      pat[npat * 2 + 1] = -last1[0] * sa_ + last1[1] * ca_;
      pat[npat * 2 + 2] = last2[0] * ca_ - last2[1] * sa_;
      pat[npat * 2 + 3] = last2[0] * sa_ + last2[1] * ca_;
      last1 = pat + npat * 2;
      last2 = last1 + 2;
      npat += 2;
    }
    // An even count leaves the direction opposite the desired one.
    if ((nd & 1) == 0) {
      pat[npat * 2 + 0] = last2[0] * ca_ - last2[1] * sa_;
      pat[npat * 2 + 1] = last2[0] * sa_ + last2[1] * ca_;
      npat++;
    }
  }

  // Each level searches around the best of the one before, at half the spread.
  float cr = vmax * (1.0f - params_.velBias);
  float res[3] = {dvel[0] * params_.velBias, 0, dvel[2] * params_.velBias};
  const float vmax2 = dtSqr(vmax + 0.001f);
  for (int k = 0; k < depth; ++k) {
    float minPenalty = FLT_MAX;
    float bvel[3] = {0, 0, 0};
    for (int i = 0; i < npat; ++i) {
      const float vcand[3] = {res[0] + pat[i * 2 + 0] * cr, 0, res[2] + pat[i * 2 + 1] * cr};
      if (dtSqr(vcand[0]) + dtSqr(vcand[2]) > vmax2) continue;
      float penalty;
      if (Better(vcand, vel, dvel, minPenalty, penalty)) {
        minPenalty = penalty;
        dtVcopy(bvel, vcand);
      }
    }
    dtVcopy(res, bvel);
    cr *= 0.5f;
  }
  dtVcopy(nvel, res);
}

}  // namespace engine
