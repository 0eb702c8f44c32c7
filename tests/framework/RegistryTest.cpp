// The registry and the system lifecycle: bring-up order, recursion, duplicates, teardown.
#include <gtest/gtest.h>

#include "engine/content/TypeRegistration.h"
#include "framework/BaseSystem.h"
#include "framework/events/EventManager.h"
#include "framework/events/SettingsEvents.h"
#include "tests/framework/FrameworkFixture.h"
#include "tests/support/Recorder.h"

using testing::ElementsAre;
using TolvarGames::Core::BaseSystem;
using TolvarGames::Core::Tolvar;

namespace {

// These tests bring systems up and down through Tolvar, the registry, and check the order of the
// lifecycle steps. The journaling systems add "label.step" to this shared list, and their saved
// counter shows whether defaults, loaded values or later changes reached the save system.
// GetSystem finds a system, brings up a placed one or creates a new one; what destroying a system
// does depends on whether a Tolvar component is alive. RegistryTest clears the list in SetUp, and
// some tests clear it again to look at a later part alone.
std::vector<std::string>& Steps() {
    static std::vector<std::string> steps;
    return steps;
}

// Journals its lifecycle and keeps one saved counter.
template <class Self>
class JournalSystem : public BaseSystem<Self> {
public:
    void SetDefaults() override {
        BaseSystem<Self>::SetDefaults();
        // Defaults are set before loading, so a saved value replaces the 5; when there is none,
        // the 5 stays.
        points = 5;
        Note("SetDefaults");
    }
    // Runs only when there was a save to load, so its absence from the journal marks a first run.
    void PostLoad() override { Note("PostLoad"); }
    void Initialize() override {
        BaseSystem<Self>::Initialize();
        // The hook runs before the note, so the steps of a system asked for in the hook stand
        // before this system's own "Initialize".
        if (onInitialize) onInitialize();
        Note("Initialize");
    }
    void DeInitialize() override { Note("DeInitialize"); }
    void Note(const std::string& step) { Steps().push_back(label + "." + step); }

    std::string label = "?";
    std::function<void()> onInitialize;
    int points = 0;
};

class AlphaSystem final : public JournalSystem<AlphaSystem> {
public:
    // Set in the constructor because GetSystem creates and brings up the system in one call,
    // leaving a test no moment to set it before the first note.
    AlphaSystem() { label = "Alpha"; }
    static void DeclareSaved(TolvarGames::Save::SavedFields<AlphaSystem>& saved) {
        // The key is the name the counter has in the save file, and the tests use the same text to
        // read it back.
        saved.Add(TolvarGames::Save::SavedAsAttribute("Tolvar.Test.AlphaPoints"), &AlphaSystem::points);
    }
};
class BetaSystem final : public JournalSystem<BetaSystem> {
public:
    BetaSystem() { label = "Beta"; }
    static void DeclareSaved(TolvarGames::Save::SavedFields<BetaSystem>& saved) {
        saved.Add(TolvarGames::Save::SavedAsAttribute("Tolvar.Test.BetaPoints"), &BetaSystem::points);
    }
};

// Listens to an event from Initialize to DeInitialize, as systems do.
class ListeningSystem final : public BaseSystem<ListeningSystem> {
public:
    void Initialize() override {
        BaseSystem::Initialize();
        // The handler is bound at compile time, so DeInitialize has to remove it with the same
        // template form; a handler bound the other way would not be equal to it.
        TolvarGames::Events::EventManager::RegisterHandler<&ListeningSystem::OnSound>(this);
    }
    void DeInitialize() override {
        BaseSystem::DeInitialize();
        TolvarGames::Events::EventManager::UnregisterHandler<&ListeningSystem::OnSound>(this);
    }
    void OnSound(const TolvarGames::Events::SoundStatusChangedEvent&) { ++heard; }
    static inline int heard = 0;  // outside the object: a call after destruction shows here
};

class RegistryTest : public testsupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        engine::RegisterType<AlphaSystem>("TolvarGames.Tests.AlphaSystem");
        engine::RegisterType<BetaSystem>("TolvarGames.Tests.BetaSystem");
        // The list is static and keeps the steps of earlier tests until it is cleared.
        Steps().clear();
    }
    size_t CountObjectsNamed(const std::string& name) {
        size_t count = 0;
        // Goes through the transforms, so an object is counted by its name alone, whatever system
        // it carries. The comparison below adds 1 for a match and 0 otherwise.
        for (auto* object : engine->FindObjectsOfType<engine::Transform>(true))
            count += object->GetSceneObject()->Name() == name;
        return count;
    }
};

