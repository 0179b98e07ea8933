/*
 * Creates the token that Current() watches to tell whether its cached slot still exists.
 */
#include "game/framework/core/WorldStatics.h"

namespace game {

WorldStatics::WorldStatics(engine::World&) : token_(std::make_shared<int>(0)) {}

WorldStatics::~WorldStatics() = default;

}  // namespace game
