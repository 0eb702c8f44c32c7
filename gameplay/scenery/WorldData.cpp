/*
 * Reports each prop of a world whose colour list is empty, because SceneryLayout::Lay picks a
 * colour for every copy it places.
 */
#include "gameplay/scenery/WorldData.h"

namespace TolvarGames::GamePlay::Scenery {

void WorldData::Check(engine::LoadContext& context) const {
    auto inProps = context.At("props");
    for (size_t i = 0; i < props.size(); ++i)
        if (props[i].colours.empty()) {
            auto atProp = context.At(i);
            context.FailAt("colours", "expected at least one colour");
        }
}

}  // namespace TolvarGames::GamePlay::Scenery
