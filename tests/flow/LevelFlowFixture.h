#pragma once
// The level flow in a scratch content folder: a game scene, a few small scenes for the scene stack,
// level templates whose root marks its coming and going, and a loading cover that fades in and out
// over 0.3 s, installed as the loading window. Everything the flow does lands in one timeline.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/TypeRegistration.h"
#include "flow/levels/BonusLevelController.h"
#include "flow/levels/DefaultLevelController.h"
#include "flow/levels/GamePlayPoolLocator.h"
#include "flow/levels/LevelDataSpawnController.h"
#include "flow/levels/LevelSystem.h"
#include "flow/loading/LoadingWindowLocator.h"
#include "flow/scenes/SceneSystem.h"
#include "framework/events/LevelEvents.h"
#include "framework/events/SceneEvents.h"
#include "tests/flow/FlowFixture.h"

namespace testsupport {

inline std::vector<std::string> timeline;

// A loading window as the window library's behaves: created opaque and not visible; appearing drops
// to transparent and fades in linearly, disappearing starts opaque and fades out.
class FadingCover final : public engine::Component, public TolvarGames::Windows::ILoadingWindow {
public:
    static constexpr double kFadeSeconds = 0.3;

    bool IsVisible() const override { return visible; }
    void Appear(std::optional<float>, std::optional<float>) override {
        timeline.push_back("cover in");
        Fade(0, 1);
    }
    void Disappear(std::optional<float>, std::optional<float>, bool) override {
        timeline.push_back("cover out");
        Fade(1, 0);
    }
    float Alpha() const { return alpha; }

    // The cover of the loaded scenes, created on first use as the window system's ForceGet does.
    static engine::Ref<TolvarGames::Windows::ILoadingWindow> ForceGet() {
        FadingCover* cover = engine::FindFirstObjectOfType<FadingCover>();
        if (!cover) cover = engine::SceneObject::Create("LoadingWindow")->AddComponent<FadingCover>();
        return engine::Ref<TolvarGames::Windows::ILoadingWindow>(cover);
    }

private:
    void Fade(float from, float to) {
        alpha = from;
        StopRoutine(fading);
        fading = StartRoutine(FadeTo(to));
    }
    engine::Routine FadeTo(float to) {
        const float from = alpha;
        co_await engine::NextFrame{};
        for (double t = 0; t < kFadeSeconds;) {
            co_await engine::NextFrame{};
            t += engine::Engine::Current().GetTime().DeltaTime();
            alpha = from + (to - from) * static_cast<float>(std::min(t / kFadeSeconds, 1.0));
        }
        visible = to > 0;
        timeline.push_back(visible ? "cover shown" : "cover gone");
    }

    float alpha = 1;
    bool visible = false;
    engine::RoutineHandle fading;
};

// On the root of every test level template: marks the level's instance coming and going.
class LevelMarker final : public engine::Component {
public:
    void OnCreate() override { timeline.push_back(GetSceneObject()->Name() + " in"); }
    void OnDestroy() override { timeline.push_back(GetSceneObject()->Name() + " out"); }
};

// A spawn manager placed in the scene: it says what it is asked.
class TimelineSpawner final : public TolvarGames::Levels::LevelDataSpawnController {
public:
    void Spawn(const TolvarGames::Levels::LevelData& data) override { timeline.push_back("spawn " + data.ID()); }
    void Desapwn() override { timeline.push_back("despawn"); }
};

class LevelFlowTest : public FlowTest {
protected:
    // Asset that nothing holds: the memory clean-up drops it from the cache.
    static constexpr const char* kSpareAsset = "data/Spare.json";

    LevelFlowTest() {
        for (const char* scene : {"Game", "Permanent", "Second", "Third", "Fourth"})
            Write(std::string("flow/") + scene + ".json",
                  std::string(R"({"scene": {"objects": [{"name": ")") + scene + R"(Object"}]}})");
        for (const char* level : {"Level1", "Level2", "Level3"})
            Write(std::string("flow/") + level + ".json", std::string(R"({"template": {"name": ")") + level +
                                                              R"(", "components": [{"type": "Tests.LevelMarker"}]}})");
        Write(kSpareAsset, R"({"type": "TolvarGames.AppSettings", "fields": {}})");
    }
    std::filesystem::path ContentRoot() const override { return content_.Path(); }

    void RegisterTypes() override {
        FlowTest::RegisterTypes();
        engine::RegisterType<LevelMarker>("Tests.LevelMarker");
    }

