/*
 * Builds a standing humanoid as plain numbers: a table of capsule bones in world rest positions,
 * then a pass that derives every joint's anchors and limits from that table.
 */
#include "engine/physics/RagdollLayout.h"

namespace engine {

RagdollLayout RagdollLayout::Humanoid() {
    RagdollLayout layout;
    layout.bonesCollide = true;
    auto make = [](Vec3 position, float radius, float height, float mass, int parent) {
        RagdollBone made;
        made.position = position;
        made.radius = radius;
        made.height = height;
        made.mass = mass;
        made.parent = parent;
        return made;
    };
    // Parent numbers are positions in this list, so inserting or reordering bones means
    // renumbering them.
    layout.bones = {
        make(Vec3(0, 1.0f, 0), 0.15f, 0.4f, 3, -1),         // 0 hips
        make(Vec3(0, 1.4f, 0), 0.15f, 0.4f, 3, 0),          // 1 spine
        make(Vec3(0, 1.8f, 0), 0.12f, 0.3f, 1.5f, 1),       // 2 head
        make(Vec3(-0.35f, 1.45f, 0), 0.06f, 0.3f, 1, 1),    // 3 upper arm left
        make(Vec3(-0.35f, 1.15f, 0), 0.05f, 0.3f, 1, 3),    // 4 lower arm left
        make(Vec3(0.35f, 1.45f, 0), 0.06f, 0.3f, 1, 1),     // 5 upper arm right
        make(Vec3(0.35f, 1.15f, 0), 0.05f, 0.3f, 1, 5),     // 6 lower arm right
        make(Vec3(-0.15f, 0.6f, 0), 0.08f, 0.4f, 2, 0),     // 7 upper leg left
        make(Vec3(-0.15f, 0.2f, 0), 0.07f, 0.4f, 1.5f, 7),  // 8 lower leg left
        make(Vec3(0.15f, 0.6f, 0), 0.08f, 0.4f, 2, 0),      // 9 upper leg right
        make(Vec3(0.15f, 0.2f, 0), 0.07f, 0.4f, 1.5f, 9),   // 10 lower leg right
    };
    for (RagdollBone& bone : layout.bones) {
        if (bone.parent < 0) continue;
        // The joint sits at the bone's top. No bone is turned at rest, so world differences serve
        // as local offsets. The left lower arm (y 1.15, height 0.3) has its top at 1.3: anchor y
        // is 0.15, and against the upper arm at 1.45 connectedAnchor y is -0.15, that arm's lower
        // end.
        const Vec3 top = bone.position + Vec3(0, bone.height * 0.5f, 0);
        bone.joint.anchor = top - bone.position;
        bone.joint.connectedAnchor = top - layout.bones[bone.parent].position;
        bone.joint.lowTwistLimit = -layout.twistLimit;
        bone.joint.highTwistLimit = layout.twistLimit;
        bone.joint.swing1Limit = bone.joint.swing2Limit = layout.swingLimit;
    }
    return layout;
}

}  // namespace engine
