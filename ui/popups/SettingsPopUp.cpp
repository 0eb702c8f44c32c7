/*
 * Connects the three toggles to the vibration, sound and music systems and grows the contents
 * panel in. Initialize shrinks the panel to nothing and binds the controls, so it has to run
 * before AppearProgress, which scales the panel up from there. A changed toggle calls its Change
 * method, which looks the system up again, flips the switch and logs the state that comes back.
 */
#include "ui/popups/SettingsPopUp.h"

#include <string>

#include "audio/music/MusicSystem.h"
#include "audio/sound/SoundSystem.h"
#include "audio/vibration/VibrationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "framework/Tolvar.h"

namespace TolvarGames::Windows::PopUp {

namespace {
using AudioSystems::Musics::MusicSystem;
using AudioSystems::Sounds::SoundSystem;
using AudioSystems::Vibration::VibrationSystem;

std::string Status(bool value) {
    return value ? "True" : "False";
}

engine::Transform* ContentsTransform(engine::RectTransform* contents) {
    return contents ? contents->GetTransform() : nullptr;
}

// Shows the switch, then flips it on every change of the toggle.
void Bind(engine::Toggle* toggle, bool isOn, SettingsPopUp& popUp, void (SettingsPopUp::*change)()) {
    // The toggles are optional fields: a template without one just lacks that switch.
    if (!toggle) return;
    toggle->SetIsOn(isOn);
    // Attached after SetIsOn, so setting the first state cannot flip the system's switch. The new
    // value is ignored, so toggle and switch agree only because they start equal: both on, one tap
    // turns both off. The listener holds a plain reference to the pop-up and must not fire after
    // the pop-up is destroyed.
    toggle->onValueChanged.AddListener([&popUp, change](bool) { (popUp.*change)(); });
}
}  // namespace

void SettingsPopUp::Initialize() {
    BasePopUp::Initialize();
    if (engine::Transform* contents = ContentsTransform(contentsRectTransform()))
        contents->SetLocalScale(engine::Vec3(0.0f));
    InitializeVibration();
    InitializeSound();
    InitializeMusic();
    InitializePrivacyPolicy();
}

void SettingsPopUp::InitializeVibration() {
    auto* vibration = Core::Tolvar::GetSystem<VibrationSystem>();
    // Without a vibration system the toggle starts off, and changing it does nothing because
    // ChangeVibrationStatus returns early.
    Bind(vibrationToggle.Get(), vibration && vibration->IsVibrationEnabled(), *this,
         &SettingsPopUp::ChangeVibrationStatus);
}

void SettingsPopUp::InitializeSound() {
    auto* sound = Core::Tolvar::GetSystem<SoundSystem>();
    Bind(soundToggle.Get(), sound && sound->IsSoundEnabled(), *this, &SettingsPopUp::ChangeSoundStatus);
}

void SettingsPopUp::InitializeMusic() {
    auto* music = Core::Tolvar::GetSystem<MusicSystem>();
    Bind(musicToggle.Get(), music && music->IsMusicEnabled(), *this, &SettingsPopUp::ChangeMusicStatus);
}

void SettingsPopUp::InitializePrivacyPolicy() {
    if (engine::Button* button = privacyPolicyButton.Get()) button->onClick.AddListener([this] { OpenPrivacyPolicy(); });
}

void SettingsPopUp::ChangeVibrationStatus() {
    auto* vibration = Core::Tolvar::GetSystem<VibrationSystem>();
    if (!vibration) return;
    engine::Log::Info("Vibraiton status changed to: " + Status(vibration->ChangeVibrationStatus()));
}

void SettingsPopUp::ChangeSoundStatus() {
    auto* sound = Core::Tolvar::GetSystem<SoundSystem>();
    if (!sound) return;
    engine::Log::Info("Music sound status changed to: " + Status(sound->ChangeSoundStatus()));
}

void SettingsPopUp::ChangeMusicStatus() {
    auto* music = Core::Tolvar::GetSystem<MusicSystem>();
    if (!music) return;
    engine::Log::Info("Music sound status changed to: " + Status(music->ChangeMusicStatus()));
}

engine::Routine SettingsPopUp::AppearProgress() {
    engine::Transform* contents = ContentsTransform(contentsRectTransform());
    if (!contents) co_return;
    // OutBack carries the scale slightly past 1 before it settles. On game time the tween would
    // stand still in a pop-up that pauses the game, and the wait below would not end.
    engine::TweenHandle grow =
        engine::TransformTweens::ScaleTo(*contents, 1.0f, kGrowDuration).SetEase(engine::Ease::OutBack).SetUnscaledTime();
    // A tween killed before its end (its panel destroyed) ends the wait as well.
    while (grow.IsActive()) co_await engine::NextFrame{};
}

}  // namespace TolvarGames::Windows::PopUp
