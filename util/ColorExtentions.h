/*
 * Returns a colour with its alpha replaced, unclamped; the caller's own colour stays unchanged.
 */
#pragma once
#include "engine/core/Types.h"

namespace TolvarGames::Utilities {

class ColorExtentions {
public:
    static engine::Rgba SetAlpha(engine::Rgba color, float alphaValue) {
        color.a = alphaValue;
        return color;
    }
};

}  // namespace TolvarGames::Utilities
