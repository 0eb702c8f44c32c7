#pragma once
// Lets content name an ease ("ease": "InOutSine") in an authored field of type Ease.
#include "engine/content/Fields.h"
#include "engine/tween/Ease.h"

namespace engine {
template <>
struct EnumNames<Ease> {
    static constexpr auto values = kEaseNames;
};
}  // namespace engine
