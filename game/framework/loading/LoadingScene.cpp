/*
 * Carries a change of scene from the request to the removal of its loading screen. GotoScene
 * stores the next scene and a busy flag through WorldStatics and adds the loading scene, whose
 * Awake runs Init and Enter. Enter's callback starts LoadNextSceneAsync, which ends in Exit, and
 * Exit's callback is FinishLoading. That last step clears the flag, so a screen has to run both
 * callbacks or later requests are turned away.
 */
#include "game/framework/loading/LoadingScene.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/WorldStatics.h"

namespace game {

namespace {

struct LoadingSlot {
  bool loading = false;
  std::string nextScene;
};

}  // namespace

bool LoadingScene::Loading() {
  const LoadingSlot* s = WorldStatics::Current<LoadingSlot>();
  return s && s->loading;
}

const std::string& LoadingScene::NextScene() {
  static const std::string none;
  const LoadingSlot* s = WorldStatics::Current<LoadingSlot>();
  return s ? s->nextScene : none;
}

void LoadingScene::GotoScene(const std::string& nextSceneName, const std::string& loadingSceneName) {
  engine::World* world = engine::World::Current();
  if (!world) return;
  LoadingSlot& s = WorldStatics::For<LoadingSlot>(*world);
  if (s.loading) return;
  for (const std::string* name : {&loadingSceneName, &nextSceneName}) {
    if (!world->scenes().Exists(*name)) {
      engine::Log::Error("GotoScene: there is no scene \"{}\"; staying in \"{}\"", *name,
                         world->scenes().activeSceneName());
      return;
    }
  }
  s.loading = true;
  s.nextScene = nextSceneName;
  world->scenes().LoadScene(loadingSceneName, engine::LoadSceneMode::Additive);
}

void LoadingScene::Awake() {
  if (GameManager* gm = GameManager::Instance()) gm->GameResume();
  engine::SceneObject& root = transform().root().object();
  // Remembered because the root now outlives scene loads and FinishLoading has to destroy it by
  // hand.
  keptRoot_ = &root;
  world().DontDestroyOnLoad(&root);
  Init();
  // The callback may come after this screen is gone; the Ref then tests false and no sequence is
  // started.
  engine::Ref<LoadingScene> self(this);
  Enter([self] {
    if (self) self->StartSequence(self->LoadNextSceneAsync());
  });
}

engine::Co LoadingScene::LoadNextSceneAsync() {
  engine::SceneManager& scenes = world().scenes();
  co_await engine::Wait::Load(scenes.LoadSceneAsync(std::string(kBlankScene)));
  co_await engine::Wait::Load(scenes.LoadSceneAsync(NextScene()));
  Exit(FinishCallback());
}

// `loadingTime` and `isLoadingDone` are references used across suspensions, so they must live as
// long as the coroutine; the screens pass their own members, which Update keeps advancing.
engine::Co LoadingScene::LoadNextSceneHeld(float needTime, const float& loadingTime, bool& isLoadingDone) {
  engine::SceneManager& scenes = world().scenes();
  co_await engine::Wait::Load(scenes.LoadSceneAsync(std::string(kBlankScene)));
  std::shared_ptr<engine::AsyncOperation> op = scenes.LoadSceneAsync(NextScene());
  isLoadingDone = false;
  if (!op) {
    // Logged by the scene manager; hide rather than stay on screen for good.
    Exit(FinishCallback());
    co_return;
  }
  // Keeps the new scene from appearing early: with needTime 3 and a load ready after 1.2 s,
  // activation is still allowed only once loadingTime reaches 3.
  op->SetAllowSceneActivation(false);
  if (loadingTime < needTime) co_await engine::Wait::Until([&loadingTime, needTime] { return loadingTime >= needTime; });
  for (;;) {
    if (op->isDone()) {
      isLoadingDone = true;
      Exit(FinishCallback());
      co_return;
    }
    if (op->progress() >= 0.9f) op->SetAllowSceneActivation(true);
    co_await engine::Wait::Frame();
  }
}

void LoadingScene::FinishLoading() {
  if (engine::SceneObject* root = keptRoot_.Get()) world().Destroy(root);
  WorldStatics::For<LoadingSlot>(world()).loading = false;
}

LoadingScene::ScreenCallback LoadingScene::FinishCallback() {
  engine::Ref<LoadingScene> self(this);
  return [self] {
    if (self) self->FinishLoading();
  };
}

double LoadingScene::RealNow() const { return world().time().realtimeSinceStartup(); }

// --- animation events --------------------------------------------------------------------

void LoadingScene::PendingAnimationEvent::Arm(ScreenCallback cb, double now) {
  callback = std::move(cb);
  since = now;
}

void LoadingScene::PendingAnimationEvent::Fire() {
  // The member is emptied before the call, so a repeated event does nothing and a callback that
  // arms this event again is not wiped out.
  ScreenCallback cb = std::move(callback);
  callback = nullptr;
  if (cb) cb();
}

void LoadingScene::PendingAnimationEvent::CheckOverdue(double now, std::string_view eventName, std::string_view screen) {
  // Armed at 12.0, an event is given up on at the first check from 17.0 on.
  if (!armed() || now - since < kMissingEventSeconds) return;
  engine::Log::Error("{}: the animation event {} did not arrive within {} s; going on without it", screen, eventName,
                     kMissingEventSeconds);
  Fire();
}

}  // namespace game
