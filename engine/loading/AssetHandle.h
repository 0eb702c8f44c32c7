#pragma once
// The handle of one load or instantiation started by the AssetLoader. Copies share the operation.
//
// Progress runs from 0 to 1: reading the file on the worker thread takes it to 0.8, a parsed file
// waiting for the next frame start is at 0.9, and a finished operation is at 1. Done means finished,
// successfully or not (Succeeded, Error). A released handle is no longer valid: it keeps no asset.
#include <functional>
#include <memory>
#include <string>

#include "engine/content/Asset.h"
#include "engine/core/SceneObject.h"
#include "engine/loading/AssetReference.h"

namespace engine {

class AssetLoader;

class AssetHandle {
public:
    AssetHandle() = default;

    bool IsValid() const { return state_ && state_->valid; }
    bool IsDone() const { return state_ && state_->done; }
    float Progress() const;
    bool Succeeded() const { return IsDone() && state_->error.empty(); }
    const std::string& Error() const;
    const AssetReference& Reference() const;

    // The loaded asset (for an instantiation: its template); null until done, on failure or once
    // released.
    std::shared_ptr<Asset> Result() const { return IsValid() ? state_->asset : nullptr; }
    template <class T>
    std::shared_ptr<T> ResultAs() const {
        return std::dynamic_pointer_cast<T>(Result());
    }
    // The new scene object of an instantiation (null otherwise, or once destroyed).
    SceneObject* Instance() const { return IsValid() ? state_->instance.Get() : nullptr; }

    // Runs on the main thread when the operation is done; at once when it already is.
    void OnCompleted(std::function<void(const AssetHandle&)> callback);

    friend bool operator==(const AssetHandle& a, const AssetHandle& b) { return a.state_ == b.state_; }

private:
    friend class AssetLoader;
    struct Job;
    struct State {
        AssetReference reference;
        bool instantiate = false;
        // Whether a loaded asset is of the asked type, and that type's name for the error.
        std::function<bool(const Asset&)> accepts;
        std::string expected;
        std::shared_ptr<Job> job;  // while the worker has it
        bool valid = true;
        bool done = false;
        std::string error;
        std::shared_ptr<Asset> asset;
        Ref<SceneObject> instance;
        std::vector<std::function<void(const AssetHandle&)>> completed;
    };
    explicit AssetHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

}  // namespace engine
