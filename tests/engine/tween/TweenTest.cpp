// Value tweens, loops, sequences, kills, identifiers, punch and shake on the tween engine.
#include "engine/tween/TweenEngine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistration.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/EaseNames.h"
#include "engine/tween/TransformTweens.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// An authored ease, as a hand tutorial has one.
struct EasedThing : Component {
    Ease ease = Ease::Unset;
    static void DeclareFields(FieldSet<EasedThing>& fields) { fields.Optional("ease", &EasedThing::ease); }
};

// Tests move time either by hand with Advance, which only updates the tween engine, or with Frame,
// which runs the engine's frames, time scale included.
class TweenTest : public testsupport::EngineTest {
protected:
    TweenEngine& Tweens() { return engine->Service<TweenEngine>(); }
    // A linear tween of `value` to `to` over `duration`.
    ValueTween<float>& Linear(float& value, float to, float duration) {
        // Both functions hold a reference to the caller's variable, so it has to outlive the tween
        // or the tween has to be killed first.
        auto& tween = Tweens().To<float>([&value] { return value; }, [&value](const float& v) { value = v; },
                                         to, duration);
        tween.SetEase(Ease::Linear);
        return tween;
    }
    void Advance(float seconds, int steps = 1) {
        // The scaled and the unscaled step are the same here, so tweens on either clock advance
        // alike.
        for (int i = 0; i < steps; ++i) Tweens().Update(seconds, seconds);
    }
    std::vector<std::string> trace;
};

TEST_F(TweenTest, ValueTweenWaitsItsDelayEasesAndCompletesOnce) {
    float value = 2;
    int updates = 0;
    auto& tween = Linear(value, 6, 1).SetDelay(0.5f);
    tween.OnUpdate([&] { ++updates; }).OnComplete([&] { trace.push_back("complete"); });
    TweenHandle handle(tween);
    Advance(0.25f);
    EXPECT_FLOAT_EQ(value, 2);
    EXPECT_EQ(updates, 0);
    Advance(0.5f);  // 0.25 s into the tween
    EXPECT_FLOAT_EQ(value, 3);
    Advance(0.75f);  // past the end: the end value exactly
    EXPECT_FLOAT_EQ(value, 6);
    EXPECT_EQ(trace, std::vector<std::string>{"complete"});
    EXPECT_FALSE(handle.IsActive());
    Advance(1);
    EXPECT_EQ(trace.size(), 1u);
    // One update at 0.25 s into the tween and one at its end; the delay and the time after
    // completion add none.
    EXPECT_EQ(updates, 2);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndStartValuesAreTakenWhenTheTweenFirstPlays) {
    float value = 0;
    Tweens().To<float>([&] { return value; }, [&](const float& v) { value = v; }, 10, 1).SetDelay(1);
    value = 4;  // changed during the delay: the tween starts from here
    // Half a second into the tween, where OutQuad gives 1 - 0.5 * 0.5 = 0.75: from 4 towards 10
    // that is 8.5.
    Advance(1.5f);
    EXPECT_FLOAT_EQ(value, 4 + 6 * 0.75f);
}

TEST_F(TweenTest, RelativeAndFromValues) {
    float a = 5, b = 5, c = 1;
    // The 2 is an offset here, so the tween runs from 5 to 7.
    Linear(a, 2, 1).SetRelative();
    Linear(b, 1, 1).From();  // jumps to 1 at once and goes back to 5
    EXPECT_FLOAT_EQ(b, 1);
    Linear(c, 9, 1).SetFrom(3);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(a, 6);
    EXPECT_FLOAT_EQ(b, 3);
    EXPECT_FLOAT_EQ(c, 6);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(a, 7);
    EXPECT_FLOAT_EQ(b, 5);
    EXPECT_FLOAT_EQ(c, 9);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    struct Case {
        LoopType type;
        // How many times the tween plays; -1 is endless.
        int loops;
        float at;
        float expected;
        bool active;
    };
    // A yoyo plays every second loop backwards: at 1.25 it is a quarter into its second loop and
    // so at 0.75, and after two loops it rests at 0. The endless yoyo at 5.25 is in its sixth
    // loop, also a backward one.
    const Case cases[] = {
        {LoopType::Restart, 3, 1.25f, 0.25f, true}, {LoopType::Restart, 3, 3.5f, 1, false},
        {LoopType::Yoyo, 2, 1.25f, 0.75f, true},    {LoopType::Yoyo, 2, 2.5f, 0, false},
        {LoopType::Yoyo, -1, 5.25f, 0.75f, true},   {LoopType::Restart, -1, 7.5f, 0.5f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "loops " << c.loops << " at " << c.at);
        float value = 0;
        TweenHandle handle(Linear(value, 1, 1).SetLoops(c.loops, c.type));
        // In small steps, as frames come.
        for (float t = 0; t < c.at - 1e-4f; t += 0.125f) Advance(0.125f);
        EXPECT_NEAR(value, c.expected, 1e-5);
        EXPECT_EQ(handle.IsActive(), c.active);
        // The endless tweens still refer to value, which goes out of scope at the end of this
        // round.
        Tweens().KillAll();
    }
}

