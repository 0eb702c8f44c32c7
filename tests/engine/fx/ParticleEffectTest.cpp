// Particle effects simulated headless: emission by bursts and rate, lifetime, motion, spread, space,
// seeds, size and colour over lifetime, play / stop / clear, object pools, and authored values
// checked at load (the game's own WinFX and Lava templates among them).
#include "engine/fx/ParticleEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentError.h"
#include "engine/content/EngineTypes.h"
#include "engine/content/Template.h"
#include "engine/pool/ObjectPools.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// Runs particle effects frame by frame without a window and compares counts, positions and colours
// with values worked out by hand. Make builds an effect in code and sets its fields directly,
// while WriteTemplate puts JSON in a file and loads it, which is where values out of range are
// refused. A frame is 1/60 s, so 45 frames are 0.75 s. Particles are born at the end of a frame's
// update and age from the next, so 30 frames of flight take 31 calls. The second fixture reads the
// game's own content instead.
class ParticleEffectTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterEngineTypes();
    }
    // An effect at the origin with no gravity, lifetime 10 and speed 1 straight up, set up by `edit`
    // and then played.
    ParticleEffect& Make(const std::function<void(ParticleEffect&)>& edit, const Vec3& at = Vec3(0)) {
        SceneObject* object = SceneObject::Create("Fx");
        object->GetTransform()->SetLocalPosition(at);
        auto* effect = object->AddComponent<ParticleEffect>();
        // Rate and cone start at zero, so a test gets just the particles its edit asks for, flying
        // straight up. A lifetime of 10 s outlasts the tests that keep it.
        effect->emission.rate = 0;
        effect->shape.coneAngle = 0;
        effect->particles.lifetime = 10;
        effect->particles.speed = 1;
        edit(*effect);
        // The edit may change the seed, so the reseed has to follow it; earlier, it would use the
        // seed the component was created with. Play comes last so that the cycle starts with the
        // edited values.
        effect->Reseed(effect->playback.seed);
        effect->Play();
        return *effect;
    }
    std::shared_ptr<Template> WriteTemplate(const std::string& name, const std::string& json) {
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before Load reads it. A ContentError from Load passes on to the
        // caller, which the test of bad values relies on.
        std::ofstream(dataDir / name) << json;
        return engine->Content().Load<Template>((dataDir / name).string());
    }
};

TEST_F(ParticleEffectTest, BurstsEmitDuringTheCycleAndParticlesDieAtTheirLifetime) {
    // Bursts at 0 and 0.21 s of a 0.5 s cycle; lifetime 0.4 s.
    ParticleEffect& effect = Make([](ParticleEffect& e) {
        e.emission.duration = 0.5f;
        // 0.21 s falls between the 12th frame (0.2 s) and the 13th (about 0.217 s). Those ten
        // particles are thus about 0.33 s old at the 0.55 s check, still inside their 0.4 s.
        e.emission.bursts = {{0, 30}, {0.21f, 10}};
        e.particles.lifetime = 0.4f;
    });
    EXPECT_EQ(effect.ParticleCount(), 0u);  // nothing before the first frame
    Frame();
    EXPECT_EQ(effect.ParticleCount(), 30u);
    Frame(17);  // 0.3 s
    EXPECT_EQ(effect.ParticleCount(), 40u);
    Frame(15);  // 0.55 s: the first burst is past its 0.4 s, the cycle is over
    EXPECT_EQ(effect.ParticleCount(), 10u);
    // Emitting ends with the cycle at 0.5 s, but the effect counts as playing until its last
    // particle has died, here at about 0.61 s.
    EXPECT_FALSE(effect.IsEmitting());
    EXPECT_TRUE(effect.IsPlaying());
    Frame(30);
    EXPECT_EQ(effect.ParticleCount(), 0u);
    EXPECT_FALSE(effect.IsPlaying());
    // Played again, it starts a new cycle.
    effect.Play();
    Frame();
    EXPECT_EQ(effect.ParticleCount(), 30u);
}

