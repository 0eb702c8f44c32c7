#include "engine/core/SceneManager.h"

#include <algorithm>
#include <filesystem>

#include "engine/content/ContentDatabase.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/SceneOwner.h"

namespace engine {

struct SceneManager::Pending {
    enum class Kind { Load, Unload } kind;
    std::shared_ptr<AsyncOperation> operation;
    std::string path;
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    SceneHandle target;
    uint64_t lastFrame = 0;  // the frame that last advanced this operation
    int stage = 0;
    std::shared_ptr<SceneAsset> asset;
};

SceneManager::SceneManager(SceneOwner& owner) : owner_(owner) {}

SceneManager::~SceneManager() {
    UnloadAll();
}

int SceneManager::BuildIndexOf(std::string_view nameOrPath) const {
    for (size_t i = 0; i < buildList_.size(); ++i) {
        if (buildList_[i] == nameOrPath || std::filesystem::path(buildList_[i]).stem() == nameOrPath)
            return static_cast<int>(i);
    }
    return -1;
}

std::string SceneManager::ResolvePath(std::string_view nameOrPath, int& buildIndex) const {
    buildIndex = BuildIndexOf(nameOrPath);
    return buildIndex >= 0 ? buildList_[static_cast<size_t>(buildIndex)] : std::string(nameOrPath);
}

Scene& SceneManager::LoadScene(std::string_view nameOrPath, LoadSceneMode mode) {
    int buildIndex = -1;
    std::string path = ResolvePath(nameOrPath, buildIndex);
    auto asset = owner_.SceneContent().Load<SceneAsset>(path);
    return Instantiate(asset, path, buildIndex, mode);
}

Scene& SceneManager::Instantiate(const std::shared_ptr<SceneAsset>& asset, const std::string& path,
                                 int buildIndex, LoadSceneMode mode) {
    // A single load: every scene loaded now is leaving. They are all marked first and the new scene
    // exists before they go, so that objects their teardown creates land in the new scene instead of
    // one that is about to go as well.
    std::vector<SceneHandle> leaving;
    if (mode == LoadSceneMode::Single)
        for (auto& old : scenes_) {
            old->loaded_ = false;
            leaving.push_back(old->Handle());
        }
    std::string name = std::filesystem::path(path).stem().string();
    scenes_.push_back(std::make_unique<Scene>(nextId_++, name, path, buildIndex));
    Scene& scene = *scenes_.back();
    for (const auto& old : leaving)
        if (Scene* doomed = GetScene(old)) UnloadNow(*doomed);
    if (mode == LoadSceneMode::Single || !active_) SetActive(&scene);

    std::vector<SceneObject*> made;
    auto roots = asset->GetBlueprint().Build(nullptr, made);
    std::vector<Ref<SceneObject>> linked;
    for (auto& root : roots)
        linked.emplace_back(SceneObject::Link(std::move(root), nullptr, &scene, scene.roots_.size()));
    // Every flag first, so that a look-up from an early OnCreate finds objects later in the scene.
    for (auto& root : linked) root->RefreshActiveFlags();
    for (auto& root : linked)
        if (root && root->ActiveInHierarchy()) owner_.ActivateRoot(*root);

    SceneHandle handle = scene.Handle();
    auto listeners = loaded_;
    for (auto& listener : listeners) listener(handle, mode);
    return scene;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view nameOrPath,
                                                             LoadSceneMode mode) {
    auto pending = std::make_unique<Pending>();
    pending->kind = Pending::Kind::Load;
    pending->operation = std::make_shared<AsyncOperation>();
    pending->path = ResolvePath(nameOrPath, pending->buildIndex);
    pending->mode = mode;
    pending->lastFrame = owner_.FrameCount();
    auto operation = pending->operation;
    pending_.push_back(std::move(pending));
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const SceneHandle& scene) {
    if (!GetScene(scene)) return nullptr;
    auto pending = std::make_unique<Pending>();
    pending->kind = Pending::Kind::Unload;
    pending->operation = std::make_shared<AsyncOperation>();
    pending->target = scene;
    pending->lastFrame = owner_.FrameCount();
    auto operation = pending->operation;
    pending_.push_back(std::move(pending));
    return operation;
}

void SceneManager::ProcessPending() {
    const uint64_t frame = owner_.FrameCount();
    // Operations requested by the callbacks below start advancing next frame.
    const size_t count = pending_.size();
    std::vector<std::unique_ptr<Pending>> finished;
    for (size_t i = 0; i < count && i < pending_.size(); ++i) {
        Pending& work = *pending_[i];
        if (work.lastFrame >= frame) continue;
        work.lastFrame = frame;
        if (work.kind == Pending::Kind::Unload) {
            if (Scene* scene = GetScene(work.target)) UnloadNow(*scene);
            work.stage = -1;
        } else if (work.stage == 0) {
            try {
                work.asset = owner_.SceneContent().Load<SceneAsset>(work.path);
                work.operation->SetProgress(0.9f);
                work.stage = 1;
            } catch (const ContentError& error) {
                Log::Error(error.what());
                work.stage = -1;
            }
        } else {
            Instantiate(work.asset, work.path, work.buildIndex, work.mode);
            work.stage = -1;
        }
    }
    for (size_t i = 0; i < pending_.size();) {
        if (pending_[i]->stage == -1) {
            finished.push_back(std::move(pending_[i]));
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (auto& work : finished) work->operation->Finish();
}

bool SceneManager::UnloadScene(const SceneHandle& handle) {
    Scene* scene = GetScene(handle);
    if (!scene) return false;
    UnloadNow(*scene);
    return true;
}

void SceneManager::UnloadNow(Scene& scene) {
    scene.loaded_ = false;
    // Roots in order. New objects go to a scene that stays (EnsureActiveScene), but callbacks may
    // still move objects of this scene to its top level: those are destroyed too, with their
    // callbacks, so that no component of the freed scene stays on a frame list.
    std::vector<Ref<SceneObject>> roots;
    for (auto& root : scene.roots_) roots.emplace_back(root.get());
    for (auto& root : roots)
        if (root) owner_.DestroyNow(*root);
    DestroyRemainingRoots(scene);
    SceneHandle handle = scene.Handle();
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
    std::unique_ptr<Scene> doomed;
    if (it != scenes_.end()) {
        doomed = std::move(*it);
        scenes_.erase(it);
    }
    if (active_ == &scene) SetActive(FirstLoadedScene());
    auto listeners = unloaded_;
    for (auto& listener : listeners) listener(handle);
}

void SceneManager::DestroyRemainingRoots(Scene& scene) {
    // Each pass destroys a root that arrived during the passes before; only objects already in the
    // scene can arrive, so this ends. The bound guards against callbacks that keep bringing more.
    constexpr int kMaxPasses = 10000;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        SceneObject* left = nullptr;
        for (auto& root : scene.roots_)
            if (!root->IsBeingDestroyed()) {
                left = root.get();
                break;
            }
        if (!left) return;
        owner_.DestroyNow(*left);
    }
    Log::Error("Objects kept arriving in scene '" + scene.Name() + "' while it was unloaded; " +
               std::to_string(scene.roots_.size()) + " root objects are released without their callbacks");
}

Scene* SceneManager::FirstLoadedScene() const {
    for (const auto& scene : scenes_)
        if (scene->loaded_) return scene.get();
    return nullptr;
}

Scene& SceneManager::CreateScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(nextId_++, std::move(name), "", -1));
    Scene& scene = *scenes_.back();
    if (!active_) SetActive(&scene);
    return scene;
}