TEST_F(RegistryTest, GetSystemCreatesOneNamedObjectAndRunsTheBringUpOnceInOrder) {
    AlphaSystem* first = Tolvar::GetSystem<AlphaSystem>();
    // The second request must return the registered system and run no further steps, as the
    // journal below shows.
    AlphaSystem* second = Tolvar::GetSystem<AlphaSystem>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(CountObjectsNamed("AlphaSystem"), 1u);
    EXPECT_EQ(CountObjectsNamed("SaveSystem"), 1u);  // brought up on demand by the first system
    // First run: nothing to load, so PostLoad does not run; defaults stay.
    EXPECT_THAT(Steps(), ElementsAre("Alpha.SetDefaults", "Alpha.Initialize"));
    EXPECT_EQ(first->points, 5);
    // The default is already stored in the save system after bring-up; had it not been, the
    // fallback -1 would come back.
    EXPECT_EQ(Saves()->Get<int>("Tolvar.Test.AlphaPoints", -1), 5);
}

TEST_F(RegistryTest, GetSystemBringsUpAPlacedSystemWhoseCreationHasNotRunYet) {
    // Alpha sits first in the scene and asks for Beta, which sits on a later object.
    auto* root = engine::SceneObject::Create("Root");
    // While the root is inactive, neither system's creation runs. Activating it starts Alpha
    // first, so Beta is asked for when its own creation is still to come.
    root->SetActive(false);
    auto* alpha = engine::SceneObject::Create("A", root)->AddComponent<AlphaSystem>();
    auto* beta = engine::SceneObject::Create("B", root)->AddComponent<BetaSystem>();
    BetaSystem* found = nullptr;
    alpha->onInitialize = [&] { found = Tolvar::GetSystem<BetaSystem>(); };
    root->SetActive(true);

    EXPECT_EQ(found, beta);
    // A system created by GetSystem gets an object named after its class, while the placed one
    // sits on "B". A count of 0 therefore shows that no second Beta was made.
    EXPECT_EQ(CountObjectsNamed("BetaSystem"), 0u);
    // Beta came up inside Alpha's Initialize; its own creation later added nothing.
    EXPECT_THAT(Steps(),
                ElementsAre("Alpha.SetDefaults", "Beta.SetDefaults", "Beta.Initialize", "Alpha.Initialize"));
}

TEST_F(RegistryTest, ASystemAskedForInInitializeIsFullyLoadedWhenTheCallReturns) {
    // The file holds only Beta's key. Alpha still runs PostLoad, so that step depends on there
    // being a save, not on a value for the system itself.
    WriteFile(SaveFile(), R"({"Tolvar.Test.BetaPoints": 42})");
    int seen = -1;
    Place<AlphaSystem>("A", [&](AlphaSystem& alpha) {
        alpha.onInitialize = [&] { seen = Tolvar::GetSystem<BetaSystem>()->points; };
    });
    // 42 rather than the default 5: Beta had finished loading before GetSystem returned to Alpha's
    // Initialize.
    EXPECT_EQ(seen, 42);
    EXPECT_THAT(Steps(), ElementsAre("Alpha.SetDefaults", "Alpha.PostLoad", "Beta.SetDefaults",
                                     "Beta.PostLoad", "Beta.Initialize", "Alpha.Initialize"));
}