TEST_F(ParticleEffectTest, RateAndLoopingCyclesEmitAndTheBufferCapsTheCount) {
    ParticleEffect& steady = Make([](ParticleEffect& e) {
        e.emission.duration = 2;
        e.emission.rate = 30;
    });
    ParticleEffect& looping = Make([](ParticleEffect& e) {
        e.emission.duration = 0.5f;
        e.emission.looping = true;
        e.emission.bursts = {{0, 5}};
    });
    ParticleEffect& capped = Make([](ParticleEffect& e) {
        e.emission.maxParticles = 12;
        e.emission.bursts = {{0, 50}};
        e.emission.rate = 100;
    });
    // Owing more particles in a frame than an int can count still just fills the buffer.
    ParticleEffect& flooded = Make([](ParticleEffect& e) {
        e.emission.maxParticles = 20;
        // One frame at this rate owes about 5e36 particles, while an int ends near 2.1e9, and
        // converting a float beyond that range is undefined in C++. Loading would refuse this
        // rate, but fields set in code skip that check.
        e.emission.rate = 3e38f;
    });
    Frame(45);  // 0.75 s: the bursts at 0 and 0.5 s
    EXPECT_NEAR(static_cast<double>(steady.ParticleCount()), 22.5, 1);
    EXPECT_EQ(looping.ParticleCount(), 10u);
    EXPECT_TRUE(looping.IsPlaying());
    EXPECT_EQ(capped.ParticleCount(), 12u);
    EXPECT_EQ(flooded.ParticleCount(), 20u);
}

TEST_F(ParticleEffectTest, ParticlesFlyWithGravityAndDrag) {
    // Straight up at 10 units a second under gravity 10: after 0.5 s about 10t - 5t^2 = 3.75 up.
    ParticleEffect& falling = Make([](ParticleEffect& e) {
        e.emission.bursts = {{0, 1}};
        e.particles.speed = 10;
        e.particles.gravity = Vec3(0, -10, 0);
    });
    ParticleEffect& dragged = Make([](ParticleEffect& e) {
        e.emission.bursts = {{0, 1}};
        e.particles.speed = 10;
        e.particles.drag = 2;
    });
    Frame(31);  // emitted in the first frame, then 30 frames of flight
    const Vec3 fall = falling.Particles()[0].position;
    // The tolerance leaves room for stepping in 1/60 s: moving by the velocity from before or
    // after the gravity step shifts the height by about 0.04 from the exact 3.75.
    EXPECT_NEAR(fall.y, 3.75f, 0.1f);
    EXPECT_NEAR(fall.x, 0, 1e-5f);
    EXPECT_NEAR(fall.z, 0, 1e-5f);
    EXPECT_NEAR(falling.Particles()[0].velocity.y, 5, 0.01f);
    // Drag 2 slows it to about 10 / e^(2 * 0.5) = 3.7 after 0.5 s.
    EXPECT_NEAR(dragged.Particles()[0].velocity.y, 3.7f, 0.1f);
}

TEST_F(ParticleEffectTest, DirectionsStayWithinTheConeAroundTheUpAxis) {
    struct Case {
        float coneAngle;
        Vec3 rotation;  // of the emitter, Euler degrees
        Vec3 axis;      // the emitter's up axis in the world
    };
    // Turning the emitter 90 degrees about x carries its up axis from +y to +z, so the third case
    // shows that the cone follows the emitter's rotation rather than the world's up.
    const Case cases[] = {{0, Vec3(0), Vec3(0, 1, 0)}, {30, Vec3(0), Vec3(0, 1, 0)}, {30, Vec3(90, 0, 0), Vec3(0, 0, 1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coneAngle);
        ParticleEffect& effect = Make([&](ParticleEffect& e) {
            e.shape.coneAngle = c.coneAngle;
            e.emission.bursts = {{0, 200}};
            e.GetTransform()->SetLocalRotation(Quat(glm::radians(c.rotation)));
        });
        Frame();
        float widest = 0;
        for (const auto& p : effect.Particles()) {
            // Rounding can push the dot product of two unit vectors just past 1, where acos gives
            // NaN; the clamp prevents that. Near 1 a single float step already means about 0.02
            // degrees, hence the 0.1 of slack below.
            const float angle = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(p.velocity), c.axis), -1.0f, 1.0f)));
            widest = std::max(widest, angle);
        }
        EXPECT_LE(widest, c.coneAngle + 0.1f);
        // With 200 directions the widest should come near the edge: for 30 degrees it must pass
        // 24, so a cone that is too narrow fails too. At 0 degrees there is no width to reach.
        if (c.coneAngle > 0) {
            EXPECT_GT(widest, c.coneAngle * 0.8f);
        }
    }
    // A full sphere sends some particles downwards.
    ParticleEffect& sphere = Make([](ParticleEffect& e) {
        e.shape.coneAngle = 180;
        e.emission.bursts = {{0, 100}};
    });
    Frame();
    int down = 0;
    for (const auto& p : sphere.Particles()) down += p.velocity.y < 0 ? 1 : 0;
    EXPECT_GT(down, 25);
}

