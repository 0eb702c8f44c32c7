#pragma once
// The base of every inflation handler: a body part hands it each new inflation rate, and the handler
// decides how its aspect of the body follows, then maps the value it shows (UpdateInflation).
//   direct      - shows only multiples of updateInterval, when the rate crosses one;
//   smooth      - closes part of the distance every waitUpdate physics steps;
//   exaggerated - swings past the new rate (a gain bulges, a loss shrinks) and settles back on it.
// Authored fields, shared by all handlers:
//   {"inflationType": "exaggerated", "isCore": false, "updateInterval": 5, "waitUpdate": 2,
//    "endSmoothInflationTreshold": 0.25}
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace TolvarGames::GamePlay::Player::Body {

class BaseInflationRateAdressee : public engine::Component {
public:
    enum class InflationType : int32_t { direct = 0, smooth = 1, exaggerated = 2 };

    // The swing toward the peak stops this many thresholds short of it.
    static constexpr float kPeakThresholds = 65;

    void OnEnable() override { smoothInflationCor = {}; }
    void OnDisable() override { StopRoutine(smoothInflationCor); }

    // Shows the rate at once; the follow state (currentUpdate, currentSmoothUpdate) is left as it is.
    virtual void Init(float targetInflationRate) { UpdateInflation(targetInflationRate); }
    virtual void UpdateInflationValue(float targetInflationRate, float inflationSpeed);
    // Maps a shown value (0..100 in normal use, beyond it during an exaggerated swing) to the body.
    virtual void UpdateInflation(float targetInflationRate) = 0;
    virtual engine::Routine SmoothInflation(float targetInflationRate, float inflationSpeed);
    virtual engine::Routine ExaggeratedInflation(float targetInflationRate, float inflationSpeed);

    // The bounds keep every routine able to finish: a direct step divides by updateInterval, and a
    // smooth or exaggerated follow ends only when it comes within a threshold above 0.
    template <class T>
    static void DeclareBaseFields(engine::FieldSet<T>& fields) {
        fields.Optional("updateInterval", &BaseInflationRateAdressee::updateInterval, engine::Above(0))
            .Optional("inflationType", &BaseInflationRateAdressee::inflationType)
            .Optional("isCore", &BaseInflationRateAdressee::isCore)
            .Optional("waitUpdate", &BaseInflationRateAdressee::waitUpdate, engine::AtLeast(0))
            .Optional("endSmoothInflationTreshold", &BaseInflationRateAdressee::endSmoothInflationTreshold,
                      engine::Above(0));
    }

    float updateInterval = 5;
    int32_t currentUpdate = 0;
    InflationType inflationType = InflationType::direct;
    float currentSmoothUpdate = 0;
    engine::RoutineHandle smoothInflationCor;
    bool isCore = false;
    int32_t waitUpdate = 2;
    float endSmoothInflationTreshold = 0.25f;

protected:
    // t = value / 100, clamped to 0..1 for the handlers whose targets must stay within their range.
    static float ClampedFraction(float value);
};

}  // namespace TolvarGames::GamePlay::Player::Body

template <>
struct engine::EnumNames<TolvarGames::GamePlay::Player::Body::BaseInflationRateAdressee::InflationType> {
    using InflationType = TolvarGames::GamePlay::Player::Body::BaseInflationRateAdressee::InflationType;
    static constexpr std::array values{std::pair{InflationType::direct, std::string_view("direct")},
                                       std::pair{InflationType::smooth, std::string_view("smooth")},
                                       std::pair{InflationType::exaggerated, std::string_view("exaggerated")}};
};
