#pragma once
// The framework fixture with the game's sound, music and vibration types.
#include "audio/AudioTypes.h"
#include "tests/framework/FrameworkFixture.h"

namespace testsupport {

class AudioSystemsTest : public FrameworkTest {
protected:
    void RegisterTypes() override {
        FrameworkTest::RegisterTypes();
        TolvarGames::AudioSystems::RegisterAudioTypes();
    }
};

}  // namespace testsupport
