/*
 * Numbers objects from 1 upward and marks their shared life token dead and freed on destruction.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> gNextId{1};
}

Object::Object() : instanceId_(gNextId.fetch_add(1, std::memory_order_relaxed)), life_(std::make_shared<Life>()) {}

Object::~Object() { life_->alive = false; life_->freed = true; }

}  // namespace engine
