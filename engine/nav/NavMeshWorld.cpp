#include "engine/nav/NavMeshWorld.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSurface.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr int kMaxPolys = 256;
constexpr int kMaxNodes = 4096;
constexpr int kMaxFilters = DT_CROWD_MAX_QUERY_FILTER_TYPE;
// How far (metres) a destination may drift from where its path was planned before the agent
// plans again; closer moves are followed along the existing corridor.
constexpr float kFollowReach = 1.0f;

}  // namespace

struct NavMeshWorld::Impl {
  World& world;
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  std::unique_ptr<NavCrowd> crowd;
  int crowdCapacity = 0;
  int activeCount = 0;
  float crowdMaxRadius = 0;
  float agentRadius = 0.5f, agentHeight = 2.0f;
  std::array<float, 32> areaCosts;
  std::vector<NavMeshAgent*> agents;
  std::array<uint32_t, kMaxFilters> filterMasks{};
  int filterCount = 1;
  dtQueryFilter sampleFilter;
  uint64_t version = 0;
  // The last few destinations looked up on the mesh: chasers all head for the same point each
  // frame, in between others that head for points of their own, and the lookup answers the
  // same for the same point, reach and areas. Chasers of one point differ in size (reach), so
  // one point is looked up in several reaches each frame: keep enough for a stage's kinds.
  struct Lookup {
    bool valid = false;
    Vec3 target{0}, extents{0};
    uint32_t areas = 0;
    dtPolyRef ref = 0;
    float nearest[3] = {0, 0, 0};
  };
  std::array<Lookup, 16> lookups;
  size_t nextLookup = 0;  // the one to replace next

  explicit Impl(World& w) : world(w) {
    areaCosts.fill(1.0f);
    areaCosts[NavMesh::kJump] = 2.0f;
    filterMasks[0] = NavMesh::kAllAreas;
  }
  ~Impl() { Free(); }

  void Free() {
    for (Lookup& l : lookups) l.valid = false;
    crowd.reset();
    if (query) dtFreeNavMeshQuery(query);
    if (mesh) dtFreeNavMesh(mesh);
    query = nullptr;
    mesh = nullptr;
    crowdCapacity = 0;
  }

  void SetupFilter(dtQueryFilter& f, uint32_t mask) const {
    f.setIncludeFlags(static_cast<unsigned short>(MaskBits(mask)));
    f.setExcludeFlags(0);
    for (int i = 0; i < 32; ++i) f.setAreaCost(NavMeshBuilder::RecastArea(i), areaCosts[static_cast<size_t>(i)]);
  }

  static uint32_t MaskBits(uint32_t mask) { return (mask & 0x7FFF) | ((mask >> 15) ? 0x8000u : 0u); }

  int FilterFor(uint32_t mask) {
    uint32_t m = MaskBits(mask);
    for (int i = 0; i < filterCount; ++i)
      if (filterMasks[static_cast<size_t>(i)] == m) return i;
    if (filterCount >= kMaxFilters) {
      Log::ErrorOnce("nav.filters", "more than 16 distinct agent area masks; extra agents walk every area");
      return 0;
    }
    filterMasks[static_cast<size_t>(filterCount)] = m;
    if (crowd) SetupFilter(crowd->EditableFilter(filterCount), m);
    return filterCount++;
  }

  void RefreshFilters() {
    filterMasks[0] = MaskBits(NavMesh::kAllAreas);
    if (crowd)
      for (int i = 0; i < filterCount; ++i) SetupFilter(crowd->EditableFilter(i), filterMasks[static_cast<size_t>(i)]);
  }

  bool Build(const NavMeshSurface* s) {
    Free();
    ++version;
    mesh = NavMeshBuilder::Build(world, s);
    if (!mesh) return false;
    query = dtAllocNavMeshQuery();
    query->init(mesh, kMaxNodes);
    agentRadius = s ? s->agentRadius : 0.5f;
    agentHeight = s ? s->agentHeight : 2.0f;
    SetupFilter(sampleFilter, NavMesh::kAllAreas);
    CreateCrowd(std::max(64, static_cast<int>(agents.size()) * 2));
    return true;
  }

