#pragma once
// The farm's three guided steps, each once per player: the first merge and then collecting
// its dropping, putting the first egg into a nest, and tapping the first hatched egg. The
// farm reports what the player did; each operation acts only in its own step, switches the
// hint overlays and the pointing hand, and the end of a step records its progress flag.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

namespace game {

class MergeGuideHand;
class SlimeEgg;

class MergeGuide : public engine::Component {
 public:
  bool IsGuide = false;
  bool IsCollectGuide = false;
  engine::Ref<engine::SceneObject> touchGuideGo;
  engine::Ref<engine::SceneObject> dragGuideGo;
  engine::Ref<engine::SceneObject> collectGuideGo;
  engine::Ref<engine::SceneObject> eggGuideGo;
  engine::Ref<engine::SceneObject> collectEggGuideGo;
  engine::Ref<engine::SceneObject> eggArrowGo;
  engine::Ref<MergeGuideHand> guideHand;

  void StartGuide();
  void GuideTouch();
  void GuideDrag();
  void GuideCollect();
  void EndGuideMerge();
  void EndGuideCollect();
  void StartGuideEgg();
  void EndGuideEgg();
  void StartGuideCollectEgg(SlimeEgg* egg);
  void EndGuideCollectEgg();
  // Whether droppings wait: a step runs that is not at its collect part.
  bool BlocksCollecting() const { return IsGuide && !IsCollectGuide; }

  void Awake() override;

  static void Fields(engine::FieldList<MergeGuide>& f);

 private:
  void Show(bool on);
  void SetHints(bool touch, bool drag, bool collect, bool egg, bool collectEgg);
};

}  // namespace game
