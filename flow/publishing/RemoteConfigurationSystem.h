#pragma once
// Reserved for values configured remotely; it holds none yet.
#include "framework/BaseSystem.h"

namespace TolvarGames::Publishing {

class RemoteConfigurationSystem final : public Core::BaseSystem<RemoteConfigurationSystem> {};

}  // namespace TolvarGames::Publishing