TEST_F(ParticleEffectTest, WorldParticlesStayBehindAMovingEffectAndLocalOnesGoWithIt) {
    for (ParticleSpace space : {ParticleSpace::World, ParticleSpace::Local}) {
        SCOPED_TRACE(std::string(EnumName(space)));
        ParticleEffect& effect = Make(
            [&](ParticleEffect& e) {
                e.playback.simulationSpace = space;
                e.emission.bursts = {{0, 1}};
                // At speed 0 the particle has no motion of its own, so its world x can change only
                // because the effect moves from 2 to 7.
                e.particles.speed = 0;
            },
            Vec3(2, 0, 0));
        Frame();
        EXPECT_NEAR(effect.WorldPosition(effect.Particles()[0]).x, 2, 1e-5f);
        effect.GetTransform()->SetLocalPosition(Vec3(7, 0, 0));
        Frame();
        EXPECT_NEAR(effect.WorldPosition(effect.Particles()[0]).x, space == ParticleSpace::World ? 2 : 7, 1e-5f);
    }
}

TEST_F(ParticleEffectTest, TheSameSeedGivesTheSameParticles) {
    auto spread = [](int seed) {
        return [seed](ParticleEffect& e) {
            e.playback.seed = seed;
            e.shape.coneAngle = 60;
            e.shape.radius = 0.5f;
            e.particles.speed = FloatRange(2, 6);
            e.emission.bursts = {{0, 20}};
        };
    };
    ParticleEffect& a = Make(spread(5));
    ParticleEffect& b = Make(spread(5));
    ParticleEffect& c = Make(spread(6));
    Frame(10);
    ASSERT_EQ(a.ParticleCount(), 20u);
    bool allSame = true, anyOther = false;
    for (size_t i = 0; i < 20; ++i) {
        allSame = allSame && a.Particles()[i].position == b.Particles()[i].position;
        // One differing position is enough to tell seed 6 from seed 5, while equal seeds must
        // agree on every particle, in the same order.
        anyOther = anyOther || a.Particles()[i].position != c.Particles()[i].position;
    }
    EXPECT_TRUE(allSame);
    EXPECT_TRUE(anyOther);
}

TEST_F(ParticleEffectTest, SizeAndColourFollowTheLifetime) {
    ParticleEffect& effect = Make([](ParticleEffect& e) {
        e.emission.bursts = {{0, 1}};
        e.particles.lifetime = 1;
        e.particles.size = 0.4f;
        e.particles.colours = {Rgba{1, 0.5f, 1, 1}};
        // The pair is the size factor at birth and at death: at three quarters of the life it is
        // 0.25, and 0.4 * 0.25 = 0.1.
        e.overLifetime.size = Vec2(1, 0);
        // Values are blended between keys. At 0.75 alpha is halfway from 1 at key 0.5 to 0 at key
        // 1, giving 0.5, while green has been 0 since the middle key.
        e.overLifetime.colour = {{0, Rgba{1, 1, 1, 1}}, {0.5f, Rgba{1, 0, 1, 1}}, {1, Rgba{1, 0, 1, 0}}};
    });
    Frame();  // born at the end of this frame's update, so not yet aged
    EXPECT_NEAR(effect.CurrentSize(effect.Particles()[0]), 0.4f, 1e-6f);
    Frame(45);  // three quarters of its life
    const auto& older = effect.Particles()[0];
    EXPECT_NEAR(effect.CurrentSize(older), 0.1f, 1e-3f);
    const Rgba colour = effect.CurrentColour(older);
    EXPECT_NEAR(colour.r, 1, 1e-4f);
    EXPECT_NEAR(colour.g, 0, 1e-4f);  // past the key at half its life
    EXPECT_NEAR(colour.a, 0.5f, 1e-3f);
}

TEST_F(ParticleEffectTest, StopLetsParticlesRunOutClearRemovesThemAndPausedTimeFreezesThem) {
    ParticleEffect& effect = Make([](ParticleEffect& e) {
        e.emission.looping = true;
        e.emission.rate = 60;
        e.particles.lifetime = 0.5f;
    });
    Frame(20);
    const size_t alive = effect.ParticleCount();
    EXPECT_GT(alive, 15u);
    effect.Stop();
    // Stop ends playing at once, though particles are still alive; a cycle that runs out by
    // itself, as in the bursts test, keeps playing until they are gone.
    EXPECT_FALSE(effect.IsPlaying());
    Frame();
    EXPECT_LE(effect.ParticleCount(), alive);  // none new
    EXPECT_GT(effect.ParticleCount(), 0u);
    engine->GetTime().SetTimeScale(0);
    const Vec3 frozen = effect.Particles()[0].position;
    // 60 frames would be 1 s of game time, twice the lifetime, so the particle is still there only
    // because its age stands still too.
    Frame(60);
    EXPECT_EQ(effect.Particles()[0].position, frozen);
    engine->GetTime().SetTimeScale(1);
    Frame(40);
    EXPECT_EQ(effect.ParticleCount(), 0u);

    effect.Play();
    Frame(10);
    EXPECT_GT(effect.ParticleCount(), 0u);
    effect.Clear();
    EXPECT_EQ(effect.ParticleCount(), 0u);
    EXPECT_TRUE(effect.IsPlaying());  // a cleared effect goes on emitting
}

