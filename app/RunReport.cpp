#include "app/RunReport.h"

#include "engine/core/AtomicFile.h"

namespace puffrun {

nlohmann::json BuildRunReport(engine::Engine& engine, const engine::RunStats& stats) {
    (void)engine;
    nlohmann::json report;
    report["frames"] = stats.frames;
    report["physicsSteps"] = stats.physicsSteps;
    report["gameSeconds"] = stats.gameSeconds;
    report["wallSeconds"] = stats.wallSeconds;
    return report;
}

bool WriteRunReport(const std::string& file, const nlohmann::json& report, std::string* error) {
    return engine::WriteFileAtomically(file, report.dump(2) + "\n", error);
}

}  // namespace puffrun