    void SetUp() override {
        FlowTest::SetUp();
        timeline.clear();
        engine->Scenes().SetBuildList(
            {"flow/Game.json", "flow/Permanent.json", "flow/Second.json", "flow/Third.json", "flow/Fourth.json"});
        TolvarGames::Windows::LoadingWindowLocator::SetProvider(&FadingCover::ForceGet);
        TolvarGames::Levels::GamePlayPoolLocator::SetDespawnAll([] { timeline.push_back("pools emptied"); });
        using namespace TolvarGames::Events;
        EventManager::RegisterHandler(this, &LevelFlowTest::OnLevelUnloaded);
        EventManager::RegisterHandler(this, &LevelFlowTest::OnLevelLoaded);
        EventManager::RegisterHandler(this, &LevelFlowTest::OnGameSceneLoaded);
        EventManager::RegisterHandler(this, &LevelFlowTest::OnSceneLoaded);
        EventManager::RegisterHandler(this, &LevelFlowTest::OnSceneUnloaded);
    }
    void TearDown() override {
        TolvarGames::Windows::LoadingWindowLocator::SetProvider(nullptr);
        FlowTest::TearDown();
    }

    void OnLevelUnloaded(const TolvarGames::Events::LevelUnloadedEvent&) {
        if (!engine->Content().IsCached(kSpareAsset)) timeline.push_back("memory cleaned");
        timeline.push_back("LevelUnloadedEvent");
    }
    void OnLevelLoaded(const TolvarGames::Events::LevelLoadedEvent& event) {
        timeline.push_back("LevelLoadedEvent " + (event.LevelData() ? event.LevelData()->ID() : "none"));
    }
    void OnGameSceneLoaded(const TolvarGames::Events::GameSceneLoadedEvent& event) {
        timeline.push_back("GameSceneLoadedEvent " + event.Scene().name);
    }
    void OnSceneLoaded(const TolvarGames::Events::SceneLoadedEvent& event) {
        timeline.push_back("SceneLoadedEvent " + event.Scene().name);
    }
    void OnSceneUnloaded(const TolvarGames::Events::SceneUnloadedEvent& event) {
        timeline.push_back("SceneUnloadedEvent " + event.Scene().name);
    }

    // Puts an asset into the cache that nothing holds.
    void CacheSpareAsset() { (void)engine->Content().LoadAsset(kSpareAsset); }

    // The scene system with the game scene and a permanent scene (and one that is not in the build).
    TolvarGames::Scenes::SceneSystem* PlaceScenes() {
        using TolvarGames::Scenes::SceneSystem;
        return Place<SceneSystem>("SceneSystem", [](SceneSystem& system) {
            system.gameScenes = {{"flow/Game.json"}};
            system.permanentScenes = {{"flow/Permanent.json"}, {"flow/NotInTheBuild.json"}};
            system.makeLastAdditiveSceneActive = true;
        });
    }

    // A catalogue entry: a LevelData with the template flow/<prefab>.json, or a BonusLevelData.
    static std::shared_ptr<TolvarGames::Levels::BaseLevel> Level(const std::string& id, const std::string& prefab) {
        auto level = std::make_shared<TolvarGames::Levels::LevelData>();
        level->id = id;
        if (!prefab.empty()) level->levelPrefab = engine::Engine::Current().Content().Load<engine::Template>("flow/" + prefab + ".json");
        return level;
    }
    static std::shared_ptr<TolvarGames::Levels::BaseLevel> Bonus(const std::string& id) {
        auto level = std::make_shared<TolvarGames::Levels::BonusLevelData>();
        level->id = id;
        level->levelControllerType = "TolvarGames.Levels.BonusLevelController";
        return level;
    }

    // The level system over `levels` with both controllers as children, and a spawn manager.
    TolvarGames::Levels::LevelSystem* PlaceLevels(std::vector<engine::AssetReference<TolvarGames::Levels::BaseLevel>> levels) {
        using namespace TolvarGames::Levels;
        engine::SceneObject::Create("Spawner")->AddComponent<TimelineSpawner>();
        return Place<LevelSystem>("LevelSystem", [&](LevelSystem& system) {
            system.allLeves = std::make_shared<AllLevels>();
            system.allLeves->Levels = std::move(levels);
            engine::SceneObject::Create("Default", system.GetSceneObject())->AddComponent<DefaultLevelController>();
            engine::SceneObject::Create("Bonus", system.GetSceneObject())->AddComponent<BonusLevelController>();
        });
    }

    bool InTimeline(const std::string& entry) const {
        return std::find(timeline.begin(), timeline.end(), entry) != timeline.end();
    }

    void Write(const std::string& path, const std::string& text) { content_.Write(path, text); }

private:
    ScratchFolder content_{"puffrun-flow"};
};

}  // namespace testsupport
