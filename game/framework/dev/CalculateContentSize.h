#pragma once
// Sizes its rectangle's height to its active direct children (plus half the last one's
// height, as breathing room), once when it starts; the width stays.
#include "engine/core/FieldRegistry.h"
#include "engine/ui/RectTransform.h"

namespace game {

class CalculateContentSize : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> _rectTransform;
  void Calculate();
  void Start() override { Calculate(); }
  static void Fields(engine::FieldList<CalculateContentSize>&) {}
};

}  // namespace game
