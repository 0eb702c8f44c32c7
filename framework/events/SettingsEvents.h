/*
 * Tells handlers the new position of the sound, music or vibration switch. The three classes are
 * alike in shape and differ in type, which is what gives each its own handler list on the bus.
 */
#pragma once
// Sent when a player switch changes; the payload is the switch after the change.
#include <utility>
#include "framework/events/CustomEvent.h"

namespace TolvarGames::Events {

class SoundStatusChangedEvent final : public CustomEvent {
public:
    static SoundStatusChangedEvent Create(bool soundStatus) {
        SoundStatusChangedEvent event;
        // Holds the resulting state, not a toggle, so a handler can apply it as it is, even twice.
        event.soundStatus_ = soundStatus;
        return event;
    }

    bool SoundStatus() const { return soundStatus_; }

private:
    SoundStatusChangedEvent() = default;
    // The default is replaced in Create before the event is handed out, so handlers do not see it
    // as a meaning of its own.
    bool soundStatus_ = false;
};

class MusicStatusChangedEvent final : public CustomEvent {
public:
    static MusicStatusChangedEvent Create(bool musicStatus) {
        MusicStatusChangedEvent event;
        event.musicStatus_ = musicStatus;
        return event;
    }

    bool MusicStatus() const { return musicStatus_; }

private:
    MusicStatusChangedEvent() = default;
    bool musicStatus_ = false;
};

class VibrationChangeEvent final : public CustomEvent {
public:
    static VibrationChangeEvent Create(bool vibrationStatus) {
        VibrationChangeEvent event;
        event.vibrationStatus_ = vibrationStatus;
        return event;
    }

    bool VibrationStatus() const { return vibrationStatus_; }

private:
    VibrationChangeEvent() = default;
    bool vibrationStatus_ = false;
};

}  // namespace TolvarGames::Events