  void CreateCrowd(int capacity) {
    std::vector<NavMeshAgent*> on;
    for (NavMeshAgent* a : agents)
      if (a->index_ >= 0) on.push_back(a);
    crowd = std::make_unique<NavCrowd>();
    float maxR = std::max(agentRadius, 0.5f);
    for (NavMeshAgent* a : agents) maxR = std::max(maxR, a->radius);
    crowdMaxRadius = maxR;
    if (!crowd->Init(capacity, maxR, mesh)) Log::Error("navigation: the agents' crowd could not be set up");
    activeCount = 0;
    crowdCapacity = capacity;
    dtObstacleAvoidanceParams params{};
    params.velBias = 0.4f;
    params.weightDesVel = 2.0f;
    params.weightCurVel = 0.75f;
    params.weightSide = 0.75f;
    params.weightToi = 2.5f;
    params.horizTime = 2.5f;
    params.gridSize = 33;
    params.adaptiveDivs = 5;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 1;
    crowd->SetAvoidanceParams(params);
    RefreshFilters();
    for (NavMeshAgent* a : agents) {
      a->index_ = -1;
      a->sentFilter_ = -1;
    }
    // Agents come back in the order they were enabled, keeping their destinations.
    for (NavMeshAgent* a : agents) Place(a, a->transform().position() - Vec3(0, a->baseOffset, 0), true);
  }

  dtCrowdAgentParams ParamsOf(NavMeshAgent* a) {
    dtCrowdAgentParams p{};
    p.radius = std::max(0.01f, a->radius);
    p.height = std::max(0.01f, a->height);
    p.maxAcceleration = std::max(0.0f, a->acceleration);
    p.maxSpeed = a->stopped_ ? 0.0f : std::max(0.0f, a->speed);
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (a->obstacleAvoidanceType == ObstacleAvoidanceType::None)
      p.updateFlags &= static_cast<unsigned char>(~(DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION));
    // An agent that wants to stand (arrived, or stopped) asks for no speed, so avoidance could
    // only answer "stand": skip its sampling. Others still push it aside when they bump it.
    if (Standing(a)) p.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
    p.obstacleAvoidanceType = 0;
    p.separationWeight = 2.0f * static_cast<float>(std::clamp(a->avoidancePriority, 0, 99)) / 50.0f;
    p.queryFilterType = static_cast<unsigned char>(FilterFor(a->areaMask));
    a->sentSpeed_ = p.maxSpeed;
    a->sentAccel_ = p.maxAcceleration;
    a->sentRadius_ = a->radius;
    a->sentHeight_ = a->height;
    a->sentPriority_ = a->avoidancePriority;
    a->sentFilter_ = p.queryFilterType;
    a->sentAvoidance_ = a->obstacleAvoidanceType;
    a->sentStanding_ = Standing(a);
    return p;
  }

  static bool Standing(const NavMeshAgent* a) { return a->hasDestination_ && (a->arrived_ || a->stopped_); }

  const dtQueryFilter& FilterOf(const NavMeshAgent* a) const {
    int i = a->sentFilter_ >= 0 ? a->sentFilter_ : 0;
    return crowd->Filter(i);
  }

  Vec3 PlacementExtents(const NavMeshAgent* a) const {
    float r = std::max(a->radius, agentRadius);
    return Vec3(r * 2, std::max(a->height, agentHeight) * 0.75f, r * 2);
  }

  // Puts the agent on the mesh near `pos` (false when no mesh point is near).
  bool Place(NavMeshAgent* a, const Vec3& pos, bool keepDestination) {
    if (!crowd) return false;
    if (a->index_ >= 0) {
      crowd->RemoveAgent(a->index_);
      a->index_ = -1;
      --activeCount;
    }
    dtQueryFilter f;
    SetupFilter(f, a->areaMask);
    Vec3 ext = PlacementExtents(a);
    dtPolyRef ref = 0;
    float nearest[3];
    query->findNearestPoly(&pos.x, &ext.x, &f, &ref, nearest);
    if (!ref) return false;
    if (activeCount >= crowdCapacity) {
      CreateCrowd(crowdCapacity * 2);
      return a->index_ >= 0;
    }
    dtCrowdAgentParams p = ParamsOf(a);
    int idx = crowd->AddAgent(ref, nearest, p, a->avoidancePriority);
    if (idx < 0) return false;
    a->index_ = idx;
    a->cornersFresh_ = false;
    ++activeCount;
    Vec3 np(nearest[0], nearest[1], nearest[2]);
    WritePosition(a, np);
    if (keepDestination && a->hasDestination_ && !a->arrived_) Request(a, a->destination_);
    return true;
  }