TEST_F(ParticleEffectTest, APooledEffectPlaysWhenSpawnedAndStopsAndClearsWhenDespawned) {
    // The bursts give no time, and the parent's 40 particles must be there after one frame, so a
    // burst without a time goes out at the start of the cycle. The child must stay silent although
    // its parent plays.
    auto source = WriteTemplate("Burst.json", R"({"template": {"name": "Burst", "components": [
        {"type": "Engine.ParticleEffect", "fields": {"emission": {"rate": 0, "bursts": [{"count": 40}]}}}],
        "children": [{"name": "Quiet", "components": [
        {"type": "Engine.ParticleEffect", "fields": {"playback": {"playOnSpawn": false},
            "emission": {"bursts": [{"count": 5}]}}}]}]}})");
    auto& pools = engine->Service<ObjectPools>();
    // The second round spawns from the same template after a despawn, so playing state or
    // particles left over from the first would show as a wrong flag or count.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        SceneObject* instance = pools.Spawn(source, Vec3(0, 3, 0), Quat(1, 0, 0, 0));
        auto* burst = instance->GetComponent<ParticleEffect>();
        auto* quiet = instance->GetChild(0)->GetComponent<ParticleEffect>();
        EXPECT_TRUE(burst->IsPlaying());
        EXPECT_FALSE(quiet->IsPlaying());
        Frame();
        EXPECT_EQ(burst->ParticleCount(), 40u);
        EXPECT_NEAR(burst->WorldPosition(burst->Particles()[0]).y, 3, 0.2f);
        pools.Despawn(instance);
        EXPECT_FALSE(burst->IsPlaying());
        EXPECT_EQ(burst->ParticleCount(), 0u);
    }
}

TEST_F(ParticleEffectTest, BadAuthoredValuesStopTheLoad) {
    struct Case {
        const char* fields;
        const char* message;
    };
    // Three limits stop a large rate: 2e6 is over the field's own 1000000, 3e38 is over the
    // general 1e18 for numbers, and 1e999 does not fit a double, which ends near 1.8e308. A burst
    // at time 1 in a cycle of 1 is refused because the upper end is excluded, and colour keys may
    // share a time but not go back.
    const Case cases[] = {
        {R"("emission": {"maxParticles": 0})", "/emission/maxParticles: expected an integer from 1 to 100000, found 0"},
        {R"("emission": {"rate": -1})", "/emission/rate: expected a number from 0 to 1000000, found -1"},
        {R"("emission": {"rate": 2e6})", "/emission/rate: expected a number from 0 to 1000000, found 2000000.0"},
        // A rate this large once overflowed the count of particles a frame owes.
        {R"("emission": {"rate": 3e38})", "/emission/rate: expected a number from -1e18 to 1e18, found 3e+38"},
        {R"("emission": {"rate": 1e999})", "/emission/rate: expected a number, found 1e999, too large for any number type"},
        {R"("emission": {"duration": 0})", "/emission/duration: expected a number above 0, found 0"},
        {R"("emission": {"duration": 1, "bursts": [{"time": 1, "count": 3}]})",
         "/emission/bursts/0/time: expected a time below the duration of 1, found 1"},
        {R"("emission": {"bursts": [{"time": -0.5, "count": 3}]})",
         "/emission/bursts/0/time: expected a number of at least 0, found -0.5"},
        {R"("emission": {"bursts": [{"count": 0}]})", "/emission/bursts/0/count: expected an integer from 1 to 100000, found 0"},
        {R"("shape": {"coneAngle": 200})", "/shape/coneAngle: expected a number from 0 to 180, found 200"},
        {R"("shape": {"radius": -1})", "/shape/radius: expected a number of at least 0, found -1"},
        {R"("particles": {"lifetime": 0})", "/particles/lifetime: expected a number above 0, found 0"},
        {R"("particles": {"lifetime": [0, 1]})", "/particles/lifetime/0: expected a number above 0, found 0"},
        {R"("particles": {"size": [-1, 1]})", "/particles/size/0: expected a number of at least 0, found -1"},
        {R"("particles": {"speed": [5, 2]})", "/particles/speed: expected [min, max] with min not above max"},
        {R"("particles": {"colours": []})", "/particles/colours: expected at least one colour"},
        {R"("particles": {"drag": -0.1})", "/particles/drag: expected a number of at least 0, found -0.1"},
        {R"("overLifetime": {"size": [1, -1]})", "/overLifetime/size/1: expected a number of at least 0, found -1"},
        {R"("overLifetime": {"colour": [{"time": 0.6, "colour": "#ffffff"}, {"time": 0.2, "colour": "#ffffff"}]})",
         "/overLifetime/colour/1/time: expected a time of at least the one before (0.6), found 0.2"},
        {R"("overLifetime": {"colour": [{"time": 1.5, "colour": "#ffffff"}]})",
         "/overLifetime/colour/0/time: expected a number from 0 to 1, found 1.5"},
        {R"("render": {"blend": "Glow"})", "/render/blend: expected one of Additive, Alpha, found \"Glow\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // The loop variable is a reference into the array, so the pointer difference is its index;
        // with a copy it would be meaningless. The index gives each case its own file.
        const std::string name = "Bad" + std::to_string(&c - cases) + ".json";
        try {
            WriteTemplate(name, std::string(R"({"template": {"name": "Fx", "components": [
                {"type": "Engine.ParticleEffect", "fields": {)") + c.fields + "}}]}}");
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& error) {
            // The whole message: the file, the location and the problem.
            EXPECT_EQ(std::string(error.what()),
                      (dataDir / name).string() + ": /template/components/0/fields" + c.message);
        }
    }
    try {
        WriteTemplate("BadLava.json", R"({"template": {"name": "Lava", "components": [
            {"type": "Engine.MeshRenderer", "fields": {"material": {"emissiveAnimation": {"scale": 0}}}}]}})");
        ADD_FAILURE() << "loaded";
    } catch (const ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("/material/emissiveAnimation/scale: expected a number above 0"),
                  std::string::npos)
            << error.what();
    }
}

