/*
 * Turns the settings and stored measurements of a content folder into level files on disk, and can
 * make those measurements itself by having the levels played. Run drives one generator in a fixed
 * order: settings, old records, optional measuring, the levels, then the optional readme table.
 * The records_ map joins the steps: reading or measuring fills it, and the writing steps take the
 * extra item counts and figures from it. Failures travel up as one message in *error, which Run
 * prints, and a failed step keeps the later ones from running.
 */
#include "app/LevelGenerator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "app/LevelFiles.h"
#include "app/LevelLayout.h"
#include "app/ScratchDirectory.h"

namespace puffrun {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

// Levels measured at once: each is a game of its own.
constexpr unsigned kMeasuringRuns = 3;

// Reads in binary so that WriteFile compares the exact bytes on disk. Gives nullopt when the file
// cannot be opened; an empty file gives an empty string, because copying no characters only marks
// the stream as failed and str() still works.
std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes only when the text differs, so that an unchanged level keeps its file as it was, and
// through a file renamed into place: a game being measured meanwhile reads every level's template
// (the catalogue names them all), and must never find one half written.
bool WriteFile(const fs::path& path, const std::string& text, std::string* error) {
    // A file that does not exist reads as nullopt, which equals no text, so it goes on to be
    // written.
    if (ReadFile(path) == text) return true;
    std::error_code failed;
    // The result is not tested here: without the folder the part file below cannot be opened, and
    // that is caught with the other write errors.
    fs::create_directories(path.parent_path(), failed);
    // The part file lies beside its target, so the rename stays within one folder. Measuring
    // threads work on different levels and so never share a part file.
    const fs::path part = path.string() + ".part";
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the last bytes, so a full disk shows in the stream's state before the
    // rename, and not after the old file has been replaced.
    out.close();
    if (out) fs::rename(part, path, failed);
    if (!out || failed) {
        // On failure only the part file is removed and the file at path is left as it was. The
        // error code is reused because its value no longer matters.
        fs::remove(part, failed);
        *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// Rounds to one decimal, half away from zero: 41.26 becomes 412.6, then 413, then 41.3.
double Tenths(double seconds) { return std::round(seconds * 10) / 10; }

// These two lookups serve the hand-made levels, whose templates name files and not kinds. A kind
// missing here is left out of such a level's row in the table, whereas generated levels take their
// kinds from the layout.
std::string KindOfPart(const std::string& part) {
    if (part == "road/Bars.json") return "bars";
    if (part == "road/Stairs.json") return "stairs";
    return "";
}

std::string KindOfObstacle(const std::string& obstacle) {
    if (obstacle == "obstacles/HeadObstacle.json") return "head";
    if (obstacle == "obstacles/LavaPool.json") return "lava";
    return "";
}

}  // namespace

// Expects options.generateLevels to be set, as it is dereferenced without a check. The old records
// are read even when measuring follows, and Measure replaces them as a whole once it succeeds.
int LevelGenerator::Run(const Options& options) {
    std::string error;
    const std::string dir = *options.generateLevels;
    std::optional<LevelGeneratorConfig> config = LevelGeneratorConfig::Load((fs::path(dir) / kSettings).string(), &error);
    // As many hand-made levels as the worlds hold is still accepted: there is then no level to
    // generate, and only the catalogue is written.
    if (config && config->handMade > config->Levels())
        error = (fs::path(dir) / kSettings).string() + ": /handMade: more hand-made levels than the worlds hold";
    bool ok = config && error.empty();
    if (!ok) {
        std::fprintf(stderr, "puffrun: %s\n", error.c_str());
        return 2;
    }
    LevelGenerator generator(dir, std::move(*config));
    ok = generator.ReadMeasured(&error);
    // Measuring leaves level files behind with the counts it tried, so WriteAll must come after it
    // to write every generated level from the final records. The findings are stored first, so a
    // later run without measuring starts from the same counts.
    if (ok && options.measure) ok = generator.Measure(&error) && generator.WriteMeasured(&error);
    if (ok) ok = generator.WriteAll(&error);
    if (ok && options.readme) ok = generator.WriteTable(*options.readme, &error);
    if (!ok) {
        std::fprintf(stderr, "puffrun: %s\n", error.c_str());
        return 2;
    }
    std::printf("wrote levels %d to %d and a catalogue of %d levels into %s\n", generator.config_.handMade + 1,
                generator.config_.Levels(), generator.config_.Levels(), dir.c_str());
    return 0;
}

bool LevelGenerator::ReadMeasured(std::string* error) {
    const fs::path path = fs::path(dir_) / kMeasured;
    const std::optional<std::string> text = ReadFile(path);
    if (!text) return true;  // nothing measured yet: no items added, nothing to tell in the table
    // With exceptions turned off, a syntax error gives a discarded value, which is not an object
    // and so ends in the message below.
    const ordered_json json = ordered_json::parse(*text, nullptr, false);
    if (!json.is_object() || !json["levels"].is_array()) {
        *error = path.string() + ": expected {\"levels\": [...]}";
        return false;
    }
    for (size_t i = 0; i < json["levels"].size(); ++i) {
        const ordered_json& entry = json["levels"][i];
        const std::string where = path.string() + ": /levels/" + std::to_string(i);
        if (!entry.is_object() || !entry["level"].is_number_integer() || !entry["extraItems"].is_number_integer() ||
            !entry["seconds"].is_number() || !entry["margin"].is_number_integer() || !entry["neglect"].is_string()) {
            *error = where + ": expected level, extraItems, seconds, margin and neglect";
            return false;
        }
        Record record;
        record.extraItems = entry["extraItems"].get<int>();
        // The file has no field for this: Measure succeeds only if every level was won, so a
        // stored record stands for a won level.
        record.measured.won = true;
        record.measured.seconds = entry["seconds"].get<double>();
        record.measured.margin = entry["margin"].get<int>();
        record.measured.neglectCause = entry["neglect"].get<std::string>();
        // The same limit that MeasureLevel keeps to, so an edited file cannot ask for more items
        // than measuring would ever try.
        if (record.extraItems < 0 || record.extraItems > kMostExtraItems) {
            *error = where + "/extraItems: expected 0 to " + std::to_string(kMostExtraItems);
            return false;
        }
        // If a level is listed twice, the later entry replaces the earlier one.
        records_[entry["level"].get<int>()] = record;
    }
    return true;
}

// The map is ordered by level number, so the entries come out in rising order whichever thread
// finished first, and equal findings give equal text.
bool LevelGenerator::WriteMeasured(std::string* error) const {
    std::string text = "{\n    \"levels\": [\n";
    for (auto it = records_.begin(); it != records_.end(); ++it) {
        ordered_json entry;
        entry["level"] = it->first;
        entry["extraItems"] = it->second.extraItems;
        // Stored to a tenth, so that smaller differences in the measured time do not change the
        // file.
        entry["seconds"] = Tenths(it->second.measured.seconds);
        entry["margin"] = it->second.measured.margin;
        entry["neglect"] = it->second.measured.neglectCause;
        text += "        " + LevelFiles::Compact(entry) + (std::next(it) != records_.end() ? ",\n" : "\n");
    }
    return WriteFile(fs::path(dir_) / kMeasured, text + "    ]\n}\n", error);
}

// Remakes the layout from the settings and the given count and does not look at records_. That
// lets MeasureLevel try counts that are not recorded yet. The entry is written only if the
// template was.
bool LevelGenerator::WriteLevel(int level, int extraItems, std::string* error) const {
    const LevelParameters parameters = config_.ParametersOf(level);
    const LevelLayout layout = LevelLayout::Make(config_, parameters, extraItems);
    return WriteFile(fs::path(dir_) / LevelFiles::TemplatePath(level), LevelFiles::Template(config_, parameters, layout),
                     error) &&
           WriteFile(fs::path(dir_) / LevelFiles::EntryPath(level), LevelFiles::Entry(level), error);
}

// Hand-made levels are skipped, so their files are never overwritten, but the catalogue still
// names them. A level without a record is written with no extra items.
bool LevelGenerator::WriteAll(std::string* error) const {
    for (int level = config_.handMade + 1; level <= config_.Levels(); ++level) {
        auto record = records_.find(level);
        if (!WriteLevel(level, record == records_.end() ? 0 : record->second.extraItems, error)) return false;
    }
    return WriteFile(fs::path(dir_) / "levels/AllLevels.json", LevelFiles::Catalogue(config_.Levels()), error);
}

// A hand-made level is measured once as it stands, while a generated one is rewritten and measured
// again with a rising item count. The record is stored only at the very end, so a level that fails
// leaves none.
bool LevelGenerator::MeasureLevel(int level, const LevelMeasurer& measurer, std::string* error) {
    const std::string entry = LevelFiles::EntryPath(level);
    const std::string name = "level " + std::to_string(level);
    Record record;
    if (level <= config_.handMade) {
        std::optional<LevelMeasurement> measured = measurer.Measure(entry, error);
        if (!measured) return false;
        record.measured = *measured;
    } else {
        const LevelParameters parameters = config_.ParametersOf(level);
        // The first obstacle is taken from the layout without extra items and is expected to stay
        // first for every count tried. The kind is copied because the layout is gone after this
        // statement. front() needs at least one obstacle, which is why the settings demand a
        // minimum of 1.
        const std::string firstKind = LevelLayout::Make(config_, parameters, 0).Obstacles().front().kind;
        for (record.extraItems = 0;; ++record.extraItems) {
            if (!WriteLevel(level, record.extraItems, error)) return false;
            std::optional<LevelMeasurement> measured = measurer.Measure(entry, error);
            if (!measured) return false;
            record.measured = *measured;
            // Tested on every round and before the margin, since a level that neglect does not
            // lose at its first obstacle is rejected however good its margin is.
            if (measured->neglectCause != firstKind) {
                *error = name + ": a neglected body should fail on its first obstacle (" + firstKind + "), but " +
                         (measured->neglectCause.empty() ? "it did not fail" : "failed on " + measured->neglectCause);
                return false;
            }
            // With a wanted margin of 3, results of 1, 2 and 3 for counts 0, 1 and 2 end the loop
            // with extraItems at 2, the smallest count that is enough.
            if (measured->won && measured->margin >= parameters.margin) break;
            // Tested after measuring, so the highest count still gets its try: with a limit of 4
            // there are at most five rounds, 0 to 4.
            if (record.extraItems == kMostExtraItems) {
                *error = name + ": " + std::to_string(kMostExtraItems) + " more items per obstacle and still " +
                         (measured->won ? "a margin of " + std::to_string(measured->margin) + ", short of " +
                                              std::to_string(parameters.margin)
                                        : std::string("not won by the autoplay"));
                return false;
            }
        }
    }
    // This and the next check matter for hand-made levels, since the loop above ends only with a
    // win and with the expected cause of failure. A hand-made level may fail on any obstacle, but
    // neglect has to fail it.
    if (!record.measured.won) {
        *error = name + ": the autoplay does not win it";
        return false;
    }
    if (record.measured.neglectCause.empty()) {
        *error = name + ": a neglected body does not fail it";
        return false;
    }
    records_[level] = record;
    return true;
}

// Shares the levels out among a few threads and gathers their records under a lock. All threads
// are joined before any result is used, so the locals they capture by reference stay alive for as
// long as they run.
bool LevelGenerator::Measure(std::string* error) {
    ScratchDirectory scratch;
    if (!scratch.Create("puffrun-measure", error)) return false;
    std::error_code failed;
    // On Linux this link names the running executable, so the measurer is given this same program,
    // however it was started.
    const fs::path self = fs::read_symlink("/proc/self/exe", failed);
    if (failed) {
        *error = "cannot find the puffrun executable to measure with: " + failed.message();
        return false;
    }
    const LevelMeasurer measurer(self.string(), fs::absolute(dir_).string(), scratch.Path().string());
    std::atomic<int> next{1};
    std::mutex guard;
    std::string firstError;
    std::map<int, Record> found;
    auto work = [&] {
        // The atomic counter gives each level to exactly one thread, and a thread stops when it
        // draws a number past the last level. A failed level does not stop the others, so one run
        // reports on all of them.
        for (int level = next++; level <= config_.Levels(); level = next++) {
            // Each thread measures into a generator of its own; the records are gathered after.
            LevelGenerator own(dir_, config_);
            std::string problem;
            const bool ok = own.MeasureLevel(level, measurer, &problem);
            // Taken only after the level has been measured, so the threads play side by side and
            // wait for each other just to hand over a result and print its line.
            std::lock_guard<std::mutex> lock(guard);
            // This is the first failure to finish, which need not be the lowest level; the others
            // appear only in the progress lines.
            if (!ok && firstError.empty()) firstError = problem;
            if (ok) found[level] = own.records_[level];
            std::fprintf(stderr, "level %d: %s\n", level,
                         ok ? ("margin " + std::to_string(own.records_[level].measured.margin)).c_str() : problem.c_str());
        }
    };
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < kMeasuringRuns; ++i) threads.emplace_back(work);
    for (std::thread& thread : threads) thread.join();
    if (!firstError.empty()) {
        *error = firstError;
        return false;
    }
    // Reached only when every level succeeded. After a failure records_ keeps what was read
    // before, and Run does not write Measured.json.
    records_ = std::move(found);
    return true;
}

// An empty result can be a level without known obstacles or a failure, so callers must look at
// *error. Generated levels are laid out again with the same count WriteAll uses, so the list
// matches the written file.
std::vector<std::string> LevelGenerator::ObstaclesOf(int level, std::string* error) const {
    std::vector<std::string> kinds;
    if (level > config_.handMade) {
        const LevelParameters parameters = config_.ParametersOf(level);
        auto record = records_.find(level);
        const LevelLayout layout =
            LevelLayout::Make(config_, parameters, record == records_.end() ? 0 : record->second.extraItems);
        for (const LaidObstacle& obstacle : layout.Obstacles()) kinds.push_back(obstacle.kind);
        return kinds;
    }
    // A hand-made level: its chain, read as the game lays it out.
    const fs::path path = fs::path(dir_) / LevelFiles::TemplatePath(level);
    const std::optional<std::string> text = ReadFile(path);
    // A file that cannot be read gives null and one with a syntax error gives a discarded value.
    // Neither is an object, so both end in the same message below.
    const ordered_json json = text ? ordered_json::parse(*text, nullptr, false) : ordered_json();
    const ordered_json* chain = nullptr;
    if (json.is_object() && json.contains("template") && json["template"]["components"].is_array())
        for (const ordered_json& component : json["template"]["components"])
            if (component["type"] == "TolvarGames.GamePlay.Road.RoadChain") chain = &component["fields"];
    if (!chain) {
        *error = path.string() + ": expected a level template with a RoadChain";
        return kinds;
    }
    // Walks the chain adding up lengths, and a part's position is the distance at which it begins.
    // With parts of length 10, 8 and 6, the third begins at 18. Parts of no known kind are not
    // listed but still move the distance on.
    std::vector<std::pair<double, std::string>> placed;
    double distance = 0;
    for (const ordered_json& part : (*chain)["parts"]) {
        const std::string name = part.value("template", "");
        if (!KindOfPart(name).empty()) placed.emplace_back(distance, KindOfPart(name));
        if (!config_.partLengths.count(name)) {
            *error = path.string() + ": no length for the road part " + name;
            return kinds;
        }
        distance += config_.LengthOf(name);
    }
    if (chain->contains("obstacles"))
        for (const ordered_json& obstacle : (*chain)["obstacles"])
            if (!KindOfObstacle(obstacle.value("template", "")).empty())
                placed.emplace_back(obstacle["at"].value("distance", 0.0), KindOfObstacle(obstacle["template"]));
    // Obstacles follow the parts in the list whatever their distance, so sorting brings both into
    // driving order. Being stable, it keeps a part ahead of an obstacle at the same distance.
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [at, kind] : placed) kinds.push_back(kind);
    return kinds;
}