  // The world pose as the transform works it out, without refreshing its own matrices: the
  // write-back would only make them stale again, and whoever reads the pose next refreshes it
  // once.
  static Vec3 PositionOf(const Transform& t) {
    const Transform* parent = t.parent();
    return parent ? Vec3(parent->localToWorldMatrix() * Vec4(t.localPosition(), 1.0f)) : t.localPosition();
  }
  static Quat RotationOf(const Transform& t) {
    const Transform* parent = t.parent();
    return parent ? glm::normalize(parent->rotation() * t.localRotation()) : t.localRotation();
  }

  void WritePosition(NavMeshAgent* a, const Vec3& meshPos) {
    if (!a->updatePosition) return;
    Transform& t = a->transform();
    t.SetPosition(meshPos + Vec3(0, a->baseOffset, 0));
    a->lastWritten_ = PositionOf(t);
    a->writtenMeshPos_ = meshPos;
  }

  // The mesh point nearest `target` within the agent's reach (ref 0 when none).
  const Lookup& LookUp(const NavMeshAgent* a, const Vec3& target) {
    const Vec3 ext = PlacementExtents(a) * 2.0f;
    const uint32_t areas = filterMasks[static_cast<size_t>(a->sentFilter_ >= 0 ? a->sentFilter_ : 0)];
    for (const Lookup& l : lookups)
      if (l.valid && l.target == target && l.extents == ext && l.areas == areas) return l;
    Lookup& l = lookups[nextLookup];
    nextLookup = (nextLookup + 1) % lookups.size();
    l.ref = 0;
    query->findNearestPoly(&target.x, &ext.x, &FilterOf(a), &l.ref, l.nearest);
    l.valid = true;
    l.target = target;
    l.extents = ext;
    l.areas = areas;
    return l;
  }

  bool Request(NavMeshAgent* a, const Vec3& target) {
    const Lookup& l = LookUp(a, target);
    if (!l.ref) return false;
    a->pathEnd_ = Vec3(l.nearest[0], l.nearest[1], l.nearest[2]);
    a->plannedEnd_ = a->pathEnd_;
    a->cornersFresh_ = false;
    return crowd->RequestMoveTarget(a->index_, l.ref, l.nearest);
  }

