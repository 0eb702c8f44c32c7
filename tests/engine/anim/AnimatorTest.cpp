// The animator: poses written into bones and animatable properties, transitions driven by bools,
// triggers and exit times, cross-fades, update modes, and bad controllers.
#include "tests/engine/anim/AnimationFixture.h"

using animtest::AnimationTest;
using engine::Animator;
using engine::AnimatorUpdateMode;
using engine::Vec3;

namespace {

// Plays small controllers on a Rig / Body / Arm hierarchy and reads the result from the arm's
// position and the fader's alpha. SetUp writes three constant poses and one controller joining
// them; tests that need other motion write their own files. The usual path is to set a parameter,
// run frames, then read state and pose, because transitions and poses take effect during a frame.
// Frames last 1/60 s, which the frame counts and expected values rely on.
class AnimatorTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        // Each clip holds its own pair of x and alpha, (0, 1), (10, 0.5) and (20, 0), so the pose
        // shows which state is playing.
        Pose("anim/Idle.json", 0, 1);
        Pose("anim/Run.json", 10, 0.5f);
        Pose("anim/Jump.json", 20, 0, 0.5f, false);
        // Idle is the default but listed second, so taking the first state would be noticed. The
        // transition to Jump has no "from" and can start from any state. Only Run to Idle has a
        // duration, so the other switches are immediate.
        Write("anim/Body.json", R"({"type": "Engine.AnimatorController", "fields": {
            "parameters": [{"name": "Run", "type": "Bool"}, {"name": "Jump", "type": "Trigger"},
                           {"name": "Speed", "type": "Float", "default": 1.5}, {"name": "Lives", "type": "Int", "default": 3}],
            "defaultState": "Idle",
            "states": [{"name": "Run", "clip": "anim/Run.json"}, {"name": "Idle", "clip": "anim/Idle.json"},
                       {"name": "Jump", "clip": "anim/Jump.json"}],
            "transitions": [
                {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Run", "mode": "If"}]},
                {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Run", "mode": "IfNot"}], "duration": 0.5},
                {"to": "Jump", "conditions": [{"parameter": "Jump"}]},
                {"from": "Jump", "to": "Run", "hasExitTime": true, "exitTime": 1}]}})");
    }
};

TEST_F(AnimatorTest, BoolsAndTriggersDriveTheTransitionsAndThePoseReachesTheBones) {
    Animator* animator = Rig("anim/Body.json");
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Idle") << "the default state, not the first";
    EXPECT_EQ(arm->LocalPosition(), Vec3(0));
    EXPECT_FLOAT_EQ(fader->alpha, 1);

    animator->SetBool("Run", true);
    EXPECT_TRUE(animator->GetBool("Run"));
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    // With no duration, the switch and the full Run pose arrive in the same frame.
    EXPECT_EQ(arm->LocalPosition(), Vec3(10, 0, 0));
    EXPECT_FLOAT_EQ(fader->alpha, 0.5f);

    animator->SetTrigger("Jump");
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Jump");
    EXPECT_EQ(arm->LocalPosition(), Vec3(20, 0, 0));
    // The trigger was used up: after the half-second jump the exit time leads back to Run, and
    // the jump does not start again.
    Frame(31);
    // 31 frames are just over the 0.5 s of the jump clip, and an exit time of 1 means its whole
    // length.
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    Frame(5);
    EXPECT_EQ(animator->CurrentStateName(), "Run");

    // A reset trigger does nothing.
    animator->SetTrigger("Jump");
    // No frame runs between setting and resetting, so the trigger is withdrawn before a transition
    // can use it.
    animator->ResetTrigger("Jump");
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Run");
}

TEST_F(AnimatorTest, ACrossFadeBlendsThePosesOverItsDuration) {
    Animator* animator = Rig("anim/Body.json");
    animator->SetBool("Run", true);
    // Run has to be the current state before the bool is cleared, or there would be nothing to
    // fade from.
    Frame(2);
    animator->SetBool("Run", false);
    Frame(15);  // a quarter second into the half-second fade from Run to Idle
    EXPECT_TRUE(animator->IsInTransition());
    // Halfway through the fade, x lies between 10 and 0 at 5, and alpha between 0.5 and 1 at 0.75.
    EXPECT_NEAR(arm->LocalPosition().x, 5, 1e-3f);
    EXPECT_NEAR(fader->alpha, 0.75f, 1e-4f);
    Frame(15);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // An exact comparison: once the fade is over, nothing of the Run pose may remain in the mix.
    EXPECT_EQ(arm->LocalPosition(), Vec3(0));
}

