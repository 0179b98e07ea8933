#pragma once
// The hero's look: the saved skin number applied once, when the hero first becomes active.
// Skins 1 to 100 are a material on the base slime model (some with an accessory); 101 to 104
// are models of their own, each with its own animator, which becomes the hero's. In the home
// base's cleaning zone the hero turns into a tower instead.
//
//   skin->ChangeSkin(3);         // base model, material entry 2, accessory entry 2
//   skin->UseCleanModel(true);   // the tower, its range effect scaled by the collect range
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class ParticleSystem;
class Renderer;
}  // namespace engine

namespace game {

class GloobPlayer;
class HurtEffect;

class SlimeSkin : public engine::Component {
 public:
  static constexpr int kOrdinarySkins = 100;
  static constexpr int kSpecialSkins = 4;  // 101 .. 104
  static constexpr float kTowerEffectSeconds = 5;

  engine::Ref<engine::Renderer> renderer;                 // the base model; its material is the skin
  std::vector<engine::Ref<engine::SceneObject>> itemSkins;  // entry k belongs to skin k + 1
  engine::Ref<engine::SceneObject> slimeGo;               // the base model (own animator)
  engine::Ref<engine::SceneObject> vipSkin1Go, vipSkin2Go, vipSkin3Go, vipSkin4Go;
  engine::Ref<engine::Renderer> vipSkin1Renderer, vipSkin2Renderer, vipSkin3Renderer, vipSkin4Renderer;
  engine::Ref<engine::SceneObject> SkinTower;
  engine::Ref<engine::ParticleSystem> TowerEffect;         // template of the burst at a change
  engine::Ref<engine::Transform> tran_EffectSkinTower;     // the tower's range effect
  engine::Ref<GloobPlayer> gloobPlayer;
  engine::Ref<HurtEffect> _hurtEffect;

  void ChangeSkin(int skinNo);
  void UseCleanModel(bool b);
  // Developer aid: a random ordinary skin from 1 to 11.
  void TestSkin();

  // The tower's range-effect scale for a loot collect range: 2 up to 3.5, 7 from 15 on.
  static float TowerScale(float collectRange);

  void Awake() override;
  void OnEnable() override;

  static void Fields(engine::FieldList<SlimeSkin>& f);

 private:
  engine::SceneObject* VipGo(int k) const;
  engine::Renderer* VipRenderer(int k) const;
  void SetSpecialModelsActive(bool on);
  void BindLook(engine::SceneObject* model, engine::Renderer* flashing);
  bool applied_ = false;
};

}  // namespace game
