/*
 * Holds the list of levels that LevelSystem indexes by its current level number.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Fields.h"
#include "flow/levels/BaseLevel.h"

namespace TolvarGames::Levels {

// The level catalogue in play order.
class AllLevels final : public engine::DataAsset {
public:
    static void DeclareFields(engine::FieldSet<AllLevels>& fields) {
        fields.Required("Levels", &AllLevels::Levels);
    }

    // Reordering entries changes which level a given number loads; LevelSystem skips null entries
    // when it searches by ID.
    std::vector<std::shared_ptr<BaseLevel>> Levels;
};

}  // namespace TolvarGames::Levels
