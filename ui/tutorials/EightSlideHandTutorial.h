#pragma once
// The hand slides along a figure eight. The motion and its looping are an animation of the hand,
// played by the first animator below the tutorial: the trigger "Hand" starts it, and the animator
// plays at 1 / duration, so a longer duration slows the whole figure down.
#include "engine/anim/Animator.h"
#include "ui/tutorials/BaseHandTutorial.h"

namespace TolvarGames::Windows::Tutorial {

class EightSlideHandTutorial final : public BaseHandTutorial {
public:
    engine::Animator* animator();

    static void DeclareFields(engine::FieldSet<EightSlideHandTutorial>& fields) { DeclareTutorialFields(fields); }

protected:
    void SetDefaults() override;
    void PlayTutorialAnimation(bool isFirst) override;

private:
    engine::Ref<engine::Animator> _animator;
};

}  // namespace TolvarGames::Windows::Tutorial
