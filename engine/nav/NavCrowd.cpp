#include "engine/nav/NavCrowd.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr int kPathQueueNodes = 4096;  // search nodes of the long-path queue
constexpr int kLocalNodes = 512;       // search nodes of the local queries
constexpr int kShortcutEvery = 4;        // frames between visibility shortcuts of an agent
constexpr int kCollisionPasses = 4;
constexpr float kCollisionResolve = 0.7f;

void SmoothSteerDirection(const dtCrowdAgent& ag, float* dir) {
  // Aims between the next corner and the one after, so that turns start early.
  const float* p0 = &ag.cornerVerts[0];
  const float* p1 = &ag.cornerVerts[std::min(1, ag.ncorners - 1) * 3];
  float d0[3], d1[3];
  dtVsub(d0, p0, ag.npos);
  dtVsub(d1, p1, ag.npos);
  d0[1] = 0;
  d1[1] = 0;
  const float len0 = dtVlen(d0), len1 = dtVlen(d1);
  if (len1 > 0.001f) dtVscale(d1, d1, 1.0f / len1);
  dir[0] = d0[0] - d1[0] * len0 * 0.5f;
  dir[1] = 0;
  dir[2] = d0[2] - d1[2] * len0 * 0.5f;
  dtVnormalize(dir);
}

void StraightSteerDirection(const dtCrowdAgent& ag, float* dir) {
  dtVsub(dir, &ag.cornerVerts[0], ag.npos);
  dir[1] = 0;
  dtVnormalize(dir);
}

// Distance left to the path's end when the end is among the corners, else `range`.
float DistanceToGoal(const dtCrowdAgent& ag, float range) {
  if (ag.ncorners == 0) return range;
  if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return range;
  return std::min(dtVdist2D(ag.npos, &ag.cornerVerts[(ag.ncorners - 1) * 3]), range);
}

// Keeps `neis` sorted by distance, at most `maxNeis` long.
int InsertNeighbour(int slot, float dist, dtCrowdNeighbour* neis, int n, int maxNeis) {
  if (n == maxNeis && dist >= neis[n - 1].dist) return n;
  int i = std::min(n, maxNeis - 1);
  while (i > 0 && neis[i - 1].dist > dist) {
    neis[i] = neis[i - 1];
    --i;
  }
  neis[i].idx = slot;
  neis[i].dist = dist;
  return std::min(n + 1, maxNeis);
}

}  // namespace

NavCrowd::NavCrowd() = default;

NavCrowd::~NavCrowd() {
  if (query_) dtFreeNavMeshQuery(query_);
}

bool NavCrowd::Init(int capacity, float maxRadius, dtNavMesh* mesh) {
  if (capacity <= 0) return false;
  capacity_ = capacity;
  ext_[0] = maxRadius * 2.0f;
  ext_[1] = maxRadius * 1.5f;
  ext_[2] = maxRadius * 2.0f;
  agents_ = std::make_unique<dtCrowdAgent[]>(static_cast<size_t>(capacity));
  for (int i = 0; i < capacity; ++i) {
    agents_[static_cast<size_t>(i)].active = false;
    if (!agents_[static_cast<size_t>(i)].corridor.init(kMaxPath)) return false;
  }
  active_.clear();
  active_.reserve(static_cast<size_t>(capacity));
  sampled_.assign(static_cast<size_t>(capacity), 0);
  priority_.assign(static_cast<size_t>(capacity), 50);
  noted_.assign(static_cast<size_t>(capacity), NotedCorners{});
  bodies_.assign(static_cast<size_t>(capacity), Body{});
  contacts_.assign(static_cast<size_t>(capacity) * DT_CROWDAGENT_MAX_NEIGHBOURS, Contact{});
  ncontacts_.assign(static_cast<size_t>(capacity), 0);
  walking_.clear();
  walking_.reserve(static_cast<size_t>(capacity));
  checkedWalls_.assign(static_cast<size_t>(capacity), CheckedWalls{});
  for (PolyMemo& m : polyMemo_) m = PolyMemo{};
  pathResult_.resize(kMaxPath);
  if (!query_) query_ = dtAllocNavMeshQuery();
  if (!query_ || dtStatusFailed(query_->init(mesh, kLocalNodes))) return false;
  straight_.Attach(mesh);
  if (!pathQueue_.init(kMaxPath, kPathQueueNodes, mesh)) return false;
  walls_.Init(mesh);
  dtObstacleAvoidanceParams avoidance{};
  avoidance.velBias = 0.4f;
  avoidance.weightDesVel = 2.0f;
  avoidance.weightCurVel = 0.75f;
  avoidance.weightSide = 0.75f;
  avoidance.weightToi = 2.5f;
  avoidance.horizTime = 2.5f;
  avoidance.gridSize = 33;
  avoidance.adaptiveDivs = 7;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 5;
  avoid_.SetParams(avoidance);
  return true;
}

