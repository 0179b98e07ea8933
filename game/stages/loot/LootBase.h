#pragma once
// One piece of loot lying in a scene. It registers with the scene's LootControl on its first
// frame; while it lies it can be pulled (collect type ByRadius) or touched by the player; a
// pulled piece flies to the controlled body along the configuration's collect curve and, on
// arrival, runs its kind's effect. A piece still in its throw arc can be neither pulled nor
// touched.
//
//   loot->ThrowOut(1.5f, 3, 6);          // an arc of 1.5 s, 3 high, landing within 6
//   if (loot->CheckCanCollect(p, 1)) loot->CollectByRadius(body);
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/IPhysicsListener.h"
#include "game/data/config/ConfigAssetLoader.h"  // the loot kinds read by name
#include "game/data/types/GameConstant.h"

namespace engine {
class Transform;
}

namespace game {

class LevelPart;

class LootBase : public engine::Component, public engine::IPhysicsListener {
 public:
  enum class CollectType : int { ByTrigger = 0, ByRadius = 1 };

  bool ThrowRotate = false;
  CollectType collectType = CollectType::ByRadius;
  engine::Ref<engine::Transform> rotateTrans;
  float collectTime = 0.5f;  // seconds of flight when pulled
  LootObject lootObject = LootObject::None;
  bool isTriggered = false;
  bool isCollecting = false;
  float collectTempTime = 0;
  engine::Vec3 startPos{0};
  engine::Vec3 targetPos{0};
  engine::Ref<engine::Transform> targetTrans;
  bool isThrowing = false;
  engine::Ref<LevelPart> BelongLevelPart;
  bool isMergeRes = false;

  // Not thrown, not flying, and within `distance` (straight line) of `targetPos`.
  bool CheckCanCollect(const engine::Vec3& targetPos, float distance) const;
  void CollectByRadius(engine::Transform* playerTrans);
  void CollectByRadiusMerge(engine::Transform* playerTrans);
  void ThrowOut(float totalTime, float height, float radius);
  void ThrowOutMerge();
  void Remove();
  // Removed already (its object goes at the end of the frame): a second take does nothing.
  bool IsRemoved() const { return removed_; }
  // The kind's effect; the base marks the piece taken and removes it.
  virtual void LootItem();

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;

  template <class T>
  static void BaseFields(engine::FieldList<T>& f) {
    f.Field("ThrowRotate", &LootBase::ThrowRotate)
        .Field("collectType", &LootBase::collectType)
        .Field("rotateTrans", &LootBase::rotateTrans)
        .Field("collectTime", &LootBase::collectTime)
        .Field("lootObject", &LootBase::lootObject);
  }

 protected:
  void StartFlight(engine::Transform* target, float farTime);
  bool registered_ = false;
  bool removed_ = false;
};

}  // namespace game

namespace engine {
template <class E>
struct EnumText;
template <>
struct EnumText<game::LootBase::CollectType> {
  static bool Parse(std::string_view t, game::LootBase::CollectType& v) {
    if (t == "ByTrigger") v = game::LootBase::CollectType::ByTrigger;
    else if (t == "ByRadius") v = game::LootBase::CollectType::ByRadius;
    else return false;
    return true;
  }
  static std::string Name(game::LootBase::CollectType v) {
    return v == game::LootBase::CollectType::ByTrigger ? "ByTrigger" : "ByRadius";
  }
};
}  // namespace engine