  // A target that drifted a little from where its path was planned (a chaser's quarry) is
  // followed without planning again: planning resets the agent's corridor and wall boundary,
  // which is most of what a crowd of chasers costs when done for each of them every frame.
  // A walking agent slides the end of its corridor along the mesh to the new point. Agents
  // that arrived plan again, so that they close in on a target that keeps shifting. False
  // when a new plan is needed.
  bool Follow(NavMeshAgent* a, const Vec3& target) {
    if (!a->hasDestination_ || a->arrived_) return false;
    const Lookup& l = LookUp(a, target);
    if (!l.ref) return false;
    const Vec3 end(l.nearest[0], l.nearest[1], l.nearest[2]);
    if (glm::length(end - a->plannedEnd_) > kFollowReach) return false;
    dtCrowdAgent* ag = crowd->EditableAgent(a->index_);
    const dtQueryFilter& filter = FilterOf(a);
    dtPathCorridor& c = ag->corridor;
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->partial || c.getPathCount() <= 0 ||
        c.getLastPoly() != ag->targetRef)
      return false;
    if (!NavSurfaceMove::MoveTargetPosition(c, l.nearest, *query, filter, NavCrowd::kMaxPath,
                                            &crowd->StraightPaths()) ||
        dtVdist(c.getTarget(), l.nearest) > 1e-3f)
      return false;
    ag->targetRef = c.getLastPoly();
    dtVcopy(ag->targetPos, c.getTarget());
    a->pathEnd_ = Vec3(c.getTarget()[0], c.getTarget()[1], c.getTarget()[2]);
    a->remainingFrame_ = ~0ull;
    a->cornersFresh_ = false;
    return true;
  }

  // Path length from the agent to the end of its corridor, along the straight path.
  float PathLength(const NavMeshAgent* a) const {
    const dtCrowdAgent* ag = crowd->Agent(a->index_);
    const dtPathCorridor& c = ag->corridor;
    if (c.getPathCount() <= 0) return 0;
    // Near the end, the corners of the last step already reach it: their length is the
    // path's, without walking the whole corridor again.
    if (a->cornersFresh_ && ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
      float len = 0;
      const float* prev = ag->npos;
      for (int i = 0; i + 1 < ag->ncorners; ++i) {
        len += dtVdist(prev, &ag->cornerVerts[i * 3]);
        prev = &ag->cornerVerts[i * 3];
      }
      return len + dtVdist(prev, c.getTarget());
    }
    float straight[kMaxPolys * 3];
    unsigned char flags[kMaxPolys];
    dtPolyRef polys[kMaxPolys];
    int n = 0;
    crowd->StraightPaths().Find(ag->npos, c.getTarget(), c.getPath(), c.getPathCount(), straight, flags, polys, &n,
                                kMaxPolys);
    // The crowd's next step reuses its start as the agent's corners.
    if (std::memcmp(ag->npos, c.getPos(), sizeof(ag->npos)) == 0) crowd->NoteStraightPath(a->index_, straight, flags, polys, n);
    float len = 0;
    const float* prev = ag->npos;
    for (int i = 0; i < n; ++i) {
      len += dtVdist(prev, &straight[i * 3]);
      prev = &straight[i * 3];
    }
    return len;
  }

  // Cheap form for the per-frame arrival check: exact when the end is among the corners.
  float CornerLength(const dtCrowdAgent* ag, bool& exact) const {
    float len = 0;
    const float* prev = ag->npos;
    exact = false;
    for (int i = 0; i < ag->ncorners; ++i) {
      len += dtVdist(prev, &ag->cornerVerts[i * 3]);
      prev = &ag->cornerVerts[i * 3];
      if (ag->cornerFlags[i] & DT_STRAIGHTPATH_END) exact = true;
    }
    if (!exact) len += dtVdist(prev, ag->corridor.getTarget());
    if (ag->ncorners == 0) {
      exact = true;
      len = dtVdist(ag->npos, ag->corridor.getTarget());
    }
    return len;
  }

  void Update(float dt) {
    if (!crowd || dt <= 0) return;
    // Hand changed fields to the crowd; pick up transforms moved by game code.
    for (size_t i = 0; i < agents.size(); ++i) {
      NavMeshAgent* a = agents[i];
      if (a->index_ < 0) {
        Vec3 p = PositionOf(a->transform());
        if (p != a->lastWritten_) {
          a->lastWritten_ = p;
          Place(a, p - Vec3(0, a->baseOffset, 0), true);
        }
        continue;
      }
      if (a->updatePosition && PositionOf(a->transform()) != a->lastWritten_) {
        Place(a, a->transform().position() - Vec3(0, a->baseOffset, 0), true);
        if (a->index_ < 0) continue;
      }
      if (a->sentSpeed_ != (a->stopped_ ? 0.0f : a->speed) || a->sentAccel_ != a->acceleration ||
          a->sentRadius_ != a->radius || a->sentHeight_ != a->height || a->sentPriority_ != a->avoidancePriority ||
          a->sentFilter_ != FilterFor(a->areaMask) || a->sentAvoidance_ != a->obstacleAvoidanceType ||
          a->sentStanding_ != Standing(a)) {
        dtCrowdAgentParams p = ParamsOf(a);
        crowd->SetParams(a->index_, p, a->avoidancePriority);
      }
    }
    crowd->Update(dt);
    for (size_t i = 0; i < agents.size(); ++i) {
      NavMeshAgent* a = agents[i];
      if (a->index_ < 0) continue;
      const dtCrowdAgent* ag = crowd->Agent(a->index_);
      a->cornersFresh_ = true;
      Vec3 pos(ag->npos[0], ag->npos[1], ag->npos[2]);
      Vec3 vel(ag->vel[0], ag->vel[1], ag->vel[2]);
      // The transform was checked against lastWritten_ above: an agent that stood still
      // leaves it (and its children) untouched.
      if (pos != a->writtenMeshPos_) WritePosition(a, pos);
      if (a->updateRotation) {
        Vec3 flat(vel.x, 0, vel.z);
        if (glm::dot(flat, flat) > 1e-4f) {
          Transform& t = a->transform();
          Quat want = math::LookRotation(flat);
          t.SetRotation(math::RotateTowards(RotationOf(t), want, a->angularSpeed * dt));
        }
      }
      if (a->hasDestination_ && ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
        a->hasDestination_ = false;
        continue;
      }
      if (a->hasDestination_ && !a->arrived_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
        a->pathEnd_ = Vec3(ag->corridor.getTarget()[0], ag->corridor.getTarget()[1], ag->corridor.getTarget()[2]);
        bool exact;
        float len = CornerLength(ag, exact);
        if (exact && len <= std::max(a->stoppingDistance, 0.01f)) {
          a->arrived_ = true;
          a->remaining_ = len;
          a->remainingFrame_ = ~0ull;
          float zero[3] = {0, 0, 0};
          crowd->RequestMoveVelocity(a->index_, zero);
        }
      }
    }
  }
};

