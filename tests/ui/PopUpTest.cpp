// The settings pop-up opened from the main canvas's settings button: toggles that follow the
// switches, one closing for a burst of background taps, pop-ups found and hidden among the windows.
#include <gtest/gtest.h>

#include "audio/music/MusicSystem.h"
#include "audio/sound/SoundSystem.h"
#include "audio/vibration/VibrationSystem.h"
#include "cameras/CameraSystem.h"
#include "engine/audio/Audio.h"
#include "framework/Tolvar.h"
#include "tests/engine/audio/AudioFixture.h"
#include "tests/ui/WindowsFixture.h"
#include "ui/popups/PopUpSystem.h"
#include "ui/popups/SettingsPanel.h"
#include "ui/popups/SettingsPopUp.h"
#include "ui/screens/GamePlayWindow.h"
#include "ui/screens/StaticMainCanvas.h"
#include "ui/tutorials/SwipeHandTutorial.h"
#include "ui/tutorials/TutorialSystem.h"
#include "ui/windows/IWindowExtentions.h"

namespace uitest {
namespace {

using namespace TolvarGames::Windows;
using namespace TolvarGames::Windows::PopUp;
using TolvarGames::AudioSystems::Musics::MusicSystem;
using TolvarGames::AudioSystems::Sounds::SoundSystem;
using TolvarGames::AudioSystems::Vibration::VibrationSystem;
using TolvarGames::Core::Tolvar;
using TolvarGames::GameStates::GameReadyState;
using TolvarGames::Windows::Tutorial::SwipeHandTutorial;
using TolvarGames::Windows::Tutorial::TutorialSystem;

// Drives the settings pop-up through queued taps, direct calls and pumped frames, and reads the
// outcome from the systems, the log, the clock and the recorded sound. SetUp places the window
// system, a pop-up system holding the settings template, and the main canvas that carries the
// settings button. Appearing, closing and destruction take frames, so a test acts first and then
// pumps frames until the state it wants is reached. A pop-up is destroyed once it has closed, so
// tests that outlast one watch its object through an engine::Ref instead of the raw pointer.
class PopUpTest : public WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        windows = PlaceWindows();
        popUps = Place<PopUpSystem>("PopUpSystem", [&](PopUpSystem& system) {
            system.popupPrefabs.push_back(Load("ui/popups/SettingsPopUp.json"));
        });
        // The frame that follows gives the canvas its first frame. A window registers on that
        // frame, so before it a look-up would not find this canvas and a second one would be made.
        mainCanvas = windows->ForceGet<StaticMainCanvas>();
        Frame();
    }

    // Searches the main canvas again on every call instead of keeping a pointer. The search can
    // come back null, and the callers dereference the result at once, so the button has to be
    // showing when they ask.
    SettingsPanel* SettingsButton() { return mainCanvas->GetComponentInChildren<SettingsPanel>(); }

    // Taps the settings button and waits for the pop-up to finish growing.
    SettingsPopUp* Open() {
        // The look-up below finds a pop-up that has registered, which takes a frame of its own, so
        // it depends on the frames Tap runs. When no pop-up is found the wait is skipped and null
        // goes back to the caller, which is why the tests assert on the result.
        Tap(*SettingsButton()->GetComponent<engine::RectTransform>());
        SettingsPopUp* popUp = popUps->Get<SettingsPopUp>();
        if (popUp) FramesUntil([&] { return popUp->IsVisible(); });
        return popUp;
    }

    // A tap on the shade beside the contents panel, near the pop-up's lower left corner.
    void TapBackground(BasePopUp& popUp) {
        // The offset of 20 is added in canvas space, inward from the lower left corner, and the
        // sum is then turned into pixels, so the distance on screen follows the canvas's scale.
        engine::Vec3 corners[4];
        popUp.RectTransform()->GetWorldCorners(corners);
        const engine::Vec3 screen = mainCanvas->Canvas()->WorldToScreenPoint(corners[0] + engine::Vec3(20, 20, 0));
        const engine::Vec2 at{screen.x, screen.y};
        // Press and release carry the same pointer id and the same point, so together they make
        // one click. The frame between them lets the press be handled before the release arrives.
        // The pop-up is still closing on return, and callers wait for the rest.
        engine->GetInput().Queue({engine::PointerEvent::Kind::Down, 1, at});
        Frame();
        engine->GetInput().Queue({engine::PointerEvent::Kind::Up, 1, at});
        Frame();
    }

    // Borrowed from the scene and filled in by SetUp, in this order. The helpers above use
    // mainCanvas and popUps without a null check.
    WindowSystem* windows = nullptr;
    PopUpSystem* popUps = nullptr;
    StaticMainCanvas* mainCanvas = nullptr;
};

