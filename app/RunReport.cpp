/*
 * Builds the run's summary as one JSON object and writes it as indented text. BuildRunReport
 * starts with the run statistics, hands the object to AddFrameworkSections, which adds keys for
 * the systems it finds, and then appends what the optional level and player recorders report. A
 * system that is not found leaves its keys out of the object, so a reader must allow for them to
 * be missing. WriteRunReport is separate, so the same object can be used without touching the
 * disk.
 */
#include "app/RunReport.h"

#include <filesystem>

#include "app/LevelResults.h"
#include "app/OutputPaths.h"
#include "app/PlayerRunRecorder.h"
#include "economy/currency/CurrencySystem.h"
#include "economy/currency/WinCurrencyReward.h"
#include "economy/score/ScoreSystem.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "flow/levels/LevelSystem.h"
#include "flow/states/GameStateSystem.h"
#include "framework/Tolvar.h"
#include "gameplay/road/PlayerRoadFollower.h"
#include "util/StringExtentions.h"

namespace puffrun {

namespace {
// Only systems that are running are read: the report never brings one up.
void AddFrameworkSections(nlohmann::json& report) {
    using TolvarGames::Core::Tolvar;
    if (auto* states = Tolvar::FindSystem<TolvarGames::GameStates::GameStateSystem>()) {
        // Calling back() on an empty history is undefined, so before the first state the "state"
        // key is left out while the counters are still written.
        if (!states->GameStateHistory().empty())
            report["state"] =
                TolvarGames::Utilities::StringExtentions::GetLastType(states->GameStateHistory().back());
        report["counters"] = {{"gamesStarted", states->GamesStarted()},
                              {"gamesWon", states->GamesWon()},
                              {"gamesFailed", states->GamesFailed()}};
    }
    if (auto* levels = Tolvar::FindSystem<TolvarGames::Levels::LevelSystem>()) {
        nlohmann::json level = {{"current", levels->CurrentLevelNumber()},
                                {"highest", levels->HighestLevelNumber()}};
        // With no current level the id is written as null, so "level" has the same three keys
        // whenever the level system is found.
        level["id"] =
            levels->CurrentLevel() ? nlohmann::json(levels->CurrentLevel()->ID()) : nlohmann::json();
        report["level"] = level;
    }
    // The amount counts pending awards as if already paid: 120 coins held with 30 pending gives
    // 150. A missing "Coin" currency leaves the whole section out.
    if (auto* currencies = Tolvar::FindSystem<TolvarGames::Currency::CurrencySystem>())
        if (auto coin = currencies->GetCurrency("Coin"))
            // Awards still on their way are paid when the run ends.
            report["coins"] = {{"amount", coin->Currency() + TolvarGames::Currency::WinCurrencyReward::PendingThisRun()},
                               {"earned", TolvarGames::Currency::WinCurrencyReward::EarnedThisRun()}};
    if (auto* score = Tolvar::FindSystem<TolvarGames::Score::ScoreSystem>())
        report["score"] = {{"final", score->Saved().FinalScore}, {"best", score->Saved().BestScore}};
}

nlohmann::json PositionJson(const engine::Vec3& position) {
    return {position.x, position.y, position.z};
}

// Where the player ended: the animated base character and the physical body's first rigid body
// (the core). Floats print with every bit, so two runs that end alike end here alike.
nlohmann::json PlayerPositions() {
    using TolvarGames::GamePlay::Road::PlayerRoadFollower;
    // Both keys exist from the start, so a missing follower, character or rigid body shows as null
    // and not as an absent key.
    nlohmann::json positions = {{"base", nullptr}, {"body", nullptr}};
    PlayerRoadFollower* follower = engine::FindFirstObjectOfType<PlayerRoadFollower>();
    if (!follower) return positions;
    if (engine::Transform* base = follower->BaseCharacter()) positions["base"] = PositionJson(base->Position());
    if (engine::Transform* physical = follower->PhysicalCharacter())
        if (auto* body = physical->GetSceneObject()->GetComponentInChildren<engine::Rigidbody>())
            positions["body"] = PositionJson(body->GetTransform()->Position());
    return positions;
}

}  // namespace

nlohmann::json BuildRunReport(engine::Engine& engine, const engine::RunStats& stats,
                              const PlayerRunRecorder* player, const LevelResults* levels) {
    (void)engine;
    nlohmann::json report;
    report["frames"] = stats.frames;
    report["physicsSteps"] = stats.physicsSteps;
    report["gameSeconds"] = stats.gameSeconds;
    report["wallSeconds"] = stats.wallSeconds;
    AddFrameworkSections(report);
    if (levels) report["levels"] = levels->Report();
    if (player) {
        report["player"] = player->Report();
        // This must follow the assignment above, which replaces the whole "player" value and would
        // drop positions added earlier.
        report["player"]["positions"] = PlayerPositions();
    }
    return report;
}

bool WriteRunReport(const std::string& file, const nlohmann::json& report, std::string* error) {
    // The path check comes first and short-circuits, so a refused path never reaches the write,
    // and the reason for that refusal stays in `error`.
    return CanWriteOutputFile(file, error) && engine::WriteFileAtomically(file, report.dump(2) + "\n", error);
}

}  // namespace puffrun
