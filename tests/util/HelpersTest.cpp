// Vector, number, colour, string and list helpers, transform snapshots and the debug arc.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include <fstream>

#include "engine/content/ContentDatabase.h"
#include "engine/content/Template.h"
#include "engine/core/DebugLines.h"
#include "engine/core/SceneObject.h"
#include "engine/pool/ObjectPools.h"
#include "tests/support/EngineFixture.h"
#include "util/CircularList.h"
#include "util/ColorExtentions.h"
#include "util/FloatExtentions.h"
#include "util/ListExtentions.h"
#include "util/StringExtentions.h"
#include "util/TolvarGizmos.h"
#include "util/TransformExtentions.h"
#include "util/Vector2Extentions.h"
#include "util/Vector3Extentions.h"

using namespace TolvarGames::Utilities;
using engine::Vec2;
using engine::Vec3;
using testing::ElementsAre;

namespace {

// The rows cover a descending range, an ascending one and a range of a single point. Both ends
// count as inside, so {2, 2} still contains 2.
TEST(HelpersTest, IsInBetweenIncludesBothEndsWhateverTheOrder) {
    const struct {
        Vec2 range;
        float value;
        bool inside;
    } table[] = {{{3, 1}, 1, true}, {{3, 1}, 3, true},      {{3, 1}, 0.5f, false},
                 {{1, 3}, 2, true}, {{1, 3}, 3.01f, false}, {{2, 2}, 2, true}};
    for (const auto& row : table)
        EXPECT_EQ(Vector2Extentions::IsInBetween(row.range, row.value), row.inside)
            << row.range.x << ".." << row.range.y << " " << row.value;
    // The smaller value is found even when it is stored second.
    EXPECT_EQ(Vector2Extentions::GetMin({3, 1}), 1);
    EXPECT_EQ(Vector2Extentions::GetMax({3, 1}), 3);
}

// In the XZ forms the second component of the 2D vector stands for z: (1, 2) becomes (1, 0, 2),
// and (1, 2, 3) goes back to (1, 3).
TEST(HelpersTest, VectorSwizzles) {
    EXPECT_EQ(Vector2Extentions::GetVector3AsXY({1, 2}), Vec3(1, 2, 0));
    EXPECT_EQ(Vector2Extentions::GetVector3AsXZ({1, 2}), Vec3(1, 0, 2));
    const Vec3 v(1, 2, 3);
    EXPECT_EQ(Vector3Extentions::GetVector2AsXY(v), Vec2(1, 2));
    EXPECT_EQ(Vector3Extentions::GetVector2AsXZ(v), Vec2(1, 3));
    EXPECT_EQ(Vector3Extentions::ZeroX(v), Vec3(0, 2, 3));
    EXPECT_EQ(Vector3Extentions::ZeroY(v), Vec3(1, 0, 3));
    EXPECT_EQ(Vector3Extentions::ZeroZ(v), Vec3(1, 2, 0));
    // Alpha is replaced and the colour channels stay as they were.
    EXPECT_EQ(ColorExtentions::SetAlpha({0.1f, 0.2f, 0.3f, 1}, 0.25f),
              (engine::Rgba{0.1f, 0.2f, 0.3f, 0.25f}));
}

TEST(HelpersTest, LerpClampsTheFractionAndKeepsDoublePrecision) {
    // 1.5 is treated as 1 and -1 as 0. The last row checks precision: 1e15 + 0.25 * 4 is 1e15 + 1,
    // while neighbouring floats near 1e15 are about 67 million apart, so going through float would
    // lose the result.
    const struct {
        float value;
        double start, end, result;
    } table[] = {{1.5f, 10, 20, 20}, {-1, 10, 20, 10}, {0.5f, 10, 20, 15}, {0.25f, 1e15, 1e15 + 4, 1e15 + 1}};
    for (const auto& row : table) EXPECT_EQ(FloatExtentions::Lerp(row.value, row.start, row.end), row.result);
}

// A name without a dot comes back whole, and with several dots the last one decides.
TEST(HelpersTest, GetLastTypeIsTheTextAfterTheLastDot) {
    const std::pair<const char*, const char*> table[] = {{"A.B.C", "C"},
                                                         {"ABC", "ABC"},
                                                         {"A.B.", ""},
                                                         {"", ""},
                                                         {"TolvarGames.Levels.LevelSystem", "LevelSystem"}};
    for (const auto& [full, last] : table) EXPECT_EQ(StringExtentions::GetLastType(full), last) << full;
}

TEST(HelpersTest, CircularListNeighboursWrapAtBothEnds) {
    CircularList<char> abc{'a', 'b', 'c'};
    // Index 0 looks back to the last element and index 2 looks forward to the first; the middle
    // row needs no wrapping.
    const struct {
        size_t i;
        char back, front;
    } table[] = {{0, 'c', 'b'}, {1, 'a', 'c'}, {2, 'b', 'a'}};
    for (const auto& row : table) {
        EXPECT_EQ(abc.GetBack(row.i), row.back) << row.i;
        EXPECT_EQ(abc.GetFront(row.i), row.front) << row.i;
    }
    // With one element both directions wrap onto the element itself.
    CircularList<char> one{'x'};
    EXPECT_EQ(one.GetBack(0), 'x');
    EXPECT_EQ(one.GetFront(0), 'x');
}

TEST(HelpersTest, GetRandomWithExclusionsPicksOnlyTheRemainingAndReportsItsPositionAmongThem) {
    const std::vector<char> abc{'a', 'b', 'c'};
    // The choice is random, so it is repeated; a single draw could miss an excluded element by
    // luck.
    for (int i = 0; i < 20; ++i) {
        std::optional<int> index;
        EXPECT_EQ(ListExtentions::GetRandom(abc, {0, 2}, index), 'b');
        // The reported position counts among the elements left after the exclusions: b is at 1 in
        // the full list but at 0 once a and c are out.
        EXPECT_EQ(index, 0);
        EXPECT_NE(ListExtentions::GetRandom(abc, std::vector<int>{1}), 'b');
    }
    std::set<char> seen;
    // Without exclusions the reported index fits the full list. With even odds, the chance that
    // one of three elements is missed in 200 draws is below 1e-34, so the check on the set is
    // stable.
    for (int i = 0; i < 200; ++i) {
        std::optional<int> index;
        char picked = ListExtentions::GetRandom(abc, index);
        EXPECT_EQ(abc[*index], picked);
        seen.insert(picked);
    }
    EXPECT_EQ(seen.size(), 3u) << "every index is reachable";
}

// Small element type with its own Clone, which returns a new shared object holding the same wool.
// That makes a shared pointer and a copied element easy to tell apart.
struct Sheep {
    int wool = 0;
    std::shared_ptr<Sheep> Clone() const { return std::make_shared<Sheep>(*this); }
};

TEST(HelpersTest, CloneSharesTheElementsAndDeepCloneCopiesThem) {
    std::vector<std::shared_ptr<Sheep>> flock{std::make_shared<Sheep>(Sheep{1}),
                                              std::make_shared<Sheep>(Sheep{2})};
    // A new list with the same pointers: growing it leaves flock at two, yet both lists refer to
    // the same sheep.
    auto shallow = ListExtentions::Clone(flock);
    shallow.push_back(std::make_shared<Sheep>());
    EXPECT_EQ(flock.size(), 2u);
    EXPECT_EQ(shallow[0], flock[0]);
    // The clone allocates room for just its two elements, with no spare capacity.
    EXPECT_EQ(ListExtentions::Clone(flock).capacity(), 2u);

    auto deep = ListExtentions::DeepClone(flock);
    ASSERT_EQ(deep.size(), 2u);
    EXPECT_NE(deep[0], flock[0]);
    EXPECT_EQ(deep[1]->wool, 2);
    // Changing the deep copy and reading the source proves the sheep were copied, not just the
    // list.
    deep[0]->wool = 9;
    EXPECT_EQ(flock[0]->wool, 1);
}

class TransformHelpersTest : public testsupport::EngineTest {};

// The parent moves, turns and scales, so local and world values differ and a mix-up between them
// shows.
TEST_F(TransformHelpersTest, LocalSnapshotsCombineLocalValuesWithWorldAxes) {
    auto* parent = engine::SceneObject::Create("Parent");
    parent->GetTransform()->SetLocalPosition({10, 0, 0});
    parent->GetTransform()->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    parent->GetTransform()->SetLocalScale({2, 2, 2});
    auto* child = engine::SceneObject::Create("Child", parent);
    child->GetTransform()->SetLocalPosition({0, 0, 1});
    const engine::Transform& t = *child->GetTransform();

    auto local = TransformExtentions::GetLocalTransformDataWithDirection(t);
    EXPECT_EQ(local.GetTransformData().Position(), Vec3(0, 0, 1));
    EXPECT_NEAR(local.GetRay().direction.x, 1, 1e-5);  // the world forward: the parent turned +z to +x
    EXPECT_EQ(local.GetRay().origin, Vec3(0, 0, 1));

    auto world = TransformExtentions::GetTransformDataWithDirectionAndLossyScale(t);
    // Worked out from the parent: (0, 0, 1) scaled by 2 is (0, 0, 2), turned 90 degrees about y it
    // is (2, 0, 0), and moved by 10 it is (12, 0, 0).
    EXPECT_NEAR(world.GetTransformData().Position().x, 12, 1e-5);
    // The child's own scale is 1; the 2 comes from the parent, which the local snapshot below
    // leaves out.
    EXPECT_NEAR(world.GetTransformData().Scale().x, 2, 1e-5);
    EXPECT_EQ(TransformExtentions::GetTransformData(t).Scale(), Vec3(1, 1, 1)) << "local scale";

    auto axes = TransformExtentions::GetLocalTransformDataWithDirections(t);
    // The same turn that takes +z to +x takes +x to -z, while the y axis stays put.
    EXPECT_NEAR(axes.Right().z, -1, 1e-5);
    EXPECT_NEAR(axes.Up().y, 1, 1e-5);
}

TEST_F(TransformHelpersTest, DrawWireArcDrawsTheCentreLineTheStepsAndTheLineBackInRed) {
    auto& lines = engine->Service<engine::DebugLines>();
    TolvarGizmos::DrawRay({0, 0, 0}, {1, 0, 0}, 2, {0, 1, 0, 1});
    ASSERT_EQ(lines.Lines().size(), 1u);
    EXPECT_EQ(lines.Lines()[0].to, Vec3(2, 0, 0));
    // Drawn lines add up in the service, so the ray has to go before the arc's lines are counted.
    lines.Clear();

    TolvarGizmos::DrawWireArc({0, 1, 0}, {0, 0, 1}, 90, 1, 4);  // facing +z: from 45 to 135 degrees
    const auto& drawn = lines.Lines();
    // An assertion that stops the test, because the checks below index up to element 5.
    ASSERT_EQ(drawn.size(), 6u) << "out, four arc segments of 22.5 degrees, back";
    EXPECT_EQ(drawn[0].from, Vec3(0, 1, 0));
    EXPECT_NEAR(drawn[0].to.x, std::cos(glm::radians(45.0f)), 1e-5);
    EXPECT_NEAR(drawn[0].to.z, std::sin(glm::radians(45.0f)), 1e-5);
    // Segment i ends at 45 + 22.5 * i degrees, from 67.5 up to 135, and begins exactly where the
    // one before ended.
    for (size_t i = 1; i <= 4; ++i) {
        const float angle = glm::radians(45.0f + 22.5f * i);
        EXPECT_NEAR(drawn[i].to.x, std::cos(angle), 1e-5) << i;
        EXPECT_EQ(drawn[i].from, drawn[i - 1].to);
    }
    EXPECT_EQ(drawn[5].to, Vec3(0, 1, 0));
    for (const auto& line : drawn) EXPECT_EQ(line.colour, (engine::Rgba{1, 0, 0, 1}));
    // Angles run from +x towards +z, so -z gives -90; the position (5, 0, 5) doesn't change the
    // result.
    EXPECT_NEAR(TolvarGizmos::GetAnglesFromDir({5, 0, 5}, {0, 0, -1}), -90, 1e-4);
}

}  // namespace

