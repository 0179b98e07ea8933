#pragma once
// Base of scene objects and components: an identity in creation order and a life token that
// handles (Ref<T>) read, so that a destroyed target reads as none at once.
#include <cstdint>
#include <memory>

namespace engine {

struct Life {
  bool alive = true;   // false as soon as destruction is requested
  bool freed = false;  // true once the memory is gone
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Creation order across the process; the tie-breaker of every repeatable ordering.
  uint64_t instanceId() const { return instanceId_; }
  const std::shared_ptr<Life>& life() const { return life_; }
  // True once destruction was requested (the object still exists until the frame ends).
  bool destroyed() const { return !alive_; }

 protected:
  void MarkDestroyed() {
    alive_ = false;
    life_->alive = false;
  }

 private:
  friend class World;
  uint64_t instanceId_;
  std::shared_ptr<Life> life_;
  bool alive_ = true;  // mirrors life_->alive: hot loops ask without a trip to the token
};

}  // namespace engine
