#pragma once
// A target of the bullet range: an enemy-like actor that never dies, keeps every hit it took
// and gives a small kick when struck, so each bullet kind can be watched and counted.
#include "game/combat/actor/ActorBase.h"
#include "game/combat/actor/IEnemy.h"

#include <vector>

namespace game {

class RangeDummy : public ActorBase, public IEnemy {
 public:
  std::vector<HitBoxData> hits;

  SearchStyle TheSearchStyle() const override { return SearchStyle::RangeSearch; }
  void TakeDamage(const HitBoxData& hit) override;
  int TotalDamage() const;

  static void Fields(engine::FieldList<RangeDummy>& f) { f.Field("roleType", &ActorBase::roleType); }
};

}  // namespace game
