#include "engine/physics/RagdollLayout.h"

namespace engine {

RagdollLayout RagdollLayout::Humanoid() {
    RagdollLayout layout;
    layout.bones = {
        {Vec3(0, 1.0f, 0), 0.15f, 0.4f, 3, -1},         // 0 hips
        {Vec3(0, 1.4f, 0), 0.15f, 0.4f, 3, 0},          // 1 spine
        {Vec3(0, 1.8f, 0), 0.12f, 0.3f, 1.5f, 1},       // 2 head
        {Vec3(-0.35f, 1.45f, 0), 0.06f, 0.3f, 1, 1},    // 3 upper arm left
        {Vec3(-0.35f, 1.15f, 0), 0.05f, 0.3f, 1, 3},    // 4 lower arm left
        {Vec3(0.35f, 1.45f, 0), 0.06f, 0.3f, 1, 1},     // 5 upper arm right
        {Vec3(0.35f, 1.15f, 0), 0.05f, 0.3f, 1, 5},     // 6 lower arm right
        {Vec3(-0.15f, 0.6f, 0), 0.08f, 0.4f, 2, 0},     // 7 upper leg left
        {Vec3(-0.15f, 0.2f, 0), 0.07f, 0.4f, 1.5f, 7},  // 8 lower leg left
        {Vec3(0.15f, 0.6f, 0), 0.08f, 0.4f, 2, 0},      // 9 upper leg right
        {Vec3(0.15f, 0.2f, 0), 0.07f, 0.4f, 1.5f, 9},   // 10 lower leg right
    };
    return layout;
}

}  // namespace engine
