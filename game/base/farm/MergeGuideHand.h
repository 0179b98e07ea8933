#pragma once
// The pointing hand of the farm's guided steps, on the screen canvas: in touch mode it sits
// over `followTrans`; in drag mode it slides from `followTrans` to `targetTrans` in 1 s,
// rests there 1 s, and starts again. Its targets are handles: one gone stops both modes.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Canvas;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class MergeGuideHand : public engine::Component {
 public:
  static constexpr float kSlideSeconds = 1;
  static constexpr float kCycleSeconds = 2;

  engine::Ref<engine::Transform> followTrans;
  engine::Ref<engine::Transform> targetTrans;
  bool isTouchTip = false;
  bool isDragTip = false;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::RectTransform> rect;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Transform> slimeRoot;
  engine::Ref<engine::Transform> eggRoot;
  float currentDragTime = 0;

  // The first two slimes of the farm.
  void InitTip();
  // The first egg to nest 1.
  void InitEggTip();
  void TouchTip();
  void DragTip();
  void EndTip();

  void Awake() override;
  void Update() override;

  static void Fields(engine::FieldList<MergeGuideHand>& f);

 private:
  bool ScreenOf(const engine::Transform* t, engine::Vec2& out) const;
  void PlaceAt(engine::Vec2 screen);
};

}  // namespace game
