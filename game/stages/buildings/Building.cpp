/*
 * Swaps an intact building for its broken model and passes hits on to the fragments. CoInit
 * prepares the hidden model after a random delay, and both ChangeToPartBuilding and the ray cast
 * variant go through Swap, which makes the model itself if the hit comes sooner. swapped_ tells
 * these paths apart: once set, CoInit no longer makes a model and no new collapse starts.
 * mShatterMains lists the groups still standing and is rebuilt or trimmed as they break.
 */
#include "game/stages/buildings/Building.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/data/types/GameConstant.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/stages/buildings/ShatterMain.h"
#include "game/stages/buildings/ShatterPart.h"

#include <algorithm>

namespace game {

static const bool kBuildingReg = engine::RegisterComponent<Building>("Building");

void Building::Fields(engine::FieldList<Building>& f) {
  f.Field("partPrefabGo", &Building::partPrefabGo)
      .Field("EasyBreak", &Building::EasyBreak)
      .Field("b_slowDown", &Building::b_slowDown);
}

void Building::Awake() {
  mFullBuilding = QuindleUtils::FindGameObject(&object(), "full");
  mPartBuilding = QuindleUtils::FindGameObject(&object(), "part");
  if (engine::SceneObject* part = mPartBuilding.Get()) part->SetActive(false);
  if (engine::SceneObject* full = mFullBuilding.Get()) full->SetActive(true);
}

void Building::Start() { StartSequence(CoInit()); }

engine::Co Building::CoInit() {
  // Spread the cost of making broken models over the first frames of a stage.
  co_await engine::Wait::Seconds(world().random().Range(0.0f, 0.5f));
  // After an early hit Swap has already dealt with the model, so there is nothing left to make.
  if (!swapped_) MakePartBuilding();
  co_await engine::Wait::EndOfFrame();
  co_await engine::Wait::EndOfFrame();
  CollectShatterMains();
}

void Building::MakePartBuilding() {
  // A "part" child found in Awake takes precedence over the prefab, and a second call makes no
  // second model.
  if (partPrefabGo.empty() || mPartBuilding) return;
  engine::World::InstantiateOptions options;
  options.parent = &transform();
  options.worldPositionStays = true;
  // Made inactive so that it does not overlap the intact model; Swap is what shows it.
  options.active = false;
  engine::SceneObject* part = world().Instantiate(partPrefabGo.path, options);
  if (!part) return;
  part->SetName("part");
  mPartBuilding = part;
}

void Building::CollectShatterMains() {
  mShatterMains.clear();
  for (ShatterMain* m : object().GetComponentsInChildren<ShatterMain>(true))
    if (!m->isBroken) mShatterMains.emplace_back(m);
}

void Building::Swap() {
  if (!swapped_) {
    swapped_ = true;
    // Hit within the start-up delay: make the broken model now, so the building never
    // vanishes with nothing in its place.
    if (!mPartBuilding) {
      MakePartBuilding();
      if (mPartBuilding) CollectShatterMains();
    }
  }
  if (engine::SceneObject* part = mPartBuilding.Get()) part->SetActive(true);
  if (engine::SceneObject* full = mFullBuilding.Get()) full->SetActive(false);
}

void Building::ChangeToPartBuilding() {
  // Read before Swap, which sets the flag. A building already opened by a ray cast hit therefore
  // does not collapse here later.
  const bool first = !swapped_;
  Swap();
  if (EasyBreak && first) StartSequence(CoCollapseNextFrame());
}

engine::Co Building::CoCollapseNextFrame() {
  co_await engine::Wait::Frame();
  // The hit may have come before CoInit filled the list.
  if (mShatterMains.empty()) CollectShatterMains();
  // Broken groups leave nothing behind, but the list may shrink while we walk it.
  const std::vector<engine::Ref<ShatterMain>> groups = mShatterMains;
  for (const auto& g : groups)
    if (ShatterMain* m = g.Get()) m->Broken();
}

void Building::ChangeToPartBuildingWithRayCast(const engine::Vec3& origin, float radius, const engine::Vec3& direction,
                                               float maxDistance, const engine::Vec3& /*force*/) {
  // Comes before the sweep because the fragments must be active for it to strike them.
  Swap();
  // The constant is a layer index despite its name: an index of 8 would give the mask 256, and the
  // loop below compares the plain index with layer().
  const uint32_t mask = 1u << GameConstant::LayerMask_Shatter;
  const std::vector<engine::RaycastHit> hits = engine::Physics::SphereCastAll(origin, radius, direction, maxDistance, mask);
  const engine::Vec3 forward = transform().forward();
  for (const engine::RaycastHit& hit : hits) {
    if (!hit.collider) continue;
    engine::SceneObject& o = hit.collider->object();
    if (o.layer() != GameConstant::LayerMask_Shatter) continue;
    // The sweep can also reach fragments of a neighbouring building, which must not be pushed by a
    // hit on this one.
    if (o.GetComponentInParent<Building>(true) != this) continue;
    // A sweep that starts inside a fragment reports no point: push it at its own position.
    const engine::Vec3 point = hit.distance > 0 ? hit.point : o.transform().position();
    if (ShatterPart* part = o.GetComponent<ShatterPart>()) part->HitByRaycast(point, forward, 0);
  }
}

void Building::OnShatterMainDestroy(ShatterMain* shatterMain) {
  // Refs whose group is already gone are dropped in the same pass.
  std::erase_if(mShatterMains, [shatterMain](const engine::Ref<ShatterMain>& r) { return r.Get() == shatterMain || !r; });
}

}  // namespace game
