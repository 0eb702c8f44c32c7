// --audio-capture: an autoplay run of the demo level, rendered through the loopback device into a
// WAV file, holds the music from start to end, and the clicks of the buttons it pressed.
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/OpenAlLibrary.h"
#include "engine/core/ProcessState.h"

namespace {

// The EXPECT marks the test failed but does not stop it, so a null clip can be returned; callers
// must check it before use.
std::shared_ptr<engine::AudioClip> ReadCapture(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto capture = engine::AudioClip::Decode(bytes, &error);
    EXPECT_TRUE(capture) << error;
    return capture;
}

// A headless autoplay run of the demo level, its saved data in `dataDir`.
puffrun::Options DemoAutoplay(const std::filesystem::path& dataDir) {
    puffrun::Options options;
    options.headless = true;
    options.autoplay = true;
    options.level = "levels/demo.json";
    options.dataDir = dataDir.string();
    options.logLevel = engine::LogLevel::Warning;
    return options;
}

// Root mean square, 1 = full scale, of a stretch of interleaved stereo samples.
double Rms(const std::vector<int16_t>& samples, size_t start, size_t count) {
    double sum = 0;
    // Stops at the end of the samples but still divides by the full count, so a stretch running
    // past the end is averaged as if padded with silence. The count must not be zero.
    for (size_t i = start; i < start + count && i < samples.size(); ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(count)) / 32767;
}

// Two autoplay runs over the same two levels: one as it starts, one with the sound switch saved off
// beforehand (the music alone). The autoplay presses the won screen's button after the first level,
// and only that click tells the two captures apart; the switch stays off through the run.
TEST(AudioCaptureTest, TheButtonsTheAutoplayPressedClickInTheCapture) {
    const auto dir = std::filesystem::temp_directory_path() / ("puffrun-clicks-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    auto run = [&](const std::string& name, bool soundOn) {
        engine::ProcessState::ResetAll();
        const auto data = dir / name;
        const auto saved = data / "saved";  // the outputs go beside the data directory, not into it
        std::filesystem::create_directories(saved);
        if (!soundOn) std::ofstream(saved / "Save.dat") << R"({"Tolvar.Sound.IsSoundEnabled":false})";
        puffrun::Options options = DemoAutoplay(saved);
        options.levels = 2;
        options.report = (data / "report.json").string();
        options.audioCapture = (data / "run.wav").string();
        EXPECT_EQ(puffrun::RunGame(options), 0);
        engine::ProcessState::ResetAll();
    };
    run("with-sound", true);
    run("music-alone", false);

    auto withSound = ReadCapture(dir / "with-sound" / "run.wav");
    auto musicAlone = ReadCapture(dir / "music-alone" / "run.wav");
    ASSERT_TRUE(withSound && musicAlone);
    const auto& a = withSound->Samples();
    const auto& b = musicAlone->Samples();
    ASSERT_EQ(a.size(), b.size()) << "the same run, frame for frame";
    const auto rate = static_cast<size_t>(withSound->SampleRate());
    EXPECT_GT(Rms(b, 0, b.size()), 0.02) << "the music plays with the sound off";

    std::ifstream reportFile(dir / "with-sound" / "report.json");
    const nlohmann::json report = nlohmann::json::parse(reportFile);
    ASSERT_EQ(report["levels"].size(), 2u);
    const double firstResult = report["levels"][0]["seconds"].get<double>();

    std::vector<int16_t> clicks(a.size());
    for (size_t i = 0; i < a.size(); ++i) clicks[i] = static_cast<int16_t>(std::clamp(a[i] - b[i], -32767, 32767));
    // The loudest 20 ms of what the sound switch took away.
    const size_t window = rate / 50 * 2;
    double loudest = 0;
    size_t loudestAt = 0;
    for (size_t start = 0; start + window <= clicks.size(); start += window / 2)
        if (double rms = Rms(clicks, start, window); rms > loudest) {
            loudest = rms;
            loudestAt = start;
        }
    const double clickSeconds = static_cast<double>(loudestAt) / 2 / static_cast<double>(rate);
    EXPECT_GT(loudest, 0.01) << "the won screen's button clicks";
    EXPECT_GT(clickSeconds, firstResult) << "pressed once the first level was won";
    EXPECT_LT(clickSeconds, firstResult + 3) << "pressed as soon as the won screen was up";

    std::ifstream saved(dir / "music-alone" / "saved" / "Save.dat");
    EXPECT_EQ(nlohmann::json::parse(saved).value("Tolvar.Sound.IsSoundEnabled", true), false)
        << "the switch survives the run";
    std::filesystem::remove_all(dir);
}

TEST(AudioCaptureTest, AnAutoplayRunsCaptureHoldsTheMusicThroughout) {
    engine::ProcessState::ResetAll();
    const auto dir = std::filesystem::temp_directory_path() / ("puffrun-capture-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    puffrun::Options options = DemoAutoplay(dir / "data");
    options.seconds = 3;
    options.audioCapture = (dir / "run.wav").string();
    ASSERT_EQ(puffrun::RunGame(options), 0);

    auto capture = ReadCapture(dir / "run.wav");
    ASSERT_TRUE(capture);
    EXPECT_EQ(capture->Channels(), 2);
    EXPECT_NEAR(capture->Length(), 3, 0.02) << "as long as the run, however fast it ran";
    // Every quarter of a second has music in it.
    const auto& samples = capture->Samples();
    const size_t window = static_cast<size_t>(capture->SampleRate()) / 2;  // stereo: a quarter second
    for (size_t start = 0; start + window <= samples.size(); start += window)
        EXPECT_GT(Rms(samples, start, window), 0.02)
            << "quiet at " << static_cast<double>(start) / 2 / capture->SampleRate() << " s";
    engine::ProcessState::ResetAll();
    std::filesystem::remove_all(dir);
}

TEST(AudioCaptureTest, AFileThatCannotBeWrittenEndsTheRunAtOnceWithExitTwo) {
    engine::ProcessState::ResetAll();
    const auto dir = std::filesystem::temp_directory_path() / ("puffrun-capture-bad-" + std::to_string(::getpid()));
    puffrun::Options options;
    options.headless = true;
    options.frames = 1;
    options.dataDir = (dir / "data").string();
    options.audioCapture = (dir / "no-such-folder" / "run.wav").string();
    options.logLevel = engine::LogLevel::None;
    testing::internal::CaptureStderr();
    EXPECT_EQ(puffrun::RunGame(options), 2);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("puffrun: cannot write the sound capture: --audio-capture"));
    engine::ProcessState::ResetAll();
    std::filesystem::remove_all(dir);
}

// A headless run without a capture opens no device and makes no renderer, so it never loads
// OpenAL or the GL library, through the music and the clicks of an autoplay run.
TEST(AudioCaptureTest, AHeadlessRunWithoutACaptureLoadsNeitherOpenAlNorTheGlLibrary) {
    auto loaded = [](const char* file) { return dlopen(file, RTLD_LAZY | RTLD_NOLOAD) != nullptr; };
    if (engine::OpenAlLibraryAskedFor()) GTEST_SKIP() << "an earlier test in this process opened a device";
    if (loaded("libepoxy.so.0")) GTEST_SKIP() << "an earlier test in this process made a renderer";
    engine::ProcessState::ResetAll();
    const auto dir = std::filesystem::temp_directory_path() / ("puffrun-no-openal-" + std::to_string(::getpid()));
    puffrun::Options options = DemoAutoplay(dir / "data");
    options.seconds = 2;
    EXPECT_EQ(puffrun::RunGame(options), 0);
    EXPECT_FALSE(loaded(engine::kOpenAlFile));
    EXPECT_FALSE(loaded("libepoxy.so.0"));
    engine::ProcessState::ResetAll();
    std::filesystem::remove_all(dir);
}

}  // namespace
