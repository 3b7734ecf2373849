#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Engine;

// A set of root objects. The active scene is replaced by each load; the persistent scene
// holds the objects given to DontDestroyOnLoad.
class Scene {
 public:
  const std::string& name() const { return name_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }
  std::vector<GameObject*> RootObjects() const;
  bool isLoaded() const { return loaded_; }

  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

 private:
  friend class SceneManager;
  friend class GameObject;
  friend class Engine;
  friend struct CloneContext;
  friend void DontDestroyOnLoad(GameObject*);
  explicit Scene(std::string name);
  void AddRoot(std::unique_ptr<GameObject> root);

  std::string name_;
  bool loaded_ = true;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// A scene load in progress. Progress goes from 0 to 0.9 over the frames after the request;
// the scene is built and activated in a later frame once allowSceneActivation is true,
// when progress becomes 1 and isDone true. Holding activation keeps progress at 0.9.
class AsyncOperation {
 public:
  const std::string& sceneName() const { return sceneName_; }
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation() const { return allowActivation_; }
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }

 private:
  friend class SceneManager;
  std::string sceneName_;
  float progress_ = 0.f;
  int framesLoaded_ = 0;
  bool done_ = false;
  bool allowActivation_ = true;
};

// Named scenes built by code. A scene's build function runs each time it is loaded, with
// the new scene already active, so the objects it creates belong to it.
class SceneManager {
 public:
  using BuildFn = std::function<void(Scene&)>;
  // Frames a load spends before it can activate (progress 0.3, 0.6, 0.9).
  static constexpr int kLoadFrames = 3;

  // Throws std::logic_error when the name is taken.
  void Register(std::string name, BuildFn build);
  bool HasScene(std::string_view name) const;

  // Replaces the active scene at once: its objects are destroyed (persistent ones stay),
  // then the named scene is built. Throws std::logic_error for an unregistered name or
  // when called while a scene is being built.
  void LoadScene(std::string_view name);
  // Starts a load that the caller polls. Loads activate one after another, in request
  // order. Throws std::logic_error for an unregistered name.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

  Scene& activeScene() const { return *active_; }
  Scene& persistentScene() const { return *persistent_; }
  // The active scene, then the persistent one.
  std::vector<Scene*> loadedScenes() const;

  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;
  ~SceneManager();

 private:
  friend class Engine;
  SceneManager();
  // Once per frame: advances the pending loads and activates the first one when allowed.
  void Advance();
  void Activate(const std::string& name);
  // Destroys every object of every scene (engine shutdown).
  void DestroyAll();
  void FreeRetired() { retired_.clear(); }

  struct Entry {
    std::string name;
    BuildFn build;
  };
  const Entry* FindEntry(std::string_view name) const;

  std::vector<Entry> entries_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  // Replaced scenes live until the end of the frame, like destroyed objects.
  std::vector<std::unique_ptr<Scene>> retired_;
  std::deque<std::shared_ptr<AsyncOperation>> pending_;
  bool building_ = false;
};

}  // namespace engine
