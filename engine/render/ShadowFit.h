#pragma once
// Fits the directional light's shadow map to what the camera sees. The box starts as the part of
// the camera's view, out to the shadow distance, that lies between the lowest and the highest
// surface that can receive a shadow (so the sky above the horizon takes no room in the map),
// measured along the light's axes. Casters that can throw a shadow into it stretch it towards the
// light; the others are left out of the map. The box is then widened to whole steps of size and
// moved in whole texels, so that while the camera runs or turns, the map's texels stay put on the
// ground and shadow edges do not crawl. Needs no graphics device.
#include "engine/core/Types.h"

namespace engine {

class ShadowFit {
public:
    // `sliceViewProjection`: the camera's view-projection with its far plane at the shadow
    // distance. `lowY` and `highY`: the world heights between which receivers lie.
    ShadowFit(const Mat4& sliceViewProjection, const Vec3& lightDirection, float lowY, float highY);

    // True when the camera sees nothing between those heights: no shadow is on screen.
    bool Empty() const { return empty_; }
    // Whether the caster with this world box can shade something in view; when it can, the depth
    // range grows to hold it.
    bool AddCaster(const Vec3& low, const Vec3& high);
    // The light's view-projection over the box for a square map `mapSize` texels wide, and the
    // depth it spans in world units (for biasing the comparison).
    Mat4 ViewProjection(int mapSize) const;
    float DepthRange() const;

private:
    // A little depth to spare on both sides, so surfaces on the box's faces are not clipped.
    float DepthMargin() const;

    Mat4 lightView_{1.0f};
    Vec3 boxLow_{0}, boxHigh_{0};  // in the light's view space
    bool empty_ = true;
};

}  // namespace engine
