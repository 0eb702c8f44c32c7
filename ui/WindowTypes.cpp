/*
 * Makes the UI available to the rest of the game in two ways. It first ties each window, pop-up,
 * tutorial and feedback class to the name by which content files ask for it. It then hands the
 * flow code its way into the UI: a callback that finds the loading cover, a listener for the level
 * number, and the object that supplies the game state screens. The flow code reaches these through
 * locators and needs no knowledge of the window classes. Content that uses one of the names can
 * only load after the registration has run.
 */
#include "ui/WindowTypes.h"

#include <memory>

#include "engine/content/TypeRegistration.h"
#include "flow/loading/LoadingWindowLocator.h"
#include "flow/states/GameStateScreensLocator.h"
#include "framework/Tolvar.h"
#include "ui/dev/OpenSettingsPopUp.h"
#include "ui/dev/ScreenTour.h"
#include "ui/popups/PopUpSystem.h"
#include "ui/popups/SettingsPanel.h"
#include "ui/popups/SettingsPopUp.h"
#include "ui/feedback/EmojiFeedback.h"
#include "ui/feedback/EmojiSpriteData.h"
#include "ui/feedback/FeedbackSystem.h"
#include "ui/feedback/FeedbackTour.h"
#include "ui/feedback/GameEndFeedback.h"
#include "ui/feedback/InflationFeedback.h"
#include "ui/feedback/TextFeedback.h"
#include "ui/screens/GameFailedWindow.h"
#include "ui/screens/GamePlayWindow.h"
#include "ui/screens/GameStateWindows.h"
#include "ui/screens/GameWonWindow.h"
#include "ui/screens/HideUnderResultScreens.h"
#include "ui/screens/LevelNumberText.h"
#include "ui/screens/MainMenuWindow.h"
#include "ui/screens/PlayButton.h"
#include "ui/screens/RestartButton.h"
#include "ui/screens/RoadProgressBar.h"
#include "ui/screens/StaticMainCanvas.h"
#include "ui/tutorials/EightSlideHandTutorial.h"
#include "ui/tutorials/SwipeHandTutorial.h"
#include "ui/tutorials/SwipeTutorialOnReady.h"
#include "ui/tutorials/TapHandTutorial.h"
#include "ui/tutorials/TutorialSystem.h"
#include "ui/windows/LoadingWindow.h"
#include "ui/windows/NonMainSceneCanvas.h"
#include "ui/windows/WindowSystem.h"

namespace TolvarGames::Windows {

void RegisterWindowTypes() {
    using engine::RegisterType;
    // The strings are what content files write as "type". Changing one breaks the files that use
    // it, while the C++ class can be renamed freely.
    RegisterType<WindowSystem>("TolvarGames.Windows.WindowSystem");
    RegisterType<LoadingWindow>("TolvarGames.Windows.LoadingWindow");
    RegisterType<NonMainSceneCanvas>("TolvarGames.Windows.NonMainSceneCanvas");
    RegisterType<MainMenuWindow>("TolvarGames.Windows.MainMenuWindow");
    RegisterType<GamePlayWindow>("TolvarGames.Windows.GamePlayWindow");
    RegisterType<GameWonWindow>("TolvarGames.Windows.GameWonWindow");
    RegisterType<GameFailedWindow>("TolvarGames.Windows.GameFailedWindow");
    RegisterType<StaticMainCanvas>("TolvarGames.Windows.StaticMainCanvas");
    RegisterType<PlayButton>("TolvarGames.Windows.PlayButton");
    RegisterType<RestartButton>("TolvarGames.Windows.RestartButton");
    RegisterType<LevelNumberText>("TolvarGames.Windows.LevelNumberText");
    RegisterType<HideUnderResultScreens>("TolvarGames.Windows.HideUnderResultScreens");
    RegisterType<RoadProgressBar>("TolvarGames.Windows.RoadProgressBar");
    RegisterType<ScreenTour>("TolvarGames.Windows.ScreenTour");
    // Nested namespaces appear in the name too, so moving a class to another namespace does not
    // change its string by itself.
    RegisterType<Tutorial::TutorialSystem>("TolvarGames.Windows.Tutorial.TutorialSystem");
    RegisterType<Tutorial::TapHandTutorial>("TolvarGames.Windows.Tutorial.TapHandTutorial");
    RegisterType<Tutorial::SwipeHandTutorial>("TolvarGames.Windows.Tutorial.SwipeHandTutorial");
    RegisterType<Tutorial::EightSlideHandTutorial>("TolvarGames.Windows.Tutorial.EightSlideHandTutorial");
    RegisterType<Tutorial::SwipeTutorialOnReady>("TolvarGames.Windows.Tutorial.SwipeTutorialOnReady");
    RegisterType<PopUp::PopUpSystem>("TolvarGames.Windows.PopUp.PopUpSystem");
    RegisterType<PopUp::SettingsPopUp>("TolvarGames.Windows.PopUp.SettingsPopUp");
    RegisterType<PopUp::SettingsPanel>("TolvarGames.Windows.PopUp.SettingsPanel");
    RegisterType<OpenSettingsPopUp>("TolvarGames.Windows.OpenSettingsPopUp");
    RegisterType<Feedback::FeedbackSystem>("TolvarGames.Windows.Feedback.FeedbackSystem");
    RegisterType<Feedback::TextFeedback>("TolvarGames.Windows.Feedback.TextFeedback");
    RegisterType<Feedback::EmojiFeedback>("TolvarGames.Windows.Feedback.EmojiFeedback");
    // Unlike the badges, this is loaded as an asset of its own, the catalogue that maps emoji
    // types to sprites.
    RegisterType<Feedback::EmojiSpriteData>("TolvarGames.Windows.Feedback.EmojiSpriteData");
    RegisterType<Feedback::GameEndFeedback>("TolvarGames.Windows.Feedback.GameEndFeedback");
    RegisterType<Feedback::InflationFeedback>("TolvarGames.Windows.Feedback.InflationFeedback");
    RegisterType<Feedback::FeedbackTour>("TolvarGames.Windows.Feedback.FeedbackTour");

    // The cover the level controllers and the scene system play; none while no window system runs.
    LoadingWindowLocator::SetProvider([]() -> engine::Ref<ILoadingWindow> {
        // The system is looked up on each call and no pointer is kept, so the provider can be set
        // before a window system exists and stays valid when one is replaced.
        auto* windows = Core::Tolvar::FindSystem<WindowSystem>();
        // Callers get an empty reference when there is no window system and have to check for it.
        // Both branches spell out the Ref type so that the conditional has one common type.
        return windows ? engine::Ref<ILoadingWindow>(windows->ForceGet<LoadingWindow>()) : engine::Ref<ILoadingWindow>{};
    });
    // The screens' level number is the one of the level as it finished loading.
    LevelNumberText::Listen();
    // One screens object is made here and handed over; no copy of the pointer is kept in this
    // function.
    GameStates::GameStateScreensLocator::SetScreens(std::make_shared<GameStateWindows>());
}

}  // namespace TolvarGames::Windows
