// --audio-capture: an autoplay run of the demo level, rendered through the loopback device into a
// WAV file, holds the music from start to end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/Game.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/ProcessState.h"

namespace {

TEST(AudioCaptureTest, AnAutoplayRunsCaptureHoldsTheMusicThroughout) {
    engine::ProcessState::ResetAll();
    const auto dir = std::filesystem::temp_directory_path() / ("puffrun-capture-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    puffrun::Options options;
    options.headless = true;
    options.autoplay = true;
    options.level = "levels/demo.json";
    options.seconds = 3;
    options.dataDir = (dir / "data").string();
    options.audioCapture = (dir / "run.wav").string();
    options.logLevel = engine::LogLevel::Warning;
    ASSERT_EQ(puffrun::RunGame(options), 0);

    std::ifstream in(dir / "run.wav", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto capture = engine::AudioClip::Decode(bytes, &error);
    ASSERT_TRUE(capture) << error;
    EXPECT_EQ(capture->Channels(), 2);
    EXPECT_NEAR(capture->Length(), 3, 0.02) << "as long as the run, however fast it ran";
    // Every quarter of a second has music in it.
    const auto& samples = capture->Samples();
    const size_t window = static_cast<size_t>(capture->SampleRate()) / 2;  // stereo: a quarter second
    for (size_t start = 0; start + window <= samples.size(); start += window) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i) sum += static_cast<double>(samples[i]) * samples[i];
        EXPECT_GT(std::sqrt(sum / static_cast<double>(window)) / 32767, 0.02)
            << "quiet at " << static_cast<double>(start) / 2 / capture->SampleRate() << " s";
    }
    engine::ProcessState::ResetAll();
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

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
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("puffrun: cannot capture the sound: cannot write"));
    engine::ProcessState::ResetAll();
    std::filesystem::remove_all(dir);
}

}  // namespace
