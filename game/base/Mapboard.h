#pragma once
// The map board in the hub: the current chapter's name and picture, and one mark per stage
// (finished, current, ahead). Computed once when the hub starts.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <vector>

namespace game {

class Mapboard : public engine::Component {
 public:
  engine::Ref<engine::Text> chapterName;
  engine::Ref<engine::Image> chapterImage;  // a world-space image stands for the board's picture
  std::vector<engine::Ref<engine::SceneObject>> progressList;

  void Refresh();
  void Start() override { Refresh(); }

  static void Fields(engine::FieldList<Mapboard>& f) {
    f.Field("chapterName", &Mapboard::chapterName)
        .Field("chapterImage", &Mapboard::chapterImage)
        .Field("progressList", &Mapboard::progressList);
  }
};

}  // namespace game
