#pragma once
// The slime screen of "LoadingScene" (almost every change): shown for at least 2 s of
// scaled time, with a progress bar that stops at 99 % until the next scene is loaded.
// Consecutive loads alternate between the normal and the inverted animation; a screen
// without both controllers keeps its animator's own. Show and hide work as on the rocket
// screen (OnShowEnd, trigger "Hide", OnHideEnd).
#include "engine/anim/Animator.h"
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/loading/LoadingScene.h"

#include <string>

namespace game {

class LoadingSceneSlime : public LoadingScene {
 public:
  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::Image> progressImage;  // filled image
  engine::Ref<engine::Text> progressText;
  std::string normalAnimator;  // controller resource paths
  std::string invertAnimator;
  PendingAnimationEvent startCallback;
  PendingAnimationEvent endCallback;
  float needTime = 2;
  float loadingTime = 0;  // scaled seconds since the screen was created
  bool isLoadingDone = false;

  // Whether the next slime screen takes the normal animation; per run, flipped by each one.
  static bool IsNormal();
  static void SetIsNormal(bool normal);

  // The whole percentage of a fill in [0, 1]: "99%".
  static std::string FormatPercent(float fill);

  static void Fields(engine::FieldList<LoadingSceneSlime>& f);

  engine::Co LoadNextSceneAsync() override;
  void Init() override;
  void Enter(ScreenCallback callback) override;
  void Exit(ScreenCallback callback) override;

  void OnShowEnd();
  void OnHideEnd();

  void Awake() override;
  void Update() override;

 private:
  void ShowProgress();
  long shownPercent_ = -1;
};

}  // namespace game