class GameEffectsTest : public ParticleEffectTest {
protected:
    std::filesystem::path ContentRoot() const override { return PUFFRUN_CONTENT_DIR; }
};

TEST_F(GameEffectsTest, TheWinEffectBurstsUpFallsBackAndEndsWithinTwoSeconds) {
    auto source = engine->Content().Load<Template>("fx/WinFX.json");
    auto* effect = engine->Service<ObjectPools>().Spawn<ParticleEffect>(source, Vec3(0, 1, 30), Quat(1, 0, 0, 0));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->look.blend, ParticleBlend::Alpha);
    EXPECT_GT(effect->particles.colours.size(), 3u);
    Frame(20);
    float highest = 0;
    // The effect starts at y = 1, so passing 3 means rising more than 2 units within 20 frames, a
    // third of a second.
    for (const auto& p : effect->Particles()) highest = std::max(highest, effect->WorldPosition(p).y);
    EXPECT_GT(effect->ParticleCount(), 200u);
    EXPECT_GT(highest, 3.0f);
    Frame(40);
    int falling = 0;
    for (const auto& p : effect->Particles()) falling += p.velocity.y < 0 ? 1 : 0;
    // This is one second in. With no particles left it would read 0 > 0 and fail, so it also shows
    // that the effect has not ended yet.
    EXPECT_GT(falling, static_cast<int>(effect->ParticleCount()) / 2);
    Frame(60);
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_EQ(effect->ParticleCount(), 0u);
}

TEST_F(GameEffectsTest, TheLavaSurfaceIsAnAnimatedGlowFourByTenJustAboveTheRoad) {
    auto source = engine->Content().Load<Template>("fx/Lava.json");
    SceneObject* lava = engine->Instantiate(*source);
    SceneObject* surface = lava->GetChild(0);
    EXPECT_NEAR(surface->GetTransform()->LocalPosition().y, 0.02f, 1e-6f);
    const auto& animation = surface->GetComponent<MeshRenderer>()->material.emissiveAnimation;
    EXPECT_TRUE(animation.enabled);
    EXPECT_GT(animation.speed, 0);
    const Mesh& mesh = *surface->GetComponent<MeshFilter>()->GetMesh();
    Vec3 low(1e9f), high(-1e9f);
    for (const Vec3& p : mesh.positions) low = glm::min(low, p), high = glm::max(high, p);
    // The extents come from the mesh's own vertices, so a scale on the surface's transform would
    // not count.
    EXPECT_NEAR(high.x - low.x, 4, 1e-5f);
    EXPECT_NEAR(high.z - low.z, 10, 1e-5f);
}

}  // namespace
}  // namespace engine
