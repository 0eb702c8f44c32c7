#pragma once
// A level's road, authored as a chain: the road parts in driving order, each laid where the previous
// one ends (RoadChainLayout), and the collectables and obstacles placed along it by distance and
// sideways offset. When the component is created (as the level is instantiated, before the player's
// first frame) it makes the parts under a "Road" child and the items under "Collectables" and
// "Obstacles", the three placed first among its object's children.
//
//   {"type": "TolvarGames.GamePlay.Road.RoadChain", "fields": {
//     "parts": [{"template": "road/Start.json"}, {"template": "road/CurvedLeft.json", "name": "Bend"}],
//     "collectables": [{"template": "collectables/Core.json", "at": {"distance": 12, "offset": -1.2}}],
//     "obstacles": [{"template": "obstacles/LavaPool.json", "at": {"distance": 30}},
//                   {"template": "obstacles/HeadObstacle.json", "position": [0, 0, 25]}]}}
//
// A part is named after its template file unless `name` is given. An item lies `height` above the
// road (0.9 for collectables, the height they float at, 0 for obstacles, unless given), turned with
// the road frame there and then by its `rotation`; or, given a `position` instead of `at`, it stands
// there in the chain's space, turned by `rotation`. The file is checked as it loads: a part template
// without a usable spline on its root, a distance beyond the end of the road, and more than
// kMostParts parts or kMostItems collectables or obstacles stop the load with the file and JSON
// location. Loading takes time in proportion to the parts and items, the limits keep it to seconds.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "gameplay/road/RoadChainLayout.h"

namespace TolvarGames::GamePlay::Road {

struct RoadChainPart {
    std::shared_ptr<engine::Template> part;
    std::string name;

    static void DeclareFields(engine::FieldSet<RoadChainPart>& fields) {
        fields.Required("template", &RoadChainPart::part).Optional("name", &RoadChainPart::name);
    }
};

// A place along the road; a height not given reads as NaN, for the list's default.
struct RoadPlace {
    float distance = 0;
    float offset = 0;
    float height = std::numeric_limits<float>::quiet_NaN();

    static void DeclareFields(engine::FieldSet<RoadPlace>& fields) {
        fields.Required("distance", &RoadPlace::distance, engine::AtLeast(0))
            .Optional("offset", &RoadPlace::offset)
            .Optional("height", &RoadPlace::height);
    }
};

struct RoadChainItem {
    static constexpr float kNotGiven = std::numeric_limits<float>::quiet_NaN();

    std::shared_ptr<engine::Template> item;
    std::string name;
    RoadPlace at{kNotGiven};
    engine::Vec3 position{kNotGiven};
    engine::Quat rotation{1, 0, 0, 0};

    bool PlacedAlongRoad() const { return !std::isnan(at.distance); }
    bool PlacedByPosition() const { return !std::isnan(position.x); }

    static void DeclareFields(engine::FieldSet<RoadChainItem>& fields) {
        fields.Required("template", &RoadChainItem::item)
            .Optional("name", &RoadChainItem::name)
            .Optional("at", &RoadChainItem::at)
            .Optional("position", &RoadChainItem::position)
            .Optional("rotation", &RoadChainItem::rotation);
    }
};

class RoadChain : public engine::Component {
public:
    static constexpr float kCollectableHeight = 0.9f;
    static constexpr float kObstacleHeight = 0;
    static constexpr size_t kMostParts = 100000;
    static constexpr size_t kMostItems = 100000;  // collectables, and obstacles, each

    void OnCreate() override;

    // The parts laid end to end; empty of parts whose template has no usable spline.
    RoadChainLayout Layout() const;
    // Where an item goes, in the chain's space; `height` is the list's default.
    static RoadPose PlaceOf(const RoadChainItem& item, const RoadChainLayout& layout, float height);

    // Registers the type with a load-time check of the whole chain on top of its fields.
    static void Register(std::string fullName);

    static void DeclareFields(engine::FieldSet<RoadChain>& fields) {
        fields.Required("parts", &RoadChain::parts)
            .Optional("collectables", &RoadChain::collectables)
            .Optional("obstacles", &RoadChain::obstacles);
    }

    std::vector<RoadChainPart> parts;
    std::vector<RoadChainItem> collectables;
    std::vector<RoadChainItem> obstacles;

private:
    // Fails the load on a list longer than its limit, before any of it is read.
    static void CheckCounts(const nlohmann::json& fields, engine::LoadContext& context);
    // Fails the load at the first part or item the chain cannot place.
    void Check(engine::LoadContext& context) const;
    void Make(const std::vector<RoadChainItem>& items, const char* group, float height,
              const RoadChainLayout& layout, size_t& siblingIndex);
};

}  // namespace TolvarGames::GamePlay::Road
