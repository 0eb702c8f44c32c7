/*
 * Applies the application settings at start-up and offers memory clean-up on request. Initialize
 * sets frame rate, quality and log filter in turn, then sizes the tween engine and sets the sleep
 * and touch options. Settings supplies the values, from the asset or from built-in defaults, so
 * the other methods need no null check.
 */
#include "framework/app/AppSystem.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenEngine.h"

namespace TolvarGames::App {

std::string_view NameOf(AppQuality quality) {
    for (const auto& [value, name] : engine::EnumNames<AppQuality>::values)
        if (value == quality) return name;
    return "";
}

// The defaults are a function-local static, so the returned reference stays valid after the call.
const AppSettings& AppSystem::Settings() const {
    static const AppSettings defaults;
    return appSettings ? *appSettings : defaults;
}

void AppSystem::Initialize() {
    BaseSystem::Initialize();
    SetFrameRate(std::nullopt);
    SetQuality();
    SetLogType();
    // Room for the game's busiest moments (badges, currency flights) without growing mid-level.
    engine::Engine::Current().Service<engine::TweenEngine>().SetCapacity(250, 100);
    auto& application = engine::Application::Get();
    application.SetNeverSleep(true);
    application.SetSimulateMouseWithTouches(false);
}

// Either more than one processor or a width above 600 is enough for 60. One processor at width 600
// gives 30, at 601 it gives 60, and two processors at 480 give 60.
int AppSystem::DefaultFrameRate(int processorCount, int screenWidth) {
    return processorCount > 1 || screenWidth > 600 ? 60 : 30;
}

// An empty optional picks the default for this device; a given rate is passed on unchanged.
void AppSystem::SetFrameRate(std::optional<int> targetRate) {
    auto& application = engine::Application::Get();
    application.SetTargetFrameRate(
        targetRate ? *targetRate : DefaultFrameRate(application.ProcessorCount(), application.ScreenWidth()));
}

void AppSystem::SetQuality() {
    auto& application = engine::Application::Get();
    const auto& names = application.QualityNames();
    auto found = std::find(names.begin(), names.end(), NameOf(QualityLevel()));
    if (found == names.end()) {
        engine::Log::Warning("No quality level named '" + std::string(NameOf(QualityLevel())) +
                             "' in the project settings; the quality level stays as it is.");
        return;
    }
    // The level is the position of the name in the project's own list, not the enum value: if High
    // comes first there, the level set is 0.
    application.SetQualityLevel(static_cast<int>(found - names.begin()));
}

engine::LogLevel AppSystem::EngineLogLevel(LogFilterType filter) {
    switch (filter) {
        case LogFilterType::Error:
        case LogFilterType::Assertion:
            return engine::LogLevel::Error;
        case LogFilterType::Warning:
            return engine::LogLevel::Warning;
        case LogFilterType::Information:
        case LogFilterType::Exception:
            break;
    }
    // Reached by Information and Exception through break, and by a value outside the enum.
    return engine::LogLevel::Info;
}

// Taking the maximum works only while LogLevel ranks stricter levels higher, with Info below
// Warning below Error.
void AppSystem::SetLogType() {
    // A stricter filter given on the command line stays: settings may only narrow the log further.
    engine::Log::SetFilter(std::max(engine::Log::Filter(), EngineLogLevel(Settings().LogFilter())));
}

// Collects on both sides of the unload: the first pass can release garbage that still holds
// assets, the second what the unload leaves behind.
engine::Routine AppSystem::CleanMemory() {
    auto& application = engine::Application::Get();
    application.CollectGarbage();
    // The engine unloads synchronously, so the wait for the unload is over when the call returns.
    application.UnloadUnusedAssets();
    application.CollectGarbage();
    // Makes this function a coroutine; without it the body would end without returning a Routine.
    co_return;
}

void AppSystem::UnloadUnusedAssets() {
    engine::Application::Get().UnloadUnusedAssets();
}

}  // namespace TolvarGames::App
