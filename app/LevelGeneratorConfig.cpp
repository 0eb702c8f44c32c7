/*
 * Loads the level generator's settings from JSON and works out what a single level asks for. Load
 * parses the file and passes it to Read, which checks values while copying them and throws at the
 * first mistake; Load turns that into a message and an empty result. Names that refer to another
 * section are checked only once that section has been read, so obstacle kinds come before worlds
 * and the part lengths are compared at the end. ParametersOf relies on these checks and does no
 * checking of its own.
 */
#include "app/LevelGeneratorConfig.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace puffrun {

using nlohmann::ordered_json;

namespace {

// A mistake in the file, at a JSON location.
struct ConfigError : std::runtime_error {
    // The location comes first, so a second "gap" value of 2 in the first world reads
    // "/worlds/0/gap/1: expected a number of at least 4.0", with the file name put in front by
    // Load.
    ConfigError(const std::string& where, const std::string& what) : std::runtime_error(where + ": " + what) {}
};

// Returns a reference into the parsed document, which has to outlive its use. Load's temporary
// document lives until Read returns, and the settings hold only copies.
const ordered_json& Member(const ordered_json& object, const std::string& key, const std::string& where) {
    if (!object.is_object() || !object.contains(key)) throw ConfigError(where, "expected a member \"" + key + "\"");
    return object.at(key);
}

double Number(const ordered_json& value, const std::string& where, double least = -1e9) {
    if (!value.is_number()) throw ConfigError(where, "expected a number");
    const double number = value.get<double>();
    if (!std::isfinite(number) || number < least)
        throw ConfigError(where, "expected a number of at least " + ordered_json(least).dump());
    return number;
}

std::string Text(const ordered_json& value, const std::string& where) {
    if (!value.is_string()) throw ConfigError(where, "expected a string");
    return value.get<std::string>();
}

// allowEmpty concerns the array alone; a string inside it may be empty either way. The index is
// added to the location, so a wrong entry can be found in the file.
std::vector<std::string> Texts(const ordered_json& value, const std::string& where, bool allowEmpty) {
    if (!value.is_array() || (!allowEmpty && value.empty()))
        throw ConfigError(where, allowEmpty ? "expected an array of strings" : "expected a non-empty array of strings");
    std::vector<std::string> texts;
    for (size_t i = 0; i < value.size(); ++i) texts.push_back(Text(value[i], where + "/" + std::to_string(i)));
    return texts;
}

// Both ends must reach the same least value, so whatever ParametersOf takes from between them
// reaches it too. The last value may be smaller than the first, for a curve that falls.
CurveRange Range(const ordered_json& world, const std::string& key, const std::string& where, double least) {
    const ordered_json& value = Member(world, key, where);
    if (!value.is_array() || value.size() != 2)
        throw ConfigError(where + "/" + key, "expected [first, last]: the world's first level and its last");
    return {Number(value[0], where + "/" + key + "/0", least), Number(value[1], where + "/" + key + "/1", least)};
}

// Rounds half away from zero, so that the curve's steps fall the same on every machine.
int Round(double value) { return static_cast<int>(std::lround(value)); }

LevelGeneratorConfig Read(const ordered_json& root) {
    LevelGeneratorConfig config;
    config.seed = static_cast<uint64_t>(Number(Member(root, "seed", "/"), "/seed", 0));
    config.handMade = Round(Number(Member(root, "handMade", "/"), "/handMade", 0));
    config.levelsPerWorld = Round(Number(Member(root, "levelsPerWorld", "/"), "/levelsPerWorld", 1));
    const ordered_json& lengths = Member(root, "partLengths", "/");
    if (!lengths.is_object()) throw ConfigError("/partLengths", "expected an object: road part -> length");
    for (auto it = lengths.begin(); it != lengths.end(); ++it)
        config.partLengths[it.key()] = Number(it.value(), "/partLengths/" + it.key(), 0.01);
    config.connectors = Texts(Member(root, "connectors", "/"), "/connectors", false);

    const ordered_json& kinds = Member(root, "obstacleKinds", "/");
    if (!kinds.is_object()) throw ConfigError("/obstacleKinds", "expected an object: kind -> what it is");
    for (auto it = kinds.begin(); it != kinds.end(); ++it) {
        const std::string where = "/obstacleKinds/" + it.key();
        ObstacleKind kind;
        kind.name = it.key();
        if (it.value().contains("part")) kind.part = Text(it.value()["part"], where + "/part");
        if (it.value().contains("obstacle")) kind.obstacle = Text(it.value()["obstacle"], where + "/obstacle");
        // The two tests are equal when both names are given or neither is, so exactly one must be
        // a non-empty string. A value that is not an object also ends here, because contains() is
        // false for it.
        if (kind.part.empty() == kind.obstacle.empty())
            throw ConfigError(where, "expected either a \"part\" (a road part) or an \"obstacle\" (placed on a straight)");
        // A kind must need at least one item, while its list of others may be empty but has to be
        // present.
        kind.needs = Texts(Member(it.value(), "needs", where), where + "/needs", false);
        kind.others = Texts(Member(it.value(), "others", where), where + "/others", true);
        config.kinds[kind.name] = kind;
    }

    const ordered_json& worlds = Member(root, "worlds", "/");
    if (!worlds.is_array() || worlds.empty()) throw ConfigError("/worlds", "expected a non-empty array of worlds");
    for (size_t i = 0; i < worlds.size(); ++i) {
        const std::string where = "/worlds/" + std::to_string(i);
        const ordered_json& entry = worlds[i];
        WorldConfig world;
        world.name = Text(Member(entry, "name", where), where + "/name");
        world.looks = Member(entry, "looks", where);
        if (!world.looks.is_object()) throw ConfigError(where + "/looks", "expected the LevelLooks fields");
        const ordered_json& extra = Member(entry, "extraRootComponents", where);
        if (!extra.is_array()) throw ConfigError(where + "/extraRootComponents", "expected an array of components");
        // Only the presence of a type is checked. The component is copied as it stands and ends up
        // in the template of each generated level of this world.
        for (size_t c = 0; c < extra.size(); ++c) {
            if (!extra[c].is_object() || !extra[c].contains("type"))
                throw ConfigError(where + "/extraRootComponents/" + std::to_string(c),
                                  "expected a component: {\"type\": ..., \"fields\": {...}}");
            world.extraRootComponents.push_back(extra[c]);
        }
        world.reward = Round(Number(Member(entry, "reward", where), where + "/reward", 0));
        world.kinds = Texts(Member(entry, "kinds", where), where + "/kinds", false);
        for (size_t k = 0; k < world.kinds.size(); ++k)
            if (!config.kinds.count(world.kinds[k]))
                throw ConfigError(where + "/kinds/" + std::to_string(k), "no obstacle kind \"" + world.kinds[k] + "\"");
        world.obstacles = Range(entry, "obstacles", where, 1);
        world.rowSpacing = Range(entry, "rowSpacing", where, 5);
        world.gap = Range(entry, "gap", where, 4);
        world.choices = Range(entry, "choices", where, 0);
        world.generosity = Range(entry, "generosity", where, 0);
        world.margin = Range(entry, "margin", where, 0);
        config.worlds.push_back(std::move(world));
    }
    // These three parts need a length even if no connector or obstacle kind names them.
    for (const char* needed : {"road/Start.json", "road/Straight.json", "road/LevelEnd.json"})
        if (!config.partLengths.count(needed))
            throw ConfigError("/partLengths", std::string("expected the length of ") + needed);
    // An empty name among the connectors is accepted without a length; any other name must have
    // one.
    for (const std::string& connector : config.connectors)
        if (!connector.empty() && !config.partLengths.count(connector))
            throw ConfigError("/connectors", "no length for " + connector + " in /partLengths");
    for (const auto& [name, kind] : config.kinds)
        if (!kind.part.empty() && !config.partLengths.count(kind.part))
            throw ConfigError("/obstacleKinds/" + name + "/part", "no length for " + kind.part + " in /partLengths");
    return config;
}

}  // namespace

