#pragma once
// The hero's aiming display: the swallow-range circle around the slime, the line to the
// aimed enemy and a marker on it. It follows the hero in world space every frame; the circle
// fades in and out through its renderer's "_Alpha".
//
//   tip->ShowTip();                      // circle in (0 -> 1 in 0.5 s); only when hidden
//   tip->ShowLine(&enemy->transform(), true);
//   tip->HideLine(); tip->HideTip();     // circle out (1 -> 0 in 0.1 s), then off
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/fx/Renderer.h"

#include <string_view>

namespace engine {
class Animator;
class LineRenderer;
}  // namespace engine

namespace game {

class GloobPlayer;

class SwallowTip : public engine::Component {
 public:
  static constexpr std::string_view kAlpha = "_Alpha";
  static constexpr float kShowSeconds = 0.5f;
  static constexpr float kHideSeconds = 0.1f;
  static constexpr float kMarkerLift = 0.01f;
  static constexpr float kLineLift = 1.f;       // the line ends this far above the target
  static constexpr float kFirstLineLift = 0.5f;  // ... and this far on the frame it appears

  float radius = 1;
  engine::Ref<engine::Transform> mCircleTrans;
  engine::Ref<GloobPlayer> _gloobPlayer;
  engine::Ref<engine::Transform> followTrans;
  engine::Ref<engine::Animator> mAnimator;
  engine::Ref<engine::Transform> mTargetTrans;
  engine::Ref<engine::LineRenderer> swallowLine;  // point 1 is the far end
  engine::Ref<engine::SceneObject> enableTarget;   // the target can be swallowed
  engine::Ref<engine::SceneObject> disableTarget;  // ... or cannot
  engine::MaterialValues _arcTipMpb;               // carries "_Alpha" onto the circle
  engine::Ref<engine::Renderer> _arcRender;
  engine::Vec3 offset{0, 0.01f, 0};
  bool _isShowLine = false;
  bool _isCanSwallow = false;
  bool _isShow = false;

  void ShowTip();
  void HideTip();
  void ShowLine(engine::Transform* targetTrans, bool canSwallow);
  void HideLine();

  // The circle's current alpha.
  float CircleAlpha() const { return _arcTipMpb.GetFloat(kAlpha, 0); }

  void Awake() override;
  void Start() override;
  void Update() override;

  static void Fields(engine::FieldList<SwallowTip>& f);

 private:
  void TakeRange();
  void SetAlpha(float a);
  void SetFarEnd(const engine::Vec3& world);
  engine::SceneObject* Marker() const { return (_isCanSwallow ? enableTarget : disableTarget).Get(); }
};

}  // namespace game
