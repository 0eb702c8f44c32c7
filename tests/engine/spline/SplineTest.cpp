// Splines by arc length, the follower's travel and order in the physics step, the road frame on a
// curve, projection accuracy, and the components from content.
#include "engine/spline/Spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>

#include "engine/content/ContentDatabase.h"
#include "engine/content/Template.h"
#include "engine/core/SceneObject.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplineProjector.h"
#include "engine/spline/SplineTypes.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// Checks curves addressed by a fraction of their length from 0 to 1, first as bare paths and then
// as components on scene objects. The path tests evaluate a fraction and compare position and
// frame with the known geometry, or project a point back to the fraction it came from. The
// component tests build a road with a follower or projector, run it and read the fraction and the
// transform. Vectors are compared axis by axis, so a tolerance bounds the error on each axis and
// not the distance.
void ExpectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Starts at (0, 0, radius) and passes (radius, 0, 0) after a quarter turn, clockwise seen from
// above. The first point is not repeated, so the caller has to close the path to get the last
// stretch.
std::vector<Vec3> Circle(float radius, int count) {
    std::vector<Vec3> points;
    for (int i = 0; i < count; ++i) {
        float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
        points.emplace_back(radius * std::sin(a), 0, radius * std::cos(a));
    }
    return points;
}

// 50 points of a road that winds left and right and climbs.
std::vector<Vec3> WindingRoad() {
    std::vector<Vec3> points;
    for (int i = 0; i < 50; ++i) {
        float z = static_cast<float>(i) * 4;
        // The bends swing 6 units to either side and repeat about every 79 units (2 pi / 0.08),
        // about two and a half times over the 196 units in Z.
        points.emplace_back(6 * std::sin(z * 0.08f), 0.05f * z, z);
    }
    return points;
}

TEST(SplinePathTest, StraightLineIsMeasuredByArcLength) {
    // The middle point lies at only a fifth of the length, so fractions counted by points would
    // put 0.5 at z = 4; counted by length it is z = 10.
    SplinePath path({{0, 0, 0}, {0, 0, 4}, {0, 0, 20}}, false);
    EXPECT_NEAR(path.Length(), 20, 1e-3);
    for (double f : {0.0, 0.1, 0.25, 0.5, 0.9, 1.0}) {
        SplineSample s = path.Evaluate(f);
        ExpectVec(s.position, Vec3(0, 0, static_cast<float>(20 * f)), 2e-3f);
        ExpectVec(s.forward, Vec3(0, 0, 1));
        ExpectVec(s.right, Vec3(1, 0, 0));
        ExpectVec(s.up, Vec3(0, 1, 0));
    }
    ExpectVec(path.Evaluate(-1).position, Vec3(0, 0, 0));
    ExpectVec(path.Evaluate(2).position, Vec3(0, 0, 20), 1e-3f);
}

TEST(SplinePathTest, ClosedCircleHasEvenSpacingAndAnOrthonormalFrame) {
    SplinePath path(Circle(10, 12), true);
    EXPECT_NEAR(path.Length(), 2 * std::numbers::pi * 10, 0.1);  // the curve runs just inside the circle
    ExpectVec(path.Evaluate(1).position, path.Evaluate(0).position, 1e-3f);
    // A hundredth of the way round, about 0.63 units; the later stretches of the same fraction
    // must match it within one percent.
    float step = glm::length(path.Evaluate(0.01).position - path.Evaluate(0).position);
    for (double f = 0; f < 0.99; f += 0.07) {
        SplineSample s = path.Evaluate(f);
        EXPECT_NEAR(glm::length(path.Evaluate(f + 0.01).position - s.position), step, step * 0.01);
        EXPECT_NEAR(glm::dot(s.forward, s.right), 0, 1e-4);
        EXPECT_NEAR(glm::dot(s.forward, s.up), 0, 1e-4);
        EXPECT_NEAR(glm::length(s.right), 1, 1e-4);
        ExpectVec(s.up, Vec3(0, 1, 0));  // a flat curve keeps world up
        // Clockwise seen from above: right points to the centre.
        EXPECT_GT(glm::dot(s.right, -s.position), 9.5f);
    }
}

TEST(SplinePathTest, UpStaysStableWhereTheCurveRunsVertically) {
    // Level, then straight up from (0, 5, 6) to (0, 10, 6), then levelling off. On the climb
    // forward is parallel to world up, where a frame taken from their cross product has no
    // direction to the right.
    SplinePath path({{0, 0, 0}, {0, 0, 5}, {0, 5, 6}, {0, 10, 6}, {0, 12, 10}}, false);
    Vec3 lastUp = path.Evaluate(0).up;
    for (double f = 0; f <= 1.0; f += 0.01) {
        SplineSample s = path.Evaluate(f);
        ASSERT_FALSE(std::isnan(s.up.x) || std::isnan(s.right.x)) << f;
        EXPECT_NEAR(glm::dot(s.up, s.forward), 0, 1e-3);
        // A dot product of 0.9 allows a turn of about 25 degrees between samples one percent
        // apart; a flipped up vector would give about -1.
        EXPECT_GT(glm::dot(s.up, lastUp), 0.9f) << "up flips at " << f;
        lastUp = s.up;
    }
}

