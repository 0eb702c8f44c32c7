// Primitive and generated meshes, and the CPU morph and skinning of skinned mesh renderers.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRecipe.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/VectorExpect.h"

using engine::Mat4;
using engine::Mesh;
using engine::Vec3;

namespace {

using testsupport::ExpectNear;

TEST(MeshTest, PrimitivesAreClosedAndSized) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Vec3 extent;
    } cases[] = {
        {"box", Mesh::Box(Vec3(2, 4, 6)), {1, 2, 3}},
        {"sphere", Mesh::Sphere(1.5f), {1.5f, 1.5f, 1.5f}},
        {"capsule", Mesh::Capsule(0.5f, 3), {0.5f, 1.5f, 0.5f}},
        {"cylinder", Mesh::Cylinder(0.5f, 2), {0.5f, 1, 0.5f}},
        {"plane", Mesh::Plane(4, 8), {2, 0, 4}},
    };
    for (const auto& c : cases) {
        const Mesh& mesh = *c.mesh;
        ASSERT_EQ(mesh.indices.size() % 3, 0u) << c.name;
        ASSERT_EQ(mesh.normals.size(), mesh.positions.size()) << c.name;
        Vec3 extent(0);
        for (const Vec3& p : mesh.positions) extent = glm::max(extent, glm::abs(p));
        ExpectNear(extent, c.extent, 1e-3f);
        for (uint32_t index : mesh.indices) ASSERT_LT(index, mesh.VertexCount()) << c.name;
        // Normals point outwards: away from the centre (up for the plane).
        for (size_t v = 0; v < mesh.VertexCount(); ++v) {
            EXPECT_NEAR(glm::length(mesh.normals[v]), 1, 1e-3f) << c.name;
            if (glm::length(mesh.positions[v]) > 1e-3f) {
                EXPECT_GE(glm::dot(mesh.normals[v], mesh.positions[v]), -1e-4f) << c.name << " vertex " << v;
            }
        }
    }
}

// Small round primitives are cut into fewer sides, still the authored size and still closed with
// outward normals; a big one, or a small one that inflates to a big one, keeps the full count.
TEST(MeshTest, RecipesCutRoundPrimitivesByTheirSize) {
    using engine::MeshPrimitive;
    using engine::MeshRecipe;
    struct Case {
        MeshRecipe recipe;
        size_t fullTriangles;  // of the same primitive at full detail
        bool coarser;
    } cases[] = {
        {{MeshPrimitive::Sphere, {0.3f, 0.3f, 0.3f}}, 24 * 16 * 2, true},
        {{MeshPrimitive::Sphere, {0.1f, 2, 0.1f}}, 24 * 16 * 2, false},  // its long axis counts
        {{MeshPrimitive::Sphere, {0.2f, 0.2f, 0.2f}, 0.5f}, 24 * 16 * 2, false},
        {{MeshPrimitive::Sphere, {1, 1, 1}}, 24 * 16 * 2, false},
        {{MeshPrimitive::Capsule, {0.12f, 0.4f, 0.12f}}, 24 * 17 * 2, true},
        {{MeshPrimitive::Capsule, {0.8f, 1.6f, 0.8f}}, 24 * 17 * 2, true},
        {{MeshPrimitive::Capsule, {1, 2, 1}}, 24 * 17 * 2, false},
        {{MeshPrimitive::Cylinder, {0.07f, 1.2f, 0.07f}}, 24 * 4, true},
    };
    for (const auto& c : cases) {
        const auto mesh = c.recipe.Build();
        const size_t triangles = mesh->indices.size() / 3;
        const std::string name = std::string(engine::EnumNames<MeshPrimitive>::values[static_cast<size_t>(
                                                 c.recipe.primitive)].second) +
                                 " x " + std::to_string(c.recipe.size.x);
        if (c.coarser) {
            EXPECT_LT(triangles, c.fullTriangles) << name;
        } else {
            EXPECT_EQ(triangles, c.fullTriangles) << name;
        }
        Vec3 low(0), high(0);
        for (const Vec3& p : mesh->positions) low = glm::min(low, p), high = glm::max(high, p);
        const Vec3 size = c.recipe.primitive == MeshPrimitive::Sphere
                              ? c.recipe.size
                              : Vec3(c.recipe.size.x, c.recipe.size.y, c.recipe.size.x);
        ExpectNear(high - low, size, size.x * 0.06f);  // a coarse polygon is a little narrower across its flats
        for (size_t v = 0; v < mesh->VertexCount(); ++v)
            if (glm::length(mesh->positions[v]) > 1e-3f) {
                ASSERT_GE(glm::dot(mesh->normals[v], mesh->positions[v]), -1e-4f) << name << " vertex " << v;
            }
    }
    // Even the thinnest post stays a polygon that reads as round.
    EXPECT_EQ(MeshRecipe::RoundSegments(0.001f), MeshRecipe::kFewestSegments);
    EXPECT_EQ(MeshRecipe::RoundSegments(50), MeshRecipe::kMostSegments);
}

