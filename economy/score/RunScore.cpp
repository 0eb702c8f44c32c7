/*
 * Measures one level at a time, from the playing event to the won or failed event. The running
 * flag guards the whole path: OnGamePlaying resets the measurements, OnUpdate adds distance, and
 * Finish hands the points over once.
 */
#include "economy/score/RunScore.h"

#include <cmath>

#include "economy/score/ScoreSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "framework/Tolvar.h"
#include "framework/events/EventManager.h"

namespace TolvarGames::Score {

using Events::EventManager;

void RunScore::OnEnable() {
    EventManager::RegisterHandler<&RunScore::OnGamePlaying>(this);
    EventManager::RegisterHandler<&RunScore::OnGameWon>(this);
    EventManager::RegisterHandler<&RunScore::OnGameFailed>(this);
}

void RunScore::OnDisable() {
    EventManager::UnregisterHandler<&RunScore::OnGamePlaying>(this);
    EventManager::UnregisterHandler<&RunScore::OnGameWon>(this);
    EventManager::UnregisterHandler<&RunScore::OnGameFailed>(this);
}

void RunScore::OnGamePlaying(const Events::GamePlayingEvent&) {
    if (running) return;  // back from a pause: the same level goes on
    running = true;
    distance = 0;
    engine::Engine& current = engine::Engine::Current();
    player = current.FindWithTag("Player");
    if (player) lastPosition = player->GetTransform()->Position();
    items.clear();
    // Items that are already closed to touches at the start are left out, or ItemsTaken would
    // count them at once.
    for (GamePlay::Collectables::Collectable* item : current.FindObjectsOfType<GamePlay::Collectables::Collectable>())
        if (item->canEnter) items.emplace_back(item);
    if (auto* scores = Core::Tolvar::GetSystem<ScoreSystem>()) {
        scores->CurrentScore(0);
        scores->PreviousScore(0);
    }
}

void RunScore::OnUpdate() {
    if (!running || !player) return;
    const engine::Vec3 now = player->GetTransform()->Position();
    // Adds the length of the path in all three axes, so sideways and vertical movement count too.
    distance += glm::length(now - lastPosition);
    lastPosition = now;
}

int RunScore::ItemsTaken() const {
    int taken = 0;
    // A taken item stops accepting touches and is destroyed once it has shrunk.
    for (const engine::Ref<GamePlay::Collectables::Collectable>& item : items)
        if (!item || !item->canEnter) ++taken;
    return taken;
}

int RunScore::Points() const {
    // Only the distance part is rounded down: 12.7 at 1 point per metre with 3 items at 10 gives
    // 12 + 30 = 42.
    return static_cast<int>(std::floor(distance * pointsPerMetre)) + ItemsTaken() * pointsPerItem;
}

void RunScore::Finish() {
    if (!running) return;
    // Cleared before Add sends its events, so a second ending event for the same level adds
    // nothing.
    running = false;
    if (auto* scores = Core::Tolvar::GetSystem<ScoreSystem>()) scores->Add(Points());
}

void RunScore::OnGameWon(const Events::GameWonEvent&) { Finish(); }

void RunScore::OnGameFailed(const Events::GameFailedEvent&) { Finish(); }

}  // namespace TolvarGames::Score
