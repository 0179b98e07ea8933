#pragma once
// The points a Race target (or a rubbish piece of the cleaning modes) is worth. Whoever scores
// it takes Score() and removes the marker, so a target scores once.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "game/combat/bullets/IRaceScore.h"

namespace game {

class RaceScore : public engine::Component, public IRaceScore {
 public:
  int score = 1;  // the field "Score"

  // IRaceScore
  int Score() const override { return score; }
  void RemoveScore() override;

  static void Fields(engine::FieldList<RaceScore>& f) { f.Field("Score", &RaceScore::score); }
};

}  // namespace game
