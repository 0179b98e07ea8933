/*
 * Builds the 3D preview that several screens share. Each Show method first calls Activate, which
 * turns the widget and its stage on and empties the model root, and then Create, which places a
 * prefab under that root. Hide turns both objects off but leaves the last model in place until the
 * next Activate.
 */
#include "game/ui/screens/role/UIModelControl.h"

#include "engine/anim/Animator.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "game/framework/core/QuindleUtils.h"

namespace game {

static const bool kUIModelControlReg = engine::RegisterComponent<UIModelControl>("UIModelControl");

void UIModelControl::Fields(engine::FieldList<UIModelControl>& f) {
  f.Field("modelRootGo", &UIModelControl::modelRootGo).Field("previewStage", &UIModelControl::previewStage);
}

std::string UIModelControl::ModelPath(RoleType type) { return "Prefabs/AllItem/UIShowItem/Show_" + EnumName(type); }
// The level is appended without padding: level 3 ends in "MergeSlime3".
std::string UIModelControl::MergeSlimePath(int level) { return "Prefabs/AllItem/MergeGame/MergeSlime" + std::to_string(level); }
std::string UIModelControl::EggPath(int level) { return "Prefabs/AllItem/MergeGame/Egg/Egg" + std::to_string(level); }

// Clears the root, so it must run once before a set of models is created. Called between the two
// eggs of ShowChangeEgg, it would remove the first one.
void UIModelControl::Activate() {
  object().SetActive(true);
  if (engine::SceneObject* s = previewStage.Get()) s->SetActive(true);
  QuindleUtils::DestoryAllChildren(modelRootGo.Get());
}

engine::SceneObject* UIModelControl::Create(const std::string& path, const engine::Vec3& at, float scale, bool showOnly) {
  engine::SceneObject* root = modelRootGo.Get();
  if (!root) {
    engine::Log::Error("UIModelControl {}: no model root to show {} under", object().name(), path);
    return nullptr;
  }
  // A missing prefab is logged by the instantiation and leaves the preview empty.
  engine::SceneObject* model = QuindleUtils::InstantiatePrefab(path, &root->transform());
  if (!model) return nullptr;
  // The whole hierarchy is moved to the layer, not just the root object, because the preview
  // camera works on "UIModel" and child meshes have layers of their own.
  model->SetLayerRecursively(engine::Layers::NameToLayer("UIModel"));
  model->transform().SetLocalPosition(at);
  // A scale of 1 means the prefab keeps its own scale, whatever that is.
  if (scale != 1) model->transform().SetLocalScale(engine::Vec3(scale));
  if (showOnly) {
    if (auto* show = model->GetComponentInChildren<IUiShowOnly>(true)) show->UIShowOnly();
    else engine::Log::Info("UIModelControl: {} has no display-only mode; it is only shown", path);
  }
  return model;
}

// With `unlock` the model also plays "buy". The animator is looked for on the model itself first,
// then among its children; a model without one just stands there.
void UIModelControl::ShowModel(RoleType roleType, bool unlock) {
  Activate();
  engine::SceneObject* model = Create(ModelPath(roleType), engine::Vec3(0), 1, false);
  if (!model || !unlock) return;
  engine::Animator* a = model->GetComponent<engine::Animator>();
  if (!a) a = model->GetComponentInChildren<engine::Animator>(true);
  if (a) a->Play("buy");
}

void UIModelControl::ShowMergeSlime(int slimeLevel) {
  Activate();
  Create(MergeSlimePath(slimeLevel), engine::Vec3(0), 2, true);
}

void UIModelControl::ShowChangeEgg(int oldEggLevel, int newEggLevel) {
  Activate();
  // The eggs stand 1.1 to either side of the centre, 2.2 apart, the old one at negative x.
  Create(EggPath(oldEggLevel), {-1.1f, 0, 0}, 1, true);
  Create(EggPath(newEggLevel), {1.1f, 0, 0}, 1, true);
}

void UIModelControl::Hide() {
  object().SetActive(false);
  if (engine::SceneObject* s = previewStage.Get()) s->SetActive(false);
}

}  // namespace game
