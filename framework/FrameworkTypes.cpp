/*
 * Binds framework classes to fixed text names. A name need not follow the C++ namespace:
 * App::AppSystem is registered without the App part, and Save::SaveSystem sits under SaveSystems,
 * so moving a class does not change its name.
 */
#include "framework/FrameworkTypes.h"

#include "engine/content/TypeRegistration.h"
#include "framework/Tolvar.h"
#include "framework/app/AppSettings.h"
#include "framework/app/AppSystem.h"
#include "framework/app/TimeScaleSystem.h"
#include "framework/save/SaveSystem.h"

namespace TolvarGames::Core {

void RegisterFrameworkTypes() {
    engine::RegisterType<Tolvar>("TolvarGames.Tolvar");
    engine::RegisterType<Save::SaveSystem>("TolvarGames.SaveSystems.SaveSystem");
    engine::RegisterType<App::AppSettings>("TolvarGames.AppSettings");
    engine::RegisterType<App::AppSystem>("TolvarGames.AppSystem");
    engine::RegisterType<App::TimeScaleSystem>("TolvarGames.TimeScaleSystem");
}

}  // namespace TolvarGames::Core