TEST_F(AnimatorTest, ParametersResetToTheControllersDefaults) {
    Animator* animator = Rig("anim/Body.json");
    // The defaults can be read before the first frame.
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.5f);
    EXPECT_EQ(animator->GetInteger("Lives"), 3);
    animator->SetFloat("Speed", 4);
    animator->SetInteger("Lives", 1);
    animator->SetBool("Run", true);
    // Lets the animator enter Run, so the reset has a state to put back as well as parameters.
    Frame();
    animator->ResetToDefaults();
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.5f);
    EXPECT_EQ(animator->GetInteger("Lives"), 3);
    EXPECT_FALSE(animator->GetBool("Run"));
    // Holds right after the reset, with no frame in between.
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, UnknownParametersWarnAndReadAsFalse) {
    Animator* animator = Rig("anim/Body.json");
    animator->SetBool("Fly", true);
    EXPECT_FALSE(animator->GetBool("Jump")) << "a trigger is not a bool";
    // Exactly these two messages in call order. A wrong name and a wrong parameter type are
    // reported alike, and neither call throws.
    EXPECT_THAT(log->Messages(engine::LogLevel::Warning),
                testing::ElementsAre("SetBool on 'Rig': the controller has no bool parameter 'Fly'",
                                     "GetBool on 'Rig': the controller has no bool parameter 'Jump'"));
}

TEST_F(AnimatorTest, SpeedAndUpdateModeDecideHowFarTheAnimatorAdvances) {
    // The arm moves one unit per second of clip time, so its x can be read as the time played.
    Write("anim/Ramp.json", R"({"type": "Engine.AnimationClip", "fields": {"length": 100,
        "positionCurves": [{"path": "Body/Arm", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 100, "value": [100, 0, 0]}]}]}})");
    // No default state is named here; the only state plays.
    Write("anim/Ramp.ctrl.json", R"({"type": "Engine.AnimatorController", "fields": {
        "states": [{"name": "Ramp", "clip": "anim/Ramp.json", "speed": 2}]}})");
    Animator* animator = Rig("anim/Ramp.ctrl.json");
    animator->SetSpeed(0.5f);
    Frame(3);  // 0.05 s of frames; 2 physics steps of 0.02 s
    // 3 / 60 s * 2 * 0.5 = 0.05.
    EXPECT_NEAR(arm->LocalPosition().x, 0.05f, 1e-5f) << "state speed 2 times animator speed 0.5";
    // From here the animator advances by whole physics steps instead of frame times.
    animator->SetUpdateMode(AnimatorUpdateMode::Physics);
    animator->SetSpeed(1);
    Frame(3);  // 0.1 s: steps at 0.06, 0.08, 0.10
    // The steps at 0.02 and 0.04 fell in the first three frames, leaving three for these. Each
    // adds 0.02 * 2 = 0.04, so x ends at 0.05 + 0.12 = 0.17.
    EXPECT_NEAR(arm->LocalPosition().x, 0.05f + 3 * 0.02f * 2, 1e-5f);
}

