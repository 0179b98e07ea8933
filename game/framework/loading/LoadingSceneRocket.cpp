/*
 * Ties the animator's events to the base loading flow: Enter and Exit each arm a callback, and
 * OnShowEnd and OnHideEnd fire them. Update advances the clock that the held load waits on and
 * lets overdue events through.
 */
#include "game/framework/loading/LoadingSceneRocket.h"

#include "engine/core/World.h"

namespace game {

namespace {
const bool kRegistered = engine::RegisterComponent<LoadingSceneRocket>("LoadingSceneRocket");
}

void LoadingSceneRocket::Fields(engine::FieldList<LoadingSceneRocket>& f) {
  f.Field("_animator", &LoadingSceneRocket::_animator).Field("needTime", &LoadingSceneRocket::needTime);
}

void LoadingSceneRocket::Awake() {
  // Both handlers are registered before the base Awake, because that call already runs Enter.
  RegisterMessage("OnShowEnd", [this](const engine::MessageArg&) { OnShowEnd(); });
  RegisterMessage("OnHideEnd", [this](const engine::MessageArg&) { OnHideEnd(); });
  LoadingScene::Awake();
}

engine::Co LoadingSceneRocket::LoadNextSceneAsync() { return LoadNextSceneHeld(needTime, loadingTime, isLoadingDone); }

void LoadingSceneRocket::Init() {
  if (!_animator) _animator = GetComponent<engine::Animator>();
}

void LoadingSceneRocket::Enter(ScreenCallback callback) { startCallback.Arm(std::move(callback), RealNow()); }

void LoadingSceneRocket::Exit(ScreenCallback callback) {
  // Armed before the trigger is set, so the callback is in place whenever the event comes.
  endCallback.Arm(std::move(callback), RealNow());
  if (engine::Animator* a = _animator.Get()) a->SetTrigger("Hide");
}

void LoadingSceneRocket::OnShowEnd() { startCallback.Fire(); }

void LoadingSceneRocket::OnHideEnd() { endCallback.Fire(); }

void LoadingSceneRocket::Update() {
  // Scaled time counts towards needTime, while the overdue checks below use real time.
  loadingTime += world().time().deltaTime();
  const double now = RealNow();
  startCallback.CheckOverdue(now, "OnShowEnd", "LoadingSceneRocket");
  endCallback.CheckOverdue(now, "OnHideEnd", "LoadingSceneRocket");
}

}  // namespace game
