#pragma once
// The progress of work that finishes over later frames (background scene loads and unloads).
#include <functional>
#include <vector>

namespace engine {

class AsyncOperation {
public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    // Runs when the operation finishes (at once if it already has).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

    // Worker side.
    void SetProgress(float progress) { progress_ = progress; }
    void Finish();

private:
    float progress_ = 0;
    bool done_ = false;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

}  // namespace engine
