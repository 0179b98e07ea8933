/*
 * Holds one sound's settings as a row of the shared table base, which owns the loading and the
 * lookup by key.
 */
#pragma once
// One sound key.
#include "game/data/tables/TemplateBase.h"

#include <string>
#include <vector>

namespace game {

class SoundTemplate : public TemplateBase<SoundTemplate> {
 public:
  static constexpr std::string_view kAssetName = "SoundTemplate";

  std::string ClipPath;
  float Delay = 0;
  float volume = 0;
  bool IsLoop = false;

  static const std::vector<TemplateColumn<SoundTemplate>>& Columns();
};

}  // namespace game
