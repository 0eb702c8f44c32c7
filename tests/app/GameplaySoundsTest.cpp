// The run's sounds through the loopback device: autoplay runs of the demo level (items, bars,
// stairs, a head beam, lava, the level-end run), one won and one lost. Every moment of the body and
// of the game's end that has a sound is noted from the event bus in the frame it happens, next to
// every sound the sound system starts; the capture then holds sound around each start and silence
// everywhere else (the music is off), and with the music on the mix never comes near clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Game.h"
#include "audio/sound/SoundPlayedEvent.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "framework/events/BodyEvents.h"
#include "framework/events/EventManager.h"
#include "framework/events/GameStateEvents.h"
#include "gameplay/body/BaseBodyPart.h"
#include "gameplay/body/BodyController.h"

namespace {

using TolvarGames::AudioSystems::SoundType;
using TolvarGames::AudioSystems::Sounds::SoundPlayedEvent;
using TolvarGames::Events::EventHandler;
using TolvarGames::Events::EventManager;
using TolvarGames::GamePlay::Player::Body::BaseBodyPart;
using TolvarGames::GamePlay::Player::Body::BodyPart;
namespace Events = TolvarGames::Events;

// What happened, in which frame and at which time of the run.
struct Entry {
    std::string what;
    uint64_t frame = 0;
    double realSeconds = 0;  // the capture's clock
    double gameSeconds = 0;
    float value = 0;         // a play's pitch; an item's fullness
    double length = 0;       // a play's clip, in seconds
};

struct Journal {
    std::vector<Entry> moments;
    std::vector<Entry> plays;

    std::vector<uint64_t> Frames(const std::vector<Entry>& entries, const std::string& what) const {
        std::vector<uint64_t> frames;
        for (const Entry& e : entries)
            if (e.what == what) frames.push_back(e.frame);
        return frames;
    }
};

Journal* journal = nullptr;

Entry Now(std::string what, float value = 0, double length = 0) {
    const auto& time = engine::Engine::Current().GetTime();
    return {std::move(what), time.FrameCount(), time.RealTime(), time.GameTime(), value, length};
}

float FullnessOf(const BaseBodyPart& part) {
    return (part.GetInflationRate() - part.inflationMinRate) / (part.inflationMaxRate - part.inflationMinRate);
}

void OnItem(const Events::ItemCollectedEvent& event) {
    float fullness = 0;
    if (event.Part() != BodyPart::All) {
        fullness = FullnessOf(*event.Body()->Part(event.Part()));
    } else {
        for (BodyPart part : {BodyPart::Core, BodyPart::LeftArm, BodyPart::RightArm, BodyPart::LeftLeg, BodyPart::RightLeg})
            fullness += FullnessOf(*event.Body()->Part(part)) / 5;
    }
    journal->moments.push_back(Now("item", fullness));
}
void OnStep(const Events::LimbStepEvent& event) {
    const BodyPart part = event.Limb()->GetBodyPartType();
    journal->moments.push_back(Now(part == BodyPart::LeftArm || part == BodyPart::RightArm ? "rung" : "stair"));
}
void OnHead(const Events::HeadHitEvent&) { journal->moments.push_back(Now("head")); }
void OnLava(const Events::LavaBurnEvent&) { journal->moments.push_back(Now("lava")); }
void OnWon(const Events::GameWonEvent&) { journal->moments.push_back(Now("won")); }
void OnFailed(const Events::GameFailedEvent&) { journal->moments.push_back(Now("failed")); }
void OnPlayed(const SoundPlayedEvent& event) {
    const auto& clip = event.Sound()->Clip();
    journal->plays.push_back(Now(std::string(engine::EnumName(event.Sound()->TypeEnum())), event.Pitch(),
                                 clip ? clip->Length() : 0));
}

struct CapturedRun {
    Journal journal;
    std::shared_ptr<engine::AudioClip> capture;
    nlohmann::json report;
};

// One autoplay run of a level for `seconds`, its bus noted and its mix captured.
CapturedRun Play(const std::filesystem::path& dir, const std::string& level, bool neglect, double seconds, bool music,
                 bool sound = true) {
    CapturedRun run;
    engine::ProcessState::ResetAll();
    // The outputs go beside the data directory: a run refuses to write into it.
    const std::filesystem::path data = dir / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "Save.dat") << nlohmann::json{{"Tolvar.Music.IsMusicEnabled", music},
                                                       {"Tolvar.Sound.IsSoundEnabled", sound}}.dump();
    journal = &run.journal;
    EventManager::RegisterHandler(EventHandler<Events::ItemCollectedEvent>::Bind(&OnItem));
    EventManager::RegisterHandler(EventHandler<Events::LimbStepEvent>::Bind(&OnStep));
    EventManager::RegisterHandler(EventHandler<Events::HeadHitEvent>::Bind(&OnHead));
    EventManager::RegisterHandler(EventHandler<Events::LavaBurnEvent>::Bind(&OnLava));
    EventManager::RegisterHandler(EventHandler<Events::GameWonEvent>::Bind(&OnWon));
    EventManager::RegisterHandler(EventHandler<Events::GameFailedEvent>::Bind(&OnFailed));
    EventManager::RegisterHandler(EventHandler<SoundPlayedEvent>::Bind(&OnPlayed));
    puffrun::Options options;
    options.headless = true;
    options.autoplay = true;
    options.neglect = neglect;
    options.level = level;
    options.seconds = seconds;
    options.dataDir = data.string();
    options.report = (dir / "report.json").string();
    options.audioCapture = (dir / "run.wav").string();
    options.logLevel = engine::LogLevel::Warning;
    EXPECT_EQ(puffrun::RunGame(options), 0);
    engine::ProcessState::ResetAll();
    journal = nullptr;