// ---- NavMeshWorld ----------------------------------------------------------------------

NavMeshWorld::NavMeshWorld(World& world) : world_(world), impl_(std::make_unique<Impl>(world)) {
  world.Subscribe(Phase::Tweens, this);
}

NavMeshWorld::~NavMeshWorld() {
  for (NavMeshAgent* a : impl_->agents) {
    a->world_ = nullptr;
    a->index_ = -1;
  }
}

NavMeshWorld* NavMeshWorld::Current() {
  World* w = World::Current();
  return w ? &w->Service<NavMeshWorld>() : nullptr;
}

void NavMeshWorld::OnPhase(Phase phase, float dt) {
  if (phase == Phase::Tweens) UpdateAgents(dt);
}

void NavMeshWorld::OnSceneLoaded(Scene&, LoadSceneMode) {
  if (auto* s = world_.FindObjectOfType<NavMeshSurface>()) Build(s);
}

void NavMeshWorld::OnBeforeSingleLoad() { Clear(); }

bool NavMeshWorld::Build(const NavMeshSurface* surface) {
  if (!surface) surface = world_.FindObjectOfType<NavMeshSurface>();
  return impl_->Build(surface);
}

bool NavMeshWorld::isBuilt() const { return impl_->mesh != nullptr; }

void NavMeshWorld::Clear() {
  for (NavMeshAgent* a : impl_->agents) a->index_ = -1;
  impl_->Free();
  impl_->activeCount = 0;
}

void NavMeshWorld::UpdateAgents(float dt) { impl_->Update(dt); }

bool NavMeshWorld::SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance, uint32_t areaMask) const {
  hit = NavMeshHit{};
  if (!impl_->query || !(maxDistance > 0)) return false;
  dtQueryFilter f;
  impl_->SetupFilter(f, Impl::MaskBits(areaMask));
  Vec3 ext(maxDistance);
  dtPolyRef ref = 0;
  float nearest[3];
  impl_->query->findNearestPoly(&point.x, &ext.x, &f, &ref, nearest);
  if (!ref) return false;
  Vec3 p(nearest[0], nearest[1], nearest[2]);
  float d = glm::length(p - point);
  if (d > maxDistance) return false;
  unsigned char area = 0;
  impl_->mesh->getPolyArea(ref, &area);
  hit.position = p;
  hit.distance = d;
  hit.mask = 1u << std::max(0, NavMeshBuilder::OurArea(area));
  hit.hit = true;
  return true;
}

bool NavMeshWorld::HasCompletePath(const Vec3& from, const Vec3& to, float maxDistance, uint32_t areaMask) const {
  if (!impl_->query || !(maxDistance > 0)) return false;
  dtQueryFilter f;
  impl_->SetupFilter(f, Impl::MaskBits(areaMask));
  const Vec3 ext(maxDistance);
  dtPolyRef start = 0, end = 0;
  float a[3], b[3];
  impl_->query->findNearestPoly(&from.x, &ext.x, &f, &start, a);
  impl_->query->findNearestPoly(&to.x, &ext.x, &f, &end, b);
  if (!start || !end) return false;
  std::vector<dtPolyRef> path(4096);
  int count = 0;
  const dtStatus status = impl_->query->findPath(start, end, a, b, &f, path.data(), &count, static_cast<int>(path.size()));
  return dtStatusSucceed(status) && !dtStatusDetail(status, DT_PARTIAL_RESULT) && count > 0 && path[static_cast<size_t>(count - 1)] == end;
}

void NavMeshWorld::SetAreaCost(int area, float cost) {
  if (area < 0 || area >= 32) return;
  impl_->areaCosts[static_cast<size_t>(area)] = std::max(1.0f, cost);
  impl_->RefreshFilters();
}

float NavMeshWorld::GetAreaCost(int area) const {
  return area >= 0 && area < 32 ? impl_->areaCosts[static_cast<size_t>(area)] : 1.0f;
}

