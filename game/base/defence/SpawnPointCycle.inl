#pragma once
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

#include <algorithm>

namespace game {

template <class P>
P* TakeSpawnPoint(std::vector<engine::Ref<P>>& points, SpawnPointLoopType type, int& yoyoIndex) {
  if (points.empty()) return nullptr;
  const int n = static_cast<int>(points.size());
  switch (type) {
    case SpawnPointLoopType::Yoyo: {
      if (yoyoIndex < 0 || yoyoIndex >= n) yoyoIndex = 0;
      P* p = points[static_cast<size_t>(yoyoIndex)].Get();
      if (++yoyoIndex >= n) {
        std::reverse(points.begin(), points.end());
        yoyoIndex = 0;
      }
      return p;
    }
    case SpawnPointLoopType::Random: {
      return points[static_cast<size_t>(DefenceRandom().Range(0, n))].Get();
    }
    case SpawnPointLoopType::Loop:
    default: {
      engine::Ref<P> first = points.front();
      points.erase(points.begin());
      points.push_back(first);
      return first.Get();
    }
  }
}

}  // namespace game
