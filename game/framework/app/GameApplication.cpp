/*
 * Boots the game from one application object: Instance finds it or makes it, Awake runs the
 * start-up steps in order, and Start launches a sequence that waits for initialisation before it
 * leaves the boot scene. The object is tracked in a slot tied to the world, which Awake fills and
 * Instance reads.
 */
#include "game/framework/app/GameApplication.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/sound/Haptics.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/framework/sound/Sound2DKey2AudioProxy.h"
#include "game/framework/core/WorldStatics.h"

namespace game {

namespace {

struct ApplicationSlot {
  engine::Ref<GameApplication> instance;
  // Stays true after the object has died, which the empty Ref alone could not tell from never
  // having been made.
  bool assigned = false;
};

bool keepEngineLog = false;

const bool kRegistered = engine::RegisterComponent<GameApplication>("GameApplication");

}  // namespace

GameApplication* GameApplication::Instance() {
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  ApplicationSlot& slot = WorldStatics::For<ApplicationSlot>(*world);
  if (GameApplication* live = slot.instance.Get()) return live;
  // Gone, or the run is shutting down: never make a second one.
  if (slot.assigned || world->isQuitting()) return nullptr;
  engine::SceneObject* go = world->CreateObject("GameApplication");
  return go->AddComponent<GameApplication>();
}

void GameApplication::KeepEngineLog(bool keep) { keepEngineLog = keep; }

void GameApplication::Awake() {
  ApplicationSlot& slot = WorldStatics::For<ApplicationSlot>(world());
  // Filled in before the other steps, because the game manager's Awake, reached from the end of
  // this method, calls Instance() and must find this object rather than make a second.
  slot.instance = this;
  slot.assigned = true;
  ZPApplicationImp::Awake();

  world().time().SetTargetFrameRate(60);
  Sound2DKey2AudioProxy::Install();
  // The scenes' cameras carry the listener; the one the 2D sound player brought is extra.
  if (auto* listener = GetComponent<engine::AudioListener>()) world().Destroy(listener);
  Haptics::SetEnabled(CanTapticImpact());
  if (!keepEngineLog) engine::Log::SetEnabled(false);
  Login();
  world().Service<engine::Input>().SetMultiTouchEnabled(true);

  // Comes after the base Awake and the login, since the manager's own Awake already sends the
  // session's first analytics events.
  GameManager::Instance();
}

void GameApplication::Start() {
  ZPApplicationImp::Start();
  StartSequence(DelayStartGame());
}

engine::Co GameApplication::DelayStartGame() {
  engine::Log::Info("DelayStartGame Start");
  if (!isInitFinish) co_await engine::Wait::Until([this] { return isInitFinish; });
  if (world().scenes().activeSceneName() == "Application") {
    const bool learned = GameData::Instance().IsGameProcessFinish(PrefsKeys::Process_FinishLearning);
    LoadingScene::GotoScene(learned ? "Mainbase" : "LearningScene", "LoadingScene");
  }
  co_await engine::Wait::Frame();
  engine::Log::Info("DelayStartGame Finish");
}

}  // namespace game
