#pragma once
// A badge showing a face from its emoji catalogue:
//   {"type": "TolvarGames.Windows.Feedback.EmojiFeedback",
//    "fields": {"content": "Content", "image": "Content/Face",
//               "emojiSpriteData": "ui/feedback/EmojiSprites.json", "emojiType": "SimpleSmile"}}
// A type the catalogue has no picture for shows no picture (the image is not drawn).
#include <memory>

#include "engine/ui/Image.h"
#include "ui/feedback/BaseFeedback.h"
#include "ui/feedback/EmojiSpriteData.h"
#include "ui/feedback/EmojiType.h"

namespace TolvarGames::Windows::Feedback {

class EmojiFeedback : public BaseFeedback {
public:
    EmojiFeedback& SetEmojiType(EmojiType value) {
        emojiType = value;
        return *this;
    }
    EmojiType GetEmojiType() const { return emojiType; }

    static void DeclareFields(engine::FieldSet<EmojiFeedback>& fields) {
        DeclareFeedbackFields(fields);
        fields.Required("image", &EmojiFeedback::image)
            .Required("emojiSpriteData", &EmojiFeedback::emojiSpriteData)
            .Optional("emojiType", &EmojiFeedback::emojiType);
    }

    engine::Ref<engine::Image> image;
    std::shared_ptr<EmojiSpriteData> emojiSpriteData;
    EmojiType emojiType = EmojiType::None;

protected:
    void OnPreAppear() override;
};

}  // namespace TolvarGames::Windows::Feedback
