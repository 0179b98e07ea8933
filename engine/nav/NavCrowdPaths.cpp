#include "engine/nav/NavCrowd.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cstring>

// The crowd's paths: validity checks, planning (a quick search at once, the rest queued) and
// corridor upkeep.

namespace engine {
namespace {

constexpr int kQuickSearchIters = 20;  // a new target first gets this much of a search...
constexpr int kQuickPath = 32;         // ...and at most this many polygons of it
constexpr int kQueueItersPerFrame = 10;
constexpr int kQueueAgentsPerFrame = 8;
constexpr int kLookAhead = 10;           // corridor polygons checked for validity
constexpr float kReplanDelay = 1.0f;     // s before a near, partial path is planned again
constexpr float kTopologyInterval = 0.5f;  // s between corridor topology passes of an agent

}  // namespace

// Agents whose polygon, target or corridor start went invalid are put back on the mesh and
// plan again; so do agents nearing the end of a partial path.
void NavCrowd::CheckPaths(float dt) {
  for (int slot : active_) {
    dtCrowdAgent& ag = agents_[static_cast<size_t>(slot)];
    if (ag.state != DT_CROWDAGENT_STATE_WALKING || !Steers(ag)) continue;
    ag.targetReplanTime += dt;
    const dtQueryFilter* filter = FilterOf(ag);
    bool replan = false;
    dtPolyRef ref = ag.corridor.getFirstPoly();
    float pos[3];
    dtVcopy(pos, ag.npos);
    if (!PolyValid(ref, ag.params.queryFilterType)) {
      ref = 0;
      query_->findNearestPoly(ag.npos, ext_, filter, &ref, pos);
      if (!ref) {
        ag.corridor.reset(0, pos);
        ag.boundary.reset();
        ag.state = DT_CROWDAGENT_STATE_INVALID;
        continue;
      }
      ag.boundary.reset();
      dtVcopy(ag.npos, pos);
      replan = true;
    }
    if (ag.targetState != DT_CROWDAGENT_TARGET_FAILED) {
      if (!PolyValid(ag.targetRef, ag.params.queryFilterType)) {
        float nearest[3];
        query_->findNearestPoly(ag.targetPos, ext_, filter, &ag.targetRef, nearest);
        dtVcopy(ag.targetPos, nearest);
        replan = true;
      }
      if (!ag.targetRef) {
        ag.corridor.reset(ref, pos);
        ag.targetState = DT_CROWDAGENT_TARGET_NONE;
      }
    }
    if (!CorridorValid(ag)) {
      ag.corridor.trimInvalidPath(ref, pos, query_, filter);
      ag.boundary.reset();
      replan = true;
    }
    if (ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.targetReplanTime > kReplanDelay &&
        ag.corridor.getPathCount() < kLookAhead && ag.corridor.getLastPoly() != ag.targetRef)
      replan = true;
    if (replan && ag.targetState != DT_CROWDAGENT_TARGET_NONE) RequestReplan(ag, ag.targetRef, ag.targetPos);
  }
}

// New targets get a short search at once, so that agents set off this frame; targets it
// does not reach go to the time-sliced queue, the longest waiting first.
void NavCrowd::PlanPaths() {
  dtCrowdAgent* queue[kQueueAgentsPerFrame];
  int queued = 0;
  for (int slot : active_) {
    dtCrowdAgent& ag = agents_[static_cast<size_t>(slot)];
    if (ag.state == DT_CROWDAGENT_STATE_INVALID || !Steers(ag)) continue;
    const dtQueryFilter* filter = FilterOf(ag);
    if (ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING) {
      const dtPolyRef* path = ag.corridor.getPath();
      const int npath = ag.corridor.getPathCount();
      dtPolyRef found[kQuickPath];
      int nfound = 0;
      float end[3];
      query_->initSlicedFindPath(path[0], ag.targetRef, ag.npos, ag.targetPos, filter);
      query_->updateSlicedFindPath(kQuickSearchIters, nullptr);
      // A replan keeps as much of the current path as the search leaves valid.
      const dtStatus status = ag.targetReplan && npath > kLookAhead
                                  ? query_->finalizeSlicedFindPathPartial(path, npath, found, &nfound, kQuickPath)
                                  : query_->finalizeSlicedFindPath(found, &nfound, kQuickPath);
      if (dtStatusFailed(status)) nfound = 0;
      if (nfound > 0) {
        if (found[nfound - 1] != ag.targetRef) {
          if (dtStatusFailed(query_->closestPointOnPoly(found[nfound - 1], ag.targetPos, end, nullptr))) nfound = 0;
        } else {
          dtVcopy(end, ag.targetPos);
        }
      }
      if (nfound == 0) {
        dtVcopy(end, ag.npos);
        found[0] = path[0];
        nfound = 1;
      }
      ag.corridor.setCorridor(end, found, nfound);
      ag.boundary.reset();
      ag.partial = false;
      if (found[nfound - 1] == ag.targetRef) {
        ag.targetState = DT_CROWDAGENT_TARGET_VALID;
        ag.targetReplanTime = 0;
      } else {
        ag.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE;
      }
    }
    if (ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE) {
      // Keep the ones waiting longest.
      int at = queued;
      while (at > 0 && queue[at - 1]->targetReplanTime < ag.targetReplanTime) --at;
      if (at < kQueueAgentsPerFrame) {
        const int moved = std::min(queued, kQueueAgentsPerFrame - 1) - at;
        if (moved > 0) std::memmove(&queue[at + 1], &queue[at], sizeof(queue[0]) * static_cast<size_t>(moved));
        queue[at] = &ag;
        queued = std::min(queued + 1, kQueueAgentsPerFrame);
      }
    }
  }
  for (int i = 0; i < queued; ++i) {
    dtCrowdAgent& ag = *queue[i];
    ag.targetPathqRef = pathQueue_.request(ag.corridor.getLastPoly(), ag.targetRef, ag.corridor.getTarget(),
                                           ag.targetPos, FilterOf(ag));
    if (ag.targetPathqRef != DT_PATHQ_INVALID) ag.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
  }
  pathQueue_.update(kQueueItersPerFrame);
  for (int slot : active_) {
    dtCrowdAgent& ag = agents_[static_cast<size_t>(slot)];
    if (ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) MergeQueuedPath(ag);
  }
}

// The queued search ran from where the corridor ended when it was asked: join it to the
// corridor, dropping the back-and-forth where the two meet.
void NavCrowd::MergeQueuedPath(dtCrowdAgent& ag) {
  dtStatus status = pathQueue_.getRequestStatus(ag.targetPathqRef);
  if (dtStatusInProgress(status)) return;
  ag.targetReplanTime = 0;
  if (dtStatusFailed(status)) {
    ag.targetPathqRef = DT_PATHQ_INVALID;
    ag.targetState = ag.targetRef ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
    return;
  }
  const dtPolyRef* path = ag.corridor.getPath();
  const int npath = ag.corridor.getPathCount();
  dtPolyRef* res = pathResult_.data();
  int nres = 0;
  status = pathQueue_.getPathResult(ag.targetPathqRef, res, &nres, kMaxPath);
  bool valid = !dtStatusFailed(status) && nres > 0 && npath > 0 && path[npath - 1] == res[0];
  float end[3];
  dtVcopy(end, ag.targetPos);
  if (valid && npath > 1) {
    nres = std::min(nres, kMaxPath - (npath - 1));
    std::memmove(res + npath - 1, res, sizeof(dtPolyRef) * static_cast<size_t>(nres));
    std::memcpy(res, path, sizeof(dtPolyRef) * static_cast<size_t>(npath - 1));
    nres += npath - 1;
    // A polygon visited, left and visited again: cut the detour out.
    int w = 0;
    for (int r = 0; r < nres; ++r) {
      if (w >= 2 && res[w - 2] == res[r]) {
        --w;
        continue;
      }
      res[w++] = res[r];
    }
    nres = w;
  }
  if (valid) {
    ag.partial = res[nres - 1] != ag.targetRef;
    if (ag.partial) {
      float nearest[3];
      if (dtStatusSucceed(query_->closestPointOnPoly(res[nres - 1], ag.targetPos, nearest, nullptr))) dtVcopy(end, nearest);
      else valid = false;
    }
  }
  if (valid) {
    ag.corridor.setCorridor(end, res, nres);
    ag.boundary.reset();
    ag.targetState = DT_CROWDAGENT_TARGET_VALID;
  } else {
    ag.targetState = DT_CROWDAGENT_TARGET_FAILED;
  }
}

// One agent a frame, the one waiting longest, straightens the first stretch of its corridor.
void NavCrowd::OptimizeTopology(float dt) {
  dtCrowdAgent* pick = nullptr;
  for (int slot : active_) {
    dtCrowdAgent& ag = agents_[static_cast<size_t>(slot)];
    if (ag.state != DT_CROWDAGENT_STATE_WALKING || !Steers(ag) || !(ag.params.updateFlags & DT_CROWD_OPTIMIZE_TOPO))
      continue;
    ag.topologyOptTime += dt;
    if (ag.topologyOptTime >= kTopologyInterval && (!pick || ag.topologyOptTime > pick->topologyOptTime)) pick = &ag;
  }
  if (pick) {
    pick->corridor.optimizePathTopology(query_, FilterOf(*pick));
    pick->topologyOptTime = 0;
  }
}

// The mesh does not change under the crowd and filters change only through EditableFilter,
// so whether a polygon passes a filter is looked up once per epoch: a small table keyed by
// polygon and filter.
bool NavCrowd::PolyValid(dtPolyRef ref, int filter) {
  if (!ref) return false;
  const uint32_t h = (static_cast<uint32_t>(ref) * 2654435761u) ^ static_cast<uint32_t>(filter);
  PolyMemo& m = polyMemo_[(h >> 20) & (kPolyMemo - 1)];
  if (m.ref == ref && m.filter == filter && m.epoch == filterEpoch_ + 1) return m.valid;
  m.ref = ref;
  m.filter = filter;
  m.epoch = filterEpoch_ + 1;
  m.valid = query_->isValidPolyRef(ref, &filters_[filter]);
  return m.valid;
}

// The first polygons of the corridor, as dtPathCorridor::isValid checks them.
bool NavCrowd::CorridorValid(const dtCrowdAgent& ag) {
  const dtPolyRef* path = ag.corridor.getPath();
  const int n = std::min(ag.corridor.getPathCount(), kLookAhead);
  for (int i = 0; i < n; ++i)
    if (!PolyValid(path[i], ag.params.queryFilterType)) return false;
  return true;
}

// Whether every polygon of the agent's wall boundary is still on the mesh and passes its
// filter. The mesh does not change under the crowd, so a boundary found valid stays so until
// it is gathered again or reset (which moves its centre), or a filter may have changed.
bool NavCrowd::WallsValid(dtCrowdAgent& ag, int slot, const dtQueryFilter* filter) {
  CheckedWalls& c = checkedWalls_[static_cast<size_t>(slot)];
  const float* center = ag.boundary.getCenter();
  if (c.epoch == filterEpoch_ + 1 && c.filter == ag.params.queryFilterType &&
      std::memcmp(c.center, center, sizeof(c.center)) == 0)
    return true;
  if (!ag.boundary.isValid(query_, filter)) return false;
  c.epoch = filterEpoch_ + 1;
  c.filter = ag.params.queryFilterType;
  dtVcopy(c.center, center);
  return true;
}

}  // namespace engine
