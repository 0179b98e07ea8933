/*
 * Ties the chest's four fields to the names under which their values are given.
 */
#include "game/stages/modes/ChestsData.h"

#include "engine/ui/Image.h"

namespace game {

void ChestsData::Fields(engine::FieldList<ChestsData>& f) {
  f.Field("fill", &ChestsData::fill).Field("size", &ChestsData::size).Field("icon", &ChestsData::icon).Field("icon_Open", &ChestsData::icon_Open);
}

}  // namespace game