TEST_F(TweenTest, SequencePlacesAppendJoinInsertIntervalsAndCallbacks) {
    float a = 0, b = 0, c = 0, d = 0, e = 0;
    auto& sequence = Tweens().NewSequence();
    // Append places a member at the end so far, and Join starts one together with the member
    // appended last. Insert takes a time from the start of the sequence; d ends well inside it, so
    // the interval still begins at 2.
    sequence
        .Append(Linear(a, 1, 1).OnComplete([&] { trace.push_back("a"); }))            // 0..1
        .Join(Linear(b, 1, 0.5f).OnComplete([&] { trace.push_back("b"); }))           // 0..0.5
        .Append(Linear(c, 1, 1).OnComplete([&] { trace.push_back("c"); }))            // 1..2
        .Insert(0.25f, Linear(d, 1, 0.5f).OnComplete([&] { trace.push_back("d"); }))  // 0.25..0.75
        .AppendInterval(0.5f)                                                         // 2..2.5
        .Join(Linear(e, 1, 0.25f))                                                    // 2..2.25
        .AppendCallback([&] { trace.push_back("callback"); })
        .OnComplete([&] { trace.push_back("sequence"); });
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.5f);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FLOAT_EQ(c, 0);
    EXPECT_FLOAT_EQ(d, 0.5f);
    Advance(1);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(c, 0.5f);
    EXPECT_FLOAT_EQ(d, 1);
    // a and d both finish in the step from 0.5 to 1.5. d ends earlier, at 0.75, yet a is called
    // first, so callbacks within one step do not follow the end times.
    EXPECT_EQ(trace, (std::vector<std::string>{"b", "a", "d"}));
    Advance(0.625f);  // at 2.125: c done, interval running and e joined to it
    EXPECT_EQ(trace.back(), "c");
    EXPECT_FLOAT_EQ(e, 0.5f);
    Advance(0.125f);
    EXPECT_FALSE(Tweens().IsTweening(TweenId()));  // an unset id matches nothing
    // Reaches 2.5, where the callback at the very end runs before the sequence's own completion.
    Advance(0.25f);
    EXPECT_EQ(trace, (std::vector<std::string>{"b", "a", "d", "c", "callback", "sequence"}));
    EXPECT_EQ(Tweens().SequenceCount(), 0);
    EXPECT_EQ(Tweens().TweenCount(), 0);
}

TEST_F(TweenTest, MembersStartFromWhereThePreviousMemberLeftTheValue) {
    // Two rotations to absolute angles, one after the other, as a wobble is built.
    auto* object = SceneObject::Create("Panel");
    Transform& t = *object->GetTransform();
    auto& sequence = Tweens().NewSequence();
    sequence.Append(TransformTweens::RotateTo(t, Vec3(0, 0, 20), 1).SetEase(Ease::Linear))
        .Append(TransformTweens::RotateTo(t, Vec3(0, 0, -10), 1).SetEase(Ease::Linear));
    // The first rotation ends at 20 and the second goes on from there, so half-way to -10 it is at
    // 5. With a start taken when the sequence was built, 0, it would be at -5.
    Advance(1.5f);
    EXPECT_NEAR(t.EulerAngles().z, 5, 1e-3);
}

