#pragma once
// The shared benchmark level: 60 x 60 m, a floor ("Ground"), walls around it ("Wall") and 295
// spheres, boxes and capsules on three layers ("Enemy", "Obstacle", "Default"), placed by a
// fixed seed. Physics queries and bullets are measured in it.
namespace engine {
class World;
}

void BuildBenchLevel(engine::World& w);
