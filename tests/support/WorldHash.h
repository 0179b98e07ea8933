#pragma once
// A fingerprint of the world: every object's name, flags, layer and exact pose bits, and the
// registered fields of its components, in hierarchy order. Two runs that hash alike took the
// same path to the last bit.
#include "engine/core/World.h"

#include <cstdint>
#include <string>

namespace testing_support {

uint64_t HashWorld(const engine::World& world);
// The text that is hashed, for reading a difference.
std::string DescribeWorld(const engine::World& world);

}  // namespace testing_support
