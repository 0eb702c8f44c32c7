#pragma once
// The water in a pit under the monkey bars. A player whose run has ended (the arms gave out) and who
// falls in makes a splash where it meets the surface, and the water holds the falling body up: every
// dynamic body of that player in the trigger is pushed up in proportion to how deep it is, with some
// damping, so that it settles `floatDepth` below the surface (the base character's feet, with the head
// and shoulders out of the water) instead of sinking out of sight.
//   {"type": "TolvarGames.GamePlay.Obstacles.PitWater", "fields": {"splash": "Splash", "floatDepth": 1.1}}
// The object sits at the water surface; its trigger collider fills the pit below it, on a layer that
// meets the base character. A runner still crossing is left alone, feet in the water or not.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/fx/ParticleEffect.h"

namespace TolvarGames::GamePlay::Obstacles {

class PitWater : public engine::Component {
public:
    void OnEnable() override { splashed_ = false; }
    void OnTriggerStay(engine::Collider& other) override;

    // The surface: the height of this object.
    float SurfaceHeight() const;
    bool HasSplashed() const { return splashed_; }

    static void DeclareFields(engine::FieldSet<PitWater>& fields) {
        fields.Optional("splash", &PitWater::splash)
            .Optional("floatDepth", &PitWater::floatDepth, engine::Above(0))
            .Optional("damping", &PitWater::damping, engine::AtLeast(0));
    }

    engine::Ref<engine::ParticleEffect> splash;
    float floatDepth = 1.1f;  // where a body's origin comes to rest below the surface
    float damping = 4;        // per second, on the vertical speed

private:
    bool splashed_ = false;
};

}  // namespace TolvarGames::GamePlay::Obstacles
