#pragma once
// The one gate for haptic feedback. Every request is dropped while the player has switched
// vibration off, except TriggerHaptic(type, defaultToRegularVibrate), which always plays. The switch
// is saved under "Tolvar.Vibration.IsVibrationEnabled"; changing it sends VibrationChangeEvent.
#include "engine/core/ProcessState.h"
#include "engine/haptics/HapticPattern.h"
#include "framework/BaseSystem.h"
#include "framework/save/SavedAsAttribute.h"

namespace TolvarGames::AudioSystems::Vibration {

class VibrationSystem final : public Core::BaseSystem<VibrationSystem> {
public:
    // Requests closer together than this (game seconds) are dropped by the throttled TriggerHaptic.
    static constexpr double kHapticInterval = 0.05;

    void Initialize() override;

    bool IsVibrationEnabled() const { return isVibrationEnabled; }

    void TriggerSelection();
    void TriggerSuccess();
    void TriggerWarning();
    void TriggerFailure();
    void TriggerLight();
    void TriggerMedium();
    void TriggerHeavy();
    void TriggerVibrate();

    void TriggerHapticIfEnabled(engine::HapticPattern type);
    // Throttled: one shared time for all patterns, so a burst of hits buzzes once.
    void TriggerHaptic(engine::HapticPattern type);
    // Ignores the switch; where the device has no patterns, the flag asks for a plain vibration.
    void TriggerHaptic(engine::HapticPattern type, bool defaultToRegularVibrate);

    // Flips the switch, announces it, confirms switching on with a medium impact; returns the new value.
    bool ChangeVibrationStatus();

    // Game time of the last throttled pattern; class-level, reset with the process state.
    static double LastHapticTime() { return lastHapticTime; }

    static void DeclareSaved(Save::SavedFields<VibrationSystem>& saved) {
        saved.Add(Save::SavedAsAttribute("Tolvar.Vibration.IsVibrationEnabled"),
                  &VibrationSystem::isVibrationEnabled);
    }

    bool isVibrationEnabled = true;

private:
    static void Play(engine::HapticPattern type, bool fallbackToVibrate);

    static inline double lastHapticTime = 0;
    static inline const bool resetRegistered_ = engine::ProcessState::OnReset([] { lastHapticTime = 0; });
};

}  // namespace TolvarGames::AudioSystems::Vibration
