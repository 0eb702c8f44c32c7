#pragma once
// A short-lived badge window: where it pops up, how it wobbles and how it goes.
#include "engine/core/Types.h"
#include "ui/windows/IWindow.h"

namespace TolvarGames::Windows::Feedback {

class IFeedback : public virtual IWindow {
public:
    // Length of one wobble swing, in seconds.
    virtual float Duration() const = 0;
    virtual void Duration(float value) = 0;
    // The size the content pops up to.
    virtual float Scale() const = 0;
    virtual void Scale(float value) = 0;
    // Wobble amplitude in degrees; its sign is drawn anew at every showing.
    virtual float RotationAngle() const = 0;
    virtual void RotationAngle(float value) = 0;
    virtual int RotationRepeat() const = 0;
    virtual void RotationRepeat(int value) = 0;
    // Where the badge is placed, in the UI camera's world.
    virtual engine::Vec3 AppearPosition() const = 0;
    virtual void AppearPosition(const engine::Vec3& value) = 0;
    // How far the badge floats while it fades.
    virtual engine::Vec2 DisappearAncOffset() const = 0;
    virtual void DisappearAncOffset(const engine::Vec2& value) = 0;
    // Float-and-fade ending (true) or turn-back-and-shrink ending (false).
    virtual bool HasFadeOffDisappear() const = 0;
    virtual void HasFadeOffDisappear(bool value) = 0;
};

}  // namespace TolvarGames::Windows::Feedback
