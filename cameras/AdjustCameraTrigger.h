#pragma once
// Gives the level camera new offsets once the player passes through.
#include "cameras/BaseCameraTrigger.h"
#include "engine/content/Fields.h"
#include "engine/core/Types.h"

namespace TolvarGames::Cameras {

class AdjustCameraTrigger final : public BaseCameraTrigger {
public:
    engine::Vec3 posOffset{0, 0, 0};
    engine::Vec3 lookOffset{0, 0, 0};

    static void DeclareFields(engine::FieldSet<AdjustCameraTrigger>& fields) {
        fields.Required("posOffset", &AdjustCameraTrigger::posOffset)
            .Required("lookOffset", &AdjustCameraTrigger::lookOffset);
    }

protected:
    void Apply(LevelCameraController& camera) override;
};

}  // namespace TolvarGames::Cameras
