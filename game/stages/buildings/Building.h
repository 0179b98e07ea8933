#pragma once
// A destructible building: an intact model ("full") and a broken one ("part", or made from
// partPrefabGo a moment after the start) whose fragments stand in groups until hit. Weapons
// find it among the parents of a struck "Breakable" collider:
//   if (auto* b = collider.GetComponentInParent<IBuilding>(true)) b->ChangeToPartBuilding();
// The swap has no way back.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/combat/bullets/IBuilding.h"

#include <vector>

namespace game {

class ShatterMain;

class Building : public engine::Component, public IBuilding {
 public:
  std::vector<engine::Ref<ShatterMain>> mShatterMains;
  engine::Ref<engine::SceneObject> mFullBuilding;
  engine::Ref<engine::SceneObject> mPartBuilding;
  engine::PrefabRef partPrefabGo;  // optional
  bool EasyBreak = false;
  bool b_slowDown = false;

  void Awake() override;
  void Start() override;

  bool IsEasyBreak() const override { return EasyBreak; }
  bool IsSlowDown() const override { return b_slowDown; }
  void ChangeToPartBuilding() override;
  // `force` is accepted for the callers' sake and has no effect.
  void ChangeToPartBuildingWithRayCast(const engine::Vec3& origin, float radius, const engine::Vec3& direction,
                                       float maxDistance, const engine::Vec3& force) override;

  // A group that has flown apart leaves the list.
  void OnShatterMainDestroy(ShatterMain* shatterMain);
  bool IsBrokenUp() const { return swapped_; }

  static void Fields(engine::FieldList<Building>& f);

 private:
  engine::Co CoInit();
  engine::Co CoCollapseNextFrame();
  void MakePartBuilding();
  void CollectShatterMains();
  void Swap();

  bool swapped_ = false;
};

}  // namespace game
