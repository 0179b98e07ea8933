#pragma once
// How the defence's spawners take their spawn points in turn: Loop (the first, moved to the
// end), Random, or Yoyo (along the list and back, the end points twice in a row:
// A B C C B A A B ...). An unknown kind from content counts as Loop.
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "game/data/types/EnumNames.h"

#include <span>
#include <vector>

namespace engine {
class World;
}

namespace game {

enum class SpawnPointLoopType : int { Loop = 0, Random = 1, Yoyo = 2 };

inline constexpr EnumEntry<SpawnPointLoopType> kSpawnPointLoopTypeNames[] = {
    {SpawnPointLoopType::Loop, "Loop"},
    {SpawnPointLoopType::Random, "Random"},
    {SpawnPointLoopType::Yoyo, "Yoyo"},
};
constexpr std::span<const EnumEntry<SpawnPointLoopType>> EnumEntries(SpawnPointLoopType) { return kSpawnPointLoopTypeNames; }

// The next point of `points` (nullptr for none); `yoyoIndex` is the spawner's running index.
template <class P>
P* TakeSpawnPoint(std::vector<engine::Ref<P>>& points, SpawnPointLoopType type, int& yoyoIndex);

// The defence's own draws, a stream seeded from the run's generator on first use: the waves
// running in the hub leave the draws of everything else in the run as they were.
engine::Random& DefenceRandom();
// While it lives, whatever the defence makes (effects seeding their particles, loot arcs)
// draws from the run's generator as usual; when it ends that generator is put back where it
// was, so the hub's waves leave every other draw of the run as it would be without them.
class DefenceDrawScope {
 public:
  DefenceDrawScope();
  ~DefenceDrawScope();
  DefenceDrawScope(const DefenceDrawScope&) = delete;
  DefenceDrawScope& operator=(const DefenceDrawScope&) = delete;

 private:
  engine::World* world_;
  engine::Random saved_;
};

// A uniform element of a non-empty list, from the defence's draws.
template <class T>
const T& DefencePick(const std::vector<T>& list) {
  return list[static_cast<size_t>(DefenceRandom().Range(0, static_cast<int>(list.size())))];
}

// A point within `radius` of the ground point under `at`, from a random point of the unit
// ball scaled by the radius, at `at`'s height.
engine::Vec3 Scatter(const engine::Vec3& at, float radius);

}  // namespace game

namespace engine {
template <class E>
struct EnumText;
template <>
struct EnumText<game::SpawnPointLoopType> {
  static bool Parse(std::string_view t, game::SpawnPointLoopType& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::SpawnPointLoopType v) { return game::EnumName(v); }
};
}  // namespace engine

#include "game/base/defence/SpawnPointCycle.inl"