TEST(MeshTest, RibbonSpansTheWidthAcrossThePath) {
    const Vec3 path[] = {{0, 0, 0}, {0, 0, 10}, {10, 0, 20}};
    auto ribbon = Mesh::Ribbon(path, 4);
    ASSERT_EQ(ribbon->VertexCount(), 6u);
    EXPECT_EQ(ribbon->indices.size(), 12u);
    ExpectNear(ribbon->positions[0], Vec3(-2, 0, 0));
    ExpectNear(ribbon->positions[1], Vec3(2, 0, 0));
    for (const Vec3& n : ribbon->normals) ExpectNear(n, Vec3(0, 1, 0));
    // At the bend the strip is still 4 wide, square to the averaged direction.
    EXPECT_NEAR(glm::distance(ribbon->positions[2], ribbon->positions[3]), 4, 1e-4f);
    EXPECT_TRUE(Mesh::Ribbon(std::span<const Vec3>(path, 1), 4)->indices.empty());
}

// One triangle with an "up" blend shape, followed by two bones.
struct SkinFixture {
    Mesh mesh;
    SkinFixture() {
        mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
        mesh.indices = {0, 1, 2};
        mesh.blendShapes.push_back({"Up", {{0, 1, 0}, {0, 1, 0}, {0, 2, 0}}, {}});
    }
};

TEST(SkinningTest, BlendShapeWeightsArePercentagesAndExtrapolate) {
    SkinFixture f;
    struct Case {
        float weight;
        float expectedTopY;
    } cases[] = {{0, 1}, {50, 2}, {100, 3}, {150, 4}, {-50, 0}};
    std::vector<Vec3> positions, normals;
    for (const auto& c : cases) {
        float weights[] = {c.weight};
        engine::SkinnedMeshRenderer::MorphAndSkin(f.mesh, weights, {}, {}, positions, normals);
        EXPECT_NEAR(positions[2].y, c.expectedTopY, 1e-5f) << c.weight;
    }
}

TEST(SkinningTest, VerticesBlendTheirBonesAfterTheMorph) {
    SkinFixture f;
    std::vector<engine::BoneWeight> weights(3);
    weights[1] = {{0, 1, 0, 0}, {0.5f, 0.5f, 0, 0}};  // half and half
    weights[2] = {{1, 0, 0, 0}, {1, 0, 0, 0}};        // all bone 1
    // Bone 0 stays; bone 1 moved 10 along x and turned 90 degrees about z.
    const Mat4 skin[] = {
        Mat4(1), glm::rotate(glm::translate(Mat4(1), Vec3(10, 0, 0)), glm::radians(90.0f), Vec3(0, 0, 1))};
    float morph[] = {100};
    std::vector<Vec3> positions, normals;
    engine::SkinnedMeshRenderer::MorphAndSkin(f.mesh, morph, skin, weights, positions, normals);
    ExpectNear(positions[0], Vec3(0, 1, 0));  // morphed only
    // (1, 1, 0) half unmoved, half turned to (-1, 1, 0) and moved to (9, 1, 0).
    ExpectNear(positions[1], Vec3(5, 1, 0));
    // (0, 3, 0) turned to (-3, 0, 0), moved to (7, 0, 0).
    ExpectNear(positions[2], Vec3(7, 0, 0));
    ExpectNear(normals[2], Vec3(0, 0, -1));
}

class SkinnedRendererTest : public testsupport::EngineTest {};

TEST_F(SkinnedRendererTest, MeshFollowsItsBoneFromTheBindPose) {
    auto* object = engine::SceneObject::Create("Body");
    object->GetTransform()->SetPosition(Vec3(0, 2, 0));
    auto* bone = engine::SceneObject::Create("Bone", object)->GetTransform();
    auto* renderer = object->AddComponent<engine::SkinnedMeshRenderer>();
    renderer->SetMesh(Mesh::Box(Vec3(1)));
    renderer->SetBones({bone});
    renderer->Deform();
    ExpectNear(renderer->DeformedPositions()[0], Vec3(-0.5f, 1.5f, 0.5f));
    bone->SetLocalPosition(Vec3(3, 0, 0));
    renderer->Deform();
    ExpectNear(renderer->DeformedPositions()[0], Vec3(2.5f, 1.5f, 0.5f));

    renderer->SetBlendShapeWeight(0, 50);  // the box has no blend shapes
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "SkinnedMeshRenderer on Body: no blend shape 0"));
}

}  // namespace