int NavCrowd::AddAgent(dtPolyRef ref, const float* pos, const dtCrowdAgentParams& params, int priority) {
  int idx = -1;
  for (int i = 0; i < capacity_; ++i)
    if (!agents_[static_cast<size_t>(i)].active) {
      idx = i;
      break;
    }
  if (idx < 0) return -1;
  dtCrowdAgent& ag = agents_[static_cast<size_t>(idx)];
  ag.corridor.reset(ref, pos);
  ag.boundary.reset();
  ag.params = params;
  ag.partial = false;
  ag.topologyOptTime = 0;
  ag.targetReplanTime = 0;
  ag.nneis = 0;
  ag.ncorners = 0;
  dtVset(ag.dvel, 0, 0, 0);
  dtVset(ag.nvel, 0, 0, 0);
  dtVset(ag.vel, 0, 0, 0);
  dtVset(ag.disp, 0, 0, 0);
  dtVcopy(ag.npos, pos);
  ag.desiredSpeed = 0;
  ag.state = ref ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
  ag.targetState = DT_CROWDAGENT_TARGET_NONE;
  ag.targetRef = 0;
  ag.targetPathqRef = DT_PATHQ_INVALID;
  ag.targetReplan = false;
  ag.active = true;
  sampled_[static_cast<size_t>(idx)] = 0;
  checkedWalls_[static_cast<size_t>(idx)].epoch = 0;
  priority_[static_cast<size_t>(idx)] = priority;
  noted_[static_cast<size_t>(idx)].valid = false;
  active_.insert(std::lower_bound(active_.begin(), active_.end(), idx), idx);
  return idx;
}

void NavCrowd::RemoveAgent(int idx) {
  if (idx < 0 || idx >= capacity_) return;
  agents_[static_cast<size_t>(idx)].active = false;
  auto it = std::lower_bound(active_.begin(), active_.end(), idx);
  if (it != active_.end() && *it == idx) active_.erase(it);
}

void NavCrowd::SetParams(int idx, const dtCrowdAgentParams& params, int priority) {
  if (idx < 0 || idx >= capacity_) return;
  agents_[static_cast<size_t>(idx)].params = params;
  priority_[static_cast<size_t>(idx)] = priority;
  checkedWalls_[static_cast<size_t>(idx)].epoch = 0;
}

bool NavCrowd::RequestMoveTarget(int idx, dtPolyRef ref, const float* pos) {
  if (idx < 0 || idx >= capacity_ || !ref) return false;
  dtCrowdAgent& ag = agents_[static_cast<size_t>(idx)];
  ag.targetRef = ref;
  dtVcopy(ag.targetPos, pos);
  ag.targetPathqRef = DT_PATHQ_INVALID;
  ag.targetReplan = false;
  ag.targetState = DT_CROWDAGENT_TARGET_REQUESTING;
  return true;
}

void NavCrowd::RequestReplan(dtCrowdAgent& ag, dtPolyRef ref, const float* pos) {
  ag.targetRef = ref;
  dtVcopy(ag.targetPos, pos);
  ag.targetPathqRef = DT_PATHQ_INVALID;
  ag.targetReplan = true;
  ag.targetState = ref ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
}

void NavCrowd::RequestMoveVelocity(int idx, const float* vel) {
  if (idx < 0 || idx >= capacity_) return;
  dtCrowdAgent& ag = agents_[static_cast<size_t>(idx)];
  ag.targetRef = 0;
  dtVcopy(ag.targetPos, vel);
  ag.targetPathqRef = DT_PATHQ_INVALID;
  ag.targetReplan = false;
  ag.targetState = DT_CROWDAGENT_TARGET_VELOCITY;
}

