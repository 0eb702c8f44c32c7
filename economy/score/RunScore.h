#pragma once
// Scores each level played: the distance the player ran plus a bonus for every item it took, added
// to the score system when the level is won or failed. Each level starts a new current score; the
// best score stays.
//   {"type": "TolvarGames.Score.RunScore", "fields": {"pointsPerMetre": 1, "pointsPerItem": 10}}
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Types.h"
#include "framework/events/GameStateEvents.h"
#include "gameplay/body/Collectable.h"

namespace TolvarGames::Score {

class RunScore final : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnGamePlaying(const Events::GamePlayingEvent& event);
    void OnGameWon(const Events::GameWonEvent& event);
    void OnGameFailed(const Events::GameFailedEvent& event);

    float Distance() const { return distance; }
    int ItemsTaken() const;
    // What the level played so far is worth.
    int Points() const;

    static void DeclareFields(engine::FieldSet<RunScore>& fields) {
        fields.Optional("pointsPerMetre", &RunScore::pointsPerMetre, engine::AtLeast(0.0f))
            .Optional("pointsPerItem", &RunScore::pointsPerItem, engine::AtLeast(0));
    }

    float pointsPerMetre = 1;
    int pointsPerItem = 10;

private:
    void Finish();

    bool running = false;
    float distance = 0;
    engine::Ref<engine::SceneObject> player;
    engine::Vec3 lastPosition{0, 0, 0};
    std::vector<engine::Ref<GamePlay::Collectables::Collectable>> items;
};

}  // namespace TolvarGames::Score
