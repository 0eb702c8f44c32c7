#pragma once
// Where the game is heard from: every source is placed relative to the first enabled listener's
// position and facing (x right, y up, z forward), and its movement counts for the Doppler shift.
// Without a listener the world origin, facing +z, hears.
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace engine {

class Audio;

class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Audio;
    Audio* audio_ = nullptr;
};

}  // namespace engine
