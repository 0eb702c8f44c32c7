/*
 * Turns a reference into an asset in two halves joined by a job. Start queues the job, and
 * WorkerLoop (or ReadOnThisThread where there is no worker) reads and parses the file into it. At
 * a later frame start FinishArrived hands the result to Complete or Fail, which both end in
 * Finish. With a worker, the mutex guards the queue, the busy and stop flags and each job's
 * `read`; pending_ and the handle states stay with the main thread.
 */
#include "engine/loading/AssetLoader.h"

#include <algorithm>
#include <chrono>
#include <fstream>

#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentJson.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/loading/LoadJob.h"

namespace engine {
namespace {

constexpr float kReadShare = 0.8f;  // of the progress, for reading the file
constexpr float kParsedProgress = 0.9f;
constexpr size_t kChunkBytes = 64 * 1024;
#ifdef __EMSCRIPTEN__
// The browser's page runs on one thread: files are read at the start of a frame instead, as many
// as fit in a slice of the frame (at least one).
constexpr bool kWorkerThread = false;
#else
constexpr bool kWorkerThread = true;
#endif
constexpr std::chrono::milliseconds kReadSlice{4};

}  // namespace

// Reads and parses one file; runs on the worker thread, touching nothing but the job.
void AssetLoader::ReadJob(Job& job) {
    std::error_code failed;
    std::ifstream in;
    // The error_code overload reports trouble without throwing, and a directory is turned away
    // here instead of being opened as a stream.
    if (std::filesystem::is_regular_file(job.file, failed)) in.open(job.file, std::ios::binary);
    if (!in.is_open() || !in) {
        job.error = job.key + ": no such content file (looked for " + job.file.string() + ")";
        return;
    }
    in.seekg(0, std::ios::end);
    // tellg gives -1 on failure; the lower bound keeps that from becoming a huge unsigned size.
    // With size 0 the loop is skipped and the parser gets an empty text.
    const auto size = static_cast<size_t>(std::max<std::streamoff>(0, in.tellg()));
    in.seekg(0, std::ios::beg);
    std::string text(size, '\0');
    for (size_t done = 0; done < size;) {
        size_t chunk = std::min(kChunkBytes, size - done);
        if (!in.read(text.data() + done, static_cast<std::streamsize>(chunk))) {
            job.error = job.key + ": could not read the file";
            return;
        }
        done += chunk;
        // A 160 KiB file is read in chunks of 64, 64 and 32 KiB, so progress goes 0.32, 0.64, 0.8.
        job.progress = kReadShare * static_cast<float>(done) / static_cast<float>(size);
    }
    try {
        job.document = ParseContentJson(text, job.key);
    } catch (const ContentError& error) {
        job.error = error.what();
        return;
    }
    job.progress = kParsedProgress;
}

AssetLoader::AssetLoader(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddFrameHook(FramePhase::FrameStart, [this] { FinishArrived(); });
}

AssetLoader::~AssetLoader() {
    engine_.RemoveFrameHook(hook_);
    {
        // Set under the mutex so the worker cannot miss the wake-up between testing its condition
        // and going to sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // Waits for the file being read, if there is one; jobs still queued are left, as WorkerLoop
    // tests `stop_` first.
    if (worker_.joinable()) worker_.join();
}

AssetHandle AssetLoader::Instantiate(const AssetReference& reference) {
    return Start(
        reference, true, [](const Asset& asset) { return dynamic_cast<const Template*>(&asset) != nullptr; },
        "a template");
}

// Failures and cached assets finish before the handle is returned, so a callback added afterwards
// runs at once.
AssetHandle AssetLoader::Start(const AssetReference& reference, bool instantiate,
                               std::function<bool(const Asset&)> accepts, std::string expected) {
    auto state = std::make_shared<State>();
    state->reference = reference;
    state->instantiate = instantiate;
    state->accepts = std::move(accepts);
    state->expected = std::move(expected);
    AssetHandle handle(state);
    ContentDatabase& content = engine_.Content();
    if (!reference.IsSet()) {
        Fail(state, "no asset reference given");
        return handle;
    }
    if (content.IsCached(reference.path)) {
        // Cached already: done inside this call.
        Complete(state, content.LoadAsset(reference.path));
        return handle;
    }
    auto job = std::make_shared<Job>();
    job->key = content.Normalize(reference.path);
    job->file = content.FullPath(reference.path);
    state->job = job;
    pending_.push_back(state);
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
        // The thread is created by the first load that needs a file, and not before.
        if (kWorkerThread && !worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
    }
    wake_.notify_one();
    return handle;
}

void AssetLoader::WorkerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        std::shared_ptr<Job> job = std::move(queue_.front());
        queue_.pop_front();
        // Covers the time when the queue is empty but its last file is still being read; without
        // it WaitForWorker would return too early.
        busy_ = true;
        lock.unlock();
        ReadJob(*job);
        lock.lock();
        // Set under the lock after the document and error are written, so a main thread that sees
        // it under the same lock also sees them.
        job->read = true;
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

void AssetLoader::ReadOnThisThread(bool all) {
    const auto start = std::chrono::steady_clock::now();
    while (!queue_.empty()) {
        std::shared_ptr<Job> job = std::move(queue_.front());
        queue_.pop_front();
        ReadJob(*job);
        job->read = true;
        // The time is checked only after a whole file, so each call makes progress, and one large
        // file can outlast the slice.
        if (!all && std::chrono::steady_clock::now() - start >= kReadSlice) return;
    }
}

// Afterwards the files are read but their handles are not done: FinishArrived completes them at
// the next frame start.
void AssetLoader::WaitForWorker() {
    if (!kWorkerThread) return ReadOnThisThread(true);
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return stop_ || (queue_.empty() && !busy_); });
}

