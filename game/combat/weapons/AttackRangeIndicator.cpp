/*
 * Sizes a range ring from its parent player body at the start, then holds it flat, or destroys the
 * object in the Crazy mode.
 */
#include "game/combat/weapons/AttackRangeIndicator.h"

#include "engine/core/FieldRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/data/save/GameData.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<AttackRangeIndicator>("AttackRangeIndicator");
}

void AttackRangeIndicator::Start() {
  if (GameData::Instance().CurrentGameType == GameType::CrazyStage) {
    world().Destroy(&object());
    return;
  }
  // The scale is a diameter: a range of 3 gives 6.
  if (const PlayerBase* body = object().GetComponentInParent<PlayerBase>(true))
    transform().SetLocalScale(engine::Vec3(2 * body->AttackRange));
  rot = engine::math::Euler(90, 0, 0);
}

// Set every frame because a turning parent would carry the ring with it.
void AttackRangeIndicator::Update() { transform().SetRotation(rot); }

}  // namespace game