TEST_F(RegistryTest, ASecondInstanceFailsAtAddSystemAndTheFirstKeepsServing) {
    AlphaSystem* first = Place<AlphaSystem>("First");
    // Drops the steps of the first instance, so anything in the list afterwards comes from the
    // second.
    Steps().clear();
    AlphaSystem* second = Place<AlphaSystem>("Second");
    EXPECT_EQ(Tolvar::GetSystem<AlphaSystem>(), first);
    EXPECT_NE(first, second);
    EXPECT_TRUE(Steps().empty()) << "the duplicate ran its defaults, load or Initialize";
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_THAT(Errors()[0], testing::HasSubstr(
                                 "A system of type 'TolvarGames.Tests.AlphaSystem' is already registered."));
}

TEST_F(RegistryTest, DestroyingWhileTolvarLivesUnregistersDeInitializesAndStoresTheFields) {
    // Without a live Tolvar component, destroying the system would neither unregister it nor run
    // its DeInitialize.
    PlaceTolvar();
    AlphaSystem* alpha = Tolvar::GetSystem<AlphaSystem>();
    alpha->points = 77;
    engine->DestroyImmediate(alpha->GetSceneObject());
    EXPECT_EQ(Tolvar::FindSystem<AlphaSystem>(), nullptr);
    EXPECT_THAT(Steps(), testing::Contains("Alpha.DeInitialize"));
    // The new value went from the field into the save system when the system was destroyed, but
    // only in memory, as the next check shows.
    EXPECT_EQ(Saves()->Get<int>("Tolvar.Test.AlphaPoints", -1), 77);
    EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "only a pause writes the file";

    AlphaSystem* again = Tolvar::GetSystem<AlphaSystem>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, alpha);
    EXPECT_EQ(CountObjectsNamed("AlphaSystem"), 1u);
}

TEST_F(RegistryTest, WithoutALiveTolvarOrAfterQuitDestructionChangesNothing) {
    for (bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "after the quit callback" : "no Tolvar component");
        // Starts a new process without the pause that writes the save file, so the second round
        // begins with the defaults again.
        Restart(false);
        Steps().clear();
        if (quit) PlaceTolvar();
        AlphaSystem* alpha = Tolvar::GetSystem<AlphaSystem>();
        alpha->points = 9;
        // Calls the quit callback directly while the engine keeps running, so the destruction
        // below happens after it with the Tolvar component still there.
        if (quit) Tolvar::Instance()->OnApplicationQuit();
        engine->DestroyImmediate(alpha->GetSceneObject());
        EXPECT_EQ(Tolvar::SystemCount(), 3u);  // Alpha, the save system and the app system stay
        EXPECT_THAT(Steps(), testing::Not(testing::Contains("Alpha.DeInitialize")));
        // 5 is the default stored during bring-up; the 9 was only in the field and is lost with
        // the object.
        EXPECT_EQ(Saves()->Get<int>("Tolvar.Test.AlphaPoints", -1), 5);
    }
}

TEST_F(RegistryTest, ASystemDestroyedWithoutTolvarIsFoundAgainOrMadeAnew) {
    // Without a Tolvar component nothing unregisters; the entry left behind must not stop the look-up.
    AlphaSystem* alpha = Tolvar::GetSystem<AlphaSystem>();
    engine->DestroyImmediate(alpha->GetSceneObject());
    AlphaSystem* again = Tolvar::GetSystem<AlphaSystem>();
    ASSERT_NE(again, nullptr);
    // A replacement has to go through the whole bring-up, not just be found.
    EXPECT_TRUE(again->IsSystemInitialized());
    EXPECT_EQ(CountObjectsNamed("AlphaSystem"), 1u);

    engine->DestroyImmediate(again->GetSceneObject());
    // A second instance is refused with an error while the first one lives. Here the first is
    // destroyed and only its entry remains, so the new one is accepted without an error.
    AlphaSystem* placed = Place<AlphaSystem>("Placed");
    EXPECT_EQ(Tolvar::GetSystem<AlphaSystem>(), placed) << "a placed one takes the stale entry's place";
    EXPECT_TRUE(Errors().empty());
}

