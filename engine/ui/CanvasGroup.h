#pragma once
#include "engine/core/FieldRegistry.h"

namespace engine {

// Fades and gates a subtree: alpha multiplies, interactable and blocksRaycasts apply to all
// widgets below unless a nested group ignores its parents.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
  static void Fields(FieldList<CanvasGroup>& f);
};

// Clips the widgets below to this rectangle (screen-space canvases).
class RectMask2D : public Component {
 public:
  static void Fields(FieldList<RectMask2D>&) {}
};

// Alpha, interactable and raycast blocking from the groups above `o` (o included).
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateOf(const SceneObject& o);

}  // namespace engine