    std::ifstream in(dir / "run.wav", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    run.capture = engine::AudioClip::Decode(bytes, &error);
    EXPECT_TRUE(run.capture) << error;
    std::ifstream reportFile(dir / "report.json");
    run.report = nlohmann::json::parse(reportFile);
    return run;
}

// The loudest sample between two times of the capture, 1 = full scale.
double Peak(const engine::AudioClip& capture, double from, double to) {
    const auto& samples = capture.Samples();
    const auto rate = static_cast<double>(capture.SampleRate());
    const size_t first = static_cast<size_t>(std::max(from, 0.0) * rate) * 2;
    const size_t last = std::min(samples.size(), static_cast<size_t>(std::max(to, 0.0) * rate) * 2);
    int loudest = 0;
    for (size_t i = first; i < last; ++i) loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
    return loudest / 32767.0;
}

constexpr double kFrame = 1.0 / 60;

// Each play is heard from the frame it started in (whose samples the capture renders at that
// frame's end) for its clip's length at its pitch; outside those stretches the capture is silent.
void ExpectHeardExactlyAtThePlays(const CapturedRun& run, const std::string& name) {
    ASSERT_TRUE(run.capture);
    std::vector<std::pair<double, double>> heard;
    for (const Entry& play : run.journal.plays) {
        const double start = play.realSeconds - kFrame;
        const double end = play.realSeconds + play.length / std::min(play.value, 1.0f) + 2 * kFrame;
        EXPECT_GT(Peak(*run.capture, start, start + 0.06), 0.02)
            << name << ": " << play.what << " started at " << play.realSeconds << " s is not heard";
        heard.emplace_back(start - kFrame, end);
    }
    const double block = 0.01;
    for (double at = 0; at + block <= run.capture->Length(); at += block) {
        const bool expected = std::any_of(heard.begin(), heard.end(), [&](const auto& span) {
            return at + block > span.first && at < span.second;
        });
        if (!expected) {
            EXPECT_LT(Peak(*run.capture, at, at + block), 0.001) << name << ": a sound at " << at << " s";
        }
    }
}

class GameplaySoundsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = std::filesystem::temp_directory_path() / ("puffrun-run-sounds-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        won = new CapturedRun(Play(dir / "won", "levels/demo.json", false, 24, false));
        lost = new CapturedRun(Play(dir / "lost", "levels/demo.json", true, 10, false));
        // The demo's items fill no part to the top; the eighth level's do.
        filled = new CapturedRun(Play(dir / "filled", "Level8", false, 35, false));
    }
    static void TearDownTestSuite() {
        delete won;
        delete lost;
        delete filled;
        std::filesystem::remove_all(dir);
    }
    static inline std::filesystem::path dir;
    static inline CapturedRun* won = nullptr;
    static inline CapturedRun* lost = nullptr;
    static inline CapturedRun* filled = nullptr;
};