// Levels count from 1. With 10 levels per world, levels 1 and 10 are positions 0 and 9 of their
// world, and level 11 is position 0 again.
LevelParameters LevelGeneratorConfig::ParametersOf(int level) const {
    LevelParameters p;
    p.level = level;
    p.world = WorldOf(level);
    const WorldConfig& world = worlds.at(static_cast<size_t>(p.world));
    const int position = (level - 1) % levelsPerWorld;
    // Runs from 0 at the world's first level to 1 at its last. A world of one level would divide
    // by zero, so it takes the first value of each range.
    const double share = levelsPerWorld > 1 ? static_cast<double>(position) / (levelsPerWorld - 1) : 0;
    auto at = [share](const CurveRange& range) { return range.first + (range.last - range.first) * share; };
    // For a range of [2, 6] at position 3 of 0 to 9, the share is a third, the value 3.33 and the
    // count 3. As the settings demand at least 1 at both ends, rounding cannot bring this to 0.
    p.obstacles = Round(at(world.obstacles));
    // Distances to a tenth of a unit, counts to whole numbers.
    p.rowSpacing = std::round(at(world.rowSpacing) * 10) / 10;
    // A range of [8, 6] at that same share gives 7.33, kept as 7.3.
    p.gap = std::round(at(world.gap) * 10) / 10;
    p.choices = Round(at(world.choices));
    p.generosity = Round(at(world.generosity));
    p.margin = Round(at(world.margin));
    return p;
}

// Throws std::out_of_range for a part without a length, so a name that Read has not checked, such
// as one from a hand-made template, must be looked up in partLengths first.
double LevelGeneratorConfig::LengthOf(const std::string& part) const { return partLengths.at(part); }

std::optional<LevelGeneratorConfig> LevelGeneratorConfig::Load(const std::string& file, std::string* error) {
    std::ifstream in(file);
    if (!in) {
        *error = file + ": cannot read the level generator's settings";
        return std::nullopt;
    }
    // Syntax errors come from the JSON library and mistakes in the content from Read. The two
    // exception types are unrelated, so each has its own handler, and both end in the empty result
    // below.
    try {
        return Read(ordered_json::parse(in));
    } catch (const ordered_json::exception& bad) {
        *error = file + ": " + bad.what();
    } catch (const ConfigError& bad) {
        *error = file + ": " + bad.what();
    }
    return std::nullopt;
}

}  // namespace puffrun
