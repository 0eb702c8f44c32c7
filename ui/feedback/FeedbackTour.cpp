/*
 * Plays the authored steps in list order from one routine, started on the first frame. Walk does
 * the waiting and hands each step to Take, which runs its game action first, then its fill, then
 * its hold, so one step may combine all three. Fill works on the first player controller it finds,
 * and a name that matches nothing is logged without ending the walk.
 */
#include "ui/feedback/FeedbackTour.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "flow/states/GameReadyState.h"
#include "flow/states/GameStateSystem.h"
#include "framework/Tolvar.h"
#include "gameplay/body/BaseBodyPart.h"
#include "gameplay/body/PlayerController.h"
#include "ui/tutorials/SwipeHandTutorial.h"
#include "ui/tutorials/TutorialSystem.h"

namespace TolvarGames::Windows::Feedback {

void FeedbackTour::OnFirstFrame() {
    StartRoutine(Walk());
}

engine::Routine FeedbackTour::Walk() {
    // The level loads under the cover first; the steps count from its ready state.
    co_await engine::WaitUntil{[] {
        auto* states = Core::Tolvar::FindSystem<GameStates::GameStateSystem>();
        return states && dynamic_cast<GameStates::GameReadyState*>(states->CurrentGameState()) != nullptr;
    }};
    double now = 0;
    for (const Step& step : steps) {
        // Step times count from the ready state, not from the previous step, so only the
        // difference is waited: steps at 0.5, 1 and 2 wait 0.5, 0.5 and 1 second.
        if (step.at > now) co_await engine::WaitSeconds{step.at - now};
        // The maximum keeps the clock from running back when steps are out of order: times 2, 1, 3
        // wait 2, 0 and 1 second, and the middle step runs right after the first.
        now = std::max(now, step.at);
        Take(step);
    }
}

void FeedbackTour::Take(const Step& step) {
    auto* states = Core::Tolvar::GetSystem<GameStates::GameStateSystem>();
    if (step.game == "start") {
        // As the first touch does: the hand goes, the game starts.
        if (auto* tutorials = Core::Tolvar::FindSystem<Tutorial::TutorialSystem>())
            tutorials->Hide<Tutorial::SwipeHandTutorial>();
        states->StartGame();
    } else if (step.game == "win") {
        states->WinGame();
    } else if (step.game == "fail") {
        states->FailGame();
    } else if (!step.game.empty()) {
        engine::Log::Error("FeedbackTour: no game step named '" + step.game + "' (start, win or fail)");
    }
    if (!step.fill.empty()) Fill(step.fill);
    if (step.hold) engine::Engine::Current().GetTime().SetTimeScale(0);
}

void FeedbackTour::Fill(const std::string& part) {
    auto* player = engine::Engine::Current().FindFirstObjectOfType<GamePlay::Player::PlayerController>();
    if (!player) {
        engine::Log::Error("FeedbackTour: no player to fill");
        return;
    }
    bool found = false;
    for (auto* bodyPart :
         player->GetSceneObject()->GetComponentsInChildren<GamePlay::Player::Body::BaseBodyPart>(true)) {
        if (part != "All" && engine::EnumName(bodyPart->GetBodyPartType()) != part) continue;
        // Hands over just what is missing, so a part at 0.4 with a maximum of 1 collects 0.6.
        bodyPart->OnCollectBodyPart(bodyPart->inflationMaxRate - bodyPart->GetInflationRate());
        found = true;
    }
    if (!found) engine::Log::Error("FeedbackTour: the player has no body part named '" + part + "'");
}

}  // namespace TolvarGames::Windows::Feedback
