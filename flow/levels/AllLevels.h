#pragma once
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/AssetReference.h"
#include "engine/content/Fields.h"
#include "flow/levels/BaseLevel.h"

namespace TolvarGames::Levels {

// The level catalogue in play order. An entry's file is read when that level is first asked for
// (Levels[i].Get()), so a run reads the levels it plays, not the whole catalogue.
class AllLevels final : public engine::DataAsset {
public:
    static void DeclareFields(engine::FieldSet<AllLevels>& fields) {
        fields.Required("Levels", &AllLevels::Levels);
    }

    std::vector<engine::AssetReference<BaseLevel>> Levels;
};

}  // namespace TolvarGames::Levels