TEST_F(TweenTest, NestedSequencesAndTheOuterCompletionAfterTheInner) {
    float a = 0, b = 0;
    auto& inner = Tweens().NewSequence();
    inner.Append(Linear(a, 1, 1)).OnComplete([&] { trace.push_back("inner"); });
    auto& outer = Tweens().NewSequence();
    // The inner sequence fills 0.5..1.5 and b fills 1.5..2.5.
    outer.AppendInterval(0.5f).Append(inner).Append(Linear(b, 1, 1)).OnComplete([&] {
        trace.push_back("outer");
    });
    EXPECT_FLOAT_EQ(outer.Duration(), 2.5f);
    Advance(1);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Advance(1);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(trace, std::vector<std::string>{"inner"});
    Advance(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"inner", "outer"}));
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    float a = 0, b = 0, c = 0, d = 0;
    Linear(a, 1, 1).SetId("a").OnComplete([&] { trace.push_back("a"); });
    Linear(b, 1, 1).SetId("b").OnComplete([&] { trace.push_back("b"); });
    auto& sequence = Tweens().NewSequence();
    sequence.Append(Linear(c, 1, 1).OnComplete([&] { trace.push_back("c"); }))
        .Append(Linear(d, 1, 1).OnComplete([&] { trace.push_back("d"); }))
        .SetId("seq")
        .OnComplete([&] { trace.push_back("seq"); });
    Advance(0.5f);
    EXPECT_EQ(Tweens().Kill("a"), 1);
    EXPECT_EQ(Tweens().Kill("b", true), 1);
    // Completing the sequence finishes c, half-way by now, then d, not yet started, and only then
    // the sequence itself. It counts as one kill, whatever its members.
    EXPECT_EQ(Tweens().Kill("seq", true), 1);
    EXPECT_FLOAT_EQ(a, 0.5f);  // stays where it was, no callback
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FLOAT_EQ(c, 1);
    EXPECT_FLOAT_EQ(d, 1);
    EXPECT_EQ(trace, (std::vector<std::string>{"b", "c", "d", "seq"}));
    EXPECT_EQ(Tweens().Kill("a"), 0);
    Advance(1);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(trace.size(), 4u);
}

TEST_F(TweenTest, CompletingEndlessAndYoyoTweensLandsOnAnEnd) {
    float endless = 0, yoyo = 0;
    int completions = 0;
    // An endless loop has no last value; completing it gives the end of a play, 1.
    Linear(endless, 1, 1).SetLoops(-1).OnComplete([&] { ++completions; });
    Linear(yoyo, 1, 1).SetLoops(2, LoopType::Yoyo).SetDelay(3).OnComplete([&] { ++completions; });
    Advance(0.5f);
    // The yoyo is still in its 3 s delay, but completing it skips the delay and both loops.
    EXPECT_EQ(Tweens().KillAll(true), 2);
    EXPECT_FLOAT_EQ(endless, 1);
    EXPECT_FLOAT_EQ(yoyo, 0);  // back where a yoyo of two loops ends
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, PropertyTweensReadAndWriteThroughMembers) {
    auto* object = SceneObject::Create("Panel");
    Transform& t = *object->GetTransform();
    Tweens()
        .Property<Vec3>(t, &Transform::LocalScale, &Transform::SetLocalScale, Vec3(3), 1)
        .SetEase(Ease::Linear);
    // One channel of a value, as an image's alpha is tweened.
    Tweens()
        .Property<float>(
            t, [](const Transform& x) { return x.LocalPosition().y; },
            [](Transform& x, float y) { x.SetLocalPosition(Vec3(x.LocalPosition().x, y, 0)); }, 4.0f, 1)
        .SetEase(Ease::Linear);
    // Half-way, the scale is between 1 and 3 and y between 0 and 4, so both are 2.
    Advance(0.5f);
    EXPECT_EQ(t.LocalScale(), Vec3(2));
    EXPECT_FLOAT_EQ(t.LocalPosition().y, 2);
    EXPECT_TRUE(Tweens().IsTweening(&t));  // the object is the target
}

TEST_F(TweenTest, ContentNamesEasesAndRejectsUnknownOnes) {
    RegisterType<EasedThing>("Test.EasedThing");
    auto write = [&](const char* file, const char* ease) {
        // The stream is a temporary and closes before the path is returned, so Load finds a
        // complete file.
        std::ofstream(dataDir / file) << R"({"template": {"name": "Hand", "components": [
            {"type": "Test.EasedThing", "fields": {"ease": ")"
                                      << ease << R"("}}]}})";
        return (dataDir / file).string();
    };
    auto hand = engine->Content().Load<Template>(write("Good.json", "InOutSine"));
    EXPECT_EQ(engine->Instantiate(*hand)->GetComponent<EasedThing>()->ease, Ease::InOutSine);
    EXPECT_THROW(engine->Content().Load<Template>(write("Bad.json", "Wobbly")), ContentError);
}

