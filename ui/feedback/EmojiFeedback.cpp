#include "ui/feedback/EmojiFeedback.h"

#include <string>

#include "engine/core/Log.h"

namespace TolvarGames::Windows::Feedback {

void EmojiFeedback::OnPreAppear() {
    BaseFeedback::OnPreAppear();
    engine::Log::Info(std::string(engine::EnumName(emojiType)));
    if (!image) return;
    image->sprite = emojiSpriteData ? emojiSpriteData->GetSprite(emojiType) : nullptr;
    // An image without a sprite draws a plain rectangle; a face without a picture shows nothing.
    image->SetEnabled(image->sprite != nullptr);
}

}  // namespace TolvarGames::Windows::Feedback
