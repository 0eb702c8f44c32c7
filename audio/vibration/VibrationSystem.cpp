/*
 * Turns haptic requests into calls on the engine's Haptics service. The named triggers pass a
 * fixed pattern to TriggerHapticIfEnabled, which checks the switch and hands on to Play, while
 * TriggerVibrate makes the same check but asks the service for a plain vibration. The one-argument
 * TriggerHaptic also keeps a minimum gap through lastHapticTime, which the other triggers neither
 * read nor set.
 */
#include "audio/vibration/VibrationSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/haptics/Haptics.h"
#include "framework/events/EventManager.h"
#include "framework/events/SettingsEvents.h"

namespace TolvarGames::AudioSystems::Vibration {

using engine::HapticPattern;

void VibrationSystem::Initialize() {
    BaseSystem::Initialize();
    // The engine's haptics are made with the system rather than by the first buzz, mid-run.
    engine::Engine::Current().Service<engine::Haptics>();
}

void VibrationSystem::Play(HapticPattern type, bool fallbackToVibrate) {
    engine::Engine::Current().Service<engine::Haptics>().Play(type, fallbackToVibrate);
}

void VibrationSystem::TriggerSelection() {
    TriggerHapticIfEnabled(HapticPattern::Selection);
}
void VibrationSystem::TriggerSuccess() {
    TriggerHapticIfEnabled(HapticPattern::Success);
}
void VibrationSystem::TriggerWarning() {
    TriggerHapticIfEnabled(HapticPattern::Warning);
}
void VibrationSystem::TriggerFailure() {
    TriggerHapticIfEnabled(HapticPattern::Failure);
}
void VibrationSystem::TriggerLight() {
    TriggerHapticIfEnabled(HapticPattern::LightImpact);
}
void VibrationSystem::TriggerMedium() {
    TriggerHapticIfEnabled(HapticPattern::MediumImpact);
}
void VibrationSystem::TriggerHeavy() {
    TriggerHapticIfEnabled(HapticPattern::HeavyImpact);
}

void VibrationSystem::TriggerVibrate() {
    if (!isVibrationEnabled) return;
    engine::Engine::Current().Service<engine::Haptics>().Vibrate();
}

void VibrationSystem::TriggerHapticIfEnabled(HapticPattern type) {
    if (!isVibrationEnabled) return;
    Play(type, false);
}

void VibrationSystem::TriggerHaptic(HapticPattern type) {
    if (!isVibrationEnabled) return;
    // Game time is read in single precision, as a frame's time is, then widened.
    auto now = [] { return static_cast<double>(static_cast<float>(engine::Time::Get().GameTime())); };
    // The gap must be exceeded: after a pattern at 2.00 s, a request at 2.03 is dropped and one at
    // 2.06 plays. A dropped request leaves lastHapticTime alone, so a steady stream of requests
    // still buzzes at intervals rather than being held off for good.
    if (now() - lastHapticTime > kHapticInterval) {
        Play(type, false);
        lastHapticTime = now();
    }
}

void VibrationSystem::TriggerHaptic(HapticPattern type, bool defaultToRegularVibrate) {
    Play(type, defaultToRegularVibrate);
}

bool VibrationSystem::ChangeVibrationStatus() {
    isVibrationEnabled = !isVibrationEnabled;
    Events::EventManager::Send(Events::VibrationChangeEvent::Create(isVibrationEnabled));
    // Goes through the gate after the flip, so it reads the new value: switching off stays silent.
    TriggerHapticIfEnabled(HapticPattern::MediumImpact);
    return isVibrationEnabled;
}

}  // namespace TolvarGames::AudioSystems::Vibration
