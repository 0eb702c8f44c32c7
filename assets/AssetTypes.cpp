/*
 * Registers two asset systems whose names differ by a single letter, so each class must stay
 * paired with its own string.
 */
#include "assets/AssetTypes.h"

#include "assets/AddresablesSystem.h"
#include "assets/AddressablesSystem.h"
#include "engine/content/TypeRegistration.h"

namespace TolvarGames::AssetManagement {

void RegisterAssetTypes() {
    engine::RegisterType<AddressablesSystem>("TolvarGames.AssetManagement.AddressablesSystem");
    engine::RegisterType<AddresablesSystem>("TolvarGames.AssetManagement.AddresablesSystem");
}

}  // namespace TolvarGames::AssetManagement