TEST_F(RegistryTest, WhileTheApplicationQuitsGetSystemBringsUpNothing) {
    // A value other than null that is never dereferenced. It shows that the callback really ran:
    // if it did not, seen would keep the 1 and the check for null would fail.
    BetaSystem* seen = reinterpret_cast<BetaSystem*>(1);
    auto* asker = engine::SceneObject::Create("Asker")->AddComponent<testsupport::Recorder>();
    asker->onCallback = [&](testsupport::Recorder&, const std::string& callback) {
        // OnDisable is called in the course of Shutdown, so the request comes while the
        // application is already quitting.
        if (callback == "OnDisable") seen = Tolvar::GetSystem<BetaSystem>();
    };
    engine->Shutdown();
    EXPECT_EQ(seen, nullptr);
    EXPECT_THAT(Steps(), testing::Not(testing::Contains("Beta.Initialize")));
}

TEST_F(RegistryTest, ASystemDestroyedWithoutTolvarIsNeverCalledByItsEvents) {
    using TolvarGames::Events::EventManager;
    using TolvarGames::Events::SoundStatusChangedEvent;
    // The counter is static and is not reset with the engine.
    ListeningSystem::heard = 0;
    engine::RegisterType<ListeningSystem>("TolvarGames.Tests.ListeningSystem");
    ListeningSystem* listener = Tolvar::GetSystem<ListeningSystem>();
    EventManager::Send(SoundStatusChangedEvent::Create(true));
    // Makes sure the listener is connected, or a count that stays at 1 later would prove nothing.
    ASSERT_EQ(ListeningSystem::heard, 1);
    engine->DestroyImmediate(listener->GetSceneObject());  // no DeInitialize: no Tolvar lives
    Frame();                                                 // its memory is released
    EventManager::Send(SoundStatusChangedEvent::Create(true));
    EXPECT_EQ(ListeningSystem::heard, 1);

    // The entry left behind is dropped by the next change of the list.
    Tolvar::GetSystem<ListeningSystem>();
    // The new system registers its own handler. A count of 1 means the old entry went at that
    // moment; with both there it would be 2.
    EXPECT_EQ(EventManager::HandlerCount<SoundStatusChangedEvent>(), 1u);
    EventManager::Send(SoundStatusChangedEvent::Create(true));
    EXPECT_EQ(ListeningSystem::heard, 2);
}

TEST_F(RegistryTest, RemoveServiceRemovesTheTypeWhicheverInstanceIsNamed) {
    Tolvar::GetSystem<AlphaSystem>();
    // Never registered and different from the stored instance. The type's entry is removed all the
    // same, because the type alone decides.
    AlphaSystem other;
    Tolvar::RemoveService<AlphaSystem>(&other);
    EXPECT_EQ(Tolvar::FindSystem<AlphaSystem>(), nullptr);
    Tolvar::RemoveService<AlphaSystem>(nullptr);  // absent: nothing happens
}

TEST_F(RegistryTest, ASecondTolvarDestroysItselfAndTheFirstStaysTheInstance) {
    auto* first = PlaceTolvar();
    auto* second = engine::SceneObject::Create("Other");
    second->AddComponent<Tolvar>();
    // The object itself remains and can still be asked; only the second Tolvar component is gone
    // from it.
    EXPECT_EQ(second->GetComponent<Tolvar>(), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error,
                              "Another instance of 'TolvarGames.Tolvar' already exists! Destroying self..."));
    EXPECT_EQ(Tolvar::Instance(), first);
    EXPECT_TRUE(Tolvar::HasInstance());
}

TEST_F(RegistryTest, InstanceAfterTolvarIsDestroyedWarnsAndReturnsNull) {
    // HasInstance does not create anything, unlike Instance on the next line.
    EXPECT_FALSE(Tolvar::HasInstance());
    Tolvar* created = Tolvar::Instance();  // created on first read, kept across scene loads
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Name(), "Tolvar");
    EXPECT_TRUE(Tolvar::IsInitialized());
    engine->DestroyImmediate(created->GetSceneObject());
    // Once the instance was destroyed, Instance does not make another one as it did on the first
    // read, so callers must be ready for null.
    EXPECT_EQ(Tolvar::Instance(), nullptr);
    EXPECT_FALSE(Tolvar::HasInstance());
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning,
                              "Singleton Instance 'TolvarGames.Tolvar' already destroyed. Returning null."));
}

}  // namespace
