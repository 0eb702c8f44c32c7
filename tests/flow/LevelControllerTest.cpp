// The level controllers' loading sequence under the cover: the first load of a run and later loads,
// unloading, memory clean-up, the announcements, the game scene, a bonus level after a default one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/flow/LevelFlowFixture.h"

using namespace TolvarGames::Levels;
using testing::ElementsAre;
using testsupport::FadingCover;
using testsupport::timeline;
using TolvarGames::Events::EventManager;
using TolvarGames::Events::GameWonEvent;

namespace {

class LevelControllerTest : public testsupport::LevelFlowTest {
protected:
    // The systems as the initial scene holds them; the scene system's first frame starts the first load.
    LevelSystem* StartUp(std::vector<engine::AssetReference<BaseLevel>> levels) {
        PlaceAppSystem(TolvarGames::Save::SaveFormat::JSON);
        // The controllers look for the game scene as they start, so the scene system has to be in
        // place before the level system that brings them.
        PlaceScenes();
        LevelSystem* system = PlaceLevels(std::move(levels));
        // The unload handler writes "memory cleaned" when this asset is no longer cached. Without
        // caching it here the entry would appear even if no clean-up had run.
        CacheSpareAsset();
        return system;
    }
    // The win moves the level system on to the next entry but loads nothing by itself; LoadNext
    // does that.
    void Win() { EventManager::Send(GameWonEvent::Create(nullptr)); }
    // Plays frames until the cover has gone, as after every load.
    void UntilUncovered() {
        FramesUntil([this] { return InTimeline("cover gone"); });
    }
    // The next load, as the won or failed screen's button starts it.
    void LoadNext(LevelSystem* system) {
        // A "cover gone" left from the load before would end UntilUncovered at once, so the
        // timeline is emptied before the load starts.
        timeline.clear();
        // The previous clean-up dropped the asset, so it is cached again for this load's clean-up
        // to drop.
        CacheSpareAsset();
        system->ConfigureAndLoadLevel();
        UntilUncovered();
    }
};

TEST_F(LevelControllerTest, TheFirstLoadIsUncoveredAndALaterOneFadesInAndUnloadsTheLevelBefore) {
    // Play starts at entry 1, so L0 is not seen here. L0 and L1 share the template Level1, which
    // is why "spawn L1", not "Level1 in", tells which of them was loaded.
    LevelSystem* system = StartUp({Level("L0", "Level1"), Level("L1", "Level1"), Level("L2", "Level2")});
    auto* controller = engine::FindFirstObjectOfType<DefaultLevelController>();
    // Placing the systems starts no load: the flag turns false only with the first frame below.
    EXPECT_TRUE(DefaultLevelController::SessionFirstOpen());
    EXPECT_EQ(controller->SceneReference().ScenePath(), "flow/Game.json");

    Frame();  // the scene system's first frame asks for the current level at its end
    EXPECT_FALSE(DefaultLevelController::SessionFirstOpen());
    UntilUncovered();
    // There is no "cover in", because the cover is created opaque, and no "Level1 out" or
    // "despawn", because no level came before. The clean-up and LevelUnloadedEvent take place all
    // the same, ahead of the game scene.
    EXPECT_THAT(timeline, ElementsAre("SceneLoadedEvent Permanent", "memory cleaned", "LevelUnloadedEvent",
                                      "GameSceneLoadedEvent Game",
                                      "SceneLoadedEvent Game", "Level1 in", "spawn L1", "LevelLoadedEvent L1",
                                      "cover out", "cover gone"));
    ASSERT_TRUE(controller->LevelInstance());
    EXPECT_EQ(controller->LevelInstance()->GetScene()->Name(), "Game") << "levels go into the game scene";

    Win();
    LoadNext(system);
    // The old level goes only after "cover shown", so its removal is hidden from the player.
    EXPECT_THAT(timeline, ElementsAre("cover in", "cover shown", "Level1 out", "despawn", "pools emptied",
                                      "memory cleaned", "LevelUnloadedEvent", "Level2 in", "spawn L2",
                                      "LevelLoadedEvent L2", "cover out", "cover gone"))
        << "the game scene is open already: it is not loaded again";
    // The fade clamps its progress to 1, so the last step gives 1 + (0 - 1) * 1, exactly 0, and an
    // exact comparison holds.
    EXPECT_EQ(engine->FindFirstObjectOfType<FadingCover>()->Alpha(), 0);
}

TEST_F(LevelControllerTest, TheReadyStateBeginsUnderTheFadingCover) {
    StartUp({Level("L0", "Level1"), Level("L1", "Level1")});
    FadingCover* coverAtLoad = nullptr;
    // No fade reaches -1, so this value left at the end means that the handler did not run or
    // found no cover.
    float alphaAtLoad = -1;
    struct Probe {
        FadingCover** cover;
        float* alpha;
        void OnLoaded(const TolvarGames::Events::LevelLoadedEvent&) {
            *cover = engine::FindFirstObjectOfType<FadingCover>();
            *alpha = *cover ? (*cover)->Alpha() : -1;
        }
    } probe{&coverAtLoad, &alphaAtLoad};
    EventManager::RegisterHandler(&probe, &Probe::OnLoaded);
    Frame();
    UntilUncovered();
    // The probe points to locals of this test, so it is unregistered before the assertion below,
    // which may return early.
    EventManager::UnregisterHandler(&probe, &Probe::OnLoaded);
    ASSERT_TRUE(coverAtLoad) << "the first load creates the cover, already covering the screen";
    EXPECT_EQ(alphaAtLoad, 1);
}

TEST_F(LevelControllerTest, ABonusLevelAfterADefaultLevelPlaysItsOwnFirstLoadWithoutFadeIn) {
    LevelSystem* system = StartUp({Level("L0", "Level1"), Level("L1", "Level1"), Bonus("B2")});
    Frame();
    UntilUncovered();
    Win();
    LoadNext(system);
    // The default controller still unloads its Level1, but the load belongs to the bonus
    // controller, whose own first-open flag is still set, hence no "cover in". B2 has no template,
    // so nothing comes in or spawns.
    EXPECT_THAT(timeline, ElementsAre("Level1 out", "despawn", "pools emptied", "memory cleaned",
                                      "LevelUnloadedEvent", "LevelLoadedEvent B2", "cover out", "cover gone"));
    EXPECT_FALSE(BonusLevelController::SessionFirstOpen());
    EXPECT_EQ(engine->FindFirstObjectOfType<DefaultLevelController>()->LevelInstance(), nullptr);

    Win();  // back to entry 1: the default controller's second load fades in; the bonus one unloads nothing
    LoadNext(system);
    EXPECT_THAT(timeline, ElementsAre("cover in", "cover shown", "memory cleaned", "LevelUnloadedEvent",
                                      "Level1 in", "spawn L1", "LevelLoadedEvent L1", "cover out", "cover gone"));
}

TEST_F(LevelControllerTest, EachControllerClassHasItsFirstOpenFlagUntilTheProcessStartsAgain) {
    StartUp({Level("L0", "Level1"), Level("L1", "Level1")});
    Frame();
    EXPECT_FALSE(DefaultLevelController::SessionFirstOpen());
    EXPECT_TRUE(BonusLevelController::SessionFirstOpen());
    // Only the default controller's flag has been cleared by now, so it is the one that can show
    // the reset.
    Restart();
    EXPECT_TRUE(DefaultLevelController::SessionFirstOpen());
}

TEST_F(LevelControllerTest, AMissingTemplateLeavesTheCoverUpAndAWrongLevelClassLoadsNothing) {
    LevelSystem* system = StartUp({Level("L0", ""), Level("L1", "")});
    Frame();
    // The condition is never met, so the frames run to the limit of 30; the entries checked below
    // have had time to appear if they were going to.
    FramesUntil([] { return false; }, 30);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Level 'L1' names no level template; nothing to load."));
    EXPECT_FALSE(InTimeline("LevelLoadedEvent L1"));
    EXPECT_FALSE(InTimeline("cover out"));

    timeline.clear();
    auto* bonus = engine::FindFirstObjectOfType<BonusLevelController>();
    // The call goes straight to the bonus controller, past the level system's own choice, since L1
    // is a plain LevelData that would go to the default one.
    bonus->LoadLevel(system->CurrentLevel(), nullptr);
    FramesUntil([] { return false; }, 30);
    EXPECT_TRUE(timeline.empty());
    EXPECT_TRUE(BonusLevelController::SessionFirstOpen()) << "no load was started";
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error,
                              "The level 'L1' is not a TolvarGames.Levels.BonusLevelData; "
                              "TolvarGames.Levels.BonusLevelController cannot load it."));
}

TEST_F(LevelControllerTest, ControllersWithoutAGameSceneFailAtTheirStart) {
    using TolvarGames::Scenes::SceneSystem;
    // Placed without PlaceScenes, the scene system keeps an empty list of game scenes.
    Place<SceneSystem>("SceneSystem");
    PlaceLevels({Level("L0", "Level1"), Level("L1", "Level1")});
    EXPECT_THAT(Errors(), testing::Contains(testing::HasSubstr(
                              "TolvarGames.Levels.DefaultLevelController: the scene system lists no game scene to "
                              "load levels into.")));
}

}  // namespace
