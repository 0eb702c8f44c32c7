#pragma once
// One face of the emoji catalogue: its picture and its type.
#include <memory>

#include "engine/content/Fields.h"
#include "engine/ui/Sprite.h"
#include "ui/feedback/EmojiType.h"

namespace TolvarGames::Windows::Feedback {

struct EmojiDetail {
    std::shared_ptr<engine::Sprite> emojiSprite;
    EmojiType type = EmojiType::None;

    static void DeclareFields(engine::FieldSet<EmojiDetail>& fields) {
        fields.Optional("emojiSprite", &EmojiDetail::emojiSprite).Optional("type", &EmojiDetail::type);
    }
};

}  // namespace TolvarGames::Windows::Feedback
