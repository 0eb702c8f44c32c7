#include "app/RunReport.h"

#include "app/LevelResults.h"
#include "app/PlayerRunRecorder.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/TypeRegistry.h"
#include "flow/levels/LevelSystem.h"
#include "flow/states/GameStateSystem.h"
#include "framework/Tolvar.h"
#include "util/StringExtentions.h"

namespace puffrun {

namespace {
// Only systems that are running are read: the report never brings one up.
void AddFrameworkSections(nlohmann::json& report) {
    using TolvarGames::Core::Tolvar;
    if (auto* states = Tolvar::FindSystem<TolvarGames::GameStates::GameStateSystem>()) {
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
        level["id"] =
            levels->CurrentLevel() ? nlohmann::json(levels->CurrentLevel()->ID()) : nlohmann::json();
        report["level"] = level;
    }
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
    if (player) report["player"] = player->Report();
    return report;
}

bool WriteRunReport(const std::string& file, const nlohmann::json& report, std::string* error) {
    return engine::WriteFileAtomically(file, report.dump(2) + "\n", error);
}

}  // namespace puffrun
