#pragma once
// A world: the scenery that dresses every level set in it. Its props stand beside the road at a
// density per metre of road on each side, some way out from the road's edge, scaled and coloured
// at random within their ranges; what stands under a raised road is a bank of earth or rock
// falling from the road's edges to the ground. The ground's and the water's colours are the
// level's own (its LevelLooks; the level generator takes them from each world's palette).
//   {"type": "TolvarGames.GamePlay.Scenery.World", "fields": {
//     "clearance": 1.0,
//     "underRoad": {"colour": "#8a6a4a", "spread": 0.4},
//     "props": [{"recipe": "props/Tree.json", "density": 0.12, "offset": [1, 14], "scale": [0.8, 1.3],
//                "colours": ["#3f8f3a", "#5aa048"], "salt": 1}]}}
// `clearance` is the room kept free beyond each edge of the road (the runner's reach), `offset`
// is measured from the edge of that room to the prop's foot. `spread` is how far out the bank
// reaches per metre of height (small: cliffs, large: hills). `salt` makes props that share a
// recipe stand in different places.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Fields.h"
#include "engine/fx/ParticleSettings.h"
#include "gameplay/scenery/PropRecipe.h"

namespace TolvarGames::GamePlay::Scenery {

struct WorldProp {
    std::shared_ptr<PropRecipe> recipe;
    float density = 0.1f;  // props per metre of road, on each side
    engine::FloatRange offset{0.5f, 12};
    engine::FloatRange scale{1};
    std::vector<engine::Rgba> colours{engine::Rgba{1, 1, 1, 1}};
    int salt = 0;
    bool castShadows = true;

    static void DeclareFields(engine::FieldSet<WorldProp>& fields) {
        fields.Required("recipe", &WorldProp::recipe)
            .Optional("density", &WorldProp::density, engine::Within(0, 4))
            .Optional("offset", &WorldProp::offset, engine::AtLeast(0))
            .Optional("scale", &WorldProp::scale, engine::Above(0))
            .Optional("colours", &WorldProp::colours)
            .Optional("salt", &WorldProp::salt)
            .Optional("castShadows", &WorldProp::castShadows);
    }
};

struct UnderRoad {
    engine::Rgba colour{0.55f, 0.45f, 0.35f, 1};
    float spread = 0.4f;      // metres out per metre of height
    float minHeight = 0.3f;   // a road lower than this above the ground needs nothing under it

    static void DeclareFields(engine::FieldSet<UnderRoad>& fields) {
        fields.Optional("colour", &UnderRoad::colour)
            .Optional("spread", &UnderRoad::spread, engine::Within(0, 4))
            .Optional("minHeight", &UnderRoad::minHeight, engine::AtLeast(0));
    }
};

class WorldData final : public engine::DataAsset {
public:
    float clearance = 1.0f;
    UnderRoad underRoad;
    std::vector<WorldProp> props;

    void Check(engine::LoadContext& context) const override;

    static void DeclareFields(engine::FieldSet<WorldData>& fields) {
        fields.Optional("clearance", &WorldData::clearance, engine::AtLeast(0))
            .Optional("underRoad", &WorldData::underRoad)
            .Optional("props", &WorldData::props);
    }
};

}  // namespace TolvarGames::GamePlay::Scenery