namespace {

class DespawnCachedListTest : public testsupport::EngineTest {};

TEST_F(DespawnCachedListTest, ReturnsEveryInstanceToItsPoolInOrderAndEmptiesTheList) {
    // Writes a minimal template with just a name, which is enough for the pool to spawn from.
    std::ofstream(dataDir / "Coin.json") << R"({"template": {"name": "Coin"}})";
    auto coin = engine->Content().Load<engine::Template>((dataDir / "Coin.json").string());
    auto& pools = engine->Service<engine::ObjectPools>();
    std::vector<engine::Transform*> spawned;
    for (int i = 0; i < 3; ++i) spawned.push_back(pools.Spawn(coin)->GetTransform());
    // The objects are remembered separately, because DespawnCachedList empties the list of
    // transforms passed to it.
    std::vector<engine::SceneObject*> objects;
    for (auto* transform : spawned) objects.push_back(transform->GetSceneObject());
    TolvarGames::Utilities::ListExtentions::DespawnCachedList(spawned);
    EXPECT_TRUE(spawned.empty());
    EXPECT_EQ(pools.SpawnedCount(), 0u);
    // All three instances have to wait in the pool of the template they came from, not merely be
    // inactive.
    EXPECT_EQ(pools.IdleCount(*coin), 3u);
    EXPECT_FALSE(objects[0]->ActiveInHierarchy()) << "despawned at once, not after a delay";
    // The next spawn reuses one of them.
    EXPECT_THAT(objects, testing::Contains(pools.Spawn(coin)));
}

}  // namespace
