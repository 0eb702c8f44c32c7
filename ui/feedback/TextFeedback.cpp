#include "ui/feedback/TextFeedback.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UiTweens.h"

namespace TolvarGames::Windows::Feedback {

void TextFeedback::SetDefaults() {
    BaseFeedback::SetDefaults();
    CharacterSpacing = 0;
    Text = "Feedback";
    Color = engine::Rgba{0, 0, 0, 1};
}

void TextFeedback::OnPreAppear() {
    BaseFeedback::OnPreAppear();
    if (!textMesh) return;
    textMesh->text = Text;
    textMesh->colour = Color;
}

void TextFeedback::OnAppearingComplete() {
    BaseFeedback::OnAppearingComplete();
    // The badge is back in its pool (inactive) here; the spacing still returns to its resting value,
    // so a badge taken from the pool next time starts from it.
    if (!textMesh) return;
    if (CharacterSpacing == textMesh->characterSpacing) {
        textMesh->characterSpacing = 0;
        return;
    }
    engine::Ref<engine::Text> text = textMesh;
    engine::UiTweens::CharacterSpacingTo(*textMesh, CharacterSpacing, duration)
        .SetId(ContentTweens())
        .OnComplete([text] {
            if (text) text->characterSpacing = 0;
        });
}

}  // namespace TolvarGames::Windows::Feedback
