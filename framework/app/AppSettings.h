/*
 * Carries the start-up options as plain data: public fields bound to text keys by DeclareFields,
 * with const accessors for readers. The initialisers double as the fallback configuration, because
 * AppSystem uses a default-built instance when it has no settings asset.
 */
#pragma once
// Authored settings of the application, applied once at start-up by AppSystem.
#include <string>

#include "engine/content/Asset.h"
#include "engine/content/Fields.h"
#include "framework/app/AppQuality.h"
#include "framework/save/SaveFormat.h"

namespace TolvarGames::App {

class AppSettings : public engine::DataAsset {
public:
    AppQuality QualityLevel() const { return qualityLevel; }
    Save::SaveFormat SaveFormat() const { return saveFormat; }
    bool ShowTouches() const { return showTouches; }
    LogFilterType LogFilter() const { return logFilterType; }
    const std::string& DevModeButtonText() const { return devModeButtonText; }

    // The keys are the names used in authored data, so renaming one here means changing that data
    // too.
    static void DeclareFields(engine::FieldSet<AppSettings>& fields) {
        fields.Optional("qualityLevel", &AppSettings::qualityLevel)
            .Optional("saveFormat", &AppSettings::saveFormat)
            .Optional("showTouches", &AppSettings::showTouches)
            .Optional("logFilterType", &AppSettings::logFilterType)
            .Optional("devModeButtonText", &AppSettings::devModeButtonText);
    }

    // Selected by name, not by number: the project needs a quality level called High for this
    // default to take effect.
    AppQuality qualityLevel = AppQuality::High;
    Save::SaveFormat saveFormat = Save::SaveFormat::JSON;
    bool showTouches = false;
    LogFilterType logFilterType = LogFilterType::Exception;
    // Label of an editor button; not read at run time.
    std::string devModeButtonText = "Enable Dev Mode";
};

}  // namespace TolvarGames::App