TEST_F(PopUpTest, OpensUnderTheSafeAreaAndGrowsItsContentsWithAnOvershoot) {
    // Taps directly instead of through Open, which would wait until the growth is over and so miss
    // the overshoot.
    Tap(*SettingsButton()->GetComponent<engine::RectTransform>());
    SettingsPopUp* popUp = popUps->Get<SettingsPopUp>();
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->GetTransform()->Parent(), mainCanvas->SafeAreaRectTransform()->GetTransform());
    engine::Transform* contents = popUp->contentsRectTransform()->GetTransform();
    float largest = contents->LocalScale().x;
    // The condition runs once per frame, so it also samples the scale on the way. The start value
    // above covers the scale before the first sample.
    int frames = FramesUntil([&] {
        largest = std::max(largest, contents->LocalScale().x);
        return popUp->IsVisible();
    });
    // The usual out-back curve peaks at about 1.1. A limit of 1.02 still holds when the peak falls
    // between two frames, while a curve without overshoot would stop at 1 and fail.
    EXPECT_GT(largest, 1.02f) << "out-back goes past full size before settling";
    EXPECT_FLOAT_EQ(contents->LocalScale().x, 1.0f);
    // Counts elapsed real time, because the scaled delta is zero while the settings are open. The
    // slack of 0.1 s is six frames at 1/60 s, and takes in the frames that Tap ran before the
    // counting began.
    EXPECT_NEAR(frames * engine->GetTime().UnscaledDeltaTime(), SettingsPopUp::kGrowDuration, 0.1);
    EXPECT_TRUE(popUp->CanvasGroup()->blocksRaycasts);
}

TEST_F(PopUpTest, TogglesShowTheSwitchesChangedWhileClosedAndFlipThem) {
    auto* vibration = Tolvar::GetSystem<VibrationSystem>();
    auto* sound = Tolvar::GetSystem<SoundSystem>();
    auto* music = Tolvar::GetSystem<MusicSystem>();
    SettingsPopUp* first = Open();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->vibrationToggle->IsOn() && first->soundToggle->IsOn() && first->musicToggle->IsOn());
    // The reference turns false once the object is destroyed, and that is how the test knows the
    // first pop-up is gone. From then on `first` dangles and must not be used.
    engine::Ref<engine::SceneObject> firstObject(first->GetSceneObject());
    TapBackground(*first);
    FramesUntil([&] { return !firstObject; });
    ASSERT_FALSE(firstObject);

    // Sound is left on while the other two go off, so a sound toggle that read the music switch
    // would show the wrong state in the second pop-up.
    vibration->ChangeVibrationStatus();
    music->ChangeMusicStatus();
    SettingsPopUp* second = Open();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->vibrationToggle->IsOn());
    EXPECT_TRUE(second->soundToggle->IsOn());
    EXPECT_FALSE(second->musicToggle->IsOn());

    struct Case {
        // The switch is a callable because it has to be read after the tap, not when the table is
        // built. The expected line is matched as text against the log, so it must keep the log's
        // wording and spelling. Its value follows from the state above: vibration and music were
        // off and go to True, sound was on and goes to False.
        engine::Toggle* toggle;
        std::function<bool()> switchOn;
        const char* line;
    };
    const Case cases[] = {
        {second->vibrationToggle.Get(), [&] { return vibration->IsVibrationEnabled(); }, "Vibraiton status changed to: True"},
        {second->soundToggle.Get(), [&] { return sound->IsSoundEnabled(); }, "Music sound status changed to: False"},
        {second->musicToggle.Get(), [&] { return music->IsMusicEnabled(); }, "Music sound status changed to: True"},
    };
    for (const Case& c : cases) {
        Tap(*c.toggle->GetComponent<engine::RectTransform>());
        // Compares switch and toggle with each other, not with a fixed value. The value they
        // should reach is stated in the expected log line.
        EXPECT_EQ(c.switchOn(), c.toggle->IsOn()) << c.line;
        EXPECT_TRUE(log->Contains(engine::LogLevel::Info, c.line)) << c.line;
    }
    EXPECT_TRUE(second->IsVisible()) << "taps on the panel do not reach the background";
    EXPECT_TRUE(Errors().empty());
}

