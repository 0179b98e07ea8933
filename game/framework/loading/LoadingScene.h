#pragma once
// Every change of scene goes through LoadingScene::GotoScene(next, loading scene):
//
//   GameManager::Instance()->ChangeGameState(GameState::Prepare);
//   LoadingScene::GotoScene("MainStage", "LoadingSceneRocket");
//
// The loading scene is added on top of the current one; its screen component resumes a
// paused game, keeps itself across the loads, shows itself, replaces everything with the
// empty "LoadingBlankScene" (so the old scene's resources can go), loads the next scene
// behind the screen, then hides and destroys itself. One change runs at a time: a call
// while one is running is ignored.
//
// LoadingScene is the base of the screens (rocket, slime, fade); the screen component sits
// on the root object of its loading scene.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <functional>
#include <string>
#include <string_view>

namespace game {

class LoadingScene : public engine::Component {
 public:
  using ScreenCallback = std::function<void()>;

  static constexpr std::string_view kBlankScene = "LoadingBlankScene";

  // True from the start of a change until its screen has removed itself.
  static bool Loading();
  // The scene being changed to ("" before the first change).
  static const std::string& NextScene();

  // Ignored while a change is running. A scene name that is neither registered nor in
  // content is refused with an error, so that it cannot leave every later change dropped.
  static void GotoScene(const std::string& nextSceneName, const std::string& loadingSceneName);

  // The loading sequence. Base form: the blank scene, then the next scene without holding
  // its activation, then Exit.
  virtual engine::Co LoadNextSceneAsync();
  // Prepares the screen.
  virtual void Init() = 0;
  // Shows the screen; `callback` when it is shown.
  virtual void Enter(ScreenCallback callback) = 0;
  // Hides the screen; `callback` when it is hidden.
  virtual void Exit(ScreenCallback callback) = 0;

  void Awake() override;

 protected:
  // A callback waiting for an animation event of the screen ("OnShowEnd", "OnHideEnd").
  // Content that never raises the event must not leave every later change dropped: an
  // event overdue by kMissingEventSeconds of real time is taken as arrived, with an error.
  struct PendingAnimationEvent {
    ScreenCallback callback;
    double since = 0;
    bool armed() const { return static_cast<bool>(callback); }
    void Arm(ScreenCallback cb, double now);
    // The event arrived: calls the callback once.
    void Fire();
    void CheckOverdue(double now, std::string_view eventName, std::string_view screen);
  };
  static constexpr double kMissingEventSeconds = 5;

  // Rocket and slime form: the blank scene, then the next scene with activation held back
  // until `loadingTime` has reached `needTime` and the load stands at 0.9; Exit once the
  // next scene is active.
  engine::Co LoadNextSceneHeld(float needTime, const float& loadingTime, bool& isLoadingDone);
  // Exit's callback: the screen goes and the next change may begin.
  void FinishLoading();
  ScreenCallback FinishCallback();
  double RealNow() const;

 private:
  engine::Ref<engine::SceneObject> keptRoot_;
};

}  // namespace game
