#pragma once
#include "flow/levels/BaseLevel.h"

namespace TolvarGames::Levels {

// A level for the bonus level controller; it adds nothing to the base.
class BonusLevelData final : public BaseLevel {
public:
    static void DeclareFields(engine::FieldSet<BonusLevelData>& fields) { DeclareLevelFields(fields); }
};

}  // namespace TolvarGames::Levels