void NavMeshWorld::AddAgent(NavMeshAgent* a) {
  a->world_ = this;
  a->index_ = -1;
  impl_->agents.push_back(a);
  a->lastWritten_ = a->transform().position();
  impl_->Place(a, a->transform().position() - Vec3(0, a->baseOffset, 0), false);
}

void NavMeshWorld::RemoveAgent(NavMeshAgent* a) {
  if (a->index_ >= 0 && impl_->crowd) {
    impl_->crowd->RemoveAgent(a->index_);
    --impl_->activeCount;
  }
  a->index_ = -1;
  a->world_ = nullptr;
  auto& v = impl_->agents;
  v.erase(std::remove(v.begin(), v.end(), a), v.end());
}

bool NavMeshWorld::SetDestination(NavMeshAgent* a, const Vec3& target) {
  if (a->index_ < 0) return false;
  // Asking again for the same point keeps the path (game code sets it every frame), unless
  // the agent was pushed away from where it stopped.
  if (a->hasDestination_ && target == a->destination_) {
    if (!a->arrived_) return true;
    Vec3 at = a->transform().position() - Vec3(0, a->baseOffset, 0);
    if (glm::length(at - a->pathEnd_) <= a->stoppingDistance + 0.1f) return true;
  }
  if (impl_->Follow(a, target)) {
    a->destination_ = target;
    return true;
  }
  a->destination_ = target;
  a->hasDestination_ = true;
  a->arrived_ = false;
  a->remainingFrame_ = ~0ull;
  if (!impl_->Request(a, target)) {
    a->hasDestination_ = false;
    return false;
  }
  return true;
}

float NavMeshWorld::RemainingDistance(const NavMeshAgent* a) const {
  if (a->index_ < 0 || !a->hasDestination_) return 0;
  if (a->arrived_) return a->remaining_;
  const dtCrowdAgent* ag = impl_->crowd->Agent(a->index_);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return a->remaining_;  // stale while pending
  uint64_t frame = world_.time().frameCount();
  if (a->remainingFrame_ != frame) {
    a->remaining_ = impl_->PathLength(a);
    a->remainingFrame_ = frame;
  }
  return a->remaining_;
}

bool NavMeshWorld::PathPending(const NavMeshAgent* a) const {
  if (a->index_ < 0 || !a->hasDestination_ || a->arrived_) return false;
  unsigned char s = impl_->crowd->Agent(a->index_)->targetState;
  return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

Vec3 NavMeshWorld::Velocity(const NavMeshAgent* a, bool desired) const {
  if (a->index_ < 0) return Vec3(0);
  const dtCrowdAgent* ag = impl_->crowd->Agent(a->index_);
  const float* v = desired ? ag->dvel : ag->vel;
  return Vec3(v[0], v[1], v[2]);
}

void NavMeshWorld::Move(NavMeshAgent* a, const Vec3& offset) {
  if (a->index_ < 0) {
    Log::ErrorOnce("nav.move:" + a->object().name(),
                   fmt::format("NavMeshAgent.Move on '{}', which is not on a navigation mesh", a->object().name()));
    return;
  }
  dtCrowdAgent* ag = impl_->crowd->EditableAgent(a->index_);
  float target[3] = {ag->npos[0] + offset.x, ag->npos[1] + offset.y, ag->npos[2] + offset.z};
  ag->corridor.movePosition(target, impl_->query, &impl_->FilterOf(a));
  dtVcopy(ag->npos, ag->corridor.getPos());
  impl_->WritePosition(a, Vec3(ag->npos[0], ag->npos[1], ag->npos[2]));
  a->remainingFrame_ = ~0ull;
  a->cornersFresh_ = false;
}

bool NavMeshWorld::Warp(NavMeshAgent* a, const Vec3& position) {
  if (!a->world_) return false;
  a->hasDestination_ = false;
  a->arrived_ = false;
  bool ok = impl_->Place(a, position, false);
  if (!ok) {
    a->transform().SetPosition(position);
    a->lastWritten_ = a->transform().position();
  }
  return ok;
}

void NavMeshWorld::ResetPath(NavMeshAgent* a) {
  a->hasDestination_ = false;
  a->arrived_ = false;
  if (a->index_ >= 0) impl_->crowd->ResetMoveTarget(a->index_);
}

void NavMeshWorld::ApplyStopped(NavMeshAgent* a) {
  if (a->index_ < 0) return;
  dtCrowdAgentParams p = impl_->ParamsOf(a);
  impl_->crowd->SetParams(a->index_, p, a->avoidancePriority);
}

}  // namespace engine
