/*
 * Switches the hero between one base model with exchangeable materials, four separate models and a
 * tower, keeping the player's animator and the hurt flash pointed at the model in use. Awake must
 * have found those two components before a skin is applied, since BindLook passes over the ones it
 * lacks. The first activation and the return from the tower both go through ChangeSkin with the
 * saved number, so the save decides the look each time.
 */
#include "game/combat/hero/SlimeSkin.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/Renderer.h"
#include "game/combat/actor/HurtEffect.h"
#include "game/combat/hero/GloobPlayer.h"
#include "game/combat/hero/SlaveSkin.h"
#include "game/data/config/GameConfig.h"
#include "game/data/save/GameData.h"
#include "game/data/types/GameConstant.h"
#include "game/stages/ILootControl.h"

#include <algorithm>

namespace game {

static const bool kSlimeSkinReg = engine::RegisterComponent<SlimeSkin>("SlimeSkin");

void SlimeSkin::Fields(engine::FieldList<SlimeSkin>& f) {
  f.Field("renderer", &SlimeSkin::renderer)
      .Field("itemSkins", &SlimeSkin::itemSkins)
      .Field("slimeGo", &SlimeSkin::slimeGo)
      .Field("vipSkin1Go", &SlimeSkin::vipSkin1Go)
      .Field("vipSkin2Go", &SlimeSkin::vipSkin2Go)
      .Field("vipSkin3Go", &SlimeSkin::vipSkin3Go)
      .Field("vipSkin4Go", &SlimeSkin::vipSkin4Go)
      .Field("vipSkin1Renderer", &SlimeSkin::vipSkin1Renderer)
      .Field("vipSkin2Renderer", &SlimeSkin::vipSkin2Renderer)
      .Field("vipSkin3Renderer", &SlimeSkin::vipSkin3Renderer)
      .Field("vipSkin4Renderer", &SlimeSkin::vipSkin4Renderer)
      .Field("SkinTower", &SlimeSkin::SkinTower)
      .Field("TowerEffect", &SlimeSkin::TowerEffect)
      .Field("tran_EffectSkinTower", &SlimeSkin::tran_EffectSkinTower);
}

void SlimeSkin::Awake() {
  gloobPlayer = GetComponent<GloobPlayer>();
  _hurtEffect = GetComponent<HurtEffect>();
}

// The flag outlives a disable, so switching the hero off and on again keeps the look it had,
// including the tower.
void SlimeSkin::OnEnable() {
  if (applied_) return;
  applied_ = true;
  ChangeSkin(GameData::Instance().GetSlimeSkinNo());
}

// Slots count from 1 to 4, and any other number gives null, which callers take as nothing to
// switch.
engine::SceneObject* SlimeSkin::VipGo(int k) const {
  switch (k) {
    case 1: return vipSkin1Go.Get();
    case 2: return vipSkin2Go.Get();
    case 3: return vipSkin3Go.Get();
    case 4: return vipSkin4Go.Get();
    default: return nullptr;
  }
}

engine::Renderer* SlimeSkin::VipRenderer(int k) const {
  switch (k) {
    case 1: return vipSkin1Renderer.Get();
    case 2: return vipSkin2Renderer.Get();
    case 3: return vipSkin3Renderer.Get();
    case 4: return vipSkin4Renderer.Get();
    default: return nullptr;
  }
}

void SlimeSkin::SetSpecialModelsActive(bool on) {
  for (int k = 1; k <= kSpecialSkins; ++k)
    if (engine::SceneObject* go = VipGo(k)) go->SetActive(on);
}

// The model's animator drives the hero from now on, and its renderer is the one that flashes.
void SlimeSkin::BindLook(engine::SceneObject* model, engine::Renderer* flashing) {
  // Without a model the hero keeps its previous animator, although the flashing renderer is still
  // replaced.
  if (GloobPlayer* hero = gloobPlayer.Get(); hero && model) hero->mAnimator = model->GetComponent<engine::Animator>();
  if (HurtEffect* hurt = _hurtEffect.Get()) hurt->skinMesh = flashing;
}

// Ordinary numbers dress the base model and return early; higher ones replace it. In both cases
// the special models are all switched off first, so going from 102 to 104 or back to 5 leaves no
// earlier model standing.
void SlimeSkin::ChangeSkin(int skinNo) {
  if (skinNo <= kOrdinarySkins) {
    if (engine::SceneObject* go = slimeGo.Get()) go->SetActive(true);
    SetSpecialModelsActive(false);
    BindLook(slimeGo.Get(), renderer.Get());
    // A number outside the list is logged and the old material stays, but the model, animator and
    // accessories have already been switched by then. For skin 3 the material is entry 2, and the
    // loop below turns on accessory entry 2 and turns the others from entry 1 up off.
    SlaveSkin::ApplyMaterial(renderer.Get(), GameConfig::Instance().slimeSkinMats, skinNo - 1, "slimeSkinMats");
    // Entry 0 belongs to skin 1, which wears no accessory; it is never switched.
    for (size_t i = 2; i <= itemSkins.size(); ++i)
      if (engine::SceneObject* item = itemSkins[i - 1].Get()) item->SetActive(skinNo == static_cast<int>(i));
    return;
  }
  if (engine::SceneObject* go = slimeGo.Get()) go->SetActive(false);
  SetSpecialModelsActive(false);
  // Skin 103 gives k = 3, hence the third model and the third renderer.
  const int k = skinNo - kOrdinarySkins;
  if (engine::SceneObject* model = VipGo(k)) {
    model->SetActive(true);
    BindLook(model, VipRenderer(k));
  }
  // A newly bound animator shows the walk at once.
  if (GloobPlayer* hero = gloobPlayer.Get())
    if (engine::Animator* a = hero->mAnimator.Get()) a->SetBool(GameConstant::AniHashMoving, hero->IsMoving);
}

float SlimeSkin::TowerScale(float collectRange) { return std::clamp((collectRange - 3.5f) / 11.5f, 0.f, 1.f) * 5 + 2; }

// Entering hides the slime models without touching the animator binding, so the hero keeps the
// animator of its last skin while it is a tower. Leaving goes through ChangeSkin, which picks the
// model and binds its animator again.
void SlimeSkin::UseCleanModel(bool b) {
  if (b) {
    // The collect range is sampled once here; a range that changes while the tower stands shows
    // only at the next call with true.
    const float s = TowerScale(ILootControl::Instance().collectRange());
    if (engine::Transform* fx = tran_EffectSkinTower.Get()) {
      fx->SetLocalScale(engine::Vec3(s));
      fx->object().SetActive(true);
    }
    if (engine::SceneObject* tower = SkinTower.Get()) tower->SetActive(true);
    if (engine::SceneObject* go = slimeGo.Get()) go->SetActive(false);
    SetSpecialModelsActive(false);
  } else {
    if (engine::Transform* fx = tran_EffectSkinTower.Get()) fx->object().SetActive(false);
    if (engine::SceneObject* tower = SkinTower.Get()) tower->SetActive(false);
    ChangeSkin(GameData::Instance().GetSlimeSkinNo());
  }
  // The burst plays in both directions. A copy is spawned at the hero's position, so the template
  // itself is never used up, and the copy is destroyed after 5 seconds.
  if (engine::ParticleSystem* burst = TowerEffect.Get()) {
    engine::World::InstantiateOptions at;
    const engine::Vec3 pos = transform().position();
    // The options hold only a pointer, so the position has to be a named local that is still alive
    // when Instantiate reads it.
    at.position = &pos;
    if (engine::SceneObject* copy = world().Instantiate(burst->object(), at)) {
      copy->SetActive(true);
      world().Destroy(copy, kTowerEffectSeconds);
    }
  }
}

void SlimeSkin::TestSkin() { ChangeSkin(world().random().Range(1, 12)); }

}  // namespace game
