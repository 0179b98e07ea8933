#pragma once
// What the enemy base needs of a patrol path on creation (the patrol path component
// implements it): whether it has any node to walk.
namespace game {

class IPatrolPath {
 public:
  virtual ~IPatrolPath() = default;
  virtual int NodeCount() const { return 0; }
};

}  // namespace game