// Nothing runs on under the settings: game time stands still while they are open (their own grow
// runs in real time), and whatever scale the game had comes back when they go, by the close button,
// the background, or their destruction.
TEST_F(PopUpTest, SettingsStopGameTimeWhileOpenAndGiveItBack) {
    engine::Time& time = engine->GetTime();
    struct Case {
        const char* how;
        std::function<void(SettingsPopUp&)> close;
    } cases[] = {
        {"close button", [&](SettingsPopUp& p) { Tap(*p.closeButton->GetComponent<engine::RectTransform>()); }},
        {"background", [&](SettingsPopUp& p) { TapBackground(p); }},
        {"destroyed", [&](SettingsPopUp& p) { engine::Destroy(p.GetSceneObject()); }},
    };
    for (const Case& c : cases) {
        // A scale other than 1 shows that the earlier value is given back: a pop-up that simply
        // set 1 on closing would fail here. It is set again on each pass so the cases do not lean
        // on one another.
        time.SetTimeScale(0.75f);
        SettingsPopUp* popUp = Open();
        ASSERT_NE(popUp, nullptr) << c.how;
        EXPECT_TRUE(popUp->IsVisible()) << c.how << ": it grows while game time stands still";
        EXPECT_EQ(time.TimeScale(), 0.0f) << c.how;
        ASSERT_TRUE(popUp->closeButton) << "the settings have a close button";
        // Taken before closing, since the pop-up may be gone by the time the close action returns.
        // The same wait then serves all three ways of closing.
        engine::Ref<engine::SceneObject> object(popUp->GetSceneObject());
        c.close(*popUp);
        FramesUntil([&] { return !object; });
        EXPECT_FALSE(object) << c.how;
        EXPECT_EQ(time.TimeScale(), 0.75f) << c.how;
    }
    time.SetTimeScale(1);
}

TEST_F(PopUpTest, TwoBackgroundTapsCloseOnceAndDestroyOnce) {
    SettingsPopUp* popUp = Open();
    ASSERT_NE(popUp, nullptr);
    engine::Ref<engine::SceneObject> object(popUp->GetSceneObject());
    // Invoked directly because Tap runs frames, and both calls have to land before the first one's
    // closing has moved on.
    popUp->backgroundButton()->onClick.Invoke();
    popUp->backgroundButton()->onClick.Invoke();
    EXPECT_TRUE(popUp->IsDisappearing());
    Frame();
    EXPECT_TRUE(object) << "it goes one frame after the tap";
    Frame();
    EXPECT_FALSE(object) << "destroyed at the end of the frame it disappeared in";
    EXPECT_EQ(popUps->Get<SettingsPopUp>(), nullptr);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PopUpTest, TwoPressesInOneFrameMakeTwoPopUpsEachClosingOnItsOwn) {
    SettingsPanel* button = SettingsButton();
    // Both presses come before any frame, so the second finds no registered pop-up to reuse and
    // makes another.
    button->_OpenSettingsPopUp();
    button->_OpenSettingsPopUp();
    Frame();
    ASSERT_EQ(popUps->popUps().size(), 2u) << "the first registers only on its first frame";
    // The list holds pop-ups in order of registration, so the last one is the newest. It must also
    // be the last child of the safe area, which puts it on top, where the background tap will
    // reach it.
    auto* top = dynamic_cast<SettingsPopUp*>(popUps->popUps().back());
    EXPECT_EQ(top->GetTransform()->SiblingIndex(), mainCanvas->SafeAreaRectTransform()->GetTransform()->ChildCount() - 1);
    FramesUntil([&] { return top->IsVisible(); });
    TapBackground(*top);
    // The wait ends at any size below two and the exact count is checked after it. Had one tap
    // closed both, the size would be 0 and the check would fail.
    FramesUntil([&] { return popUps->popUps().size() < 2; });
    EXPECT_EQ(popUps->popUps().size(), 1u);
    popUps->HideAll();
    FramesUntil([&] { return popUps->popUps().empty(); });
    EXPECT_TRUE(popUps->popUps().empty());
}

TEST_F(PopUpTest, HideAllLeavesScreensAlone) {
    auto* screen = windows->ForceGet<GamePlayWindow>();
    screen->Appear();
    popUps->Show<SettingsPopUp>();
    FramesUntil([&] { return screen->IsVisible() && popUps->IsVisible<SettingsPopUp>(); });
    // Without a visible pop-up at this point HideAll would have nothing to hide and the checks
    // below would prove nothing.
    ASSERT_TRUE(popUps->IsVisible<SettingsPopUp>());
    popUps->HideAll();
    FramesUntil([&] { return !popUps->Get<SettingsPopUp>(); });
    EXPECT_EQ(popUps->Get<SettingsPopUp>(), nullptr);
    EXPECT_TRUE(screen->IsVisible());
    // A window stays visible until its disappearing completes, so IsVisible alone would miss a
    // screen that had just begun to go.
    EXPECT_FALSE(screen->IsDisappearing());
}

