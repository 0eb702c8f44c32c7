#pragma once
// The pictures of the emoji badges, by type:
//   {"type": "TolvarGames.Windows.Feedback.EmojiSpriteData",
//    "fields": {"emojiDetails": [{"emojiSprite": "ui/sprites/Smile.json", "type": "SimpleSmile"}]}}
#include <memory>
#include <vector>

#include "engine/content/Asset.h"
#include "ui/feedback/EmojiDetail.h"

namespace TolvarGames::Windows::Feedback {

class EmojiSpriteData : public engine::DataAsset {
public:
    // The picture of the first entry of that type; none when no entry has it.
    std::shared_ptr<engine::Sprite> GetSprite(EmojiType emojiType) const {
        for (const EmojiDetail& detail : emojiDetails)
            if (detail.type == emojiType) return detail.emojiSprite;
        return nullptr;
    }

    static void DeclareFields(engine::FieldSet<EmojiSpriteData>& fields) {
        fields.Optional("emojiDetails", &EmojiSpriteData::emojiDetails);
    }

    std::vector<EmojiDetail> emojiDetails;
};

}  // namespace TolvarGames::Windows::Feedback