void AssetLoader::FinishArrived() {
    if (pending_.empty()) return;
    if (!kWorkerThread) ReadOnThisThread(false);
    // Complete in start order: an operation waits for those started before it.
    size_t ready = 0;
    {
        // Counts the leading run of read jobs: with read, unread, read only the first is taken.
        std::lock_guard lock(mutex_);
        while (ready < pending_.size() && pending_[ready]->job->read) ++ready;
    }
    if (ready == 0) return;
    std::vector<std::shared_ptr<State>> arrived(pending_.begin(),
                                                pending_.begin() + static_cast<long>(ready));
    // Taken out of the list before completing, because a callback may start another load, which
    // appends to pending_.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(ready));
    for (const auto& state : arrived) {
        if (!state->valid) continue;  // released while it ran
        std::shared_ptr<Job> job = std::move(state->job);
        if (!job->error.empty()) {
            Fail(state, job->error);
            continue;
        }
        // Caught per operation: the batch has already left pending_, so an escaping error would
        // leave the rest of it unfinished.
        try {
            Complete(state, engine_.Content().LoadAsset(job->key, job->document));
        } catch (const ContentError& error) {
            Fail(state, error.what());
        }
    }
}

void AssetLoader::Complete(const std::shared_ptr<State>& state, const std::shared_ptr<Asset>& asset) {
    if (!state->accepts(*asset)) {
        Fail(state, state->reference.path + ": holds " + ContentDatabase::DescribeAsset(*asset) +
                        ", expected " + state->expected);
        return;
    }
    state->asset = asset;
    // The static cast relies on `accepts` above: Instantiate passes a check that lets only
    // templates through.
    if (state->instantiate) state->instance = engine_.Instantiate(static_cast<const Template&>(*asset));
    Finish(state);
}

void AssetLoader::Fail(const std::shared_ptr<State>& state, const std::string& error) {
    Log::Error("Asset load failed: " + error);
    state->error = error;
    Finish(state);
}

// The callbacks are moved out first because one of them may call Release, which clears the list.
// `done` is already set, so a callback added meanwhile runs at once.
void AssetLoader::Finish(const std::shared_ptr<State>& state) {
    state->done = true;
    state->job.reset();
    AssetHandle handle(state);
    auto callbacks = std::move(state->completed);
    for (auto& callback : callbacks) callback(handle);
}

// Copies of the handle share the state and turn invalid too. A job under way is still read, and
// FinishArrived then discards it.
void AssetLoader::Release(AssetHandle& handle) {
    if (!handle.state_) return;
    handle.state_->valid = false;
    handle.state_->asset.reset();
    handle.state_->completed.clear();
}

void AssetLoader::ReleaseInstance(AssetHandle& handle) {
    if (!handle.state_) return;
    // Reads the state directly, as Instance() gives null for a handle that was released before.
    if (SceneObject* instance = handle.state_->instance.Get()) engine_.Destroy(instance);
    handle.state_->instance.Reset();
    Release(handle);
}

size_t AssetLoader::UnloadUnusedAssets() {
    return engine_.Content().UnloadUnused();
}

}  // namespace engine
