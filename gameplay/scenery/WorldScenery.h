#pragma once
// Dresses a level in its world's scenery. On a level's root beside its RoadChain (after it):
//   {"type": "TolvarGames.GamePlay.Scenery.WorldScenery", "fields": {"world": "worlds/Meadow.json"}}
// When created (as the level is instantiated, once the chain has laid its road) it lays the
// world's props along the chain (SceneryLayout, seeded by the level's content path, keeping clear
// of the road and the obstacles) and the bank under a raised road (RoadBank), under a "Scenery"
// child, one chunk object per stretch of road: in each, one instanced renderer per piece of each
// prop (its parts that look alike), so a chunk the camera does not see costs nothing and one it
// sees costs a draw per piece, with coarser pieces once it is far off.
// The props are only looks: no collider, nothing the runner meets.
#include <memory>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "gameplay/scenery/SceneryLayout.h"
#include "gameplay/scenery/WorldData.h"

namespace TolvarGames::GamePlay::Scenery {

class WorldScenery : public engine::Component {
public:
    // Short enough that the chunks behind the camera, beyond the fog or beyond their props' draw
    // distance are left out: a software rasteriser pays more for triangles out of sight than for
    // the draws a longer chunk would save.
    static constexpr float kChunkLength = 24;
    // A prop is drawn out to this many times its size (its height or width at its largest scale):
    // there it stands some 20 pixels tall on a phone held upright, and in a fog that has begun.
    static constexpr float kDrawDistancePerMetre = 40;
    // Beyond this many times its size a prop stands some 70 pixels tall on a phone held upright,
    // and its coarse pieces (fewer sides to each round part) look as its fine ones.
    static constexpr float kFarDistancePerMetre = 12;
    static constexpr const char* kSceneryName = "Scenery";

    std::shared_ptr<WorldData> world;

    void OnCreate() override;

    // The props as laid, in the chain's space.
    const std::vector<PlacedProp>& Placed() const { return placed_; }

    // The box in world space around one laid prop's drawn parts.
    struct PropBox {
        size_t prop = 0;  // index in the world's props
        float distance = 0;
        engine::Vec3 low{0}, high{0};
    };
    // Worked out from the instanced renderers made, as they draw.
    std::vector<PropBox> PropBoxes() const;

    static void DeclareFields(engine::FieldSet<WorldScenery>& fields) {
        fields.Required("world", &WorldScenery::world);
    }

private:
    std::vector<KeepOutBox> ObstacleBoxes() const;
    void Build(const Road::RoadChainLayout& road);

    std::vector<PlacedProp> placed_;
    // For each laid prop, the renderers holding its parts and its instance in each.
    struct Drawn {
        std::vector<engine::Ref<engine::InstancedMeshRenderer>> renderers;
        size_t instance = 0;
    };
    std::vector<Drawn> drawn_;
};

}  // namespace TolvarGames::GamePlay::Scenery
