#pragma once
// A badge's whole life is its appear sequence: it pops up where it was placed, wobbles, floats up
// while fading (or turns back and shrinks), and goes straight back to its pool. Every tween of a
// badge is registered under its content, so that spawning and despawning stop all of them at once.
//
// With the defaults the content is at full size after 0.25 s, swings between +30 and -30 degrees
// (sign drawn at random) for 1.25 s, floats 50 units up and is faded at 0.75 s, and the badge is
// despawned when the swinging ends at 1.5 s.
#include "engine/content/Fields.h"
#include "engine/pool/IPoolable.h"
#include "engine/tween/TweenId.h"
#include "engine/ui/RectTransform.h"
#include "ui/feedback/IFeedback.h"
#include "ui/windows/BaseWindow.h"

namespace TolvarGames::Windows::Feedback {

class BaseFeedback : public BaseWindow, public virtual IFeedback, public engine::IPoolable {
public:
    static constexpr float kPopSeconds = 0.25f;
    static constexpr float kSwingDelaySeconds = 0.1f;
    static constexpr float kFadeSeconds = 0.5f;

    float Duration() const override { return duration; }
    void Duration(float value) override { duration = value; }
    float Scale() const override { return scale; }
    void Scale(float value) override { scale = value; }
    float RotationAngle() const override { return rotationAngle; }
    void RotationAngle(float value) override { rotationAngle = value; }
    int RotationRepeat() const override { return rotationRepeat; }
    void RotationRepeat(int value) override { rotationRepeat = value; }
    engine::Vec3 AppearPosition() const override { return appearPosition; }
    void AppearPosition(const engine::Vec3& value) override { appearPosition = value; }
    engine::Vec2 DisappearAncOffset() const override { return disappearAncOffset; }
    void DisappearAncOffset(const engine::Vec2& value) override { disappearAncOffset = value; }
    bool HasFadeOffDisappear() const override { return hasFadeOffDisappear; }
    void HasFadeOffDisappear(bool value) override { hasFadeOffDisappear = value; }

    // The badge's anchored position once placed, and where it floats to.
    engine::Vec2 AppearAncPosition() const { return appearAncPosition; }
    engine::Vec2 DisappearAncPosition() const { return appearAncPosition + disappearAncOffset; }

    void OnSpawned() override;
    void OnDespawned() override;

    template <class T>
    static void DeclareFeedbackFields(engine::FieldSet<T>& fields) {
        DeclareWindowFields(fields);
        fields.Required("content", &BaseFeedback::content)
            .Optional("duration", &BaseFeedback::duration)
            .Optional("scale", &BaseFeedback::scale)
            .Optional("rotationAngle", &BaseFeedback::rotationAngle)
            .Optional("rotationRepeat", &BaseFeedback::rotationRepeat)
            .Optional("appearPosition", &BaseFeedback::appearPosition)
            .Optional("disappearAncOffset", &BaseFeedback::disappearAncOffset)
            .Optional("hasFadeOffDisappear", &BaseFeedback::hasFadeOffDisappear);
    }

    engine::Ref<engine::RectTransform> content;
    float duration = 0.25f;
    float scale = 1;
    float rotationAngle = 30;
    int rotationRepeat = 5;
    engine::Vec3 appearPosition{0, 0, 0};
    engine::Vec2 disappearAncOffset{0, 50};
    bool hasFadeOffDisappear = true;

protected:
    void Initialize() override;
    virtual void SetDefaults();
    void OnPreAppear() override;
    engine::Routine AppearProgress() override;
    void OnAppearingComplete() override;

    engine::TweenId ContentTweens() const { return engine::TweenId(content.Get()); }
    void StopContentTweens();

private:
    void Place();

    engine::Vec2 appearAncPosition{0, 0};
    // Where the content sits in the template; a float starts from there at every showing.
    engine::Vec2 contentRestPosition{0, 0};
};

}  // namespace TolvarGames::Windows::Feedback
