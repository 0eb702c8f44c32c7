// Clip curves from content: sampling between keys, interpolation, looping, and bad files.
#include "tests/engine/anim/AnimationFixture.h"

using animtest::AnimationTest;
using engine::AnimationClip;
using engine::Vec3;

namespace {

// Writes clip files as JSON, loads them through the content database and checks the curves'
// values, the mapping of play time to clip time, and the errors for bad files. Sampling is tested
// on the curves directly, without an animator. The looping test builds its clip in code, since
// ClipTime() needs only the length and the loop flag.
TEST_F(AnimationTest, ClipsSampleBetweenKeysLinearlyOrSmoothly) {
    // A key's interpolation shapes the stretch that follows it: "Smooth" at time 1 applies from 1
    // to 2, while 0 to 1 stays linear.
    Write("anim/Wave.json", R"({"type": "Engine.AnimationClip", "fields": {
        "positionCurves": [{"path": "Arm", "keys": [
            {"time": 0, "value": [0, 0, 0]},
            {"time": 1, "value": [10, 0, 0], "interpolation": "Smooth"},
            {"time": 2, "value": [20, 4, 0]}]}],
        "rotationCurves": [{"path": "Arm", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 90, 0]}]}],
        "floatCurves": [{"component": "Tests.Fader", "property": "alpha", "keys": [{"time": 0.5, "value": 1}]}]}})");
    auto clip = engine->Content().Load<AnimationClip>("anim/Wave.json");
    EXPECT_FLOAT_EQ(clip->Length(), 2) << "without a length, the last key's time";
    const auto& position = clip->positionCurves[0];
    // At 1.25 the smooth weight 0.15625 gives x = 10 + 10 * 0.15625 = 11.5625 and y = 4 * 0.15625
    // = 0.625. At 1.5 the weight is exactly one half.
    struct Case {
        float time;
        Vec3 expected;
    } cases[] = {
        {-1, Vec3(0)},                       // before the first key: the first value
        {0.25f, Vec3(2.5f, 0, 0)},           // linear
        {1.0f, Vec3(10, 0, 0)},              // on a key
        {1.25f, Vec3(11.5625f, 0.625f, 0)},  // smooth: 3u^2 - 2u^3 at u = 0.25 is 0.15625
        {1.5f, Vec3(15, 2, 0)},
        {9, Vec3(20, 4, 0)},  // after the last key: the last value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        Vec3 value = position.Sample(c.time);
        EXPECT_NEAR(value.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(value.y, c.expected.y, 1e-5f);
    }
    engine::Quat halfway = clip->rotationCurves[0].Sample(1);
    // A quaternion and its negative are the same rotation, so the size of the dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(halfway, engine::EulerToQuat(Vec3(0, 45, 0)))), 1, 1e-6f);
    EXPECT_FLOAT_EQ(clip->floatCurves[0].Sample(0), 1) << "a single key holds its value";
}

TEST_F(AnimationTest, LoopingClipsWrapAndOthersHoldTheirEnds) {
    AnimationClip clip;
    clip.length = 2;
    clip.loop = true;
    EXPECT_FLOAT_EQ(clip.ClipTime(2.5f), 0.5f);
    // Two full rounds of 2 s land on the start, not the end: a looping clip never reports its own
    // length as the time.
    EXPECT_FLOAT_EQ(clip.ClipTime(4.0f), 0.0f);
    clip.loop = false;
    // Without looping the time is clamped to the range from 0 to the length.
    EXPECT_FLOAT_EQ(clip.ClipTime(2.5f), 2.0f);
    EXPECT_FLOAT_EQ(clip.ClipTime(-1.0f), 0.0f);
}

TEST_F(AnimationTest, BadClipFilesFailAtLoadWithTheLocation) {
    struct Case {
        const char* fields;
        const char* problem;
    } cases[] = {
        {R"("positionCurves": [{"keys": [{"time": 0, "value": [1, 2]}]}])",
         "/fields/positionCurves/0/keys/0/value"},
        {R"("floatCurves": [{"component": "Tests.Nothing", "property": "alpha", "keys": []}])",
         "unknown type 'Tests.Nothing'"},
        {R"("rotationCurves": [{"keys": [{"value": [0, 0, 0]}]}])", "missing field 'time'"},
        {R"("positionCurves": [{"keys": [{"time": 0, "value": [0, 0, 0], "interpolation": "Cubic"}]}])",
         "expected one of Linear, Smooth"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // Each case gets its own file name, so no load can pick up the content of an earlier case.
        std::string path = "anim/Bad" + std::to_string(n++) + ".json";
        Write(path, std::string(R"({"type": "Engine.AnimationClip", "fields": {)") + c.fields + "}}");
        try {
            engine->Content().Load<AnimationClip>(path);
            // Reached only when the load accepts the bad file. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const engine::ContentError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(c.problem));
        }
    }
}

}  // namespace
