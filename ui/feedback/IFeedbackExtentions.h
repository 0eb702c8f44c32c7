#pragma once
// Configures a badge before it is shown; each call returns the same badge, so calls chain:
//   IFeedbackExtentions::SetScale(IFeedbackExtentions::SetAppearPosition(badge, point), 1.5f)
// A missing badge passes through untouched.
#include "engine/ui/RectTransform.h"
#include "ui/feedback/IFeedback.h"

namespace TolvarGames::Windows::Feedback {

class IFeedbackExtentions {
public:
    // At the world position of a UI element.
    template <class F>
    static F* SetAppearPosition(F* feedback, engine::RectTransform* appearRectTransform) {
        if (feedback && appearRectTransform) AsFeedback(feedback)->AppearPosition(appearRectTransform->Position());
        return feedback;
    }
    // At a point of the level (the main camera's world), seen through the UI camera.
    template <class F>
    static F* SetAppearPosition(F* feedback, const engine::Vec3& appearWorldPosition) {
        if (feedback) AsFeedback(feedback)->AppearPosition(FromMainWorldPoint(appearWorldPosition));
        return feedback;
    }
    template <class F>
    static F* SetDisappearAncOffset(F* feedback, const engine::Vec2& disappearAncOffset) {
        if (feedback) AsFeedback(feedback)->DisappearAncOffset(disappearAncOffset);
        return feedback;
    }
    template <class F>
    static F* SetScale(F* feedback, float scale) {
        if (feedback) AsFeedback(feedback)->Scale(scale);
        return feedback;
    }
    template <class F>
    static F* SetDuration(F* feedback, float duration) {
        if (feedback) AsFeedback(feedback)->Duration(duration);
        return feedback;
    }
    template <class F>
    static F* SetRotationAngle(F* feedback, float rotationAngle) {
        if (feedback) AsFeedback(feedback)->RotationAngle(rotationAngle);
        return feedback;
    }
    template <class F>
    static F* SetRotationRepeat(F* feedback, int loopTime) {
        if (feedback) AsFeedback(feedback)->RotationRepeat(loopTime);
        return feedback;
    }
    template <class F>
    static F* SetFadeOffOnDisappear(F* feedback, bool hasFadeOffDisappear) {
        if (feedback) AsFeedback(feedback)->HasFadeOffDisappear(hasFadeOffDisappear);
        return feedback;
    }

    // The main camera's world point as the UI camera's world sees it; unchanged without cameras.
    static engine::Vec3 FromMainWorldPoint(const engine::Vec3& point);

private:
    static IFeedback* AsFeedback(IFeedback* feedback) { return feedback; }
};

}  // namespace TolvarGames::Windows::Feedback
