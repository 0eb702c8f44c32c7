#pragma once
// A fresh engine with the framework's types registered, plus helpers to place systems with their
// authored fields set before they come up, and to restart the "process" on the same data directory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Preferences.h"
#include "engine/core/SceneObject.h"
#include "framework/FrameworkTypes.h"
#include "framework/Tolvar.h"
#include "framework/app/AppSystem.h"
#include "framework/save/SaveSystem.h"
#include "tests/support/EngineFixture.h"

namespace testsupport {

class FrameworkTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterTypes();
    }
    virtual void RegisterTypes() { TolvarGames::Core::RegisterFrameworkTypes(); }

    // Adds T to a new object, letting `configure` set its fields before OnCreate runs.
    template <class T, class F>
    T* Place(const std::string& name, F&& configure) {
        auto* object = engine::SceneObject::Create(name);
        object->SetActive(false);
        T* component = object->AddComponent<T>();
        configure(*component);
        object->SetActive(true);
        return component;
    }
    template <class T>
    T* Place(const std::string& name) {
        return Place<T>(name, [](T&) {});
    }

    TolvarGames::Core::Tolvar* PlaceTolvar() { return Place<TolvarGames::Core::Tolvar>("Tolvar"); }

    // An AppSystem with settings made in code (the save format is read through it).
    TolvarGames::App::AppSystem* PlaceAppSystem(TolvarGames::Save::SaveFormat format) {
        auto settings = std::make_shared<TolvarGames::App::AppSettings>();
        settings->saveFormat = format;
        return Place<TolvarGames::App::AppSystem>(
            "AppSystem", [&](TolvarGames::App::AppSystem& app) { app.appSettings = settings; });
    }

    // Ends the run as the host does (pause, then quit) and starts a new process on the same data.
    void Restart(bool sendPause = true) {
        if (sendPause) engine->SendApplicationPause(true);
        host.reset();
        engine.reset();
        engine::ProcessState::ResetAll();
        engine::Log::RemoveAllSinks();
        log->Clear();
        engine::Log::AddSink(log);
        engine::EngineConfig config;
        config.contentRoot = ContentRoot();
        config.dataDirectory = dataDir;
        engine = std::make_unique<engine::Engine>(config);
        host = std::make_unique<engine::HeadlessHost>(*engine);
        RegisterTypes();
    }

    // A new process on no saved data at all (no save file, no preferences), with an AppSystem
    // saving in `format`.
    void RestartWithoutSavedData(TolvarGames::Save::SaveFormat format) {
        Restart(false);
        std::filesystem::remove(SaveFile());
        engine->GetPreferences().DeleteAll();
        PlaceAppSystem(format);
    }

    std::filesystem::path SaveFile() const { return dataDir / "Save.dat"; }
    std::string ReadFile(const std::filesystem::path& file) const {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void WriteFile(const std::filesystem::path& file, const std::string& bytes) const {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string Backup() { return engine->GetPreferences().GetString("PuffRun_BACKUP"); }

    TolvarGames::Save::SaveSystem* Saves() {
        return TolvarGames::Core::Tolvar::GetSystem<TolvarGames::Save::SaveSystem>();
    }
};

}  // namespace testsupport