std::string LevelGenerator::WorldOf(int level, std::string* error) const {
    if (level > config_.handMade) return config_.worlds[static_cast<size_t>(config_.WorldOf(level))].name;
    const fs::path path = fs::path(dir_) / LevelFiles::TemplatePath(level);
    const std::optional<std::string> text = ReadFile(path);
    const ordered_json json = text ? ordered_json::parse(*text, nullptr, false) : ordered_json();
    if (json.is_object() && json.contains("template") && json["template"]["components"].is_array())
        for (const ordered_json& component : json["template"]["components"])
            if (component["type"] == "TolvarGames.GamePlay.Scenery.WorldScenery" && component["fields"]["world"].is_string())
                return fs::path(component["fields"]["world"].get<std::string>()).stem().string();
    *error = path.string() + ": expected a level template whose WorldScenery names its world";
    return {};
}

// Expects *error to be empty on entry, because after each call a non-empty message is the only
// sign of failure. Levels without a record show question marks for time and margin.
std::string LevelGenerator::Table(std::string* error) const {
    std::string table = "| level | world | obstacles | good play (s) | margin |\n|---|---|---|---|---|\n";
    for (int level = 1; level <= config_.Levels(); ++level) {
        const std::vector<std::string> kinds = ObstaclesOf(level, error);
        if (!error->empty()) return "";
        std::string obstacles;
        for (const std::string& kind : kinds) obstacles += (obstacles.empty() ? "" : ", ") + kind;
        auto record = records_.find(level);
        char seconds[32] = "?";
        std::string margin = "?";
        if (record != records_.end()) {
            std::snprintf(seconds, sizeof seconds, "%.1f", record->second.measured.seconds);
            margin = std::to_string(record->second.measured.margin);
            // A margin that has reached kMostSkipped is shown as a lower bound and not as an exact
            // figure.
            if (record->second.measured.margin >= LevelMeasurer::kMostSkipped) margin += " or more";
        }
        const std::string world = WorldOf(level, error);
        if (!error->empty()) return "";
        table += "| " + std::to_string(level) + " | " + world + " | " + obstacles + " | " + seconds + " | " + margin +
                 " |\n";
    }
    return table;
}

// Replaces what lies between the markers and keeps the markers themselves, so the next run finds
// them again. The same table then gives the same text, and WriteFile leaves the file alone.
bool LevelGenerator::WriteTable(const std::string& readme, std::string* error) const {
    const std::optional<std::string> text = ReadFile(readme);
    if (!text) {
        *error = "cannot read " + readme;
        return false;
    }
    const size_t start = text->find(kTableStart);
    // Searched from the start marker on, so an end marker that stands before it does not count.
    const size_t end = start == std::string::npos ? std::string::npos : text->find(kTableEnd, start);
    if (end == std::string::npos) {
        *error = readme + ": expected the marker lines " + kTableStart + " and " + kTableEnd + " around the level table";
        return false;
    }
    const std::string table = Table(error);
    if (!error->empty()) return false;
    const size_t after = start + std::string(kTableStart).size();
    return WriteFile(readme, text->substr(0, after) + "\n" + table + text->substr(end), error);
}

}  // namespace puffrun
