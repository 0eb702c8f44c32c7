// The sound and music systems heard through the loopback device: interface sounds, sounds of an
// object's own, music that does not restart and pauses with its switch, the persistent sources under
// the main camera, and the saved switches.
#include <string>
#include <vector>

#include "audio/AudioTypes.h"
#include "audio/music/MusicSystem.h"
#include "audio/sound/SoundComponent.h"
#include "audio/sound/SoundSystem.h"
#include "audio/sound/UiSoundComponent.h"
#include "cameras/CameraSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "framework/events/EventManager.h"
#include "framework/events/SettingsEvents.h"
#include "tests/audio/AudioSystemsFixture.h"
#include "tests/engine/audio/AudioFixture.h"

namespace {

using audiotest::Mix;
using audiotest::Tone;
using engine::Vec3;
using TolvarGames::AudioSystems::MusicType;
using TolvarGames::AudioSystems::SoundType;
using TolvarGames::AudioSystems::Musics::Music;
using TolvarGames::AudioSystems::Musics::MusicSystem;
using TolvarGames::AudioSystems::Sounds::Sound;
using TolvarGames::AudioSystems::Sounds::SoundComponent;
using TolvarGames::AudioSystems::Sounds::SoundSystem;
using TolvarGames::AudioSystems::Sounds::UiSoundComponent;
using TolvarGames::Core::Tolvar;

// The volume is left at Sound's own default. At 60 frames a second the default 0.1 s lasts six
// frames.
std::shared_ptr<Sound> MakeSound(SoundType type, std::string name, float hertz = 1000, double seconds = 0.1) {
    auto sound = std::make_shared<Sound>();
    sound->type = type;
    sound->name = std::move(name);
    sound->clip = Tone(hertz, seconds);
    return sound;
}

// The clip lasts exactly one second, so a looping piece's time wraps at 1. The volume stays at
// Music's default, which a test below expects to be 0.75.
std::shared_ptr<Music> MakeMusic(MusicType type, std::string name, bool loop = true) {
    auto music = std::make_shared<Music>();
    music->type = type;
    music->name = std::move(name);
    music->clip = Tone(220, 1);
    music->loop = loop;
    return music;
}

// Each test places the camera and the systems itself, since some of them check what happens before
// a camera exists or after it has gone.
class SoundMusicTest : public testsupport::AudioSystemsTest {
protected:
    void SetUp() override {
        AudioSystemsTest::SetUp();
        OpenLoopback();
    }
    // A failed ASSERT leaves just this helper, but as a fatal failure during SetUp it also keeps
    // the test's body from running.
    void OpenLoopback() {
        std::string error;
        ASSERT_TRUE(engine->Service<engine::Audio>().OpenLoopback(audiotest::kRate, &error)) << error;
    }
    // Frame is run as the mix is taken, so listening also moves the game on: Listen(30) is half a
    // second of play.
    Mix Listen(int frames) {
        return audiotest::Listen(engine->Service<engine::Audio>(), frames, [this] { Frame(); });
    }

    // The main camera, with the listener, as the game scene has it.
    engine::Camera* PlaceMainCamera(Vec3 position = {0, 6, -9}) {
        auto* object = engine::SceneObject::Create("MainCamera");
        object->SetTag(TolvarGames::Cameras::CameraSystem::kMainCameraTag);
        object->GetTransform()->SetPosition(position);
        object->AddComponent<engine::AudioListener>();
        return object->AddComponent<engine::Camera>();
    }
    // The system gets the same shared sounds the fixture holds, so lookups can be compared by
    // pointer with uiSounds.
    SoundSystem* PlaceSoundSystem() {
        return Place<SoundSystem>("SoundSystem", [&](SoundSystem& system) { system.uiSounds = uiSounds; });
    }
    MusicSystem* PlaceMusicSystem() {
        return Place<MusicSystem>("MusicSystem", [&](MusicSystem& system) { system.musicList = musicList; });
    }

