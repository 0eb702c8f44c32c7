#pragma once
// The settings: toggles for vibration, sound and music, and the privacy-policy button. The toggles
// start from the switches before their listeners are attached; a change flips the system's switch
// (it does not copy the toggle's value). The contents grow in over 0.3 s of real time (the pop-up
// may hold game time stopped); there is no going-away animation, so the pop-up vanishes a frame
// after its background or close button is tapped.
//   {"type": "TolvarGames.Windows.PopUp.SettingsPopUp", "fields": {"vibrationToggle": "Vibration",
//    "soundToggle": "Sound", "musicToggle": "Music", "privacyPolicyButton": "Privacy"}}
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "ui/popups/BasePopUp.h"

namespace TolvarGames::Windows::PopUp {

class SettingsPopUp final : public BasePopUp {
public:
    static constexpr float kGrowDuration = 0.3f;

    void ChangeVibrationStatus();
    void ChangeSoundStatus();
    void ChangeMusicStatus();
    // The privacy policy has no page in this game.
    void OpenPrivacyPolicy() {}

    static void DeclareFields(engine::FieldSet<SettingsPopUp>& fields) {
        DeclarePopUpFields(fields);
        fields.Optional("vibrationToggle", &SettingsPopUp::vibrationToggle)
            .Optional("soundToggle", &SettingsPopUp::soundToggle)
            .Optional("musicToggle", &SettingsPopUp::musicToggle)
            .Optional("privacyPolicyButton", &SettingsPopUp::privacyPolicyButton);
    }

    engine::Ref<engine::Toggle> vibrationToggle;
    engine::Ref<engine::Toggle> soundToggle;
    engine::Ref<engine::Toggle> musicToggle;
    engine::Ref<engine::Button> privacyPolicyButton;

protected:
    void Initialize() override;
    engine::Routine AppearProgress() override;

private:
    void InitializeVibration();
    void InitializeSound();
    void InitializeMusic();
    void InitializePrivacyPolicy();
};

}  // namespace TolvarGames::Windows::PopUp
