#pragma once
// How a scenery prop is built: a few primitives placed together (a trunk and a crown, three snow
// balls and a carrot). A part takes either its own colour or the colour each copy picks from its
// world's list. Parts that look alike (the same colour, tint and glow) are merged into one piece,
// one mesh drawn instanced for every copy of the prop: a draw per piece, not per part, with no
// triangle that covers nothing (one without area, or one wholly under the prop's foot).
//   {"type": "TolvarGames.GamePlay.Scenery.PropRecipe", "fields": {"parts": [
//     {"primitive": "Cylinder", "size": [0.3, 1.6, 0.3], "position": [0, 0.8, 0], "colour": "#7a5230"},
//     {"primitive": "Sphere", "size": [1.8, 1.6, 1.8], "position": [0, 2.2, 0], "segments": 8}]}}
// Sizes are those of a mesh recipe (a cone or cylinder takes its radius from x, its height from y),
// the prop's foot is the origin and +Y is up. Round parts are cut into `segments` sides (few: a
// level holds hundreds of props).
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Fields.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRecipe.h"

namespace TolvarGames::GamePlay::Scenery {

struct PropPart {
    engine::MeshPrimitive primitive = engine::MeshPrimitive::Box;
    engine::Vec3 size{1, 1, 1};
    engine::Vec3 position{0, 0, 0};
    engine::Quat rotation{1, 0, 0, 0};
    engine::Rgba colour{1, 1, 1, 1};
    bool tinted = true;  // multiplied by the colour the prop's copy picks
    int segments = 8;
    bool emissive = false;  // glows whatever the light (a lamp's bulb)

    // The part's mesh, placed and turned within the prop; `coarse` cuts a round part into fewer
    // sides (and a capsule's caps into one ring), for a prop seen from afar.
    std::shared_ptr<engine::Mesh> Build(bool coarse = false) const;
    static int CoarseSegments(int segments) { return std::max(4, segments * 2 / 3); }

    static void DeclareFields(engine::FieldSet<PropPart>& fields) {
        fields.Required("primitive", &PropPart::primitive)
            .Optional("size", &PropPart::size, engine::Above(0))
            .Optional("position", &PropPart::position)
            .Optional("rotation", &PropPart::rotation)
            .Optional("colour", &PropPart::colour)
            .Optional("tinted", &PropPart::tinted)
            .Optional("segments", &PropPart::segments, engine::Within(3, 24))
            .Optional("emissive", &PropPart::emissive);
    }
};

// Parts of a prop that look alike, as one mesh in the prop's space.
struct PropPiece {
    std::shared_ptr<engine::Mesh> mesh;
    engine::Rgba colour{1, 1, 1, 1};
    bool tinted = true;
    bool emissive = false;
};

class PropRecipe final : public engine::DataAsset {
public:
    std::vector<PropPart> parts;

    // The pieces in the order their first parts are listed, built once and shared by every level
    // that shows the prop.
    const std::vector<PropPiece>& Pieces() const;
    // The same pieces with coarse parts: as a prop looks a few dozen pixels tall, at a fraction
    // of the triangles.
    const std::vector<PropPiece>& FarPieces() const;
    // How far the prop reaches sideways from its foot at scale 1 (any part, any turn).
    float Footprint() const;
    // The larger of its height and its width at scale 1: how big it looks from afar.
    float Size() const;

    void Check(engine::LoadContext& context) const override;

    static void DeclareFields(engine::FieldSet<PropRecipe>& fields) { fields.Required("parts", &PropRecipe::parts); }

private:
    std::vector<PropPiece> BuildPieces(bool coarse) const;

    mutable std::vector<PropPiece> pieces_, farPieces_;
};

}  // namespace TolvarGames::GamePlay::Scenery
