#pragma once
// The autoplay's hand on the screens: whenever the game is not being played and the UI runs, it
// taps what a player would tap once it is fully shown: the hand tutorial (which starts the level),
// the won or failed screen's button (which loads the next or the same level), the main menu's play
// button. It never taps under the loading cover. Taps go through the engine's input like a finger,
// with their own pointer id, pressed one frame and lifted the next.
#include <optional>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace puffrun {

class AutoplayScreens {
public:
    static constexpr int kPointerId = 8;

    explicit AutoplayScreens(engine::Engine& engine) : engine_(engine) {}

    // One decision at the end of a frame. True while the screens have the finger: the steering
    // then waits with its own finger lifted.
    bool Update();
    // Taps made so far (press and lift).
    int Taps() const { return taps_; }

private:
    // What to tap now, if anything is fully shown.
    engine::RectTransform* Target() const;
    std::optional<engine::Vec2> ScreenCentre(engine::RectTransform& rect) const;

    engine::Engine& engine_;
    std::optional<engine::Vec2> pressedAt_;
    engine::Ref<engine::RectTransform> lastTapped_;
    int taps_ = 0;
};

}  // namespace puffrun
