#pragma once
// Writes the number of the level on the field into a text each time it is enabled: "{0}" in
// `format` becomes the number. The number is the progression's as the level finished loading, so
// the won screen shows the level just completed although the progression has already moved on.
//   {"type": "TolvarGames.Windows.LevelNumberText", "fields": {"format": "Level {0}"}}
#include <optional>
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "framework/events/LevelEvents.h"

namespace TolvarGames::Windows {

class LevelNumberText final : public engine::Component {
public:
    void OnEnable() override;
    // The progression's number when the last level finished loading; before any load, its number now.
    static int LevelNumber();
    // Starts noting the number at each level load (the window types' registration does it).
    static void Listen();

    static void DeclareFields(engine::FieldSet<LevelNumberText>& fields) {
        fields.Optional("text", &LevelNumberText::text).Optional("format", &LevelNumberText::format);
    }

    engine::Ref<engine::Text> text;
    std::string format = "Level {0}";

private:
    static void OnLevelLoaded(const Events::LevelLoadedEvent& event);
    static std::optional<int>& LoadedNumber();
};

}  // namespace TolvarGames::Windows