TEST_F(TweenTest, IdentifierQueriesByIdAndByTarget) {
    auto* object = SceneObject::Create("Collectable");
    Transform& t = *object->GetTransform();
    float value = 0;
    TransformTweens::ScaleTo(t, 0.1f, 1);  // targets the transform
    Linear(value, 1, 2).SetId(&t);         // identified by it
    // An integer id; the string "7" is a different one.
    Linear(value, 1, 2).SetId(7);
    EXPECT_TRUE(Tweens().IsTweening(&t));
    EXPECT_TRUE(Tweens().IsTweening(7));
    EXPECT_FALSE(Tweens().IsTweening("7"));
    EXPECT_FALSE(Tweens().IsTweening(object));  // the object is not its transform
    Advance(1);
    EXPECT_TRUE(Tweens().IsTweening(&t));  // the scale is done, the value tween is not
    EXPECT_EQ(Tweens().Kill(&t), 1);
    EXPECT_FALSE(Tweens().IsTweening(&t));
    EXPECT_TRUE(Tweens().IsTweening(7));
}

TEST_F(TweenTest, TweensOfADestroyedTargetDieQuietly) {
    auto* object = SceneObject::Create("Doomed");
    Transform& t = *object->GetTransform();
    auto& tween = TransformTweens::MoveTo(t, Vec3(5, 0, 0), 1);
    tween.OnComplete([&] { trace.push_back("complete"); });
    TweenHandle handle(tween);
    auto& sequence = Tweens().NewSequence();
    sequence.Append(TransformTweens::ScaleTo(t, 2, 1)).OnComplete([&] { trace.push_back("sequence"); });
    // Made now, because t must not be used once the object is destroyed.
    const TweenId id(&t);
    // One frame first, so both tweens have started when their target goes.
    Frame();
    engine->DestroyImmediate(object);
    // Two seconds at 60 frames a second, past the end of both.
    Frame(120);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_FALSE(Tweens().IsTweening(id));
    // The sequence lost its only member's target; it still ends on time.
    EXPECT_EQ(trace, std::vector<std::string>{"sequence"});
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TweenTest, ScaledTimeByDefaultUnscaledOnRequest) {
    float scaled = 0, unscaled = 0;
    Linear(scaled, 1, 1);
    Linear(unscaled, 1, 1).SetUnscaledTime();
    engine->GetTime().SetTimeScale(0);
    // Half a second passes; at a time scale of 0 only the unscaled tween notices.
    Frame(30);
    EXPECT_FLOAT_EQ(scaled, 0);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4);
    engine->GetTime().SetTimeScale(2);
    Frame(15);
    EXPECT_NEAR(scaled, 0.5f, 1e-4);
}

TEST_F(TweenTest, RotationsTakeTheShortestWay) {
    auto* object = SceneObject::Create("Spinner");
    Transform& t = *object->GetTransform();
    t.SetEulerAngles(Vec3(0, 170, 0));
    // From 170 to -170 is 20 degrees through 180, but 340 the other way.
    TransformTweens::RotateTo(t, Vec3(0, -170, 0), 1).SetEase(Ease::Linear);
    Advance(0.5f);
    EXPECT_NEAR(t.EulerAngles().y, 180, 1e-2);  // through 180, not through 0
    Advance(0.5f);
    EXPECT_NEAR(t.EulerAngles().y, 190, 1e-2);
}

