#include "engine/render/RenderScaleController.h"

namespace engine {

void RenderScaleController::AddFrame(double seconds, float drawnAt) {
    if (drawnAt != Scale()) return;
    const size_t slot = static_cast<size_t>(seen_ % kLowerWindow);
    if (seen_ >= kLowerWindow && missed_[slot]) --misses_;
    missed_[slot] = seconds > budget_;
    if (missed_[slot]) ++misses_;
    ++seen_;
    if (misses_ >= kLowerMisses && step_ + 1 < kSteps.size()) {
        // A step up that did not hold: wait longer before the next one.
        if (lastChangeRaised_) raiseFrames_ = raiseFrames_ * 2 < kMaxRaiseFrames ? raiseFrames_ * 2 : kMaxRaiseFrames;
        Change(step_ + 1);
        lastChangeRaised_ = false;
        return;
    }
    if (step_ == 0) return;
    // Drawing costs about its pixels: the next step up's time, from this one's.
    const double grow = static_cast<double>(kSteps[step_ - 1]) / kSteps[step_];
    headroomFrames_ = seconds * grow * grow <= budget_ * kHeadroom ? headroomFrames_ + 1 : 0;
    if (headroomFrames_ >= raiseFrames_) {
        Change(step_ - 1);
        lastChangeRaised_ = true;
    }
}

void RenderScaleController::Change(size_t step) {
    step_ = step;
    missed_ = {};
    seen_ = misses_ = headroomFrames_ = 0;
}

}  // namespace engine
