/*
 * Keeps a registry of named build functions and swaps the active scene for a freshly built one,
 * beside a persistent scene that loads leave alone. LoadScene goes to Activate at once;
 * LoadSceneAsync queues an operation that Advance counts up over several frames before it calls
 * the same Activate. Activate empties the old scene, retires it, installs a new one and runs the
 * build function with building_ set, which holds back further activations. A name has to be
 * registered before either kind of load is requested.
 */
#include "engine/Scene.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Guard.h"

namespace engine {

namespace {
// Flags a scene build in progress for its whole scope, also when the build throws.
struct BuildingGuard {
  bool& flag;
  explicit BuildingGuard(bool& f) : flag(f) { flag = true; }
  ~BuildingGuard() { flag = false; }
};
}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)) {}

// Defined here because destroying roots_ needs the complete GameObject type, which the header only
// forward-declares.
Scene::~Scene() = default;

// The list is a snapshot of raw pointers, so callers can destroy roots while walking it; ownership
// stays with roots_.
std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (const auto& r : roots_) out.push_back(r.get());
  return out;
}

void Scene::AddRoot(std::unique_ptr<GameObject> root) {
  root->parent_ = nullptr;
  root->scene_ = this;
  roots_.push_back(std::move(root));
}

SceneManager::SceneManager()
    : active_(new Scene("Untitled")), persistent_(new Scene("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, BuildFn build) {
  if (FindEntry(name) != nullptr) {
    throw std::logic_error("SceneManager::Register(\"" + name +
                           "\"): a scene of that name is already registered");
  }
  // Calling an empty std::function throws, so it is refused here rather than at the first load.
  if (!build) {
    throw std::logic_error("SceneManager::Register(\"" + name + "\"): the build function is empty");
  }
  entries_.push_back({std::move(name), std::move(build)});
}

bool SceneManager::HasScene(std::string_view name) const { return FindEntry(name) != nullptr; }

const SceneManager::Entry* SceneManager::FindEntry(std::string_view name) const {
  for (const auto& e : entries_) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

std::vector<Scene*> SceneManager::loadedScenes() const { return {active_.get(), persistent_.get()}; }

void SceneManager::LoadScene(std::string_view name) {
  if (FindEntry(name) == nullptr) {
    throw std::logic_error("LoadScene(\"" + std::string(name) +
                           "\"): no scene of that name is registered (SceneManager::Register)");
  }
  // Activating now would retire the scene that the running build function is still filling.
  if (building_) {
    throw std::logic_error("LoadScene(\"" + std::string(name) + "\") called while scene \"" +
                           active_->name() + "\" is being built; load it from a behaviour instead");
  }
  Activate(std::string(name));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  if (FindEntry(name) == nullptr) {
    throw std::logic_error("LoadSceneAsync(\"" + std::string(name) +
                           "\"): no scene of that name is registered (SceneManager::Register)");
  }
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName_ = std::string(name);
  pending_.push_back(op);
  return op;
}

// With kLoadFrames at 3, successive calls give progress 0.3, 0.6 and 0.9, and the fourth
// activates. Queued loads count up together, so a second one may already stand at 0.9 while it
// waits for the first.
void SceneManager::Advance() {
  // Only the first load may activate, and only in a frame after it reached 0.9.
  bool frontReady = !pending_.empty() &&
                    pending_.front()->framesLoaded_ >= kLoadFrames &&
                    pending_.front()->allowActivation_;
  for (auto& op : pending_) {
    if (op->framesLoaded_ < kLoadFrames) {
      ++op->framesLoaded_;
      // Exactly 0.9 when loaded: callers wait for `progress >= 0.9f`.
      op->progress_ = op->framesLoaded_ == kLoadFrames
                          ? 0.9f
                          : 0.9f * static_cast<float>(op->framesLoaded_) / kLoadFrames;
    }
  }
  if (frontReady && !building_) {
    // Holds a reference across the pop, since the queue may be the last owner if the caller
    // dropped its handle.
    std::shared_ptr<AsyncOperation> op = pending_.front();
    pending_.pop_front();
    Activate(op->sceneName_);
    // Set after the build, so code polling the operation from inside the build function still sees
    // 0.9 and not done.
    op->progress_ = 1.f;
    op->done_ = true;
  }
}

void SceneManager::Activate(const std::string& name) {
  // Not tested for null: both load methods check the name first, and entries are only added, not
  // removed.
  const Entry* entry = FindEntry(name);
  Engine& engine = Engine::Current();
  // Old objects go first, so their OnDestroy runs before the new scene's Awake. Objects
  // that an OnDestroy creates land in the old scene too and go with it.
  while (active_->rootCount() > 0) {
    for (GameObject* root : active_->RootObjects()) engine.DestroyNow(root);
  }
  active_->loaded_ = false;
  // Kept rather than freed, so a Scene reference taken before the load stays usable until
  // FreeRetired runs.
  retired_.push_back(std::move(active_));
  active_.reset(new Scene(name));
  BuildingGuard guard(building_);
  BuildFn build = entry->build;  // a copy: the build may register more scenes
  detail::Guarded("building scene \"" + name + "\"", [&] { build(*active_); });
}

void SceneManager::DestroyAll() {
  Engine& engine = Engine::Current();
  for (Scene* s : loadedScenes()) {
    while (s->rootCount() > 0) {
      for (GameObject* root : s->RootObjects()) engine.DestroyNow(root);
    }
  }
}

}  // namespace engine