TEST(SplinePathTest, ProjectionFindsTheClosestFractionWithin1e4OfTheLength) {
    SplinePath path(WindingRoad(), false);
    for (double f : {0.0, 0.003, 0.1234, 0.37, 0.5, 0.777, 0.9999, 1.0}) {
        SCOPED_TRACE(f);
        SplineSample s = path.Evaluate(f);
        EXPECT_NEAR(path.Project(s.position), f, 1e-4);
        // Beside the road, the foot of the perpendicular is the same point.
        EXPECT_NEAR(path.Project(s.position + s.right * 0.5f + s.up * 0.3f), f, 1e-4);
    }
    EXPECT_NEAR(path.Project(Vec3(0, 0, -30)), 0, 1e-6);
    EXPECT_NEAR(path.Project(Vec3(0, 0, 1000)), 1, 1e-6);
}

TEST(SplinePathTest, TooFewPointsGiveAnEmptyButSafeCurve) {
    EXPECT_EQ(SplinePath({}, false).Length(), 0);
    SplinePath one({{1, 2, 3}}, false);
    // A single point has no length, so a fraction half-way along still gives that point, and
    // projection gives 0.
    ExpectVec(one.Evaluate(0.5).position, Vec3(1, 2, 3));
    EXPECT_EQ(one.Project(Vec3(5)), 0);
}

// Writes down the follower's fraction whenever its physics step runs.
class FollowerReader : public Component {
public:
    // Has to be set before the first physics step, because OnPhysicsStep reads through it without
    // a check.
    SplineFollower* follower = nullptr;
    std::vector<double> seen;
    void OnPhysicsStep() override { seen.push_back(follower->Percent()); }
};

class SplineComponentTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterSplineTypes();
    }
    // A road along +Z of the given length, placed at `origin`, with a follower on a child.
    SplineFollower* Road(float length, Vec3 origin = Vec3(0)) {
        auto* root = SceneObject::Create("Road");
        root->GetTransform()->SetPosition(origin);
        root->AddComponent<Spline>()->SetPoints({{0, 0, 0}, {0, 0, length / 2}, {0, 0, length}});
        auto* marker = SceneObject::Create("Marker", root);
        // No spline is given to the follower; it picks up the one on its parent object.
        return marker->AddComponent<SplineFollower>();
    }
};

TEST_F(SplineComponentTest, FollowerTravelsAtItsSpeedAndStopsAtTheEnd) {
    SplineFollower* follower = Road(20, Vec3(3, 0, 0));
    follower->SetFollowSpeed(5);
    PhysicsStep(50);  // 1 s
    EXPECT_NEAR(follower->Percent(), 0.25, 1e-4);
    ExpectVec(follower->GetTransform()->Position(), Vec3(3, 0, 5), 2e-3f);
    // 5 s at speed 5 asks for 25 units with only 15 left, so the follower has to stop at exactly
    // 1.
    PhysicsStep(250);
    EXPECT_EQ(follower->Percent(), 1);
    ExpectVec(follower->GetTransform()->Position(), Vec3(3, 0, 20), 2e-3f);
    follower->SetFollowSpeed(-10);  // and back to the start, where it stops again
    PhysicsStep(150);
    EXPECT_EQ(follower->Percent(), 0);
}

TEST_F(SplineComponentTest, FollowFlagAndSetPercent) {
    SplineFollower* follower = Road(20);
    follower->SetFollowSpeed(5);
    follower->SetFollow(false);
    follower->SetPercent(0.5);
    ExpectVec(follower->GetTransform()->Position(), Vec3(0, 0, 10), 2e-3f);  // at once
    PhysicsStep(10);
    EXPECT_EQ(follower->Percent(), 0.5);
    follower->SetFollow(true);
    PhysicsStep(10);
    EXPECT_NEAR(follower->Percent(), 0.5 + 1.0 / 20, 1e-4);
    follower->SetPercent(7);
    EXPECT_EQ(follower->Percent(), 1);
}

TEST_F(SplineComponentTest, FollowerMovesBeforeThePhysicsStepCallbacksReadIt) {
    SplineFollower* follower = Road(10);
    follower->SetFollowSpeed(5);
    auto* reader = SceneObject::Create("Reader")->AddComponent<FollowerReader>();
    reader->follower = follower;
    PhysicsStep(2);
    // If the callbacks ran before the follower moved, the two readings would be 0 and 0.01
    // instead.
    ASSERT_EQ(reader->seen.size(), 2u);
    EXPECT_NEAR(reader->seen[0], 0.01, 1e-5);  // already moved by this step's 0.1 units
    EXPECT_NEAR(reader->seen[1], 0.02, 1e-5);
}

