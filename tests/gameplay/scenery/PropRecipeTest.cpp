// A prop's parts that look alike are drawn as one piece: the same colour, tint and glow merge into
// one mesh holding every such part's triangles where the part stands; any difference keeps a piece
// of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gameplay/scenery/PropRecipe.h"

namespace {

using engine::MeshPrimitive;
using engine::Rgba;
using engine::Vec3;
using TolvarGames::GamePlay::Scenery::PropPart;
using TolvarGames::GamePlay::Scenery::PropPiece;
using TolvarGames::GamePlay::Scenery::PropRecipe;

PropPart Part(MeshPrimitive primitive, Vec3 position, Rgba colour, bool tinted, bool emissive = false) {
    PropPart part;
    part.primitive = primitive;
    part.size = Vec3(0.5f);
    part.position = position;
    part.colour = colour;
    part.tinted = tinted;
    part.emissive = emissive;
    return part;
}

// The lowest and highest points the piece's triangles reach.
std::pair<Vec3, Vec3> DrawnBox(const PropPiece& piece) {
    Vec3 low(1e9f), high(-1e9f);
    for (uint32_t index : piece.mesh->indices) {
        low = glm::min(low, piece.mesh->positions.at(index));
        high = glm::max(high, piece.mesh->positions.at(index));
    }
    return {low, high};
}

TEST(PropRecipeTest, PartsThatLookAlikeBecomeOnePieceAndEveryDifferenceKeepsItsOwn) {
    const Rgba white{1, 1, 1, 1}, brown{0.5f, 0.3f, 0.2f, 1};
    PropRecipe recipe;
    recipe.parts = {
        Part(MeshPrimitive::Box, Vec3(0, 0, 0), white, true),       // piece 0
        Part(MeshPrimitive::Cylinder, Vec3(0, 1, 0), brown, false),  // piece 1
        Part(MeshPrimitive::Sphere, Vec3(0, 5, 0), white, true),     // piece 0
        Part(MeshPrimitive::Sphere, Vec3(3, 0, 0), brown, false, true),  // glows: piece 2
        Part(MeshPrimitive::Box, Vec3(0, 0, 4), brown, true),        // tinted: piece 3
        Part(MeshPrimitive::Cone, Vec3(-2, 0, 0), brown, false),     // piece 1
    };
    const std::vector<PropPiece>& pieces = recipe.Pieces();
    ASSERT_EQ(pieces.size(), 4u);
    struct Expected {
        std::vector<size_t> parts;
        Rgba colour;
        bool tinted, emissive;
    };
    const std::vector<Expected> expected = {
        {{0, 2}, white, true, false}, {{1, 5}, brown, false, false}, {{3}, brown, false, true}, {{4}, brown, true, false}};
    for (size_t n = 0; n < expected.size(); ++n) {
        SCOPED_TRACE("piece " + std::to_string(n));
        const PropPiece& piece = pieces[n];
        EXPECT_EQ(piece.colour, expected[n].colour);
        EXPECT_EQ(piece.tinted, expected[n].tinted);
        EXPECT_EQ(piece.emissive, expected[n].emissive);
        size_t vertices = 0, indices = 0;
        Vec3 low(1e9f), high(-1e9f);
        for (size_t part : expected[n].parts) {
            const auto mesh = recipe.parts[part].Build();
            vertices += mesh->positions.size();
            indices += mesh->indices.size();
            for (const Vec3& p : mesh->positions) {
                low = glm::min(low, p);
                high = glm::max(high, p);
            }
        }
        EXPECT_EQ(piece.mesh->positions.size(), vertices);
        EXPECT_EQ(piece.mesh->normals.size(), vertices);
        EXPECT_EQ(piece.mesh->indices.size(), indices);
        // The triangles reach every merged part where it stands, and no further.
        const auto [drawnLow, drawnHigh] = DrawnBox(piece);
        EXPECT_LT(glm::length(drawnLow - low), 1e-5f);
        EXPECT_LT(glm::length(drawnHigh - high), 1e-5f);
    }
    // The widest part, the box 4 m out along z, sets the reach.
    EXPECT_NEAR(recipe.Footprint(), std::hypot(0.25f, 4.25f), 1e-4f);
}

}  // namespace
