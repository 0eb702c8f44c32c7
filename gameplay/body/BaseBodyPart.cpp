/*
 * Enabling gathers the handlers and resets the rate to its minimum, the first frame passes them
 * that rate, and each collected value then moves it within the bounds and is passed on.
 */
#include "gameplay/body/BaseBodyPart.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace TolvarGames::GamePlay::Player::Body {

void BaseBodyPart::OnEnable() {
    inflatables.clear();
    for (BaseInflationRateAdressee* handler : GetSceneObject()->GetComponents<BaseInflationRateAdressee>())
        inflatables.emplace_back(handler);
    for (BaseInflationRateAdressee* handler : GetSceneObject()->GetComponentsInChildren<BaseInflationRateAdressee>()) {
        // The subtree search may return the object's own handlers again; without this check they
        // would be informed twice per change.
        const bool known = std::any_of(inflatables.begin(), inflatables.end(),
                                       [handler](const auto& ref) { return ref.Get() == handler; });
        if (!known) inflatables.emplace_back(handler);
    }
    inflationRate = inflationMinRate;
}

void BaseBodyPart::OnFirstFrame() {
    for (auto& handler : inflatables)
        if (handler) handler->Init(inflationRate);
}

void BaseBodyPart::OnCollectBodyPart(float inflationValue) {
    // With bounds 0 and 100, a rate of 3 that pays 5 ends at 0, not -2.
    inflationRate = std::clamp(inflationRate + inflationValue, inflationMinRate, inflationMaxRate);
    for (auto& handler : inflatables)
        if (handler) handler->UpdateInflationValue(inflationRate, inflationSpeed);
}

void BaseBodyPart::SetDirectFollow(bool direct) {
    for (auto& follower : targetFollower)
        if (follower) follower->SetDirectFollow(direct);
}

}  // namespace TolvarGames::GamePlay::Player::Body
