#pragma once
// The quality presets the renderer may pick from (index 0 is the lowest) and the one in use.
#include "engine/core/World.h"

#include <string>
#include <vector>

namespace engine {

class QualitySettings : public WorldService {
 public:
  explicit QualitySettings(World&) {}
  std::vector<std::string> names{"Low", "Medium", "High"};
  int GetQualityLevel() const { return level_; }
  // Clamped to the presets.
  void SetQualityLevel(int level) {
    if (names.empty()) return;
    level_ = level < 0 ? 0 : (level >= static_cast<int>(names.size()) ? static_cast<int>(names.size()) - 1 : level);
  }

 private:
  int level_ = 2;
};

}  // namespace engine