void NavCrowd::ResetMoveTarget(int idx) {
  if (idx < 0 || idx >= capacity_) return;
  dtCrowdAgent& ag = agents_[static_cast<size_t>(idx)];
  ag.targetRef = 0;
  dtVset(ag.targetPos, 0, 0, 0);
  ag.targetPathqRef = DT_PATHQ_INVALID;
  ag.targetReplan = false;
  ag.targetState = DT_CROWDAGENT_TARGET_NONE;
}

// Agents sorted into square cells over the box they span (a counting sort, stable in slot
// order). Cells are a few agents wide, so that in a thick crowd the nearest neighbours lie
// in the first ring or two around an agent's own cell.
void NavCrowd::BuildGrid() {
  gridX_ = gridZ_ = 0;
  if (active_.empty()) return;
  float minX = FLT_MAX, minZ = FLT_MAX, maxX = -FLT_MAX, maxZ = -FLT_MAX, radii = 0;
  maxRadius_ = 0;
  for (int slot : active_) {
    const dtCrowdAgent& ag = agents_[static_cast<size_t>(slot)];
    minX = std::min(minX, ag.npos[0]);
    maxX = std::max(maxX, ag.npos[0]);
    minZ = std::min(minZ, ag.npos[2]);
    maxZ = std::max(maxZ, ag.npos[2]);
    radii += ag.params.radius;
    maxRadius_ = std::max(maxRadius_, ag.params.radius);
  }
  // About one agent of the usual size per cell in a packed crowd; a few large ones only
  // search more rings.
  cellSize_ = std::max(0.1f, 3 * radii / static_cast<float>(active_.size()));
  // Agents spread far apart get coarser cells rather than a huge table.
  constexpr double kMaxCells = 1 << 16;
  for (;;) {
    const double nx = std::floor((static_cast<double>(maxX) - minX) / cellSize_) + 1;
    const double nz = std::floor((static_cast<double>(maxZ) - minZ) / cellSize_) + 1;
    if (nx * nz <= kMaxCells) {
      gridX_ = static_cast<int>(nx);
      gridZ_ = static_cast<int>(nz);
      break;
    }
    cellSize_ *= 2;
  }
  originX_ = minX;
  originZ_ = minZ;
  const size_t cells = static_cast<size_t>(gridX_) * static_cast<size_t>(gridZ_);
  cellStart_.assign(cells + 1, 0);
  cellOf_.resize(active_.size());
  for (size_t i = 0; i < active_.size(); ++i) {
    const dtCrowdAgent& ag = agents_[static_cast<size_t>(active_[i])];
    const int cx = std::min(gridX_ - 1, static_cast<int>((ag.npos[0] - originX_) / cellSize_));
    const int cz = std::min(gridZ_ - 1, static_cast<int>((ag.npos[2] - originZ_) / cellSize_));
    cellOf_[i] = cz * gridX_ + cx;
    ++cellStart_[static_cast<size_t>(cellOf_[i]) + 1];
  }
  for (size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
  grid_.resize(active_.size());
  fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
  for (size_t i = 0; i < active_.size(); ++i) {
    const dtCrowdAgent& ag = agents_[static_cast<size_t>(active_[i])];
    grid_[static_cast<size_t>(fill_[static_cast<size_t>(cellOf_[i])]++)] = {ag.npos[0], ag.npos[1], ag.npos[2],
                                                                               ag.params.height, active_[i]};
  }
}

// The nearest agents within the query range whose heights overlap this one's: rings of cells
// outward from the agent's own, until no nearer agent can lie further out.
void NavCrowd::FindNeighbours(dtCrowdAgent& ag, int slot, float range) {
  const float range2 = range * range;
  const int cx = std::clamp(static_cast<int>((ag.npos[0] - originX_) / cellSize_), 0, gridX_ - 1);
  const int cz = std::clamp(static_cast<int>((ag.npos[2] - originZ_) / cellSize_), 0, gridZ_ - 1);
  // How far the agent stands inside its own cell: every cell of ring k lies at least
  // (k - 1) cells plus this much away.
  const float fx = ag.npos[0] - (originX_ + static_cast<float>(cx) * cellSize_);
  const float fz = ag.npos[2] - (originZ_ + static_cast<float>(cz) * cellSize_);
  const float inside = std::max(0.0f, std::min({fx, cellSize_ - fx, fz, cellSize_ - fz}));
  const int rings = std::max({cx, gridX_ - 1 - cx, cz, gridZ_ - 1 - cz});
  int n = 0;
  // Cells first..last of one row lie next to each other in grid_, in the order a cell-by-cell
  // walk would meet them.
  auto visit = [&](int z, int first, int last) {
    const size_t row = static_cast<size_t>(z) * static_cast<size_t>(gridX_);
    const GridEntry* g = grid_.data() + cellStart_[row + static_cast<size_t>(first)];
    const GridEntry* end = grid_.data() + cellStart_[row + static_cast<size_t>(last) + 1];
    for (; g < end; ++g) {
      const float dx = ag.npos[0] - g->x, dz = ag.npos[2] - g->z;
      const float d2 = dx * dx + dz * dz;
      if (d2 > range2 || g->slot == slot) continue;
      // A full list takes only someone nearer than its furthest.
      if (n == DT_CROWDAGENT_MAX_NEIGHBOURS && d2 >= ag.neis[n - 1].dist) continue;
      if (std::fabs(ag.npos[1] - g->y) >= (ag.params.height + g->height) * 0.5f) continue;
      n = InsertNeighbour(g->slot, d2, ag.neis, n, DT_CROWDAGENT_MAX_NEIGHBOURS);
    }
  };
  for (int k = 0; k <= rings; ++k) {
    if (k > 0) {
      const float nearest = static_cast<float>(k - 1) * cellSize_ + inside;
      if (nearest > range) break;
      if (n == DT_CROWDAGENT_MAX_NEIGHBOURS && nearest * nearest > ag.neis[n - 1].dist) break;
    }
    const int x0 = std::max(0, cx - k), x1 = std::min(gridX_ - 1, cx + k);
    const int z0 = std::max(0, cz - k), z1 = std::min(gridZ_ - 1, cz + k);
    for (int z = z0; z <= z1; ++z) {
      if (z == cz - k || z == cz + k) {
        visit(z, x0, x1);
      } else {
        if (cx - k >= 0) visit(z, cx - k, cx - k);
        if (cx + k < gridX_) visit(z, cx + k, cx + k);
      }
    }
  }
  ag.nneis = n;
}

// The velocity the agent wants: along its corridor (slowing at the end), or the one asked
// for, pushed away from close neighbours when it keeps apart from them.
void NavCrowd::Steer(dtCrowdAgent& ag) {
  float dvel[3] = {0, 0, 0};
  if (ag.targetState == DT_CROWDAGENT_TARGET_NONE) {
    // No target: brake and stand rather than walk on in the last direction.
    ag.desiredSpeed = 0;
    dtVset(ag.dvel, 0, 0, 0);
    return;
  }
  if (ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
    dtVcopy(dvel, ag.targetPos);
    ag.desiredSpeed = dtVlen(ag.targetPos);
  } else {
    if (ag.ncorners > 0) {
      if (ag.params.updateFlags & DT_CROWD_ANTICIPATE_TURNS) SmoothSteerDirection(ag, dvel);
      else StraightSteerDirection(ag, dvel);
    }
    const float slowDown = ag.params.radius * 2;
    ag.desiredSpeed = ag.params.maxSpeed;
    dtVscale(dvel, dvel, ag.desiredSpeed * DistanceToGoal(ag, slowDown) / slowDown);
  }
  if ((ag.params.updateFlags & DT_CROWD_SEPARATION) && ag.nneis > 0) {
    const float dist = ag.params.collisionQueryRange;
    const float invDist = 1.0f / dist;
    float disp[3] = {0, 0, 0};
    float w = 0;
    for (int j = 0; j < ag.nneis; ++j) {
      const dtCrowdAgent& nei = agents_[static_cast<size_t>(ag.neis[j].idx)];
      float diff[3];
      dtVsub(diff, ag.npos, nei.npos);
      diff[1] = 0;
      const float d2 = dtVlenSqr(diff);
      if (d2 < 0.00001f || d2 > dist * dist) continue;
      const float d = std::sqrt(d2);
      const float weight = ag.params.separationWeight * (1.0f - dtSqr(d * invDist));
      dtVmad(disp, disp, diff, weight / d);
      w += 1.0f;
    }
    if (w > 0.0001f) {
      dtVmad(dvel, dvel, disp, 1.0f / w);
      // Never faster than wanted; the push shrinks the speed as the crowd thickens.
      const float speed2 = dtVlenSqr(dvel), desired2 = dtSqr(ag.desiredSpeed);
      if (speed2 > desired2) dtVscale(dvel, dvel, desired2 / speed2);
    }
  }
  dtVcopy(ag.dvel, dvel);
}

void NavCrowd::NoteStraightPath(int idx, const float* verts, const unsigned char* flags, const dtPolyRef* polys,
                                int n) {
  if (idx < 0 || idx >= capacity_) return;
  NotedCorners& note = noted_[static_cast<size_t>(idx)];
  note.valid = false;
  const dtPathCorridor& c = agents_[static_cast<size_t>(idx)].corridor;
  // The corners are the first vertices of the same search cut short. They match the full
  // path's, except that a path of exactly that many vertices may end on its last corner:
  // the full search then marks that corner as the end, the short one never gets there.
  if (n <= 0 || n == DT_CROWDAGENT_MAX_CORNERS || c.getPathCount() <= 0 || c.getPathCount() > kNotedPath) return;
  note.n = std::min(n, DT_CROWDAGENT_MAX_CORNERS);
  std::memcpy(note.verts, verts, sizeof(float) * 3 * static_cast<size_t>(note.n));
  std::memcpy(note.flags, flags, static_cast<size_t>(note.n));
  std::memcpy(note.polys, polys, sizeof(dtPolyRef) * static_cast<size_t>(note.n));
  note.npath = c.getPathCount();
  std::memcpy(note.path, c.getPath(), sizeof(dtPolyRef) * static_cast<size_t>(note.npath));
  dtVcopy(note.pos, c.getPos());
  dtVcopy(note.target, c.getTarget());
  note.valid = true;
}

// The corridor's next corners, as dtPathCorridor::findCorners finds them (the straight path's
// first vertices, without those at the agent's feet and those past an off-mesh link); taken
// from a noted straight path when the corridor is still the one it was found on.
int NavCrowd::FindCorners(dtCrowdAgent& ag, int slot) {
  NotedCorners& note = noted_[static_cast<size_t>(slot)];
  const dtPathCorridor& c = ag.corridor;
  const bool same = note.valid && note.npath == c.getPathCount() &&
                    std::memcmp(note.pos, c.getPos(), sizeof(note.pos)) == 0 &&
                    std::memcmp(note.target, c.getTarget(), sizeof(note.target)) == 0 &&
                    std::memcmp(note.path, c.getPath(), sizeof(dtPolyRef) * static_cast<size_t>(note.npath)) == 0;
  note.valid = false;
  if (!same) {
    int found = 0;
    straight_.Find(c.getPos(), c.getTarget(), c.getPath(), c.getPathCount(), note.verts, note.flags, note.polys, &found,
                   DT_CROWDAGENT_MAX_CORNERS);
    note.n = found;
  }
  constexpr float kMinTargetDist = 0.01f;
  int first = 0;
  while (first < note.n && !(note.flags[first] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) &&
         dtVdist2DSqr(&note.verts[first * 3], c.getPos()) <= dtSqr(kMinTargetDist))
    ++first;
  int n = 0;
  for (int i = first; i < note.n; ++i, ++n) {
    dtVcopy(&ag.cornerVerts[n * 3], &note.verts[i * 3]);
    ag.cornerFlags[n] = note.flags[i];
    ag.cornerPolys[n] = note.polys[i];
    if (note.flags[i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) {
      ++n;
      break;
    }
  }
  return n;
}

// Picks a velocity near the desired one that does not run into neighbours or walls soon.
void NavCrowd::Avoid(dtCrowdAgent& ag, int slot) {
  uint8_t& sampled = sampled_[static_cast<size_t>(slot)];
  if (!(ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE)) {
    dtVcopy(ag.nvel, ag.dvel);
    sampled = 0;
    return;
  }
  // Walls the agent faces (it stands on their inner side).
  int walls = 0;
  const float* facing[8];  // a boundary holds at most 8 segments
  for (int j = 0; j < std::min(ag.boundary.getSegmentCount(), 8); ++j) {
    const float* s = ag.boundary.getSegment(j);
    if (dtTriArea2D(ag.npos, s, s + 3) < 0.0f) continue;
    facing[walls++] = s;
  }
  // With nothing near, or no speed wanted, sampling could only answer the desired velocity.
  if ((ag.nneis == 0 && walls == 0) || ag.desiredSpeed <= 0) {
    dtVcopy(ag.nvel, ag.dvel);
    sampled = 0;
    return;
  }
  // Every other frame, in turns, the last sample stands.
  if (sampled && ((frame_ + static_cast<uint64_t>(slot)) & 1u)) {
    sampled = 0;
    return;
  }
  avoid_.Reset();
  for (int j = 0; j < ag.nneis; ++j) {
    const dtCrowdAgent& nei = agents_[static_cast<size_t>(ag.neis[j].idx)];
    if (!Yields(slot, ag.neis[j].idx)) continue;
    avoid_.AddCircle(nei.npos, nei.params.radius, nei.vel, nei.dvel);
  }
  for (int j = 0; j < walls; ++j) avoid_.AddSegment(facing[j], facing[j] + 3);
  avoid_.Sample(ag.npos, ag.params.radius, ag.desiredSpeed, ag.vel, ag.dvel, ag.nvel);
  sampled = 1;
}

// Overlapping agents push each other apart, half each, over a few passes; an agent is not
// pushed by a less important one. The passes work on a packed copy of the positions and radii,
// which every agent reads for each of its neighbours, and on each agent's list of those that
// push it, found once.
void NavCrowd::ResolveCollisions() {
  walking_.clear();
  for (int slot : active_) {
    dtCrowdAgent& ag = agents_[static_cast<size_t>(slot)];
    Body& b = bodies_[static_cast<size_t>(slot)];
    dtVcopy(b.pos, ag.npos);
    b.radius = ag.params.radius;
    if (ag.state == DT_CROWDAGENT_STATE_WALKING) walking_.push_back(slot);
  }
  for (int slot : walking_) {
    const dtCrowdAgent& ag = agents_[static_cast<size_t>(slot)];
    int n = 0;
    // One that does not keep apart walks through the others (they still step off it).
    if (ag.params.updateFlags & DT_CROWD_SEPARATION) {
      Contact* contacts = &contacts_[static_cast<size_t>(slot) * DT_CROWDAGENT_MAX_NEIGHBOURS];
      const float radius = bodies_[static_cast<size_t>(slot)].radius;
      for (int j = 0; j < ag.nneis; ++j) {
        const int other = ag.neis[j].idx;
        if (!Yields(slot, other)) continue;
        const float reach = radius + bodies_[static_cast<size_t>(other)].radius;
        contacts[n++] = {other, reach, reach * reach};
      }
    }
    ncontacts_[static_cast<size_t>(slot)] = static_cast<uint8_t>(n);
  }
  for (int pass = 0; pass < kCollisionPasses; ++pass) {
    for (int slot : walking_) {
      dtCrowdAgent& ag = agents_[static_cast<size_t>(slot)];
      dtVset(ag.disp, 0, 0, 0);
      const Body& self = bodies_[static_cast<size_t>(slot)];
      const Contact* contacts = &contacts_[static_cast<size_t>(slot) * DT_CROWDAGENT_MAX_NEIGHBOURS];
      const int n = ncontacts_[static_cast<size_t>(slot)];
      float w = 0;
      for (int j = 0; j < n; ++j) {
        const Contact& c = contacts[j];
        const Body& nei = bodies_[static_cast<size_t>(c.other)];
        float diff[3];
        dtVsub(diff, self.pos, nei.pos);
        diff[1] = 0;
        float d = dtVlenSqr(diff);
        if (d > c.reach2) continue;
        d = std::sqrt(d);
        float pen;
        if (d < 0.0001f) {
          // On top of each other: part sideways to the way each wants to go.
          if (slot > c.other) dtVset(diff, -ag.dvel[2], 0, ag.dvel[0]);
          else dtVset(diff, ag.dvel[2], 0, -ag.dvel[0]);
          pen = 0.01f;
        } else {
          pen = (1.0f / d) * ((c.reach - d) * 0.5f) * kCollisionResolve;
        }
        dtVmad(ag.disp, ag.disp, diff, pen);
        w += 1.0f;
      }
      if (w > 0.0001f) dtVscale(ag.disp, ag.disp, 1.0f / w);
    }
    for (int slot : walking_) {
      float* pos = bodies_[static_cast<size_t>(slot)].pos;
      dtVadd(pos, pos, agents_[static_cast<size_t>(slot)].disp);
    }
  }
  for (int slot : walking_) dtVcopy(agents_[static_cast<size_t>(slot)].npos, bodies_[static_cast<size_t>(slot)].pos);
}

void NavCrowd::Update(float dt) {
  ++frame_;
  CheckPaths(dt);
  PlanPaths();
  OptimizeTopology(dt);
  BuildGrid();

  for (int slot : active_) {
    dtCrowdAgent& ag = agents_[static_cast<size_t>(slot)];
    if (ag.state != DT_CROWDAGENT_STATE_WALKING) continue;
    const dtQueryFilter* filter = FilterOf(ag);
    // Walls are gathered again once the agent has moved a quarter of its query range.
    const float refresh = ag.params.collisionQueryRange * 0.25f;
    if (dtVdist2DSqr(ag.npos, ag.boundary.getCenter()) > dtSqr(refresh) || !WallsValid(ag, slot, filter)) {
      walls_.Gather(ag.boundary, ag.corridor.getFirstPoly(), ag.npos, ag.params.collisionQueryRange, query_, filter);
      checkedWalls_[static_cast<size_t>(slot)].epoch = 0;
    }
    // An agent standing still only needs whoever overlaps it, to be pushed aside; walkers look
    // as far as their query range for whom to keep clear of.
    FindNeighbours(ag, slot, Still(ag) ? ag.params.radius + maxRadius_ : ag.params.collisionQueryRange);
  }

  for (int slot : active_) {
    dtCrowdAgent& ag = agents_[static_cast<size_t>(slot)];
    if (ag.state != DT_CROWDAGENT_STATE_WALKING || !Steers(ag)) continue;
    const dtQueryFilter* filter = FilterOf(ag);
    ag.ncorners = FindCorners(ag, slot);
    // Cut to the corner after next when it is in sight, every few frames in turns.
    if ((ag.params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && ag.ncorners > 0 &&
        (frame_ + static_cast<uint64_t>(slot)) % kShortcutEvery == 0) {
      const float* target = &ag.cornerVerts[std::min(1, ag.ncorners - 1) * 3];
      ag.corridor.optimizePathVisibility(target, ag.params.pathOptimizationRange, query_, filter);
    }
  }

  for (int slot : active_) {
    dtCrowdAgent& ag = agents_[static_cast<size_t>(slot)];
    if (ag.state == DT_CROWDAGENT_STATE_WALKING) Steer(ag);
  }
  for (int slot : active_) {
    dtCrowdAgent& ag = agents_[static_cast<size_t>(slot)];
    if (ag.state == DT_CROWDAGENT_STATE_WALKING) Avoid(ag, slot);
  }

  // Velocity follows the chosen one within the acceleration limit.
  for (int slot : active_) {
    dtCrowdAgent& ag = agents_[static_cast<size_t>(slot)];
    if (ag.state != DT_CROWDAGENT_STATE_WALKING) continue;
    const float maxDelta = ag.params.maxAcceleration * dt;
    float dv[3];
    dtVsub(dv, ag.nvel, ag.vel);
    const float ds = dtVlen(dv);
    if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
    dtVadd(ag.vel, ag.vel, dv);
    if (dtVlen(ag.vel) > 0.0001f) dtVmad(ag.npos, ag.npos, ag.vel, dt);
    else dtVset(ag.vel, 0, 0, 0);
  }

  ResolveCollisions();

  for (int slot : active_) {
    dtCrowdAgent& ag = agents_[static_cast<size_t>(slot)];
    if (ag.state != DT_CROWDAGENT_STATE_WALKING) continue;
    // An agent that neither walked nor was pushed stays where the mesh already holds it.
    const float* held = ag.corridor.getPos();
    if (ag.npos[0] != held[0] || ag.npos[1] != held[1] || ag.npos[2] != held[2]) {
      NavSurfaceMove::MovePosition(ag.corridor, ag.npos, *query_, *FilterOf(ag), kMaxPath, &straight_);
      dtVcopy(ag.npos, ag.corridor.getPos());
    }
    if (!Steers(ag)) {
      ag.corridor.reset(ag.corridor.getFirstPoly(), ag.npos);
      ag.partial = false;
    }
  }
}

}  // namespace engine
