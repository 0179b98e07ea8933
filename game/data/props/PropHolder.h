#pragma once
// The property curves of one actor (set in its prefab); the first curve of a type counts.
#include "game/data/props/PropBase.h"

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"

#include <vector>

namespace game {

class PropHolder : public engine::Component {
 public:
  std::vector<PropBase> PropList;

  void Awake() override;

  // defaultValue when the holder has no curve of the type.
  float GetPropValueF(PropType type, int actorLevel, float defaultValue = 0) const;
  // The same, rounded to the nearest integer, halves to the even neighbour.
  int GetPropValueInt(PropType type, int actorLevel, int defaultValue = 0) const;

  const PropBase* Find(PropType type) const;

  static void Fields(engine::FieldList<PropHolder>& f);
};

}  // namespace game
