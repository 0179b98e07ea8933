#pragma once
// The agents' steering step over Detour's pieces (path corridors, wall boundaries, the path
// queue) and our own velocity sampling (NavAvoidance), in DetourCrowd's order and with its
// agent record, laid out so that a frame costs what moved rather than what exists:
// - neighbours come from a grid of small cells sorted once per frame, searched ring by ring
//   outward only until no nearer agent can lie further out;
// - an agent with no neighbour and no wall in front of it takes its desired velocity as is
//   (sampling could only answer that), and the others sample on every other frame, in turns,
//   keeping their last choice in between;
// - path shortcuts are looked for every few frames, in turns;
// - a standing agent looks only for whoever overlaps it, and one that nobody pushes is not
//   moved along the mesh again.
// Internal to engine/nav: only NavMeshWorld.cpp includes it (it brings in Detour headers).
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>
#include <DetourPathQueue.h>

#include "engine/nav/NavAvoidance.h"
#include "engine/nav/NavStraightPath.h"
#include "engine/nav/NavSurfaceMove.h"
#include "engine/nav/NavWalls.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class NavCrowd {
 public:
  static constexpr int kMaxPath = 256;  // polygons in a corridor

  NavCrowd();
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  bool Init(int capacity, float maxRadius, dtNavMesh* mesh);
  int capacity() const { return capacity_; }

  // Places an agent at `pos`, which lies on polygon `ref` (found by the caller with the
  // agent's own areas). -1 when every slot is taken. `priority`: 0 most important .. 99
  // least; an agent neither steers round nor is pushed by a less important one (that one
  // makes way). Agents without separation walk through others.
  int AddAgent(dtPolyRef ref, const float* pos, const dtCrowdAgentParams& params, int priority);
  void RemoveAgent(int idx);
  const dtCrowdAgent* Agent(int idx) const { return &agents_[static_cast<size_t>(idx)]; }
  dtCrowdAgent* EditableAgent(int idx) { return &agents_[static_cast<size_t>(idx)]; }
  void SetParams(int idx, const dtCrowdAgentParams& params, int priority);

  bool RequestMoveTarget(int idx, dtPolyRef ref, const float* pos);
  void RequestMoveVelocity(int idx, const float* vel);
  void ResetMoveTarget(int idx);

  const dtQueryFilter& Filter(int i) const { return filters_[i]; }
  // Walls found valid are not checked again until a filter may have changed.
  dtQueryFilter& EditableFilter(int i) {
    ++filterEpoch_;
    return filters_[i];
  }
  void SetAvoidanceParams(const dtObstacleAvoidanceParams& params) { avoid_.SetParams(params); }

  void Update(float dt);

  // A straight path the caller just found for agent `idx` along its corridor as it stands
  // (from the corridor's position to its target; `n` vertices with their flags and
  // polygons). Its first vertices are the agent's next corners for as long as the corridor
  // stays as it is, so the step does not look for them again.
  void NoteStraightPath(int idx, const float* verts, const unsigned char* flags, const dtPolyRef* polys, int n);
  // Straight paths over this crowd's mesh, with the portals they passed kept.
  NavStraightPath& StraightPaths() { return straight_; }

 private:
  static constexpr int kNotedPath = 32;  // corridors longer than this are not noted
  // A straight path's first vertices, and the corridor they were found on.
  struct NotedCorners {
    bool valid = false;
    int n = 0, npath = 0;
    float pos[3], target[3];
    float verts[DT_CROWDAGENT_MAX_CORNERS * 3];
    unsigned char flags[DT_CROWDAGENT_MAX_CORNERS];
    dtPolyRef polys[DT_CROWDAGENT_MAX_CORNERS];
    dtPolyRef path[kNotedPath];
  };

  struct Body {
    float pos[3], radius;
  };
  // A neighbour that pushes an agent in the collision passes, and how near they may come.
  struct Contact {
    int other;
    float reach, reach2;
  };

  struct GridEntry {
    float x, y, z, height;
    int slot;
  };

  static bool Steers(const dtCrowdAgent& ag) {
    return ag.targetState != DT_CROWDAGENT_TARGET_NONE && ag.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
  }
  // Wants no speed: no target, or asked to stand.
  static bool Still(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_NONE ||
           (ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY && dtVlenSqr(ag.targetPos) == 0);
  }
  // Whether `self` makes way for `other`.
  bool Yields(int self, int other) const {
    return priority_[static_cast<size_t>(self)] >= priority_[static_cast<size_t>(other)];
  }
  const dtQueryFilter* FilterOf(const dtCrowdAgent& ag) const { return &filters_[ag.params.queryFilterType]; }

  void RequestReplan(dtCrowdAgent& ag, dtPolyRef ref, const float* pos);
  void CheckPaths(float dt);
  void PlanPaths();
  void MergeQueuedPath(dtCrowdAgent& ag);
  void OptimizeTopology(float dt);
  void BuildGrid();
  void FindNeighbours(dtCrowdAgent& ag, int slot, float range);
  void Steer(dtCrowdAgent& ag);
  void Avoid(dtCrowdAgent& ag, int slot);
  int FindCorners(dtCrowdAgent& ag, int slot);
  void ResolveCollisions();
  bool WallsValid(dtCrowdAgent& ag, int slot, const dtQueryFilter* filter);
  bool PolyValid(dtPolyRef ref, int filter);
  bool CorridorValid(const dtCrowdAgent& ag);

  int capacity_ = 0;
  std::unique_ptr<dtCrowdAgent[]> agents_;
  std::vector<int> active_;       // slots in use, in slot order
  std::vector<uint8_t> sampled_;  // per slot: nvel holds a sample from the previous frame
  std::vector<int> priority_;     // per slot
  std::vector<NotedCorners> noted_;  // per slot
  std::vector<Body> bodies_;         // per slot, for the collision passes
  // Per slot, its first DT_CROWDAGENT_MAX_NEIGHBOURS: who pushes it, for the collision passes.
  std::vector<Contact> contacts_;
  std::vector<uint8_t> ncontacts_;  // per slot
  std::vector<int> walking_;        // the walking slots, in slot order, for the collision passes
  // Per slot: the wall boundary whose polygons were last found valid (its centre, filter and
  // filter epoch), which stays valid on the same mesh until it is gathered again.
  struct CheckedWalls {
    uint64_t epoch = 0;  // filterEpoch_ + 1 when checked, 0 when not
    unsigned char filter = 0;
    float center[3] = {0, 0, 0};
  };
  std::vector<CheckedWalls> checkedWalls_;
  uint64_t filterEpoch_ = 0;
  // Whether polygons pass filters, remembered for the current filter epoch.
  struct PolyMemo {
    dtPolyRef ref = 0;
    int filter = 0;
    uint64_t epoch = 0;  // filterEpoch_ + 1 when set
    bool valid = false;
  };
  static constexpr int kPolyMemo = 1024;
  PolyMemo polyMemo_[kPolyMemo];
  dtNavMeshQuery* query_ = nullptr;
  NavAvoidance avoid_;
  NavWalls walls_;
  NavStraightPath straight_;
  dtPathQueue pathQueue_;
  std::vector<dtPolyRef> pathResult_;
  dtQueryFilter filters_[DT_CROWD_MAX_QUERY_FILTER_TYPE];
  float ext_[3] = {0, 0, 0};
  // Neighbour grid, rebuilt each frame: grid_ holds the agents cell by cell, cell c's
  // between cellStart_[c] and cellStart_[c + 1].
  std::vector<GridEntry> grid_;
  std::vector<int> cellStart_, fill_, cellOf_;
  float originX_ = 0, originZ_ = 0, cellSize_ = 1, maxRadius_ = 0;
  int gridX_ = 0, gridZ_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace engine