TEST_F(AnimatorTest, BadControllersFailAtLoadWithTheLocation) {
    // Each fragment breaks one rule, and the expected text starts with the JSON path of the
    // culprit, with indices counted from 0. A missing clip file is reported at the state that
    // names it.
    struct Case {
        const char* fields;
        const char* problem;
    } cases[] = {
        {R"("states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}])",
         "/fields/transitions/0/to: no state named 'B' in this controller"},
        {R"("states": [{"name": "A"}], "defaultState": "Z")", "/fields/defaultState: no state named 'Z'"},
        {R"("states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": [{"parameter": "Go"}]}])",
         "/fields/transitions/0/conditions/0/parameter: no parameter named 'Go'"},
        {R"("parameters": [{"name": "Speed", "type": "Float"}], "states": [{"name": "A"}],
            "transitions": [{"to": "A", "conditions": [{"parameter": "Speed", "mode": "If"}]}])",
         "/fields/transitions/0/conditions/0/mode: parameter 'Speed' takes the modes Greater or Less"},
        {R"("parameters": [{"name": "Run", "type": "Bool", "default": "yes"}], "states": [{"name": "A"}])",
         "/fields/parameters/0/default: expected true, false or a number"},
        {R"("states": [{"name": "A"}, {"name": "A"}])", "/fields/states/1/name: a second state named 'A'"},
        {R"("states": [])", "/fields/states: a controller needs at least one state"},
        {R"("states": [{"name": "A", "clip": "anim/Missing.json"}])", "/fields/states/0/clip"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        std::string path = "anim/Bad" + std::to_string(n++) + ".json";
        // The fragment becomes the inside of "fields", so a case lists only what matters to its
        // fault.
        Write(path, std::string(R"({"type": "Engine.AnimatorController", "fields": {)") + c.fields + "}}");
        try {
            engine->Content().Load<engine::AnimatorController>(path);
            ADD_FAILURE() << "no error";
        } catch (const engine::ContentError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(c.problem));
        }
    }
}

TEST_F(AnimatorTest, MissingBonesAndPropertiesAreWarnedAboutAndTheRestStillPlays) {
    // The stray path comes before the good one, so the arm only reaches 7 if the animator carries
    // on after a curve it cannot bind.
    Write("anim/Stray.json", R"({"type": "Engine.AnimationClip", "fields": {
        "positionCurves": [{"path": "Tail", "keys": [{"time": 0, "value": [1, 0, 0]}]},
                           {"path": "Body/Arm", "keys": [{"time": 0, "value": [7, 0, 0]}]}],
        "floatCurves": [{"path": "Body", "component": "Tests.Fader", "property": "beta", "keys": [{"time": 0, "value": 1}]}]}})");
    Write("anim/Stray.ctrl.json", R"({"type": "Engine.AnimatorController", "fields": {
        "states": [{"name": "A", "clip": "anim/Stray.json"}]}})");
    Rig("anim/Stray.ctrl.json");
    Frame();
    EXPECT_EQ(arm->LocalPosition(), Vec3(7, 0, 0));
    // One message for each target not found: the missing object, then the property that was never
    // registered for the fader.
    EXPECT_THAT(log->Messages(engine::LogLevel::Warning),
                testing::ElementsAre("Animator on 'Rig': no object at 'Tail' below it to animate",
                                     "Animator on 'Rig': 'Body' has no animatable Tests.Fader.beta"));
}

// Destroys its victim when its animated `fire` property is set.
class Killer : public engine::Component {
public:
    // The setter tests this before use, because the pose can be applied again after the victim has
    // gone.
    engine::Ref<engine::SceneObject> victim;
};

TEST_F(AnimatorTest, AnAnimatorDestroyedDuringThePassIsSkipped) {
    // Destroys at once rather than at the end of the frame, so the other animator disappears while
    // the updater is still in its pass.
    engine::AnimatableProperties::Register<Killer>("fire", [](Killer& killer, float) {
        if (killer.victim) engine::DestroyImmediate(killer.victim.Get());
    });
    engine::RegisterType<Killer>("Tests.Killer");
    Write("anim/Kill.json", R"({"type": "Engine.AnimationClip", "fields": {
        "floatCurves": [{"component": "Tests.Killer", "property": "fire", "keys": [{"time": 0, "value": 1}]}]}})");
    Write("anim/Kill.ctrl.json", R"({"type": "Engine.AnimatorController", "fields": {
        "states": [{"name": "A", "clip": "anim/Kill.json"}]}})");
    Animator* first = Rig("anim/Kill.ctrl.json");
    // Rig() overwrites the fixture's fader and arm, which now belong to the rig about to be
    // destroyed; do not read them after the frames below.
    Animator* second = Rig("anim/Body.json");
    first->GetSceneObject()->AddComponent<Killer>()->victim = second->GetSceneObject();
    // Rig() set the controller before the Killer existed, so the "fire" curve found no component
    // then. Without this call nothing would be destroyed.
    first->Rebind();  // the killer came after the animator
    Frame(2);
    // Only the first animator is still registered, so the destroyed one has left the updater's
    // list.
    EXPECT_EQ(engine->Service<engine::AnimatorUpdater>().Count(), 1u);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
