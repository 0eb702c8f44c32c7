#pragma once
// A badge showing a short text in a colour:
//   {"type": "TolvarGames.Windows.Feedback.TextFeedback",
//    "fields": {"content": "Content", "textMesh": "Content/Text"}}
// Callers set the text before showing it: `textBadge->SetText("Max!")`.
#include <string>

#include "engine/ui/Text.h"
#include "ui/feedback/BaseFeedback.h"

namespace TolvarGames::Windows::Feedback {

class TextFeedback : public BaseFeedback {
public:
    TextFeedback& SetText(std::string value) {
        Text = std::move(value);
        return *this;
    }

    static void DeclareFields(engine::FieldSet<TextFeedback>& fields) {
        DeclareFeedbackFields(fields);
        fields.Required("textMesh", &TextFeedback::textMesh);
    }

    engine::Ref<engine::Text> textMesh;
    std::string Text = "Feedback";
    float CharacterSpacing = 0;
    engine::Rgba Color{0, 0, 0, 1};

protected:
    void SetDefaults() override;
    void OnPreAppear() override;
    void OnAppearingComplete() override;
};

}  // namespace TolvarGames::Windows::Feedback