TEST_F(TweenTest, PunchAndShakeSwingAndComeBackToRest) {
    auto* object = SceneObject::Create("Coin");
    Transform& t = *object->GetTransform();
    t.SetLocalScale(Vec3(1));
    t.SetLocalPosition(Vec3(3, 0, 0));
    TransformTweens::PunchScale(t, Vec3(0.5f), 0.5f, 6, 0.5f).SetEase(Ease::Linear);
    TransformTweens::ShakePosition(t, 1, Vec3(0.2f, 0.2f, 0), 20, 90, true);
    float maxScale = 1, minScale = 1, maxShake = 0;
    // The shake lasts 1 s, 60 frames; stopping one short keeps the loop inside it.
    for (int i = 0; i < 59; ++i) {
        Frame();
        maxScale = std::max(maxScale, t.LocalScale().x);
        minScale = std::min(minScale, t.LocalScale().x);
        Vec3 offset = t.LocalPosition() - Vec3(3, 0, 0);
        EXPECT_LE(std::abs(offset.x), 0.2f + 1e-5f);
        // The shake has no strength along z, so z must not move at all.
        EXPECT_FLOAT_EQ(offset.z, 0);
        maxShake = std::max(maxShake, glm::length(offset));
    }
    EXPECT_GT(maxScale, 1.3f);   // swings out towards the punch
    EXPECT_LT(minScale, 0.95f);  // and back past rest by the elasticity
    EXPECT_GT(maxShake, 0.05f);
    Frame(2);
    // Rest has to be reached exactly, since an error left here would add up over repeated punches
    // and shakes.
    EXPECT_EQ(t.LocalScale(), Vec3(1));
    EXPECT_EQ(t.LocalPosition(), Vec3(3, 0, 0));
    EXPECT_FALSE(Tweens().IsTweening(&t));
}

TEST_F(TweenTest, GrowingBeyondCapacityWorksAndWarnsOnce) {
    // Room for two tweens and one sequence; more than that still work but log a warning.
    Tweens().SetCapacity(2, 1);
    // Sized once, because the tweens refer to its elements and growing the vector would move them.
    std::vector<float> values(4, 0);
    for (auto& v : values) Linear(v, 1, 1);
    Tweens().NewSequence().AppendInterval(1);
    Tweens().NewSequence().AppendInterval(1);
    Advance(1);
    for (float v : values) EXPECT_FLOAT_EQ(v, 1);
    // The third tween and the second sequence each cross their limit and warn; the fourth tween
    // adds no second warning.
    EXPECT_EQ(
        log->Messages(LogLevel::Warning),
        (std::vector<std::string>{"Tween capacity exceeded: 3 tweens running, capacity 2; growing",
                                  "Tween capacity exceeded: 2 sequences running, capacity 1; growing"}));
}

TEST_F(TweenTest, AFinishedTweensMemoryServesTheNextAndAHandleMayOutliveItsEngine) {
    float a = 0, b = 0, c = 0;
    // These addresses are only compared later and not read through, as their tweens have ended by
    // then.
    const Tween* first = &Linear(a, 1, 0.5f);
    const Tween* sequence = &Tweens().NewSequence().AppendInterval(0.5f);
    Advance(0.5f);
    EXPECT_EQ(&Linear(b, 1, 0.5f), first);
    EXPECT_EQ(&Tweens().NewSequence().AppendInterval(0.5f), sequence);

    // The handle still holds its tween's block when the engine goes; letting go of it afterwards is safe.
    TweenHandle kept(Linear(c, 1, 1));
    host.reset();
    engine.reset();
    // The handle must answer without asking the engine, which no longer exists.
    EXPECT_FALSE(kept.IsActive());
}

TEST_F(TweenTest, CompletionCallbacksThatKillOthersDoNotMakeAKillSkipTweens) {
    std::vector<float> values(4, 0);
    int completed = 0;
    for (auto& v : values)
        Linear(v, 1, 1).SetId("wave").OnComplete([&] {
            // The first of these callbacks removes another tween while the kill of the waves is
            // still going through them, which would upset a walk that relies on list positions
            // staying put.
            ++completed;
            Tweens().Kill("other");
        });
    float other = 0;
    Linear(other, 1, 1).SetId("other");
    // Counts the four waves but not the tween that the callbacks killed.
    EXPECT_EQ(Tweens().Kill("wave", true), 4);
    EXPECT_EQ(completed, 4);
    for (float v : values) EXPECT_FLOAT_EQ(v, 1);
    EXPECT_FALSE(Tweens().IsTweening("other"));
}

TEST_F(TweenTest, CallbacksMayMakeAndKillTweens) {
    float a = 0, b = 0;
    Linear(a, 1, 1).OnComplete([&] {
        Linear(b, 1, 1).SetId("next");
        Tweens().Kill("next", true);  // made and completed inside another tween's callback
        // Starts after b was completed to 1, so it runs from 1 to 2.
        Linear(b, 2, 1).SetId("next");
    });
    Advance(1);
    // The new tween has made no progress in the update that created it.
    EXPECT_FLOAT_EQ(b, 1);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(b, 1.5f);
}

}  // namespace
}  // namespace engine
