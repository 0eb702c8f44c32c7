#pragma once
// A level played in the game scene, headless, over a copy of the game's content with a stand-in
// player: a kinematic sphere that the StandInBody keeps on the base character (or the test holds
// where it wants), reporting the player ready on its first frame, with a body controller and the
// five body parts (no handlers) so that it takes collectables. Levels are written by each test.
#include <filesystem>
#include <string>

#include "app/GameTypes.h"
#include "app/LevelLoading.h"
#include "app/PlayerOnRoad.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "gameplay/road/PlayerRoadFollower.h"
#include "gameplay/road/StandInBody.h"
#include "tests/support/EngineFixture.h"

namespace apptest {

using TolvarGames::GamePlay::Road::PlayerRoadFollower;

inline constexpr const char* kStandInPlayer = R"({"template": {"name": "Player",
  "components": [
    {"type": "TolvarGames.GamePlay.Player.PlayerController"},
    {"type": "TolvarGames.GamePlay.Road.PlayerRoadFollower",
     "fields": {"physicalCharacter": "Physical", "baseCharacter": "Base"}}],
  "children": [
    {"name": "Base", "tag": "Player", "position": [0, 0, 0.5]},
    {"name": "Physical", "layer": "Bones", "position": [0, 0, 0.5], "components": [
      {"type": "Engine.Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
      {"type": "Engine.SphereCollider", "fields": {"radius": 0.4, "center": [0, 0.8, 0]}},
      {"type": "TolvarGames.GamePlay.Road.StandInBody", "fields": {"target": "Base"}},
      {"type": "TolvarGames.GamePlay.Player.Body.BodyController", "fields": {"core": "Physical/Core",
       "leftArm": "Physical/LeftArm", "rightArm": "Physical/RightArm", "leftLeg": "Physical/LeftLeg",
       "rightLeg": "Physical/RightLeg"}}],
     "children": [
      {"name": "Core", "components": [{"type": "TolvarGames.GamePlay.Player.Body.Core", "fields": {"bodyPart": "Core"}}]},
      {"name": "LeftArm", "components": [{"type": "TolvarGames.GamePlay.Player.Body.LeftArm", "fields": {"bodyPart": "LeftArm"}}]},
      {"name": "RightArm", "components": [{"type": "TolvarGames.GamePlay.Player.Body.RightArm", "fields": {"bodyPart": "RightArm"}}]},
      {"name": "LeftLeg", "components": [{"type": "TolvarGames.GamePlay.Player.Body.LeftLeg", "fields": {"bodyPart": "LeftLeg"}}]},
      {"name": "RightLeg", "components": [{"type": "TolvarGames.GamePlay.Player.Body.RightLeg", "fields": {"bodyPart": "RightLeg"}}]}]}]}})";

// A straight start part and a straight part after it (40 units of road), the stand-in player, and
// whatever `items` (JSON objects, comma-separated) the test adds.
inline std::string TwoPartLevel(const std::string& items = "") {
    return R"({"template": {"name": "TestLevel", "children": [
        {"name": "Road0", "template": "road/Start.json"},
        {"name": "Road1", "template": "road/Straight.json", "position": [0, 0, 20]},
        {"name": "Items", "children": [)" +
           items + R"(]},
        {"name": "Player", "template": "player/Player.json"}]}})";
}

// A collectable of `part` at (x, 0.9, z), as the demo level places them.
inline std::string Item(const std::string& name, const std::string& part, float x, float z) {
    return R"({"name": ")" + name + R"(", "layer": "Triggers", "position": [)" + std::to_string(x) +
           ", 0.9, " + std::to_string(z) + R"(], "components": [
        {"type": "Engine.SphereCollider", "fields": {"isTrigger": true, "radius": 0.5}},
        {"type": "TolvarGames.GamePlay.Collectables.Collectable", "fields": {"bodyPart": ")" +
           part + R"("}}]})";
}

class LevelTest : public testsupport::ScratchContentTest {
protected:
    LevelTest() {
        std::filesystem::copy(PUFFRUN_CONTENT_DIR, ContentRoot(), std::filesystem::copy_options::recursive);
        Write("player/Player.json", kStandInPlayer);
    }

    void SetUp() override {
        ScratchContentTest::SetUp();
        puffrun::RegisterGameTypes();
        engine->LoadProjectSettings();
        engine->GetApplication().SetScreenSize(1080, 1920);
    }

    // Writes the level, opens it in the game scene and finds the player.
    void Open(const std::string& levelText) {
        Write("levels/Test.json", levelText);
        OpenFile("levels/Test.json");
    }
    void OpenFile(const std::string& levelPath) {
        puffrun::OpenLevel(*engine, levelPath);
        player = engine::FindFirstObjectOfType<PlayerRoadFollower>();
        ASSERT_TRUE(player);
    }

    // The base character's offset across the road frame that moves it now (0 before the run).
    float Sideways() const {
        engine::SplineFollower* marker = puffrun::ControllingMarker(*player);
        if (!marker) return 0;
        return marker->GetTransform()->InverseTransformPoint(player->BaseCharacter()->Position()).x;
    }
    float BaseZ() const { return player->BaseCharacter()->Position().z; }

    PlayerRoadFollower* player = nullptr;
};

}  // namespace apptest