TEST_F(SplineComponentTest, RoadFrameOnACurve) {
    // A quarter turn to the right, from +Z to +X.
    auto* root = SceneObject::Create("Bend");
    std::vector<Vec3> arc;
    for (int i = 0; i <= 6; ++i) {
        float a = std::numbers::pi_v<float> / 2 * static_cast<float>(i) / 6;
        // A radius of 10 about (10, 0, 0): the seven points run from the origin to (10, 0, 10) in
        // steps of 15 degrees.
        arc.emplace_back(10 - 10 * std::cos(a), 0, 10 * std::sin(a));
    }
    root->AddComponent<Spline>()->SetPoints(arc);
    auto* follower = SceneObject::Create("Marker", root)->AddComponent<SplineFollower>();
    Transform& frame = *follower->GetTransform();
    for (double f : {0.0, 0.5, 1.0}) {
        follower->SetPercent(f);
        // The direction is measured from two positions a little apart, independently of the
        // forward vector under test. At the ends the clamp leaves a one-sided difference.
        Vec3 ahead = follower->GetSpline()->Evaluate(std::min(1.0, f + 0.001)).position -
                     follower->GetSpline()->Evaluate(std::max(0.0, f - 0.001)).position;
        ExpectVec(frame.Forward(), glm::normalize(ahead), 2e-3f);
        ExpectVec(frame.Up(), Vec3(0, 1, 0), 1e-3f);
        ExpectVec(frame.Right(), glm::cross(Vec3(0, 1, 0), frame.Forward()), 1e-3f);
    }
    // Half-way round, the centre of the turn (10, 0, 0) lies straight to the right, 10 units away.
    follower->SetPercent(0.5);
    Vec3 centre = frame.InverseTransformPoint(Vec3(10, 0, 0));
    EXPECT_NEAR(centre.x, 10, 0.05);
    EXPECT_NEAR(centre.z, 0, 0.05);
    EXPECT_NEAR(centre.y, 0, 1e-4);
}

TEST_F(SplineComponentTest, ProjectorComputesOnRequest) {
    auto* root = SceneObject::Create("Road");
    root->AddComponent<Spline>()->SetPoints(WindingRoad());
    auto* projector = root->AddComponent<SplineProjector>();
    EXPECT_FALSE(projector->ComputeNow());  // no target yet
    auto* target = SceneObject::Create("Player")->GetTransform();
    // The target stands 1.5 units beside the curve at 0.42. That is far less than the tightest
    // bend's radius of about 26 units (1 / (6 * 0.08 * 0.08)), so the nearest point of the road is
    // still the one at 0.42.
    SplineSample expected = root->GetComponent<Spline>()->Evaluate(0.42);
    target->SetPosition(expected.position + expected.right * 1.5f);
    projector->SetProjectTarget(target);
    EXPECT_EQ(projector->ResultPercent(), 0);  // nothing until asked
    ASSERT_TRUE(projector->ComputeNow());
    EXPECT_NEAR(projector->ResultPercent(), 0.42, 1e-4);
    ExpectVec(projector->Result().position, expected.position, 0.01f);
}

TEST_F(SplineComponentTest, ComponentsComeFromContentAndFindTheirSpline) {
    auto file = dataDir / "RoadPart.json";
    // The temporary stream closes at the end of the statement, so the file is complete before Load
    // reads it.
    std::ofstream(file) << R"({"template": {"name": "RoadPart", "children": [
        {"name": "Path", "position": [0, 0, 100],
         "components": [{"type": "Engine.Spline", "fields": {"points": [[0, 0, 0], [0, 0, 30]]}}]},
        {"name": "Controller", "components": [
            {"type": "Engine.SplineFollower", "fields": {"spline": "Path", "followSpeed": 6, "startPercent": 0.5}},
            {"type": "Engine.SplineProjector", "fields": {"spline": "Path"}}]}]}})";
    auto part = engine->Content().Load<Template>(file.string());
    SceneObject* instance = engine->Instantiate(*part);
    auto* follower = instance->FindChild("Controller")->GetComponent<SplineFollower>();
    ASSERT_NE(follower, nullptr);
    // Path is a sibling of the follower's object, not its parent, so it is the name in the spline
    // field that leads there.
    EXPECT_EQ(follower->GetSpline(), instance->FindChild("Path")->GetComponent<Spline>());
    // Half of 30 units past the path's own z of 100 gives 115, and the follower stands there
    // before the first physics step.
    ExpectVec(follower->GetTransform()->Position(), Vec3(0, 0, 115), 2e-3f);
    PhysicsStep(50);
    ExpectVec(follower->GetTransform()->Position(), Vec3(0, 0, 121), 2e-3f);

    std::ofstream(dataDir / "Bad.json") << R"({"template": {"name": "Bad", "components": [
        {"type": "Engine.Spline", "fields": {"closed": true}}]}})";
    try {
        engine->Content().Load<Template>((dataDir / "Bad.json").string());
        FAIL() << "a spline without points loaded";
    } catch (const ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("points"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace engine
