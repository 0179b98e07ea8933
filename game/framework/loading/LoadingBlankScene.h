#pragma once
// The one component of the empty scene "LoadingBlankScene", which every change passes
// through so that what the old scene loaded can be let go before the next one loads.
#include "engine/core/FieldRegistry.h"

namespace game {

class LoadingBlankScene : public engine::Component {
 public:
  static void Fields(engine::FieldList<LoadingBlankScene>&) {}
  void Start() override;
};

}  // namespace game