TEST_F(GameplaySoundsTest, EveryMomentOfTheBodyAndTheEndPlaysItsSoundInItsFrame) {
    ASSERT_EQ(won->report["levels"][0]["result"], "won");
    ASSERT_EQ(lost->report["levels"][0]["result"], "failed");
    const std::map<std::string, std::string> soundOf = {{"item", "ItemTaken"}, {"rung", "BarRung"},
                                                        {"stair", "StairStep"}, {"head", "HeadHit"},
                                                        {"lava", "LavaBurn"},   {"won", "LevelWon"},
                                                        {"failed", "LevelFailed"}};
    ASSERT_EQ(filled->report["levels"][0]["result"], "won");
    for (const auto& [name, run] : {std::pair{"won", won}, std::pair{"lost", lost}, std::pair{"filled", filled}}) {
        const Journal& j = run->journal;
        for (const auto& [moment, sound] : soundOf)
            EXPECT_EQ(j.Frames(j.moments, moment), j.Frames(j.plays, sound)) << name << ": " << moment;
        // A part fills up only when an item inflates it.
        const auto items = j.Frames(j.moments, "item");
        for (uint64_t frame : j.Frames(j.plays, "PartFull"))
            EXPECT_NE(std::find(items.begin(), items.end(), frame), items.end()) << name << ": full at " << frame;
    }
    // The won run meets everything the level has; the filled run fills a part on the way.
    for (const char* moment : {"item", "rung", "stair", "head", "lava", "won"})
        EXPECT_FALSE(won->journal.Frames(won->journal.moments, moment).empty()) << moment;
    EXPECT_FALSE(filled->journal.Frames(filled->journal.plays, "PartFull").empty());
    EXPECT_TRUE(won->journal.Frames(won->journal.plays, "Fall").empty()) << "a win is no fall";
    EXPECT_TRUE(filled->journal.Frames(filled->journal.plays, "Fall").empty()) << "a win is no fall";

    // The lost run falls off the bars once, in the frame its player's run ends; the game is lost
    // after the failure's beat of a second (60 frames).
    const auto falls = lost->journal.Frames(lost->journal.plays, "Fall");
    const auto failures = lost->journal.Frames(lost->journal.moments, "failed");
    ASSERT_EQ(falls.size(), 1u);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NEAR(static_cast<double>(failures[0]) - static_cast<double>(falls[0]), 60, 2);
}

TEST_F(GameplaySoundsTest, TheItemPopRisesWithTheFullnessOfItsPart) {
    std::vector<std::pair<float, float>> fullnessAndPitch;
    const Journal& j = won->journal;
    size_t play = 0;
    for (const Entry& item : j.moments) {
        if (item.what != "item") continue;
        while (play < j.plays.size() && !(j.plays[play].what == "ItemTaken" && j.plays[play].frame == item.frame)) ++play;
        ASSERT_LT(play, j.plays.size()) << "no pop for the item of frame " << item.frame;
        fullnessAndPitch.emplace_back(item.value, j.plays[play++].value);
    }
    ASSERT_GE(fullnessAndPitch.size(), 5u);
    std::sort(fullnessAndPitch.begin(), fullnessAndPitch.end());
    for (size_t i = 1; i < fullnessAndPitch.size(); ++i)
        EXPECT_LE(fullnessAndPitch[i - 1].second, fullnessAndPitch[i].second + 1e-5f)
            << "fuller " << fullnessAndPitch[i].first << " pops lower than " << fullnessAndPitch[i - 1].first;
    EXPECT_GT(fullnessAndPitch.back().second - fullnessAndPitch.front().second, 0.2f) << "the pitch hardly moves";
}

TEST_F(GameplaySoundsTest, EachSoundIsHeardAtItsStartAndNothingElseIs) {
    ExpectHeardExactlyAtThePlays(*won, "won");
    ExpectHeardExactlyAtThePlays(*lost, "lost");
    ExpectHeardExactlyAtThePlays(*filled, "filled");
}

TEST_F(GameplaySoundsTest, WithTheMusicOnAWholeLevelsMixPeaksBelowNinetyPerCent) {
    for (bool neglect : {false, true}) {
        const CapturedRun run =
            Play(dir / (neglect ? "lost-music" : "won-music"), "levels/demo.json", neglect, neglect ? 8 : 24, true);
        ASSERT_TRUE(run.capture);
        EXPECT_LT(Peak(*run.capture, 0, run.capture->Length()), 0.9) << (neglect ? "lost" : "won");
        EXPECT_GT(Peak(*run.capture, 0, run.capture->Length()), 0.3) << "the music and the sounds are there";
    }
}

TEST_F(GameplaySoundsTest, WithTheSoundSwitchedOffTheRunIsSilent) {
    const CapturedRun run = Play(dir / "sound-off", "levels/demo.json", true, 8, false, false);
    ASSERT_TRUE(run.capture);
    EXPECT_FALSE(run.journal.moments.empty());
    EXPECT_TRUE(run.journal.plays.empty());
    EXPECT_EQ(Peak(*run.capture, 0, run.capture->Length()), 0);
}

}  // namespace
