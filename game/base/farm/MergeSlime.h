#pragma once
// One slime living on the farm ("Prefabs/AllItem/MergeGame/MergeSlime{level}", layer
// "Player"). It wanders the farm's mesh, walks in along a path when it arrives, drops
// resources on its own whole-second timer, can be picked up, dragged and dropped (on a slime
// of its level to merge, into the dustbin to sell, anywhere else to put it down), and walks to
// a partner when the farm pairs slimes by itself. The same model serves as a display slime.
//
//   slime->GotoMergePlace(path);  // walks in; no pick-up and no droppings until it arrives
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/fx/Renderer.h"
#include "engine/ui/ColliderPointer.h"
#include "game/ui/screens/role/UIModelControl.h"

#include <vector>

namespace engine {
class Animator;
class CanvasGroup;
class NavMeshAgent;
class NavMeshObstacle;
class Text;
class Transform;
}  // namespace engine

namespace game {

class MergeControl;
class MergeGuide;
class PatrolPath;

class MergeSlime : public engine::Component, public engine::IColliderPointerHandler, public IUiShowOnly {
 public:
  static constexpr int kHitCapacity = 5;
  static constexpr float kCastRadius = 0.4f;
  static constexpr float kCastDistance = 10;
  static constexpr float kAutoMergeReach = 1.1f;  // metres between the members of a pair
  static constexpr float kAutoMergeSpeed = 5;

  int mergeLevel = 1;
  float moveSpeed = 0.5f;
  float PathReachingRadius = 0.5f;

  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::NavMeshObstacle> obstacle;
  engine::Ref<MergeControl> mergeControl;
  engine::Ref<engine::SceneObject> bigFace;
  engine::Ref<engine::SceneObject> smallFace;
  engine::Ref<engine::SceneObject> canvasGo;
  engine::Ref<engine::Transform> modelTrans;
  engine::MaterialValues normalTipMat;
  engine::MaterialValues mergeTipMat;
  engine::Ref<engine::Renderer> tipRenderer;
  engine::Ref<engine::Text> levelTmp;
  engine::Ref<engine::CanvasGroup> levelRootCanvasGroup;
  engine::Ref<engine::Animator> emojiAnimator;
  std::vector<engine::Ref<engine::SceneObject>> happyEmojiList;
  engine::Ref<engine::SceneObject> happyEmojiRootGo;
  engine::Ref<engine::SceneObject> mergeTipGo;

  bool CanMerge = true;
  engine::Vec3 nextTarget{0};
  bool IsAutoMerge = false;
  bool IsFirstAuto = false;
  engine::Ref<MergeSlime> secondAutoMergeSlime;
  bool isTouch = false;
  engine::Ref<MergeSlime> hitMergeSlime;
  bool isLevelShow = true;
  bool isEmojiShow = false;
  bool isShowMergeTip = false;
  float _nextWaitTime = -1;  // seconds to the next dropping attempt; -1: not drawn yet
  float tempTime = 0;        // the fraction of the current second
  // Dropped into the dustbin and waiting for the player's answer: it neither merges nor
  // pairs until then.
  bool isSelling = false;

  void GotoNextPlace();
  void GotoMergePlace(PatrolPath* path);
  void Born();
  void BigScale();
  void StandOnly();
  void UIShowOnly() override;
  void AutoMerge(MergeSlime* partner);
  bool CanAutoMerge() const;
  void ShowMergeTip();
  void HideMergeTip();
  void NormalTip();
  void QuickTip();
  void ShowLevel();
  void HideLevel();
  void ShowEmoji();
  void HideEmoji();
  // Whether the slime stands where it can be picked up and merged.
  bool IsMergeable() const { return CanMerge && !isSelling && !destroyed(); }

  // The first other slime of this level under it (the 0.4 sphere cast down), or none.
  MergeSlime* FindEqualSlimeBelow() const;

  // The player's answer to the sale: yes sells it through the farm, no puts it down.
  void SaleAnswered(bool yes);
  // Back onto the mesh (within 30 of where it is; the origin when none) and wandering.
  void PutDown();

  void OnColliderPointerDown(const engine::ColliderPointerEvent& e) override;
  void OnColliderPointerDrag(const engine::ColliderPointerEvent& e) override;
  void OnColliderPointerUp(const engine::ColliderPointerEvent& e) override;

  void Awake() override;
  void Update() override;

  static void Fields(engine::FieldList<MergeSlime>& f);

 private:
  void SwitchEmoji();
  void RefreshCanvas();
  void SetAgentOn(bool on);
  bool farmAllows() const;
  MergeGuide* guide() const;

  bool displayOnly_ = false;
};

}  // namespace game
