#pragma once
// Ease curves: map a tween's linear progress t in [0, 1] to the eased progress. Every curve starts
// at 0 and ends at 1; back and elastic overshoot in between.
#include <array>
#include <string_view>
#include <utility>

namespace engine {

enum class Ease {
    Unset,  // the tween engine's default: OutQuad
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The ease of tweens that name none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// How far the back curves overshoot.
inline constexpr float kBackOvershoot = 1.70158f;

// The eased progress at t (Unset means the default ease).
float Evaluate(Ease ease, float t);

// Names as content and logs spell them ("OutQuad").
inline constexpr std::array kEaseNames{
    std::pair{Ease::Linear, std::string_view("Linear")},
    std::pair{Ease::InSine, std::string_view("InSine")},
    std::pair{Ease::OutSine, std::string_view("OutSine")},
    std::pair{Ease::InOutSine, std::string_view("InOutSine")},
    std::pair{Ease::InQuad, std::string_view("InQuad")},
    std::pair{Ease::OutQuad, std::string_view("OutQuad")},
    std::pair{Ease::InOutQuad, std::string_view("InOutQuad")},
    std::pair{Ease::InCubic, std::string_view("InCubic")},
    std::pair{Ease::OutCubic, std::string_view("OutCubic")},
    std::pair{Ease::InOutCubic, std::string_view("InOutCubic")},
    std::pair{Ease::InQuart, std::string_view("InQuart")},
    std::pair{Ease::OutQuart, std::string_view("OutQuart")},
    std::pair{Ease::InOutQuart, std::string_view("InOutQuart")},
    std::pair{Ease::InQuint, std::string_view("InQuint")},
    std::pair{Ease::OutQuint, std::string_view("OutQuint")},
    std::pair{Ease::InOutQuint, std::string_view("InOutQuint")},
    std::pair{Ease::InExpo, std::string_view("InExpo")},
    std::pair{Ease::OutExpo, std::string_view("OutExpo")},
    std::pair{Ease::InOutExpo, std::string_view("InOutExpo")},
    std::pair{Ease::InCirc, std::string_view("InCirc")},
    std::pair{Ease::OutCirc, std::string_view("OutCirc")},
    std::pair{Ease::InOutCirc, std::string_view("InOutCirc")},
    std::pair{Ease::InBack, std::string_view("InBack")},
    std::pair{Ease::OutBack, std::string_view("OutBack")},
    std::pair{Ease::InOutBack, std::string_view("InOutBack")},
    std::pair{Ease::InElastic, std::string_view("InElastic")},
    std::pair{Ease::OutElastic, std::string_view("OutElastic")},
    std::pair{Ease::InOutElastic, std::string_view("InOutElastic")},
    std::pair{Ease::InBounce, std::string_view("InBounce")},
    std::pair{Ease::OutBounce, std::string_view("OutBounce")},
    std::pair{Ease::InOutBounce, std::string_view("InOutBounce")},
};

}  // namespace engine
