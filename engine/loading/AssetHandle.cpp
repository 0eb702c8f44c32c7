/*
 * Answers questions about one operation from the state that copies of its handle share. A
 * default-constructed handle has no state: it reads as zero progress with an empty error and
 * reference, and drops callbacks given to it.
 */
#include "engine/loading/AssetHandle.h"

#include "engine/loading/LoadJob.h"

namespace engine {

float AssetHandle::Progress() const {
    if (!state_) return 0;
    if (state_->done) return 1;
    return state_->job ? state_->job->progress.load() : 0;
}

const std::string& AssetHandle::Error() const {
    static const std::string none;
    return state_ ? state_->error : none;
}

const AssetReference& AssetHandle::Reference() const {
    static const AssetReference none;
    return state_ ? state_->reference : none;
}

void AssetHandle::OnCompleted(std::function<void(const AssetHandle&)> callback) {
    if (!state_ || !callback) return;
    if (state_->done)
        callback(*this);
    else
        state_->completed.push_back(std::move(callback));
}

}  // namespace engine
