/*
 * Works in two steps: Track records where each road part starts and how long it is, and Fraction
 * places the current controller's marker among them. Track has to run first; until it has found a
 * player and a road, Fraction returns the last value, initially 0.
 */
#include "ui/screens/RoadProgress.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "gameplay/road/BaseRoadMovementController.h"
#include "gameplay/road/BaseRoadPart.h"

namespace TolvarGames::Windows {

using GamePlay::Road::BaseRoadMovementController;
using GamePlay::Road::BaseRoadPart;
using GamePlay::Road::PlayerRoadFollower;

namespace {
engine::SceneObject* RootOf(engine::SceneObject* object) {
    while (object && object->Parent()) object = object->Parent();
    return object;
}
}  // namespace

void RoadProgress::Track() {
    if (!player_) player_ = engine::FindFirstObjectOfType<PlayerRoadFollower>();
    // The root's reference empties when the level is destroyed, which triggers a new reading; the
    // loss of a single part does not.
    if (level_ && !parts_.empty()) return;
    parts_.clear();
    totalLength_ = 0;
    fraction_ = 0;
    level_ = nullptr;
    for (BaseRoadPart* part : engine::FindObjectsOfType<BaseRoadPart>()) {
        engine::SplineFollower* marker = part->splineFollower.Get();
        engine::Spline* spline = marker ? marker->GetSpline() : nullptr;
        if (!spline) continue;
        if (!level_) level_ = RootOf(part->GetSceneObject());
        // The start is the sum of the lengths before it, so the order in which parts are found
        // matters.
        parts_.push_back({marker, totalLength_, spline->Length()});
        totalLength_ += spline->Length();
    }
}

float RoadProgress::Fraction() {
    if (!player_ || totalLength_ <= 0) return fraction_;
    auto* controller = dynamic_cast<BaseRoadMovementController*>(player_->CurrentRoadMovementController());
    engine::SplineFollower* marker = controller && controller->DoControl() ? controller->splineFollower() : nullptr;
    if (!marker) return fraction_;
    for (const Part& part : parts_) {
        if (part.marker != marker) continue;
        // With parts of length 10 and 30 and the second marker at 0.5, this gives 10 + 0.5 * 30 =
        // 25, and 25 / 40 = 0.625.
        const float travelled = part.start + static_cast<float>(marker->Percent()) * part.length;
        fraction_ = std::max(fraction_, std::clamp(travelled / totalLength_, 0.0f, 1.0f));
        break;
    }
    return fraction_;
}

}  // namespace TolvarGames::Windows
