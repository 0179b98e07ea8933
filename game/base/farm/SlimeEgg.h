#pragma once
// One egg of the farm ("Prefabs/AllItem/MergeGame/Egg/Egg{level}", under the egg root).
// Laid on the ground it can be dragged onto a free unlocked nest (or swapped into a busy
// one); in a nest it counts down to its hatch moment on the trusted clock, kept in the
// farm's record, so it also hatches while the game is closed; a tap on the hatched egg
// lets a slime of its level walk out. A tap on a counting egg opens its speed-up pop-up:
// free once every `freeSpeedUpTime`, else crystal cards, or an advertisement when the cards
// are short; each takes up to 30 minutes off.
//
//   SlimeEgg::CreateEggInGround(farm, 4);
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/fx/Renderer.h"
#include "engine/ui/ColliderPointer.h"
#include "game/data/save/HatchingEggData.h"
#include "game/ui/screens/role/UIModelControl.h"

#include <string>

namespace engine {
class Animator;
class Button;
class NavMeshObstacle;
class ParticleSystem;
class Text;
class Transform;
}  // namespace engine

namespace game {

class MergeControl;
class SlimeNest;

class SlimeEgg : public engine::Component, public engine::IColliderPointerHandler, public IUiShowOnly {
 public:
  static constexpr std::string_view kPrefix = "Prefabs/AllItem/MergeGame/Egg/Egg";
  static constexpr double kMaxSpeedUp = 1800;  // seconds one speed-up takes off at most
  static constexpr float kCountSeconds = 0.2f;

  int eggLevel = 1;
  int cardPrice = 30;  // replaced by the farm's price whenever the pop-up opens
  int freeSpeedUpTime = 600;  // seconds between two free speed-ups

  engine::Ref<engine::NavMeshObstacle> obstacle;
  engine::Ref<MergeControl> mergeControl;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Text> levelTmp;
  engine::Ref<engine::Text> hatchingTimeTmp;
  engine::Ref<engine::SceneObject> hatchingTimeGo;
  engine::Ref<engine::SceneObject> canvasGo;
  engine::Ref<engine::Transform> modelTrans;
  engine::MaterialValues normalTipMat;
  engine::MaterialValues mergeTipMat;
  engine::Ref<engine::Renderer> tipRenderer;
  engine::Ref<engine::SceneObject> mergeTipGo;
  engine::Ref<engine::ParticleSystem> hatchingSlow;
  engine::Ref<engine::ParticleSystem> hatchingFast;
  engine::Ref<engine::ParticleSystem> hatched;
  engine::Ref<engine::SceneObject> speedUpLeftPopGo;
  engine::Ref<engine::SceneObject> speedUpRightPopGo;
  engine::Ref<engine::Button> speedUpBtn;
  engine::Ref<engine::Button> speedUpRightBtn;
  engine::Ref<engine::Button> cardSpeedUpBtn;
  engine::Ref<engine::Button> cardSpeedUpRightBtn;
  engine::Ref<engine::Button> freeSpeedUpBtn;
  engine::Ref<engine::Button> freeSpeedUpRightBtn;
  engine::Ref<engine::Button> hiddenBtn;  // the further button of each pop-up, never shown
  engine::Ref<engine::Button> hiddenRightBtn;
  engine::Ref<engine::Text> cardPriceText;
  engine::Ref<engine::Text> cardPriceRightText;

  bool CanDrag = true;
  bool IsHatching = false;
  bool IsHatched = false;
  double leftHatchingTime = 0;  // seconds left at the last refresh
  int64_t bornTime = 0;         // the hatch moment, trusted clock ticks
  engine::Ref<SlimeNest> _slimeNest;
  HatchingEggData _hatchingEggData;
  bool isTouch = false;
  engine::Vec3 savePos{0};
  engine::Ref<SlimeNest> hitSlimeNest;
  float tempTime = 0;
  bool isSpeedUpAniRefreshing = false;
  bool isShowMergeTip = false;
  bool isOpenPop = false;
  uint64_t showFrame = 0;

  // A random place within 3 of the farm's centre, on the mesh (within 4; else the origin).
  static SlimeEgg* CreateEggInGround(MergeControl* farm, int eggLevel);
  // In the nest the entry names; none (logged) without such a nest or egg model.
  static SlimeEgg* CreateEggInNest(MergeControl* farm, const HatchingEggData& data);
  // "{hours}:{mm}:{ss}" of whole seconds, hours beyond 24 included.
  static std::string FormatTime(double seconds);

  void EggInGround();
  void EggInNest(const HatchingEggData& data);
  void UIShowOnly() override;

  // The pop-up's buttons.
  void OnSpeedUpClick();
  void OnCardSpeedUpClick();
  void OnFreeSpeedUpClick();
  // Whether the free speed-up may be taken now (none taken yet, or `freeSpeedUpTime` ago).
  bool IsFreeSpeedUpDue() const;

  void ShowMergeTip();
  void HideMergeTip();
  void NormalTip();
  void QuickTip();

  void OnColliderPointerDown(const engine::ColliderPointerEvent& e) override;
  void OnColliderPointerDrag(const engine::ColliderPointerEvent& e) override;
  void OnColliderPointerUp(const engine::ColliderPointerEvent& e) override;

  void Awake() override;
  void Update() override;

  static void Fields(engine::FieldList<SlimeEgg>& f);

 private:
  void RefreshHatchingTime();
  void Hatch();
  void Collect();
  void OpenSpeedUpPop();
  void ClosePop();
  void RefreshPopButtons();
  // Whether a speed-up may act now: counting down in its nest, no count running.
  bool CanSpeedUp() const;
  void SpeedUp();
  // Puts this egg into the nest with a fresh hatch moment and records it; `swap` replaces
  // the nest's old entry.
  void PlaceInNest(SlimeNest* nest, bool swap);
  void SwapAnswered(bool yes, SlimeNest* nest);
  void ReturnToSavePos();
  SlimeNest* NestBelow(int layer) const;
  void SetCountdown(double seconds);
  bool farmAllows() const;
};

}  // namespace game
