#pragma once
// Chooses the scale the 3D view is drawn at from the times its frames take: a dynamic
// resolution. A frame misses when it takes longer than the budget (the display's refresh). The
// scale goes one step down when at least kLowerMisses of the last kLowerWindow frames missed, and
// one step up when for a while in a row every frame would have had headroom at the next step up
// (its time grown by the step's share of pixels stays within kHeadroom of the budget). Each change
// starts the counting afresh, so the scale never changes from one frame to the next; a step up
// that has to be taken back doubles the while before the next one (up to kMaxRaiseFrames), so a
// load at the edge between two steps settles instead of swinging. Pure: it sees only the times.
#include <array>
#include <cstddef>

namespace engine {

class RenderScaleController {
public:
    static constexpr std::array<float, 5> kSteps{1.0f, 0.875f, 0.75f, 0.625f, 0.5f};
    static constexpr int kLowerWindow = 30;
    static constexpr int kLowerMisses = 10;
    static constexpr int kRaiseFrames = 120;
    static constexpr int kMaxRaiseFrames = 8 * kRaiseFrames;
    static constexpr double kHeadroom = 0.8;

    explicit RenderScaleController(double budgetSeconds) : budget_(budgetSeconds) {}

    float Scale() const { return kSteps[step_]; }
    // One frame's time, drawn at the scale `drawnAt`. The times come in late (a frame's time is
    // known once the rasteriser is done with it): those of frames drawn at an older scale say
    // nothing about this one and are left out.
    void AddFrame(double seconds, float drawnAt);

private:
    void Change(size_t step);

    double budget_;
    size_t step_ = 0;
    std::array<bool, kLowerWindow> missed_{};  // the last frames, a ring
    int seen_ = 0;                             // frames in the ring since the last change
    int misses_ = 0;                           // misses among them
    int headroomFrames_ = 0;                   // frames in a row with headroom at the next step up
    int raiseFrames_ = kRaiseFrames;
    bool lastChangeRaised_ = false;
};

}  // namespace engine
