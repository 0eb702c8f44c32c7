#pragma once
// The finish at the far end of the level-end run: the first collider of a player that enters it wins
// the level through the run's controller. A collider of anything else leaves it armed.
//   {"type": "TolvarGames.GamePlay.Obstacles.LevelEndGameWinTrigger", "fields": {"levelEnd": "Controller"}}
// The object needs a trigger collider on a layer that meets the bones.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "gameplay/road/PlayerLevelEndMovementController.h"

namespace TolvarGames::GamePlay::Obstacles {

class LevelEndGameWinTrigger : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;

    static void DeclareFields(engine::FieldSet<LevelEndGameWinTrigger>& fields) {
        fields.Required("levelEnd", &LevelEndGameWinTrigger::levelEnd);
    }

    engine::Ref<Road::PlayerLevelEndMovementController> levelEnd;
    bool canEnter = true;
};

}  // namespace TolvarGames::GamePlay::Obstacles
