/*
 * Finds out how hard a level is by having puffrun play it headless in a separate process and
 * reading the outcome from the report it writes. Run does one such playthrough for one kind of
 * autoplay; Measure chains several and turns their outcomes into a LevelMeasurement. A lost level
 * is an ordinary result, but a run that yields no outcome ends the whole measurement, with the
 * reason in `error`. The Emscripten build starts no process and always reports an error.
 */
#include "app/LevelMeasurer.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace puffrun {

namespace fs = std::filesystem;

LevelMeasurer::LevelMeasurer(std::string puffrun, std::string contentDir, std::string scratchDir)
    : puffrun_(std::move(puffrun)), contentDir_(std::move(contentDir)), scratchDir_(std::move(scratchDir)) {}

std::optional<LevelMeasurer::Outcome> LevelMeasurer::Run(const std::string& levelFile, const std::string& kind,
                                                          std::string* error) const {
#ifdef __EMSCRIPTEN__
    (void)levelFile;
    (void)kind;
    *error = "measuring levels needs the desktop build";
    return std::nullopt;
#else
    static std::atomic<int> runs{0};
    // The counter is shared by all measurers of this process and atomic, so two runs never get the
    // same number, even from different threads.
    const fs::path run = fs::path(scratchDir_) / ("run" + std::to_string(runs++));
    const std::string report = (run / "report.json").string();
    std::vector<std::string> arguments = {puffrun_,       "--headless",     "--content-dir", contentDir_,
                                          "--level",      levelFile,        "--levels",      "1",
                                          "--seconds",    "180",            "--autoplay=" + kind,
                                          "--data-dir",   (run / "data").string(), "--report", report,
                                          "--log-level",  "none"};
    // These pointers lead into the strings of `arguments`, which must stay alive and unchanged
    // until the spawn; the null ends the list.
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, puffrun_.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        *error = "cannot run " + puffrun_;
        return std::nullopt;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = levelFile + " --autoplay=" + kind + ": puffrun ended with " +
                 (WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status)) : std::string("a signal"));
        return std::nullopt;
    }
    std::ifstream in(report);
    // With exceptions off, a missing or malformed report gives a discarded value, which is no
    // object and so ends below as a report without an outcome.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    std::error_code ignored;
    fs::remove_all(run, ignored);
    const nlohmann::json* outcome = nullptr;
    if (json.is_object() && json.contains("player") && json["player"].contains("outcome"))
        outcome = &json["player"]["outcome"];
    if (!outcome || !(*outcome)["result"].is_string()) {
        *error = levelFile + " --autoplay=" + kind + ": the report tells no outcome";
        return std::nullopt;
    }
    Outcome result;
    result.result = (*outcome)["result"].get<std::string>();
    if ((*outcome)["cause"].is_string()) result.cause = (*outcome)["cause"].get<std::string>();
    if ((*outcome)["seconds"].is_number()) result.seconds = (*outcome)["seconds"].get<double>();
    return result;
#endif
}

std::optional<LevelMeasurement> LevelMeasurer::Measure(const std::string& levelFile, std::string* error) const {
    LevelMeasurement measurement;
    const std::optional<Outcome> played = Run(levelFile, "play", error);
    if (!played) return std::nullopt;
    // A result other than "won" is kept as a measurement, not treated as an error; the neglect run
    // still follows, but the skip runs do not.
    measurement.won = played->result == "won";
    measurement.seconds = played->seconds;
    const std::optional<Outcome> neglected = Run(levelFile, "neglect", error);
    if (!neglected) return std::nullopt;
    if (neglected->result == "failed") measurement.neglectCause = neglected->cause;
    if (!measurement.won) return measurement;
    // The margin is the highest skip count still won before the first loss. Wins at 1 and 2 and a
    // loss at 3 give 2; a loss at 1 gives 0; without a loss it stops at kMostSkipped. Counts above
    // the first loss are not tried, which saves a whole playthrough for each.
    measurement.margin = 0;
    for (int skip = 1; skip <= kMostSkipped; ++skip) {
        const std::optional<Outcome> skipping = Run(levelFile, "skip:" + std::to_string(skip), error);
        if (!skipping) return std::nullopt;
        if (skipping->result != "won") break;
        measurement.margin = skip;
    }
    return measurement;
}

}  // namespace puffrun
