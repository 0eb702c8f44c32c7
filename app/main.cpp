// puffrun: the game's executable. See README.md for the options.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/LevelGenerator.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    puffrun::ParseResult parsed = puffrun::ParseOptions(arguments);
    // Tested before `ok`, so a request to exit at once prints to stdout and returns 0 whatever
    // `ok` says.
    if (parsed.exitNow) {
        std::fputs(parsed.message.c_str(), stdout);
        return 0;
    }
    // A parse failure goes to stderr with status 2, before any option is used to pick what to run.
    if (!parsed.ok) {
        std::fprintf(stderr, "puffrun: %s\n", parsed.message.c_str());
        return 2;
    }
    if (parsed.options.generateLevels) return puffrun::LevelGenerator::Run(parsed.options);
    return puffrun::RunGame(parsed.options);
}
