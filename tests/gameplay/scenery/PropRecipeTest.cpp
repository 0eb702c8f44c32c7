// A prop's parts that look alike are drawn as one piece: the same colour, tint and glow merge into
// one mesh holding every such part's triangles where the part stands (none of them without area);
// any difference keeps a piece of its own.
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

// The triangles that can show: with an area, and reaching above the prop's foot.
size_t SeenTriangles(const engine::Mesh& mesh) {
    size_t count = 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec3 &a = mesh.positions[mesh.indices[i]], &b = mesh.positions[mesh.indices[i + 1]],
                   &c = mesh.positions[mesh.indices[i + 2]];
        count += glm::length(glm::cross(b - a, c - a)) > 1e-10f && std::max({a.y, b.y, c.y}) > 0 ? 1 : 0;
    }
    return count;
}

TEST(PropRecipeTest, PartsThatLookAlikeBecomeOnePieceAndEveryDifferenceKeepsItsOwn) {
    const Rgba white{1, 1, 1, 1}, brown{0.5f, 0.3f, 0.2f, 1};
    PropRecipe recipe;
    recipe.parts = {
        Part(MeshPrimitive::Box, Vec3(0, 1, 0), white, true),          // piece 0
        Part(MeshPrimitive::Cylinder, Vec3(0, 2, 0), brown, false),    // piece 1
        Part(MeshPrimitive::Sphere, Vec3(0, 5, 0), white, true),       // piece 0
        Part(MeshPrimitive::Sphere, Vec3(3, 1, 0), brown, false, true),  // glows: piece 2
        Part(MeshPrimitive::Box, Vec3(0, 1, 4), brown, true),          // tinted: piece 3
        Part(MeshPrimitive::Cone, Vec3(-2, 1, 0), brown, false),       // piece 1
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
        size_t vertices = 0, triangles = 0;
        Vec3 low(1e9f), high(-1e9f);
        for (size_t part : expected[n].parts) {
            const auto mesh = recipe.parts[part].Build();
            vertices += mesh->positions.size();
            triangles += SeenTriangles(*mesh);
            for (const Vec3& p : mesh->positions) {
                low = glm::min(low, p);
                high = glm::max(high, p);
            }
        }
        // Only the vertices its triangles use.
        EXPECT_LE(piece.mesh->positions.size(), vertices);
        EXPECT_EQ(piece.mesh->normals.size(), piece.mesh->positions.size());
        std::vector<bool> used(piece.mesh->positions.size(), false);
        for (uint32_t index : piece.mesh->indices) used.at(index) = true;
        EXPECT_EQ(std::count(used.begin(), used.end(), false), 0);
        // Every triangle that covers anything, and only those: the round parts' poles close
        // their sides into triangles of no area.
        EXPECT_EQ(piece.mesh->indices.size(), 3 * triangles);
        EXPECT_EQ(SeenTriangles(*piece.mesh), triangles);
        // The triangles reach every merged part where it stands, and no further.
        const auto [drawnLow, drawnHigh] = DrawnBox(piece);
        EXPECT_LT(glm::length(drawnLow - low), 1e-5f);
        EXPECT_LT(glm::length(drawnHigh - high), 1e-5f);
    }
    // The widest part, the box 4 m out along z, sets the reach.
    EXPECT_NEAR(recipe.Footprint(), std::hypot(0.25f, 4.25f), 1e-4f);
}

// A part half in the ground (a dune) keeps only what shows above it, up to its full height; one
// standing on the ground keeps its sides but not the face it stands on.
TEST(PropRecipeTest, WhatTheGroundHidesIsLeftOut) {
    PropRecipe recipe;
    PropPart dune = Part(MeshPrimitive::Sphere, Vec3(0, 0, 0), Rgba{1, 1, 1, 1}, true);
    dune.size = Vec3(6, 1.4f, 3.5f);
    PropPart block = Part(MeshPrimitive::Box, Vec3(4, 0.25f, 0), Rgba{0.5f, 0.5f, 0.5f, 1}, true);
    recipe.parts = {dune, block};
    const auto& pieces = recipe.Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    for (size_t n = 0; n < pieces.size(); ++n) {
        const auto built = recipe.parts[n].Build();
        EXPECT_EQ(pieces[n].mesh->indices.size(), 3 * SeenTriangles(*built));
        EXPECT_LT(pieces[n].mesh->indices.size(), built->indices.size());
        EXPECT_NEAR(DrawnBox(pieces[n]).second.y, n == 0 ? 0.7f : 0.5f, 1e-5f);
    }
    EXPECT_NEAR(DrawnBox(pieces[1]).first.y, 0, 1e-5f);  // the block's sides reach the ground
}

// The pieces seen from afar are the same pieces in the same order, their round parts cut into
// fewer sides: fewer triangles, within the fine piece's box (the renderer culls by that box).
TEST(PropRecipeTest, FarPiecesAreTheSamePiecesInFewerTrianglesWithinTheirBoxes) {
    PropRecipe recipe;
    PropPart trunk = Part(MeshPrimitive::Capsule, Vec3(0, 1.3f, 0), Rgba{1, 1, 1, 1}, true);
    trunk.size = Vec3(0.5f, 2.6f, 0.5f);
    trunk.segments = 6;
    PropPart crown = Part(MeshPrimitive::Sphere, Vec3(0, 3, 0), Rgba{0.2f, 0.6f, 0.2f, 1}, false);
    crown.size = Vec3(2, 1.6f, 2);
    PropPart block = Part(MeshPrimitive::Box, Vec3(1, 1, 0), Rgba{1, 1, 1, 1}, true);
    recipe.parts = {trunk, crown, block};
    const auto& fine = recipe.Pieces();
    const auto& far = recipe.FarPieces();
    ASSERT_EQ(far.size(), fine.size());
    for (size_t n = 0; n < fine.size(); ++n) {
        SCOPED_TRACE("piece " + std::to_string(n));
        EXPECT_EQ(far[n].colour, fine[n].colour);
        EXPECT_EQ(far[n].tinted, fine[n].tinted);
        EXPECT_LT(far[n].mesh->indices.size(), fine[n].mesh->indices.size() * 3 / 4);
        EXPECT_EQ(SeenTriangles(*far[n].mesh) * 3, far[n].mesh->indices.size());
        const auto [fineLow, fineHigh] = DrawnBox(fine[n]);
        const auto [farLow, farHigh] = DrawnBox(far[n]);
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(farLow, fineLow - 1e-5f)));
        EXPECT_TRUE(glm::all(glm::lessThanEqual(farHigh, fineHigh + 1e-5f)));
        EXPECT_NEAR(farHigh.y, fineHigh.y, 1e-5f);  // as tall
    }
}

}  // namespace
