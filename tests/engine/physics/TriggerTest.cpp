// Trigger callbacks per collider pair, layers and the layer matrix from content, and collider
// shape changes felt at the next step.
#include <sys/stat.h>

#include <functional>

#include "engine/physics/PhysicsSettings.h"
#include "tests/engine/physics/PhysicsFixture.h"

using engine::Rigidbody;
using engine::SceneObject;
using engine::SphereCollider;
using engine::Vec3;
using physicstest::PhysicsTest;
using physicstest::TriggerRecorder;
using testing::ElementsAre;

namespace {

// The ball has radius 0.5 and the zone reaches 1 m from the origin, so along x they touch when the
// ball's centre is less than 1.5 m away. Both objects carry a recorder, so one event normally
// gives two calls, one from each side.
class TriggerTest : public PhysicsTest {
protected:
    // A static trigger box 2 m wide at the origin, and a kinematic mover far from it.
    void SetUp() override {
        // Must come first: it creates the engine that the helpers below need and empties the
        // shared call list.
        PhysicsTest::SetUp();
        zone = Box("Zone", Vec3(0), Vec3(2, 2, 2), true);
        zone->GetSceneObject()->AddComponent<TriggerRecorder>();
        mover = Ball("Mover", Vec3(-5, 0, 0));
        mover->SetKinematic(true);
        mover->GetSceneObject()->AddComponent<TriggerRecorder>();
    }
    // The move is carried out by the physics step, so any callbacks it causes are in Calls() when
    // this returns.
    void MoveTo(Vec3 position) {
        mover->MovePosition(position);
        PhysicsStep();
    }
    engine::BoxCollider* zone = nullptr;
    Rigidbody* mover = nullptr;
};

TEST_F(TriggerTest, EnterStayExitGoToBothObjects) {
    MoveTo(Vec3(-3, 0, 0));
    EXPECT_TRUE(Calls().empty());
    MoveTo(Vec3(-1.2f, 0, 0));  // the ball's surface is 0.3 m inside
    MoveTo(Vec3(0, 0, 0));
    MoveTo(Vec3(3, 0, 0));
    MoveTo(Vec3(4, 0, 0));
    // Each step reports one state: Enter at -1.2, Stay at 0 and Exit at 3. The moves to -3 and 4
    // are clear of the zone and add nothing.
    EXPECT_THAT(Calls(), ElementsAre("Zone Enter:Mover", "Mover Enter:Zone", "Zone Stay:Mover",
                                     "Mover Stay:Zone", "Zone Exit:Mover", "Mover Exit:Zone"));
}

TEST_F(TriggerTest, TwoCollidersOfOneBodyEnterOnceEachAndTheBodysObjectHearsBoth) {
    SceneObject* rig = mover->GetSceneObject();
    // Only the two hands should meet the zone, so the body's own sphere is switched off.
    rig->GetComponent<SphereCollider>()->SetEnabled(false);
    for (const char* name : {"Left", "Right"}) {
        // The hands sit 0.3 m to either side of the body and move with it as its children. With
        // radius 0.2 they do not touch each other, and both end up well inside the zone.
        SceneObject* hand = Object(name, Vec3(name[0] == 'L' ? -5.3f : -4.7f, 0, 0), rig);
        hand->AddComponent<SphereCollider>()->SetRadius(0.2f);
        hand->AddComponent<TriggerRecorder>();
    }
    MoveTo(Vec3(0, 0, 0));
    // Each hand gives three calls: one to the zone, one to the hand's own object and one to the
    // object that carries the body. The order between them is left open.
    EXPECT_THAT(Calls(),
                testing::UnorderedElementsAre("Zone Enter:Left", "Left Enter:Zone", "Mover Enter:Zone",
                                              "Zone Enter:Right", "Right Enter:Zone", "Mover Enter:Zone"));
}

TEST_F(TriggerTest, DisablingOrDestroyingAColliderInsideEndsItsPairAtOnce) {
    MoveTo(Vec3(0, 0, 0));
    TriggerRecorder::Calls().clear();
    auto* ball = mover->GetComponent<SphereCollider>();
    // The exits must arrive inside this call, as they are checked before another step runs.
    ball->SetEnabled(false);
    EXPECT_THAT(Calls(), ElementsAre("Zone Exit:Mover", "Mover Exit:Zone"));
    PhysicsStep();
    EXPECT_EQ(Calls().size(), 2u) << "nothing further while disabled";

    ball->SetEnabled(true);
    // This step forms the pair again, so that destroying the zone's collider has something to end.
    PhysicsStep();
    TriggerRecorder::Calls().clear();
    // Only the collider is destroyed. The zone object and its recorder remain, which is why the
    // zone still hears its own exit.
    engine::DestroyImmediate(zone);
    EXPECT_THAT(Calls(), ElementsAre("Zone Exit:Mover", "Mover Exit:Zone"));
    PhysicsStep();
    EXPECT_EQ(Calls().size(), 2u);
}

// A road's worth of triggers in a row, every other one gone before the ball runs along them: the
// ball meets those left, in order, and the world counts only them.
TEST_F(TriggerTest, ARowOfTriggersWithHalfOfThemDestroyedMeetsTheBallInOrder) {
    // The fixture's zone lies at the origin, where Gate0 goes, and would add calls of its own.
    engine::DestroyImmediate(zone->GetSceneObject());
    std::vector<SceneObject*> row;
    for (int i = 0; i < 40; ++i) {
        // Gates are 1 m wide and 3 m apart, which leaves gaps of 2 m. The ball is 1 m across, so
        // it never touches two gates at once and the order of entry is certain.
        auto* box = Box("Gate" + std::to_string(i), Vec3(3.0f * i, 0, 0), Vec3(1, 2, 2), true);
        row.push_back(box->GetSceneObject());
    }
    PhysicsStep();
    const size_t before = World().ColliderCount();
    for (int i = 0; i < 40; i += 2) engine::DestroyImmediate(row[i]);
    // The count drops at once by the 20 even-numbered gates, without a step in between.
    EXPECT_EQ(World().ColliderCount(), before - 20);
    // Steps of 0.5 m cannot jump over a gate, since the ball touches each one over 2 m of travel.
    // The last gate is centred at 117, so the run to 120 passes clear of it.
    for (float x = -2; x <= 120; x += 0.5f) MoveTo(Vec3(x, 0, 0));
    std::vector<std::string> entered;
    // The prefix "Mover Enter:" is 12 characters long, so the rest is the gate's name.
    for (const std::string& call : Calls())
        if (call.starts_with("Mover Enter:")) entered.push_back(call.substr(12));
    std::vector<std::string> expected;
    for (int i = 1; i < 40; i += 2) expected.push_back("Gate" + std::to_string(i));
    EXPECT_EQ(entered, expected);
    EXPECT_EQ(World().ColliderCount(), before - 20);
}

TEST_F(TriggerTest, ACallbackThatDestroysTheOtherObjectEndsThePairCleanly) {
    struct Eater : engine::Component {
        // Destroys the other object while the world is still delivering its callbacks, so the pair
        // loses one side in the middle of the step.
        void OnTriggerEnter(engine::Collider& other) override {
            engine::DestroyImmediate(other.GetSceneObject());
        }
    };
    zone->GetSceneObject()->AddComponent<Eater>();
    MoveTo(Vec3(0, 0, 0));
    // The mover is gone by now, so the world is stepped directly instead of through MoveTo, which
    // would use it.
    PhysicsStep(2);
    EXPECT_THAT(Calls(), testing::Contains("Zone Enter:Mover"));
    EXPECT_THAT(Calls(), testing::Not(testing::Contains("Zone Stay:Mover")));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TriggerTest, ATriggerOnABodyMeetsStaticColliders) {
    // A moving trigger (a body's sensor) reports the static wall it passes.
    Box("Wall", Vec3(0, 10, 0), Vec3(1, 1, 1));
    // The sensor starts clear above the wall and is moved onto it after one step, so the contact
    // comes from the move.
    SceneObject* sensor = Object("Sensor", Vec3(0, 12, 0));
    auto* probe = sensor->AddComponent<SphereCollider>();
    probe->SetTrigger(true);
    sensor->AddComponent<TriggerRecorder>();
    auto* body = sensor->AddComponent<Rigidbody>();
    body->SetKinematic(true);
    PhysicsStep();
    body->MovePosition(Vec3(0, 10, 0));
    PhysicsStep();
    // The wall carries no recorder, so only the sensor's side is noted.
    EXPECT_THAT(Calls(), ElementsAre("Sensor Enter:Wall"));
}

TEST_F(TriggerTest, ARadiusChangeIsFeltAtTheNextStep) {
    MoveTo(Vec3(-2, 0, 0));  // surface 0.5 m from the zone
    auto* ball = mover->GetComponent<SphereCollider>();
    // The ball's centre is 1 m from the zone's surface, so a radius of 1.2 reaches 0.2 m inside
    // without any movement.
    ball->SetRadius(1.2f);
    EXPECT_TRUE(Calls().empty());
    PhysicsStep();
    EXPECT_THAT(Calls(), ElementsAre("Zone Enter:Mover", "Mover Enter:Zone"));
    // Back at 0.5 the ball is again 0.5 m short of the zone, which ends the pair.
    ball->SetRadius(0.5f);
    PhysicsStep();
    EXPECT_THAT(Calls(), testing::Contains("Zone Exit:Mover"));
}

TEST_F(TriggerTest, EachTriggerShapeMeetsTheBallAtItsSurfaceWhetherTouchedOrSwallowed) {
    // The zone is replaced by a trigger of each kind, 1 m from its centre to its surface along x;
    // the ball (radius 0.5) comes to that distance from the surface.
    zone->SetEnabled(false);
    struct Case {
        const char* kind;
        float gap;  // from the trigger's surface to the ball's
        bool touches;
    } cases[] = {
        {"sphere", 0.03f, false}, {"sphere", -0.03f, true}, {"sphere", -1.5f, true},
        {"capsule", 0.03f, false}, {"capsule", -0.03f, true}, {"capsule", -1.5f, true},
        {"box", 0.03f, false}, {"box", -0.03f, true}, {"box", -1.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " gap " + std::to_string(c.gap));
        SceneObject* shape = Object("Shape", Vec3(0));
        engine::Collider* trigger = nullptr;
        // The first letter of the kind chooses the collider.
        if (c.kind[0] == 's') {
            auto* sphere = shape->AddComponent<SphereCollider>();
            sphere->SetRadius(1);
            trigger = sphere;
        } else if (c.kind[0] == 'c') {
            auto* capsule = shape->AddComponent<engine::CapsuleCollider>();
            capsule->SetRadius(1);
            capsule->SetHeight(4);  // along y: its side faces the ball
            trigger = capsule;
        } else {
            auto* box = shape->AddComponent<engine::BoxCollider>();
            box->SetSize(Vec3(2, 2, 2));
            trigger = box;
        }
        trigger->SetTrigger(true);
        shape->AddComponent<TriggerRecorder>();
        // Takes the ball away from where the last case left it, perhaps inside the new shape.
        // Clearing the list afterwards drops whatever that step recorded.
        MoveTo(Vec3(-5, 0, 0));
        TriggerRecorder::Calls().clear();
        // A gap of 0.03 puts the centre at -1.53, just short of contact, and -0.03 puts it at
        // -1.47, just touching. A gap of -1.5 puts it at 0, with the ball wholly inside the shape.
        MoveTo(Vec3(-(1 + 0.5f + c.gap), 0, 0));
        // Comparing the match with the flag lets one line check both the cases that must touch and
        // those that must not.
        EXPECT_EQ(testing::Matches(testing::Contains("Shape Enter:Mover"))(Calls()), c.touches);
        engine::DestroyImmediate(shape);
    }
}

TEST_F(PhysicsTest, AGrowingBallOnTheGroundRisesAsItsRadiusGrows) {
    Box("Ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    Rigidbody* ball = Ball("Ball", Vec3(0, 0.5f, 0));
    // Half a second at 0.02 s a step lets the ball settle. The ground's top is at y = 0, so a
    // resting ball's centre is as high as its radius.
    PhysicsStep(25);
    EXPECT_NEAR(ball->GetTransform()->Position().y, 0.5f, 0.03f);
    auto* sphere = ball->GetComponent<SphereCollider>();
    for (int i = 1; i <= 50; ++i) {
        // The radius ends at 0.5 + 0.01 * 50 = 1.0, and so should the height of the centre.
        sphere->SetRadius(0.5f + 0.01f * i);  // inflation: a new radius every step
        PhysicsStep();
    }
    EXPECT_NEAR(ball->GetTransform()->Position().y, 1.0f, 0.05f);
}

TEST_F(PhysicsTest, TheLayerMatrixFromContentKeepsIgnoredLayersApart) {
    // Written before any body or collider is made, because the physics world reads its settings
    // when it is constructed.
    Write("physics.json", R"({"type": "Engine.PhysicsSettings", "fields": {
        "gravity": [0, -9.81, 0],
        "ignoredLayerPairs": [["Bones", "Bones"], ["Bones", "Triggers"]]}})");
    // These are positions in the layer list of the fixture's project.json: Default 0, Player 1,
    // Bones 2, Triggers 3.
    const int bones = 2, triggers = 3, player = 1;
    Box("Ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10))->GetSceneObject()->SetLayer(bones);
    // A bone falls through bone ground; a player ball lands on it.
    Rigidbody* bone = Ball("Bone", Vec3(-2, 1, 0));
    bone->GetSceneObject()->SetLayer(bones);
    Rigidbody* ball = Ball("Ball", Vec3(2, 1, 0));
    ball->GetSceneObject()->SetLayer(player);
    // A trigger meant for another layer does not see the bone.
    auto* zone = Box("Zone", Vec3(-2, -3, 0), Vec3(3, 3, 3), true);
    zone->GetSceneObject()->SetLayer(triggers);
    zone->GetSceneObject()->AddComponent<TriggerRecorder>();
    // 60 steps are 1.2 s, in which a free body falls about 7 m. The bone therefore passes right
    // through the zone, and the empty call list shows that the ignored pair was kept apart.
    PhysicsStep(60);
    EXPECT_FALSE(World().LayersCollide(bones, bones));
    EXPECT_TRUE(World().LayersCollide(bones, player));
    EXPECT_LT(bone->GetTransform()->Position().y, -3);
    EXPECT_NEAR(ball->GetTransform()->Position().y, 0.5f, 0.05f);
    EXPECT_TRUE(Calls().empty());
    // Moved to a bone layer, the ball falls through too.
    ball->GetSceneObject()->SetLayer(bones);
    // 30 steps are 0.6 s, a fall of about 1.8 m from a height of 0.5, which ends below -1.
    PhysicsStep(30);
    EXPECT_LT(ball->GetTransform()->Position().y, -1);
}

TEST_F(PhysicsTest, BadPhysicsSettingsAreContentErrors) {
    struct Case {
        const char* file;
        // The numbers in the path count from zero: /0/1 is the second name of the first pair.
        const char* problem;
    } cases[] = {
        {R"({"type": "Engine.PhysicsSettings", "fields": {"ignoredLayerPairs": [["Bones", "Ghosts"]]}})",
         "physics.json: /fields/ignoredLayerPairs/0/1: unknown layer 'Ghosts' (layers come from "
         "project.json)"},
        {R"({"type": "Engine.PhysicsSettings", "fields": {"ignoredLayerPairs": [["Bones"]]}})",
         "physics.json: /fields/ignoredLayerPairs/0: expected a pair of two layer names"},
        {R"({"type": "Engine.PhysicsSettings", "fields": {"gravity": 9.81}})", "/fields/gravity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Write("physics.json", c.file);
        // Drops cached content that nobody holds, so that each case reads the file it has just
        // written.
        engine->Content().UnloadUnused();
        try {
            // Constructed directly, so the error reaches this test as an exception; a body enabled
            // over bad settings gets it logged instead, as a later test shows.
            engine::PhysicsWorld world(*engine);
            ADD_FAILURE() << "no error";
        } catch (const engine::ContentError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(c.problem));
        }
    }
}

// Only a settings file that is not there means the defaults; anything else in its place is refused
// rather than taken for absent.
TEST_F(PhysicsTest, PhysicsSettingsThatAreNoFileAreContentErrors) {
    const std::filesystem::path settings = ContentRoot() / "physics.json";
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* problem;
    } cases[] = {
        {"a folder", [&] { std::filesystem::create_directory(settings); }, "is a folder"},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0); }, "is a named pipe"},
        {"a link to a device", [&] { std::filesystem::create_symlink("/dev/zero", settings); }, "is a device"},
        {"a link to nothing", [&] { std::filesystem::create_symlink(ContentRoot() / "gone.json", settings); },
         "is a link to nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the last case made, whether folder, pipe or link. For a link it removes the
        // link and not its target, and it does nothing if the path is absent.
        std::filesystem::remove_all(settings);
        c.make();
        try {
            // The kind of file has to be found out before reading: opening a pipe that has no
            // writer would block, and /dev/zero never ends.
            engine::PhysicsSettings::Load(engine->Content());
            ADD_FAILURE() << "taken as settings";
        } catch (const engine::ContentError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "physics.json: not a content file: " + settings.string() + " " + c.problem);
        }
    }
    std::filesystem::remove_all(settings);
    // With nothing at the path the load succeeds and gives the default gravity.
    EXPECT_EQ(engine::PhysicsSettings::Load(engine->Content())->gravity, Vec3(0, -9.81f, 0));
}

