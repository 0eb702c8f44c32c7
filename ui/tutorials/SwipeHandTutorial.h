#pragma once
// The hand swings between leftTo and rightTo (anchored positions) without pause.
#include "ui/tutorials/BaseHandTutorial.h"

namespace TolvarGames::Windows::Tutorial {

class SwipeHandTutorial final : public BaseHandTutorial {
public:
    static void DeclareFields(engine::FieldSet<SwipeHandTutorial>& fields) {
        DeclareTutorialFields(fields);
        fields.Optional("rightTo", &SwipeHandTutorial::rightTo).Optional("leftTo", &SwipeHandTutorial::leftTo);
    }

    engine::Vec2 rightTo{200, 0};
    engine::Vec2 leftTo{-160, 0};

protected:
    void SetDefaults() override;
    void PlayTutorialAnimation(bool isFirst) override;
};

}  // namespace TolvarGames::Windows::Tutorial
