#pragma once
// A fresh engine in a headless host for each test, as a fresh process would have it: process-wide
// state reset, a capturing log, an empty data directory of its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/host/HeadlessHost.h"
#include "tests/support/ScratchFolder.h"

namespace testsupport {

// Content written for the tests (tests/data/content).
inline std::filesystem::path TestContentRoot() {
    return std::filesystem::path(PUFFRUN_TEST_DATA_DIR) / "content";
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Log::RemoveAllSinks();
        log = std::make_shared<engine::CapturingLogSink>();
        engine::Log::AddSink(log);
        dataDir = std::filesystem::temp_directory_path() /
                  ("puffrun-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::EngineConfig config;
        config.contentRoot = ContentRoot();
        config.dataDirectory = dataDir;
        engine = std::make_unique<engine::Engine>(config);
        host = std::make_unique<engine::HeadlessHost>(*engine);
    }

    void TearDown() override {
        host.reset();
        engine.reset();
        engine::ProcessState::ResetAll();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    virtual std::filesystem::path ContentRoot() const { return TestContentRoot(); }

    // One frame of the host's fixed frame time (1/60 s).
    void Frame(int count = 1) { host->Step(static_cast<uint64_t>(count)); }
    // Frames until `done` holds, at most `limit`; how many it took.
    template <class F>
    int FramesUntil(F&& done, int limit = 600) {
        int frames = 0;
        while (!done() && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }
    // Frames exactly one physics step long, so each one runs exactly one physics step.
    void PhysicsStep(int count = 1) {
        for (int i = 0; i < count; ++i) engine->RunFrame(engine->GetTime().PhysicsStepSecondsExact());
    }

    std::vector<std::string> Errors() const { return log->Messages(engine::LogLevel::Error); }

    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::HeadlessHost> host;
    std::shared_ptr<engine::CapturingLogSink> log;
    std::filesystem::path dataDir;

private:
    static inline int counter_ = 0;
};

// An engine over a content folder the test writes itself (removed afterwards): call Write() for
// project.json and any other file before EngineTest::SetUp() if the engine must see them at start.
class ScratchContentTest : public EngineTest {
protected:
    std::filesystem::path ContentRoot() const override { return content_.Path(); }
    void Write(const std::string& path, const std::string& text) { content_.Write(path, text); }

private:
    ScratchFolder content_{"puffrun-content"};
};

}  // namespace testsupport
