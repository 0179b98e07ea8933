#pragma once
// The rocket screen of "LoadingSceneRocket" (the launch from the hub into the main stage):
// shown for at least 3 s of scaled time. Its animator's show clip raises OnShowEnd, which
// starts the loading; Exit fires the trigger "Hide", whose clip raises OnHideEnd.
#include "engine/anim/Animator.h"
#include "engine/core/FieldRegistry.h"
#include "game/framework/loading/LoadingScene.h"

namespace game {

class LoadingSceneRocket : public LoadingScene {
 public:
  PendingAnimationEvent startCallback;
  PendingAnimationEvent endCallback;
  engine::Ref<engine::Animator> _animator;
  bool isLoadingDone = false;
  float needTime = 3;
  float loadingTime = 0;  // scaled seconds since the screen was created

  static void Fields(engine::FieldList<LoadingSceneRocket>& f);

  engine::Co LoadNextSceneAsync() override;
  void Init() override;
  void Enter(ScreenCallback callback) override;
  void Exit(ScreenCallback callback) override;

  void OnShowEnd();
  void OnHideEnd();

  void Awake() override;
  void Update() override;
};

}  // namespace game