Scene& SceneManager::EnsureActiveScene() {
    if (active_ && active_->loaded_) return *active_;
    // No active scene, or it is being unloaded (an object made by a teardown callback): new objects
    // go to the scene that becomes active once the unload is done, or to a new one if none is left.
    if (Scene* next = FirstLoadedScene()) return *next;
    Scene& created = CreateScene("Untitled");
    return created;
}

bool SceneManager::SetActiveScene(const SceneHandle& handle) {
    Scene* scene = GetScene(handle);
    if (!scene) return false;
    SetActive(scene);
    return true;
}

void SceneManager::SetActive(Scene* scene) {
    if (scene == active_) return;
    SceneHandle previous = active_ ? active_->Handle() : SceneHandle{};
    active_ = scene;
    SceneHandle next = scene ? scene->Handle() : SceneHandle{};
    auto listeners = activeChanged_;
    for (auto& listener : listeners) listener(previous, next);
}

Scene* SceneManager::GetScene(const SceneHandle& handle) const {
    for (const auto& scene : scenes_)
        if (scene->handle_.id == handle.id) return scene.get();
    if (survivors_ && survivors_->handle_.id == handle.id) return survivors_.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& scene : scenes_)
        if (scene->Name() == name) return scene.get();
    return nullptr;
}

Scene& SceneManager::SurvivorScene() {
    if (!survivors_) survivors_ = std::make_unique<Scene>(nextId_++, "DontDestroyOnLoad", "", -1);
    return *survivors_;
}

void SceneManager::MoveToSurvivorScene(SceneObject& root) {
    Scene& survivors = SurvivorScene();
    if (root.GetScene() == &survivors) return;
    SceneObject::Link(root.Unlink(), nullptr, &survivors, survivors.roots_.size());
}

void SceneManager::OnSceneLoaded(std::function<void(const SceneHandle&, LoadSceneMode)> listener) {
    loaded_.push_back(std::move(listener));
}
void SceneManager::OnSceneUnloaded(std::function<void(const SceneHandle&)> listener) {
    unloaded_.push_back(std::move(listener));
}
void SceneManager::OnActiveSceneChanged(
    std::function<void(const SceneHandle&, const SceneHandle&)> listener) {
    activeChanged_.push_back(std::move(listener));
}

void SceneManager::UnloadAll() {
    pending_.clear();
    // Teardown callbacks may make objects, which land in a new scene; a few rounds take those too.
    constexpr int kMaxRounds = 8;
    for (int round = 0; round < kMaxRounds && (!scenes_.empty() || survivors_); ++round) {
        for (auto& scene : scenes_) scene->loaded_ = false;
        while (!scenes_.empty()) UnloadNow(*scenes_.back());
        if (survivors_) {
            survivors_->loaded_ = false;
            std::vector<Ref<SceneObject>> roots;
            for (auto& root : survivors_->roots_) roots.emplace_back(root.get());
            for (auto& root : roots)
                if (root) owner_.DestroyNow(*root);
            DestroyRemainingRoots(*survivors_);
            survivors_.reset();
        }
    }
}

}  // namespace engine
