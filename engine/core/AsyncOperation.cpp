/*
 * Holds completion callbacks until the work finishes, then runs them in order.
 */
#include "engine/core/AsyncOperation.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (done_)
        callback(*this);
    else
        completed_.push_back(std::move(callback));
}

void AsyncOperation::Finish() {
    progress_ = 1;
    done_ = true;
    // Emptying the list first means a repeated Finish runs no callback twice.
    auto callbacks = std::move(completed_);
    completed_.clear();
    for (auto& callback : callbacks) callback(*this);
}

}  // namespace engine
