/*
 * Tracks the loaded scenes and turns load and unload requests into building and teardown. A
 * request either runs at once or waits in a queue that Process empties: first the synchronous
 * loads, then at most one asynchronous operation per call. Loads from both queues end in DoLoad,
 * which for a single load first passes the loaded scenes through DoUnload. Init has to run before
 * persistentScene is used.
 */
#include "engine/core/Scene.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

// The persistent scene stays out of scenes_, so single loads do not unload it and GetSceneByName
// does not find it. Handle 0 is its own, since nextHandle_ starts at 1.
void SceneManager::Init() { persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", 0, true); }

void SceneManager::Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

bool SceneManager::Exists(const std::string& name) const {
  return builders_.count(name) > 0 || world_.resources().Exists("Scenes/" + name);
}

const std::string& SceneManager::activeSceneName() const {
  static const std::string none;
  return active_ ? active_->name() : none;
}

// Additive loads can give two scenes the same name; the one loaded first wins.
Scene* SceneManager::GetSceneByName(const std::string& name) const {
  for (auto& s : scenes_)
    if (s->name() == name) return s.get();
  return nullptr;
}

Scene* SceneManager::CreateScene(const std::string& name) {
  scenes_.push_back(std::make_unique<Scene>(name, nextHandle_++, false));
  Scene* s = scenes_.back().get();
  if (!active_) active_ = s;
  return s;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  if (!Exists(name)) {
    Log::Error("scene '{}' is not registered and has no file Scenes/{}", name, name);
    return;
  }
  if (world_.inFrame()) pendingSync_.emplace_back(name, mode);
  else DoLoad(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  if (!Exists(name)) {
    Log::Error("scene '{}' is not registered and has no file Scenes/{}", name, name);
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->scene_ = name;
  op->mode_ = mode;
  op->startFrame_ = world_.time().frameCount();
  pendingAsync_.push_back(op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  if (!GetSceneByName(name)) {
    Log::Error("cannot unload scene '{}': it is not loaded", name);
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->scene_ = name;
  op->unload_ = true;
  op->startFrame_ = world_.time().frameCount();
  pendingAsync_.push_back(op);
  return op;
}

void SceneManager::Process(double unscaledDt) {
  // Moving the queue out lets a builder or callback request another load without disturbing this
  // loop; that request waits for the next Process.
  auto sync = std::move(pendingSync_);
  pendingSync_.clear();
  for (auto& [name, mode] : sync) DoLoad(name, mode);

  if (pendingAsync_.empty()) return;
  // One operation at a time, in request order; a held activation holds the queue.
  std::shared_ptr<AsyncOperation> op = pendingAsync_.front();
  if (op->startFrame_ >= world_.time().frameCount()) return;  // starts next frame
  op->elapsed_ += unscaledDt;
  double duration = simulatedLoadSeconds_;
  if (auto it = perSceneLoadSeconds_.find(op->scene_); it != perSceneLoadSeconds_.end()) duration = it->second;
  if (op->unload_) duration = 0;
  // With a duration of 2 s and 0.5 s elapsed, progress is 0.9 * 0.5 / 2 = 0.225. A duration of
  // zero skips the division and goes straight to 0.9.
  op->progress_ = duration <= 0 ? 0.9f : static_cast<float>(std::min(0.9, 0.9 * op->elapsed_ / duration));
  if (op->progress_ < 0.9f || !op->allowActivation_) return;
  pendingAsync_.erase(pendingAsync_.begin());
  if (op->unload_) {
    // Looked up again because the scene may have gone since the request; the operation then still
    // completes.
    if (Scene* s = GetSceneByName(op->scene_)) DoUnload(s);
  } else {
    DoLoad(op->scene_, op->mode_);
  }
  op->progress_ = 1;
  op->done_ = true;
  if (op->completed) op->completed(*op);
}

// Listeners receive a live Scene whose objects have been torn down, so removal from scenes_ comes
// after them. They are called from a copy of the list, which lets them subscribe or unsubscribe
// meanwhile. If the active scene goes, the oldest remaining one takes over.
void SceneManager::DoUnload(Scene* scene) {
  world_.NotifySceneUnloading(*scene);
  world_.DestroySceneObjects(*scene);
  for (auto& cb : std::vector(sceneUnloaded)) cb(*scene);
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == scene; });
  std::unique_ptr<Scene> keep;
  if (it != scenes_.end()) {
    keep = std::move(*it);
    scenes_.erase(it);
  }
  if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

void SceneManager::DoLoad(const std::string& name, LoadSceneMode mode) {
  if (mode == LoadSceneMode::Single) {
    world_.NotifyBeforeSingleLoad();
    // The old scenes are gone (OnDisable, OnDestroy) before the new one wakes.
    while (!scenes_.empty()) DoUnload(scenes_.back().get());
    active_ = nullptr;
  }
  Scene* scene = CreateScene(name);
  if (mode == LoadSceneMode::Single) active_ = scene;
  // Saved and restored because a builder may itself load a scene, which would otherwise leave
  // building_ on the inner one.
  Scene* previousBuilding = building_;
  building_ = scene;
  if (auto it = builders_.find(name); it != builders_.end()) {
    it->second(world_, *scene);
  } else {
    PrefabBuilder::BuildScene(world_, *scene, "Scenes/" + name);
  }
  building_ = previousBuilding;
  for (auto& cb : std::vector(sceneLoaded)) cb(*scene, mode);
  world_.NotifySceneLoaded(*scene, mode);
}

}  // namespace engine