TEST_F(PopUpTest, TemplatesMissingOrOfAnotherKindAreRefused) {
    popUps->popupPrefabs.clear();
    EXPECT_EQ(popUps->Create<SettingsPopUp>(), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error,
                              "Popup prefab can not be found on popupPrefabs List. Please add prefab to list on PopupService!"));
    // The list is still empty, so this covers the other path: a template handed in directly, which
    // holds a window but no pop-up.
    EXPECT_EQ(popUps->Create<SettingsPopUp>(Load("ui/GameWonWindow.json")), nullptr) << "a screen is no pop-up";
}

// The ready state's swipe tutorial covers the whole screen and starts the game on a touch: the
// settings button and the open pop-up stay above it.
TEST_F(PopUpTest, SettingsOpenAndCloseOverTheReadyTutorialWithoutStartingTheGame) {
    auto* tutorials = Place<TutorialSystem>("TutorialSystem", [&](TutorialSystem& system) {
        system.handTutorialPrefabs.push_back(Load("ui/tutorials/SwipeHandTutorial.json"));
    });
    auto* states = PlaceStates();
    Frame();
    states->MoveToStateInstantly(typeid(GameReadyState));
    auto* tutorial = tutorials->ForceGet<SwipeHandTutorial>();
    IWindowExtentions::Show(tutorial);
    // Waits for full opacity as well, so the tutorial is completely up and ready to take touches
    // before the settings button is tapped.
    FramesUntil([&] { return tutorial->IsVisible() && tutorial->CanvasGroup()->alpha >= 1; });

    SettingsPopUp* popUp = Open();
    ASSERT_NE(popUp, nullptr);
    // Checked before the closing tap too, so a failure tells whether the opening tap or the
    // background tap reached the tutorial.
    EXPECT_FALSE(states->IsGamePlaying());
    engine::Ref<engine::SceneObject> object(popUp->GetSceneObject());
    TapBackground(*popUp);
    FramesUntil([&] { return !object; });
    EXPECT_FALSE(object);
    EXPECT_FALSE(states->IsGamePlaying());
    EXPECT_TRUE(tutorial->IsVisible());
}

// Heard through the loopback device: the clicks of the pop-up's buttons and the music, until their
// toggles switch them off.
TEST_F(PopUpTest, SwitchingSoundAndMusicOffInThePopUpSilencesThem) {
    auto& audio = engine->Service<engine::Audio>();
    std::string error;
    ASSERT_TRUE(audio.OpenLoopback(audiotest::kRate, &error)) << error;
    auto listen = [&](int frames) { return audiotest::Listen(audio, frames, [this] { Frame(); }); };
    auto* camera = engine::SceneObject::Create("MainCamera");
    camera->SetTag(TolvarGames::Cameras::CameraSystem::kMainCameraTag);
    camera->AddComponent<engine::AudioListener>();
    camera->AddComponent<engine::Camera>();
    auto* music = Place<MusicSystem>("MusicSystem", [&](MusicSystem& system) {
        // The list needs the track that Play asks for below.
        system.musicList.push_back(engine->Content().Load<TolvarGames::AudioSystems::Musics::Music>("audio/music/Music1.json"));
    });
    Frame();
    music->Play("", TolvarGames::AudioSystems::MusicType::Music1);
    SettingsPopUp* popUp = Open();
    ASSERT_NE(popUp, nullptr);
    engine::RectTransform& privacy = *popUp->privacyPolicyButton->GetComponent<engine::RectTransform>();

    // Sets the baseline: the device does record sound, so the silence measured later comes from
    // the toggle.
    EXPECT_GT(listen(20).Rms(), 0.01) << "the music plays";
    Tap(*popUp->musicToggle->GetComponent<engine::RectTransform>());
    Frame(3);  // the toggle's own click plays out
    EXPECT_LT(listen(20).Rms(), audiotest::kSilence) << "music off";

    // Measures the ten frames after a tap. It has to run with the music already off, or the music
    // would be heard in place of the click. The button's reference stays valid because the pop-up
    // is open for the rest of the test.
    auto clickOfPrivacy = [&] {
        Tap(privacy);
        return listen(10).Rms();
    };
    EXPECT_GT(clickOfPrivacy(), 0.005) << "a button clicks while the sound is on";
    Tap(*popUp->soundToggle->GetComponent<engine::RectTransform>());
    // Lets the sound toggle's own tap play out, so that the last measurement holds nothing but the
    // privacy button's.
    listen(10);
    EXPECT_FALSE(Tolvar::GetSystem<SoundSystem>()->IsSoundEnabled());
    EXPECT_LT(clickOfPrivacy(), audiotest::kSilence) << "sound off";
}

}  // namespace
}  // namespace uitest
