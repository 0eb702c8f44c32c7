#pragma once
// Tweens, intervals and callbacks on one timeline, played as one tween. A member's start values are
// taken when the sequence first reaches it; members sharing a time run in the order they were added.
// The sequence completes after its last member (its own completion callback fires after the
// member's). Members are played by the sequence only: killing or asking by id reaches the sequence.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenArena.h"

namespace engine {

class Sequence final : public Tween {
public:
    // Its members are listed in the tween engine's arena, with room for a usual timeline at once.
    explicit Sequence(TweenEngine& owner);

    // At the end of the timeline.
    Sequence& Append(Tween& tween);
    // At the start time of whatever was added last (tween, interval or callback).
    Sequence& Join(Tween& tween);
    Sequence& Insert(float time, Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

    bool IsSequence() const override { return true; }
    size_t MemberCount() const { return members_.size(); }

protected:
    void Render(float cycleTime, int cycle) override;

private:
    struct Member {
        float time;
        std::shared_ptr<Tween> tween;    // empty for a callback
        std::function<void()> callback;  // fired once per loop when the time is reached
        bool fired = false;
    };
    bool Adopt(Tween& tween, float time);

    std::vector<Member, TweenAllocator<Member>> members_;
    float lastStart_ = 0;
    int lastCycle_ = 0;
};

}  // namespace engine
