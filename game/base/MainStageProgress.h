#pragma once
// The chapter's progress bar in the hub: one item per stage of the current chapter, finished
// stages lit, the current one glowing, the ones ahead grey, each showing the icon of its
// reward; the bar is as wide as the chapter is long. Computed once when the hub starts.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string_view>
#include <vector>

namespace game {

// Switches the item's child of that name (if any).
void SetStageChild(engine::SceneObject& item, std::string_view name, bool on);

// Where a stage stands against the current one.
enum class StageMark { Finished, Current, Ahead };

class MainStageProgress : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> bgRectTrans;
  engine::Ref<engine::RectTransform> mainRectTrans;
  std::vector<engine::Ref<engine::SceneObject>> progressList;
  engine::Ref<engine::Text> stageText;
  float oneLevelWidth = 100;

  // The stage with key `k` against the current level `cur`.
  static StageMark MarkOf(int k, int cur) { return k < cur ? StageMark::Finished : k == cur ? StageMark::Current : StageMark::Ahead; }
  // Items shown for a chapter of `n` stages; a chapter longer than the list shows what fits
  // and says so once.
  static size_t ShownItems(size_t n, size_t items, std::string_view who);

  void Refresh();
  void Start() override { Refresh(); }

  static void Fields(engine::FieldList<MainStageProgress>& f) {
    f.Field("bgRectTrans", &MainStageProgress::bgRectTrans)
        .Field("mainRectTrans", &MainStageProgress::mainRectTrans)
        .Field("progressList", &MainStageProgress::progressList)
        .Field("stageText", &MainStageProgress::stageText)
        .Field("oneLevelWidth", &MainStageProgress::oneLevelWidth);
  }
};

}  // namespace game
