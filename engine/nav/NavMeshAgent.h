#pragma once
// An agent walking its object over the world's navigation mesh. Each frame, after Update, the
// agent steers towards its destination, moves its transform and, with updateRotation, turns
// it toward its velocity at angularSpeed.
//
// Agents run as a crowd rather than on bare path corridors: stages hold dozens of enemies
// chasing the same player, and the crowd gives them local avoidance and separation, an
// acceleration limit and time-sliced path requests (so many agents replanning in one frame
// stay cheap) on top of the same corridor. Paths are found during the agent update that
// follows SetDestination; until then pathPending is true and remainingDistance is stale.
//
// Fields are read every frame, so game code sets them directly. Arrival: the agent stops once
// the remaining distance is within stoppingDistance; hasPath stays true and
// remainingDistance keeps answering until a new destination or ResetPath.
//
// Avoidance priority: 0 most important .. 99 least, default 50. An agent neither steers round
// nor is pushed by a less important one: that one makes way.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"

#include <limits>

namespace engine {

class NavMeshWorld;

// None: the agent walks straight through others (neither steers round them nor keeps apart).
enum class ObstacleAvoidanceType { None, HighQuality };

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;             // m/s
  float angularSpeed = 120;       // degrees per second
  float acceleration = 8;         // m/s²
  float stoppingDistance = 0;     // metres
  float radius = 0.5f;            // metres
  float height = 2;               // metres
  int avoidancePriority = 50;
  ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::HighQuality;
  uint32_t areaMask = 0xFFFFFFFFu;
  bool updatePosition = true;
  bool updateRotation = true;
  float baseOffset = 0;           // metres from the mesh to the object's origin

  // Asks for a path; false when the agent is not on the mesh or no point of the mesh lies
  // near `target`. The path is found during the next agent update (pathPending until then).
  bool SetDestination(const Vec3& target);
  const Vec3& destination() const { return destination_; }
  // Length of the path left to its end (the destination, or the nearest reachable point).
  float remainingDistance() const;
  bool pathPending() const;
  bool hasPath() const;
  bool isOnNavMesh() const;
  Vec3 velocity() const;
  Vec3 desiredVelocity() const;
  // Where the current path ends (the destination clamped to the mesh).
  Vec3 pathEndPosition() const;
  // Moves by `offset` at once, sliding along the mesh edges; never leaves the mesh.
  void Move(const Vec3& offset);
  // Places the agent at the nearest mesh point to `position` and drops its path.
  bool Warp(const Vec3& position);
  bool isStopped() const { return stopped_; }
  // Stopped agents brake and stand, keeping their path; resuming walks on.
  void SetIsStopped(bool stopped);
  void ResetPath();

  void OnEnable() override;
  void OnDisable() override;

  static void Fields(FieldList<NavMeshAgent>& f) {
    f.Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("avoidancePriority", &NavMeshAgent::avoidancePriority)
        .Field("areaMask", &NavMeshAgent::areaMask)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("baseOffset", &NavMeshAgent::baseOffset);
  }

 private:
  friend class NavMeshWorld;

  NavMeshWorld* world_ = nullptr;
  int index_ = -1;  // slot in the crowd; -1 = off the mesh
  Vec3 destination_{0};
  Vec3 pathEnd_{0};
  Vec3 plannedEnd_{0};  // where the path ended when it was last planned
  Vec3 lastWritten_{0};
  Vec3 writtenMeshPos_{std::numeric_limits<float>::quiet_NaN()};  // mesh point of lastWritten_
  bool hasDestination_ = false;
  bool arrived_ = false;
  bool stopped_ = false;
  bool cornersFresh_ = false;  // the crowd's corners were found on the current corridor
  mutable float remaining_ = 0;
  mutable uint64_t remainingFrame_ = ~0ull;
  // Parameters last handed to the crowd.
  float sentSpeed_ = -1, sentAccel_ = -1, sentRadius_ = -1, sentHeight_ = -1;
  int sentPriority_ = -1, sentFilter_ = -1;
  ObstacleAvoidanceType sentAvoidance_ = ObstacleAvoidanceType::HighQuality;
  bool sentStanding_ = false;
};

}  // namespace engine
