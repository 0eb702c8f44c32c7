#pragma once
// Configures the engine for the run from the authored AppSettings: frame rate, quality, log filter,
// screen sleep and touch-to-mouse; tells the save system its file format; cleans memory between
// levels.
#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "framework/BaseSystem.h"
#include "framework/app/AppSettings.h"

namespace TolvarGames::App {

class AppSystem final : public Core::BaseSystem<AppSystem> {
public:
    // Settings as authored; a bare system (no asset) uses the settings' defaults.
    AppQuality QualityLevel() const { return Settings().QualityLevel(); }
    Save::SaveFormat SaveDataFormat() const { return Settings().SaveFormat(); }
    bool ShowTocuhes() const { return Settings().ShowTouches(); }

    void Initialize() override;

    // With a value, that target; without, 60 on a device with more than one core or a screen wider
    // than 600 pixels, else 30.
    void SetFrameRate(std::optional<int> targetRate);
    static int DefaultFrameRate(int processorCount, int screenWidth);
    void SetQuality();
    void SetLogType();
    static engine::LogLevel EngineLogLevel(LogFilterType filter);

    // Collects garbage, unloads unreferenced assets, collects again.
    engine::Routine CleanMemory();
    void UnloadUnusedAssets();

    static void DeclareFields(engine::FieldSet<AppSystem>& fields) {
        fields.Required("appSettings", &AppSystem::appSettings);
    }

    std::shared_ptr<AppSettings> appSettings;

private:
    const AppSettings& Settings() const;
};

}  // namespace TolvarGames::App
