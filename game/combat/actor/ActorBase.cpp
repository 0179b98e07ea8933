/*
 * Holds the fallbacks for operations a kind leaves out. Each one logs through NotImplemented and
 * changes nothing, and those with an answer return false, so such a kind reads as unable to fire.
 */
#include "game/combat/actor/ActorBase.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/data/types/EnumNames.h"

namespace game {

// Role and object name together show which kind lacks the operation.
void ActorBase::NotImplemented(std::string_view operation) const {
  engine::Log::Error("not implemented: {}.{} ({})", EnumName(roleType), operation, object().name());
}

void ActorBase::TakeDamage(const HitBoxData&) { NotImplemented("TakeDamage"); }
void ActorBase::InitProperty() { NotImplemented("InitProperty"); }
void ActorBase::UpdateProperty() { NotImplemented("UpdateProperty"); }
bool ActorBase::CanFire() {
  NotImplemented("CanFire");
  return false;
}
void ActorBase::SearchTarget() { NotImplemented("SearchTarget"); }
bool ActorBase::UpdateTarget() {
  NotImplemented("UpdateTarget");
  return false;
}
bool ActorBase::CanFireToTarget(TargetType) {
  NotImplemented("CanFireToTarget");
  return false;
}

}  // namespace game
