#pragma once
// A plain fade: the child image "Image" goes from clear to white in 0.3 s of real time,
// the loading runs without a minimum time, then it fades back out.
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Image.h"
#include "game/framework/loading/LoadingScene.h"

namespace game {

class LoadingSceneFade : public LoadingScene {
 public:
  static constexpr float kFadeSeconds = 0.3f;

  engine::Ref<engine::Image> image;

  static void Fields(engine::FieldList<LoadingSceneFade>&) {}

  void Init() override;
  void Enter(ScreenCallback callback) override;
  void Exit(ScreenCallback callback) override;

 private:
  void FadeTo(float alpha, ScreenCallback callback);
};

}  // namespace game
