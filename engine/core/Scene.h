#pragma once
// Scenes: named sets of root objects. Scenes are registered by name (built in code or read
// from content/Scenes/<Name>.json) and loaded single or additive, at once or asynchronously.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;
class World;

enum class LoadSceneMode { Single, Additive };

class Scene {
 public:
  Scene(std::string name, int handle, bool persistent) : name_(std::move(name)), handle_(handle), persistent_(persistent) {}
  const std::string& name() const { return name_; }
  int handle() const { return handle_; }
  bool isPersistent() const { return persistent_; }
  bool isLoaded() const { return loaded_; }
  const std::vector<SceneObject*>& roots() const { return roots_; }

 private:
  friend class World;
  friend class SceneManager;
  std::string name_;
  int handle_;
  bool persistent_;
  bool loaded_ = true;
  std::vector<SceneObject*> roots_;
};

// An asynchronous load. Progress climbs to 0.9 and stops there until activation is allowed;
// the scene is then built, progress becomes 1 and isDone turns true.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation() const { return allowActivation_; }
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
  const std::string& sceneName() const { return scene_; }
  // Called once when the load has finished.
  std::function<void(AsyncOperation&)> completed;

 private:
  friend class SceneManager;
  std::string scene_;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  float progress_ = 0;
  double elapsed_ = 0;
  uint64_t startFrame_ = 0;
  bool allowActivation_ = true;
  bool done_ = false;
  bool unload_ = false;
};

class SceneManager {
 public:
  using Builder = std::function<void(World&, Scene&)>;

  explicit SceneManager(World& world) : world_(world) {}

  // A scene built by code; takes precedence over content/Scenes/<name>.json.
  void Register(const std::string& name, Builder builder);
  bool Exists(const std::string& name) const;

  // At once when called outside a frame; otherwise at the scene-load step of this frame.
  void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

  Scene* activeScene() const { return active_; }
  const std::string& activeSceneName() const;
  void SetActiveScene(Scene* scene) { active_ = scene; }
  Scene* GetSceneByName(const std::string& name) const;
  const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return scenes_; }
  Scene& persistentScene() { return *persistent_; }

  // How long (real seconds) an asynchronous load takes to reach 0.9; 0 = one frame.
  void SetSimulatedLoadSeconds(double s) { simulatedLoadSeconds_ = s; }
  void SetSimulatedLoadSeconds(const std::string& scene, double s) { perSceneLoadSeconds_[scene] = s; }

  // Called after a scene has been built and activated.
  std::vector<std::function<void(Scene&, LoadSceneMode)>> sceneLoaded;
  std::vector<std::function<void(Scene&)>> sceneUnloaded;

 private:
  friend class World;
  void Init();
  void Process(double unscaledDt);  // the scene-load step of a frame
  void DoLoad(const std::string& name, LoadSceneMode mode);
  void DoUnload(Scene* scene);
  Scene* CreateScene(const std::string& name);

  World& world_;
  std::map<std::string, Builder> builders_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  Scene* building_ = nullptr;  // new root objects go here while a scene is being built
  std::vector<std::pair<std::string, LoadSceneMode>> pendingSync_;
  std::vector<std::shared_ptr<AsyncOperation>> pendingAsync_;
  std::map<std::string, double> perSceneLoadSeconds_;
  double simulatedLoadSeconds_ = 0;
  int nextHandle_ = 1;
};

}  // namespace engine
