/*
 * Pairs the list of faces with a table of their names, so that a face can be written as text.
 * GetSprite matches catalogue entries by enum value, while the log line in EmojiFeedback prints
 * the name from the table. A new face needs an entry in both lists.
 */
#pragma once
// The faces an emoji badge can show.
#include <array>
#include <string_view>

#include "engine/content/Fields.h"

namespace TolvarGames::Windows::Feedback {

enum class EmojiType : int {
    None = 0,
    Shy = 1,
    LipOutFace = 2,
    HeartEyes = 3,
    GlassFace = 4,
    SphereEyeLaugh = 5,
    SlitEye = 6,
    CrySmiling = 7,
    ElipticalEye = 8,
    SlitEye2 = 9,
    SweatingFace = 10,
    LoudCrying = 11,
    OneEyeSlit = 12,
    Muck = 13,
    RollCrySmiling = 14,
    SimpleSmile = 15,
    Sad = 16,
};

}  // namespace TolvarGames::Windows::Feedback

// Sits outside the feedback namespace because a specialization of an engine template must be
// declared in a namespace that encloses that template.
template <>
struct engine::EnumNames<TolvarGames::Windows::Feedback::EmojiType> {
    using E = TolvarGames::Windows::Feedback::EmojiType;
    // The array's length and element type are deduced from the rows, so adding one needs no count,
    // but each row must be the same pair type.
    static constexpr std::array values{
        std::pair{E::None, std::string_view("None")},
        std::pair{E::Shy, std::string_view("Shy")},
        std::pair{E::LipOutFace, std::string_view("LipOutFace")},
        std::pair{E::HeartEyes, std::string_view("HeartEyes")},
        std::pair{E::GlassFace, std::string_view("GlassFace")},
        std::pair{E::SphereEyeLaugh, std::string_view("SphereEyeLaugh")},
        std::pair{E::SlitEye, std::string_view("SlitEye")},
        std::pair{E::CrySmiling, std::string_view("CrySmiling")},
        std::pair{E::ElipticalEye, std::string_view("ElipticalEye")},
        std::pair{E::SlitEye2, std::string_view("SlitEye2")},
        std::pair{E::SweatingFace, std::string_view("SweatingFace")},
        std::pair{E::LoudCrying, std::string_view("LoudCrying")},
        std::pair{E::OneEyeSlit, std::string_view("OneEyeSlit")},
        std::pair{E::Muck, std::string_view("Muck")},
        std::pair{E::RollCrySmiling, std::string_view("RollCrySmiling")},
        std::pair{E::SimpleSmile, std::string_view("SimpleSmile")},
        std::pair{E::Sad, std::string_view("Sad")}};
};