TEST_F(PhysicsTest, ABodyEnabledOverBadSettingsLogsTheErrorAndStaysOutOfTheSimulation) {
    Write("physics.json",
          R"({"type": "Engine.PhysicsSettings", "fields": {"ignoredLayerPairs": [["Ghosts", "Bones"]]}})");
    Rigidbody* ball = Ball("Ball", Vec3(0, 5, 0));
    PhysicsStep(5);
    // Gravity is on for this ball, so an unchanged position means that no step moved it.
    EXPECT_EQ(ball->GetTransform()->Position(), Vec3(0, 5, 0));
    ASSERT_FALSE(Errors().empty());
    EXPECT_THAT(Errors()[0],
                testing::HasSubstr("physics.json: /fields/ignoredLayerPairs/0/0: unknown layer 'Ghosts'"));
}

TEST_F(PhysicsTest, WithoutASettingsFileEverythingCollidesUnderEarthGravity) {
    EXPECT_EQ(World().Gravity(), Vec3(0, -9.81f, 0));
    // Tries each ordered pair of layers 0 to 31, so both (a, b) and (b, a) are checked.
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b) ASSERT_TRUE(World().LayersCollide(a, b));
}

}  // namespace

namespace {

// The project's own settings: bones of the character pass through each other.
class ProjectPhysicsTest : public testsupport::EngineTest {
protected:
    // Points the engine at the project's real content folder, so these tests should only read from
    // it.
    std::filesystem::path ContentRoot() const override { return PUFFRUN_CONTENT_DIR; }
};

TEST_F(ProjectPhysicsTest, TheProjectsSettingsLoadAndKeepBonesApart) {
    // Layer names come from the project settings, and the ignored pairs are resolved by name, so
    // this has to run before the physics world is first asked for.
    engine->LoadProjectSettings();
    engine::RegisterPhysicsTypes();
    auto& world = engine->Service<engine::PhysicsWorld>();
    int bones = engine->Content().LayerIndex("Bones");
    // Stops here if the project has no such layer, before the index is used to look up the matrix.
    ASSERT_GE(bones, 0);
    EXPECT_FALSE(world.LayersCollide(bones, bones));
    EXPECT_TRUE(world.LayersCollide(bones, engine->Content().LayerIndex("Default")));
    EXPECT_EQ(world.Gravity(), Vec3(0, -9.81f, 0));
}

}  // namespace
