#pragma once
// One chest of a side mode's reward bar: where it opens on the cleaning modes' heads-up bar
// (the result panels open theirs at fixed quarters), its gauge size, its image and the
// picture it takes once opened.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Image;
}

namespace game {

struct ChestsData {
  float fill = 0;   // bar fraction at which the chest opens (heads-up bar)
  float size = 0;   // gauge size
  engine::Ref<engine::Image> icon;
  std::string icon_Open;  // sprite path of the opened chest

  static void Fields(engine::FieldList<ChestsData>& f);
};

}  // namespace game
