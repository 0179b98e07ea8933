#pragma once
// Drives the body demo scene: the body of every role type stands in rows, in its class's
// colour, with the role type's number order along the rows; the game is playing and one of
// them (`steered`) follows the stick without a time limit.
#include "engine/core/FieldRegistry.h"
#include "game/data/types/GameConstant.h"

namespace game {

class BodyDemo : public engine::Component {
 public:
  int columns = 9;
  float spacing = 4.5f;     // metres between bodies along a row
  float rowSpacing = 4.5f;  // metres between rows
  RoleType steered = RoleType::BoxerMan;

  void Start() override;

  static void Fields(engine::FieldList<BodyDemo>& f) {
    f.Field("columns", &BodyDemo::columns)
        .Field("spacing", &BodyDemo::spacing)
        .Field("rowSpacing", &BodyDemo::rowSpacing)
        .Field("steered", &BodyDemo::steered);
  }
};

}  // namespace game
