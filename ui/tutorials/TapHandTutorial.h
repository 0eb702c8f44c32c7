#pragma once
// The hand presses down and lifts while a ring grows from under the finger, then fades; endlessly.
#include "ui/tutorials/BaseHandTutorial.h"

namespace TolvarGames::Windows::Tutorial {

class TapHandTutorial final : public BaseHandTutorial {
public:
    static void DeclareFields(engine::FieldSet<TapHandTutorial>& fields) {
        DeclareTutorialFields(fields);
        fields.Required("tapRectTransform", &TapHandTutorial::tapRectTransform)
            .Required("tapImage", &TapHandTutorial::tapImage);
    }

    engine::Ref<engine::RectTransform> tapRectTransform;
    engine::Ref<engine::Image> tapImage;

protected:
    void SetDefaults() override;
    void PlayTutorialAnimation(bool isFirst) override;
};

}  // namespace TolvarGames::Windows::Tutorial