    // Tests rely on this order: 0 is the click, 1 the on sound, 2 the off sound. CurrencyUpdate is
    // left out on purpose, as the lookup test needs a kind that is not found.
    std::vector<std::shared_ptr<Sound>> uiSounds = {MakeSound(SoundType::ButtonClick, "Click"),
                                                    MakeSound(SoundType::ToggleButtonEnabled, "On"),
                                                    MakeSound(SoundType::ToggleButtonDisabled, "Off")};
    // "Other" has the kind None, so None is a kind that can be found here and does not mean "no
    // music".
    std::vector<std::shared_ptr<Music>> musicList = {MakeMusic(MusicType::Music1, "Theme"),
                                                     MakeMusic(MusicType::None, "Other")};
};

// The first sample frame of `mix` louder than `level`, or -1.
long FirstLoud(const Mix& mix, float level = 0.01f) {
    // The samples are interleaved in pairs, so frame i is at 2i and 2i + 1. With samples 0, 0, 0,
    // 0.02 the fourth is loud, and the result is frame 1.
    for (size_t i = 0; i < mix.Frames(); ++i)
        if (std::abs(mix.samples[2 * i]) > level || std::abs(mix.samples[2 * i + 1]) > level)
            return static_cast<long>(i);
    // A silent mix gives -1, which fails the lower bound its caller checks.
    return -1;
}

TEST_F(SoundMusicTest, AnInterfaceSoundIsHeardWhenItIsPlayedAndForItsLengthOnly) {
    PlaceMainCamera();
    SoundSystem* sounds = PlaceSoundSystem();
    // Ten frames are heard before the call, so a sound that started too early would show up in the
    // joined mix.
    Mix mix = Listen(10);
    // With no sound and a blank name, the kind alone picks the click.
    sounds->PlayUI(nullptr, "", SoundType::ButtonClick);
    const Mix after = Listen(20);
    // Joined into one mix, so positions count from the first listening and the call falls at 10 *
    // kFrameSamples.
    mix.samples.insert(mix.samples.end(), after.samples.begin(), after.samples.end());

    // It starts with the frame after the call (frame 10) and lasts its 0.1 s.
    const long start = FirstLoud(mix);
    EXPECT_GE(start, 10 * audiotest::kFrameSamples);
    // One frame's length after the call, with 64 samples of slack for the tone to rise above the
    // threshold.
    EXPECT_LT(start, 11 * audiotest::kFrameSamples + 64);
    // Rms takes its range in seconds, while FirstLoud counts sample frames.
    const double seconds = static_cast<double>(start) / audiotest::kRate;
    // A 0.5 sine at 0.75 (the sound's volume), in the middle: alike in both channels.
    EXPECT_GT(mix.Rms(-1, seconds + 0.01, seconds + 0.09), 0.1);
    EXPECT_NEAR(mix.Rms(0, seconds, seconds + 0.1), mix.Rms(1, seconds, seconds + 0.1), 1e-3);
    // From 0.01 s after the tone's end to the end of the mix, so a sound that looped or was played
    // twice in a row would be caught.
    EXPECT_LT(mix.Rms(-1, seconds + 0.11), audiotest::kSilence);

    // Switched off, nothing new is played.
    EXPECT_FALSE(sounds->ChangeSoundStatus());
    // This time the sound itself is handed over, so the switch must stop that way in too, not just
    // the lookup by kind.
    sounds->PlayUI(uiSounds[0].get(), "", SoundType::None);
    EXPECT_LT(Listen(10).Rms(), audiotest::kSilence);
}

TEST_F(SoundMusicTest, ABlankNameFindsByKindAnyOtherByExactName) {
    SoundSystem* sounds = PlaceSoundSystem();
    MusicSystem* music = PlaceMusicSystem();
    // Name and kind disagree in the "Click" row, so the name has to win. "Click " and "click" come
    // with the kind that would find the click, so a null there shows that names are neither
    // trimmed nor matched without case, and that a failed name does not fall back to the kind.
    struct Case {
        const char* name;
        SoundType kind;
        const Sound* expected;
    } cases[] = {
        {"", SoundType::ToggleButtonEnabled, uiSounds[1].get()},
        {"   ", SoundType::ToggleButtonDisabled, uiSounds[2].get()},
        {" \t", SoundType::CurrencyUpdate, nullptr},
        {"Click", SoundType::ToggleButtonDisabled, uiSounds[0].get()},
        {"Click ", SoundType::ButtonClick, nullptr},
        {"click", SoundType::ButtonClick, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sounds->GetSoundData(c.name, c.kind), c.expected) << '"' << c.name << '"';
    // Spaces count as blank, so the kind None finds "Other"; with the name "Theme" the same kind
    // is ignored.
    EXPECT_EQ(music->GetMusicData("  ", MusicType::None), musicList[1].get());
    EXPECT_EQ(music->GetMusicData("Theme", MusicType::None), musicList[0].get());
}

TEST_F(SoundMusicTest, AnObjectsOwnSoundPlaysItsSourceFirstThenOverlapsAsOneShots) {
    PlaceMainCamera();
    SoundSystem* sounds = PlaceSoundSystem();
    auto settings = std::make_shared<TolvarGames::AudioSystems::AudioableData>();
    settings->priority = 40;
    settings->threeDSoundSettings.distanceMax = 30;
    auto* maker = Place<SoundComponent>("Maker", [&](SoundComponent& component) {
        // "Hit" lasts 0.5 s, so it is still sounding whenever a later call comes.
        component.sounds = {MakeSound(SoundType::ButtonClick, "Hit", 500, 0.5), MakeSound(SoundType::CurrencyUpdate, "Coin")};
        component.audioableData = settings;
    });
    engine::AudioSource* source = maker->AudioSource();
    ASSERT_TRUE(source);
    // The source is given the first sound's clip before anything is played.
    EXPECT_EQ(source->clip, maker->sounds[0]->Clip());
    EXPECT_FALSE(source->playOnAwake);
    EXPECT_EQ(source->priority, 40);
    EXPECT_EQ(source->spatialBlend, 1);
    EXPECT_EQ(source->rolloffMode, engine::AudioRolloffMode::Custom);
    // 15 is half of the distanceMax of 30 set above, and the curve gives half the volume there.
    EXPECT_FLOAT_EQ(source->Attenuation(15), 0.5f) << "the default curve over distanceMax";

    // The first call uses the source itself; the second finds it busy and is added as a one-shot,
    // so the count is 1 and not 2.
    maker->Play(SoundType::ButtonClick);
    maker->Play(SoundType::ButtonClick);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->OneShotCount(), 1) << "the second overlaps the first";
    maker->Play(SoundType::CurrencyUpdate);
    EXPECT_EQ(source->OneShotCount(), 2);
    maker->Play(SoundType::ToggleButtonEnabled);  // it has none of that kind
    EXPECT_EQ(source->OneShotCount(), 2);
    // Five frames are about 0.083 s, less than the coin's 0.1 s. A longer listening would let that
    // one-shot run out, and the count of 2 expected at the end would no longer hold.
    EXPECT_GT(Listen(5).Rms(), 0.01);

    sounds->isSoundEnabled = false;
    // Sounds are off by now, so neither call, with a maker or without, may add to the count.
    sounds->Play(maker, maker->sounds[1].get());
    sounds->Play(nullptr, maker->sounds[1].get());
    EXPECT_EQ(source->OneShotCount(), 2);
}

TEST_F(SoundMusicTest, ASoundComponentWithoutSoundsRemovesItself) {
    auto* object = engine::SceneObject::Create("Mute");
    // Added directly, with no chance to fill in its sounds first.
    object->AddComponent<SoundComponent>();
    // No frame has run since, so the component must be gone as soon as it is added, and no audio
    // source may be left behind.
    EXPECT_EQ(object->GetComponent<SoundComponent>(), nullptr);
    EXPECT_EQ(object->GetComponent<engine::AudioSource>(), nullptr);
    EXPECT_THAT(log->Messages(engine::LogLevel::Info),
                testing::Contains(" Sound Component of gameobject: Mute does not have sound, destroying component..."));
}

TEST_F(SoundMusicTest, MusicAskedForAgainGoesOnAndAnotherPieceSwitchesAtOnce) {
    PlaceMainCamera();
    MusicSystem* music = PlaceMusicSystem();
    // The kind given is that of "Other", so the name must decide.
    music->Play("Theme", MusicType::None);
    engine::AudioSource* source = music->AudioSource();
    EXPECT_TRUE(source->loop) << "the piece's loop flag is applied";
    EXPECT_FLOAT_EQ(source->volume, 0.75f);
    // 30 frames at 60 a second bring the piece to 0.5 s.
    Listen(30);
    music->Play("", MusicType::Music1);  // the same piece, by kind
    EXPECT_NEAR(source->Time(), 0.5, 1e-6) << "not restarted";
    // 42 more frames are 0.7 s: 0.5 + 0.7 = 1.2, which in a one-second loop is 0.2.
    Listen(42);
    EXPECT_TRUE(source->IsPlaying()) << "it loops past its end";
    EXPECT_NEAR(source->Time(), 0.2, 1e-3);

    // The kind is that of the piece already playing; the name must win here as well. No frame runs
    // before the checks, so the time is exactly 0.
    music->Play("Other", MusicType::Music1);
    EXPECT_EQ(source->clip, musicList[1]->Clip());
    EXPECT_EQ(source->Time(), 0);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(SoundMusicTest, TheMusicSwitchPausesAndResumesButNeverStartsAPieceNeverPlayed) {
    PlaceMainCamera();
    MusicSystem* music = PlaceMusicSystem();
    engine::AudioSource* source = music->AudioSource();

    // Off before anything played: asking for music does nothing, and switching on starts nothing.
    EXPECT_FALSE(music->ChangeMusicStatus());
    music->Play("Theme", MusicType::None);
    EXPECT_FALSE(source->IsPlaying());
    // The request refused while music was off must not be remembered and start now.
    EXPECT_TRUE(music->ChangeMusicStatus());
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_LT(Listen(5).Rms(), audiotest::kSilence);

    music->Play("Theme", MusicType::None);
    // 20 frames take the piece to about 0.33 s; the start of the mix is left out of the measure.
    EXPECT_GT(Listen(20).Rms(-1, 0.05), 0.1);
    music->ChangeMusicStatus();
    const double pausedAt = source->Time();
    EXPECT_TRUE(source->IsPaused());
    EXPECT_LT(Listen(10).Rms(-1, 0.02), audiotest::kSilence) << "pausing music silences the mix";
    music->ChangeMusicStatus();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_GT(Listen(10).Rms(-1, 0.02), 0.1);
    // The ten frames heard while paused add nothing; the ten since resuming add 10/60 s. The sum
    // is about 0.5, short of the loop's end, so no wrap has to be allowed for.
    EXPECT_NEAR(source->Time(), pausedAt + 10.0 / 60, 1e-6) << "on from where it was";

    // UnPause resumes only the piece asked for.
    music->Pause();
    // The paused piece is "Theme", so asking for another one must leave it paused.
    music->UnPause("Other", MusicType::None);
    EXPECT_TRUE(source->IsPaused());
    music->UnPause("Theme", MusicType::None);
    EXPECT_TRUE(source->IsPlaying());
    music->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SoundMusicTest, ThePersistentSourcesSitUnderTheMainCameraAndSurviveLosingIt) {
    // Before the game scene: the sources wait among the survivors and move under the camera once it comes.
    SoundSystem* sounds = PlaceSoundSystem();
    MusicSystem* music = PlaceMusicSystem();
    EXPECT_EQ(sounds->AudioSource()->Name(), "SoundAudioSource");
    EXPECT_EQ(music->AudioSource()->Name(), "MusicAudioSource");
    // With no camera to sit under, the source has no parent.
    EXPECT_EQ(music->AudioSource()->GetSceneObject()->Parent(), nullptr);
    music->Play("Theme", MusicType::None);
    Frame();

    engine::Camera* camera = PlaceMainCamera(Vec3(2, 3, 4));
    // The sources are moved in a frame, not when the camera is made, so one has to run before the
    // parents are checked.
    Frame();
    for (engine::AudioSource* source : {sounds->AudioSource(), music->AudioSource()}) {
        engine::SceneObject* object = source->GetSceneObject();
        EXPECT_EQ(object->Parent(), camera->GetSceneObject());
        // Zero in the camera's space, so the sources sit right on the camera instead of keeping
        // the place they had in the world.
        EXPECT_EQ(object->GetTransform()->LocalPosition(), Vec3(0, 0, 0));
    }
    camera->GetTransform()->SetPosition(Vec3(-5, 1, 0));
    // Read without a frame in between: the parent carries the source along, no per-frame copying
    // is needed.
    EXPECT_EQ(sounds->AudioSource()->GetTransform()->Position(), Vec3(-5, 1, 0));
    EXPECT_TRUE(music->AudioSource()->IsPlaying());

    // The camera goes with its scene: the music goes on from where it was, under the next camera.
    Listen(10);
    const double time = music->AudioSource()->Time();
    // The sources are children of this object, so they would go with it if the systems did
    // nothing.
    engine::Destroy(camera->GetSceneObject());
    Frame();
    Frame();
    // Asked of the system afresh, not through a pointer kept from before the camera went.
    ASSERT_TRUE(music->AudioSource());
    EXPECT_TRUE(music->AudioSource()->IsPlaying());
    // Two frames have run since the time was read, yet it is expected to grow by one frame only.
    EXPECT_NEAR(music->AudioSource()->Time(), time + 1.0 / 60, 1e-6);
    engine::Camera* next = PlaceMainCamera();
    Frame();
    EXPECT_EQ(music->AudioSource()->GetSceneObject()->Parent(), next->GetSceneObject());
    EXPECT_GT(Listen(10).Rms(), 0.1);
}

TEST_F(SoundMusicTest, TheSwitchesSurviveARestart) {
    // The systems are looked up through Tolvar further down, so it has to be there first.
    PlaceTolvar();
    EXPECT_TRUE(PlaceSoundSystem()->IsSoundEnabled()) << "on by default";
    EXPECT_TRUE(PlaceMusicSystem()->IsMusicEnabled());
    struct Listener {
        std::vector<bool> sound, music;
        void OnSound(const TolvarGames::Events::SoundStatusChangedEvent& e) { sound.push_back(e.SoundStatus()); }
        void OnMusic(const TolvarGames::Events::MusicStatusChangedEvent& e) { music.push_back(e.MusicStatus()); }
    } listener;
    // The handlers are tied to a local object, so they must be unregistered before it goes out of
    // scope.
    TolvarGames::Events::EventManager::RegisterHandler<&Listener::OnSound>(&listener);
    TolvarGames::Events::EventManager::RegisterHandler<&Listener::OnMusic>(&listener);
    Tolvar::GetSystem<SoundSystem>()->ChangeSoundStatus();
    Tolvar::GetSystem<MusicSystem>()->ChangeMusicStatus();
    // One event for each change, carrying the new state and not the old one.
    EXPECT_THAT(listener.sound, testing::ElementsAre(false));
    EXPECT_THAT(listener.music, testing::ElementsAre(false));
    TolvarGames::Events::EventManager::UnregisterHandler<&Listener::OnSound>(&listener);
    TolvarGames::Events::EventManager::UnregisterHandler<&Listener::OnMusic>(&listener);

    // From here on the systems are looked up again, and no pointer from before the restart is
    // used.
    Restart();
    EXPECT_FALSE(Tolvar::GetSystem<SoundSystem>()->IsSoundEnabled());
    EXPECT_FALSE(Tolvar::GetSystem<MusicSystem>()->IsMusicEnabled());
    const std::string saved = ReadFile(SaveFile());
    // The settings are found again by these keys, so renaming one would lose the choice players
    // have saved.
    EXPECT_THAT(saved, testing::HasSubstr("Tolvar.Sound.IsSoundEnabled"));
    EXPECT_THAT(saved, testing::HasSubstr("Tolvar.Music.IsMusicEnabled"));
}

TEST_F(SoundMusicTest, TappingAButtonPlaysItsSoundAndOneWithoutWarns) {
    engine::RegisterUiTypes();
    // The taps below are worked out from this size: its centre is (540, 960).
    engine->GetApplication().SetScreenSize(1080, 1920);
    PlaceMainCamera();
    SoundSystem* sounds = PlaceSoundSystem();
    auto* canvas = engine::SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto button = [&](const std::string& name, engine::Vec2 centre, std::shared_ptr<Sound> sound) {
        auto* object = engine::SceneObject::Create(name, canvas);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta(engine::Vec2(200, 100));
        // The position is an offset from the canvas's centre, so (0, 300) puts a button's centre
        // at (540, 1260) on the screen.
        rect->SetAnchoredPosition(centre);
        object->AddComponent<engine::Image>();
        object->AddComponent<engine::Button>();
        object->AddComponent<UiSoundComponent>()->sound = std::move(sound);
    };
    button("PlayButton", engine::Vec2(0, 0), uiSounds[0]);
    button("SilentButton", engine::Vec2(0, 300), nullptr);
    // Down and up are queued at the same point and handled by the next Frame, which makes them one
    // click.
    auto tap = [&](engine::Vec2 at) {
        engine->GetInput().Queue(engine::PointerEvent{engine::PointerEvent::Kind::Down, 0, at});
        engine->GetInput().Queue(engine::PointerEvent{engine::PointerEvent::Kind::Up, 0, at});
    };

    tap(engine::Vec2(540, 960));
    Frame();
    // Interface sounds play as one-shots on the system's own source, so quick taps can overlap.
    EXPECT_EQ(sounds->AudioSource()->OneShotCount(), 1);
    // Four frames are about 0.067 s, within the click's 0.1 s.
    EXPECT_GT(Listen(4).Rms(), 0.1);

    // The silent button spans 1210 to 1310 in height, well clear of the first one, which ends at
    // 1010.
    tap(engine::Vec2(540, 1260));
    Frame();
    EXPECT_THAT(log->Messages(engine::LogLevel::Warning),
                testing::Contains("Sound has not been assigned to the SilentButton"));
}

}  // namespace
