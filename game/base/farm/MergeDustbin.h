#pragma once
// The farm's dustbin: slimes dropped into its trigger ("dustbinTrigger", layer "Enemy") are
// offered for sale. The farm building only has one from level 3.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"

namespace game {

class MergeDustbin : public engine::Component {
 public:
  static constexpr int kFirstBuildingLevel = 3;

  void Start() override;

  static void Fields(engine::FieldList<MergeDustbin>&) {}
};

}  // namespace game
