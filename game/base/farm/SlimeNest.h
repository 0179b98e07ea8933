#pragma once
// One numbered nest of the farm ("nest{n}" under the egg root). It shows from a top level of
// 4 when its number is at most the unlocked count plus one (and at most 8): unlocked it
// takes an egg, locked it offers itself for `cardPrice` crystal cards, one at a time in
// number order. The egg sits at `HatchPlaceGo`; the hatched slime walks out along `OutPath`.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/fx/Renderer.h"
#include "engine/ui/ColliderPointer.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class MergeControl;
class PatrolPath;
class SlimeEgg;

class SlimeNest : public engine::Component, public engine::IColliderPointerHandler {
 public:
  static constexpr int kMaxNests = 8;

  int nestNo = 1;
  int cardPrice = 25;  // crystal cards to unlock it
  engine::Ref<engine::SceneObject> HatchPlaceGo;
  engine::Ref<SlimeEgg> hatchingEgg;
  engine::Ref<PatrolPath> OutPath;
  engine::Ref<engine::SceneObject> lockRootGo;
  engine::Ref<engine::SceneObject> buyPopGo;
  engine::Ref<engine::Text> priceText;
  engine::Ref<MergeControl> mergeControl;
  engine::MaterialValues normalTipMat;
  engine::MaterialValues mergeTipMat;
  engine::Ref<engine::Renderer> tipRenderer;
  engine::Ref<engine::SceneObject> mergeTipGo;
  bool isShowMergeTip = false;
  bool isOpenPop = false;
  uint64_t showFrame = 0;

  bool IsUnlock() const;
  bool IsNestEmpty() const;
  bool CanShow() const;
  void RefreshState();
  void ClearNest();
  void ShowMergeTip();
  void HideMergeTip();
  void NormalTip();
  void QuickTip();
  void OnBuyClick();

  void OnColliderPointerDown(const engine::ColliderPointerEvent& e) override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void Fields(engine::FieldList<SlimeNest>& f);

 private:
  void ClosePop();
  bool listening_ = false;
};

}  // namespace game
