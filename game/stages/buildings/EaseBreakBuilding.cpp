/*
 * Prepares a building's intact and broken models and lists the broken one's fragment groups. Awake
 * shows "full" and hides "part", then Start runs CoInit, which makes the broken model from the
 * prefab when needed and fills mShatterMains last.
 */
#include "game/stages/buildings/EaseBreakBuilding.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/stages/buildings/ShatterMain.h"

namespace game {

static const bool kEaseBreakBuildingReg = engine::RegisterComponent<EaseBreakBuilding>("EaseBreakBuilding");

void EaseBreakBuilding::Fields(engine::FieldList<EaseBreakBuilding>& f) {
  f.Field("partPrefabGo", &EaseBreakBuilding::partPrefabGo);
}

void EaseBreakBuilding::Awake() {
  mFullBuilding = QuindleUtils::FindGameObject(&object(), "full");
  mPartBuilding = QuindleUtils::FindGameObject(&object(), "part");
  if (engine::SceneObject* part = mPartBuilding.Get()) part->SetActive(false);
  if (engine::SceneObject* full = mFullBuilding.Get()) full->SetActive(true);
}

void EaseBreakBuilding::Start() { StartSequence(CoInit()); }

engine::Co EaseBreakBuilding::CoInit() {
  // The random wait of up to half a second keeps many buildings from making their models in the
  // same frame.
  co_await engine::Wait::Seconds(world().random().Range(0.0f, 0.5f));
  // An existing "part" child wins over the prefab, so there is never a second broken model.
  if (!partPrefabGo.empty() && !mPartBuilding) {
    engine::World::InstantiateOptions options;
    options.parent = &transform();
    options.worldPositionStays = true;
    options.active = false;
    if (engine::SceneObject* part = world().Instantiate(partPrefabGo.path, options)) {
      part->SetName("part");
      mPartBuilding = part;
    }
  }
  co_await engine::Wait::EndOfFrame();
  // Filled only after the model exists, since its groups are found among this object's children;
  // until then the list says nothing about them.
  mShatterMains.clear();
  for (ShatterMain* m : object().GetComponentsInChildren<ShatterMain>(true)) mShatterMains.emplace_back(m);
}

}  // namespace game
