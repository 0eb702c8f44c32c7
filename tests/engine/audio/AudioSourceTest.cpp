// Sources heard through the loopback device: distance, direction, voices by priority, and the same
// playing times with and without a device.
#include <dlfcn.h>

#include "engine/audio/OpenAlLibrary.h"
#include "tests/engine/audio/AudioFixture.h"
#include "tests/support/EngineFixture.h"

namespace {

using audiotest::Mix;
using audiotest::PlaceSource;
using audiotest::Tone;
using engine::AudioRolloffMode;
using engine::AudioSource;
using engine::Vec3;

// Runs sources against a listener at the origin, with no device until a test calls OpenLoopback.
// Time moves only through Frame or Listen, so playing times can be worked out in frames of 1/60
// second. ToneAt makes a source that is ready but silent until Play is called.
class AudioSourceTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterAudioTypes();
        audiotest::PlaceListener();
    }
    engine::Audio& Audio() { return engine->Service<engine::Audio>(); }
    // A failed assertion here returns from this helper only; the test itself goes on and fails at
    // its later checks.
    void OpenLoopback() {
        std::string error;
        ASSERT_TRUE(Audio().OpenLoopback(audiotest::kRate, &error)) << error;
    }
    // Each frame steps the engine first and then renders 735 samples, so 60 frames make one second
    // of mix. It is also used without a device, just to let time pass.
    Mix Listen(int frames) {
        return audiotest::Listen(Audio(), frames, [this] { Frame(); });
    }
    // The tone has 440 whole cycles in its one second, so the loop joins without a click that
    // would disturb the loudness. A blend of 1 places it in space, and 0 plays it flat, whatever
    // the position.
    AudioSource* ToneAt(Vec3 position, float spatialBlend = 1) {
        return PlaceSource(position, [&](AudioSource& s) {
            s.clip = Tone(440, 1);
            s.loop = true;
            s.spatialBlend = spatialBlend;
        });
    }
};

TEST_F(AudioSourceTest, AFarSourceIsQuieterThanANearOneByItsRolloff) {
    OpenLoopback();
    struct Case {
        const char* name;
        AudioRolloffMode mode;
        float near, far;
    } cases[] = {
        {"logarithmic", AudioRolloffMode::Logarithmic, 2, 8},
        {"linear", AudioRolloffMode::Linear, 2, 11},
        {"custom curve", AudioRolloffMode::Custom, 2, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource* source = ToneAt(Vec3(0, 0, c.near));
        source->rolloffMode = c.mode;
        source->minDistance = 1;
        // Gives the linear case a span of 20 from minDistance. An even fall over it leaves 0.95 at
        // distance 2 and 0.5 at distance 11, a ratio of about 0.53.
        source->maxDistance = c.mode == AudioRolloffMode::Linear ? 21 : 20;
        source->customRolloffCurve.keys = {{0, 1}, {1, 0}};
        source->Play();
        // Measures from 0.1 seconds on, which skips the first 6 of the 20 frames while the level
        // settles.
        const double nearLoudness = Listen(20).Rms(-1, 0.1);
        // Moved while it plays, so the same voice has to follow the new distance.
        source->GetTransform()->SetPosition(Vec3(0, 0, c.far));
        const double farLoudness = Listen(20).Rms(-1, 0.1);
        const float expected = source->Attenuation(c.far) / source->Attenuation(c.near);
        // Makes sure the case has a real drop to hear; a flat curve would otherwise pass the
        // comparison below.
        EXPECT_LT(expected, 0.6f);
        // The tolerance is 5 percent of the expected ratio, so it is as strict for quiet cases as
        // for loud ones.
        EXPECT_NEAR(farLoudness / nearLoudness, expected, 0.05 * expected);
        // Removed at once, or its tone would be mixed into the next case.
        engine::DestroyImmediate(source->GetSceneObject());
    }
}

TEST_F(AudioSourceTest, TheSideASoundComesFromIsTheLouderChannel) {
    OpenLoopback();
    struct Case {
        const char* name;
        Vec3 position;
        float spatialBlend, pan, listenerYaw;
        int louder;  // 0 left, 1 right
    } cases[] = {
        {"3D, to the right", Vec3(3, 0, 0), 1, 0, 0, 1},
        {"3D, to the left", Vec3(-3, 0, 0), 1, 0, 0, 0},
        {"3D, to the right of a listener turned round", Vec3(3, 0, 0), 1, 0, 180, 0},
        {"2D panned left, placed right", Vec3(3, 0, 0), 0, -1, 0, 0},
        {"2D panned right", Vec3(0, 0, 3), 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* listener = engine::FindFirstObjectOfType<engine::AudioListener>();
        // Set for every case, which also undoes the half turn left by an earlier one. With that
        // turn, a source at the world's right is at the listener's left.
        listener->GetTransform()->SetEulerAngles(Vec3(0, c.listenerYaw, 0));
        AudioSource* source = ToneAt(c.position, c.spatialBlend);
        source->panStereo = c.pan;
        source->Play();
        const Mix mix = Listen(15);
        // The channels are numbered 0 and 1, so 1 - louder is the other one.
        const double louder = mix.Rms(c.louder, 0.1), quieter = mix.Rms(1 - c.louder, 0.1);
        // Makes sure there is a sound at all before the two sides are compared.
        EXPECT_GT(louder, 0.05);
        EXPECT_GT(louder, 2 * quieter);
        engine::DestroyImmediate(source->GetSceneObject());
    }
}

TEST_F(AudioSourceTest, StoppingOrPausingSilencesAndUnpausingGoesOnFromTheSameTime) {
    OpenLoopback();
    AudioSource* source = ToneAt(Vec3(0, 0, 1), 0);
    source->Play();
    EXPECT_GT(Listen(10).Rms(), 0.1);
    source->Pause();
    const double pausedAt = source->Time();
    // Leaves out the first 0.02 seconds, in which the end of the sound may still be heard.
    EXPECT_LT(Listen(10).Rms(-1, 0.02), audiotest::kSilence);
    EXPECT_DOUBLE_EQ(source->Time(), pausedAt);
    source->UnPause();
    EXPECT_GT(Listen(10).Rms(), 0.1);
    // Ten frames on from the pause. The time stays well under the clip's one second, so the loop
    // does not wrap and the sum holds.
    EXPECT_NEAR(source->Time(), pausedAt + 10.0 / 60, 1e-6);
    source->Stop();
    EXPECT_LT(Listen(10).Rms(-1, 0.02), audiotest::kSilence);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ClipsPlayEndAndLoopOnTheSameFramesWithOrWithoutADevice) {
    // Without a device comes first, because the loopback stays open once it has been opened.
    for (bool device : {false, true}) {
        SCOPED_TRACE(device ? "loopback device" : "no device");
        if (device) OpenLoopback();
        AudioSource* once = PlaceSource(Vec3(0, 0, 0), [](AudioSource& s) {
            s.clip = Tone(300, 0.5);
            s.pitch = 2;  // over in 0.25 s: 15 frames
        });
        AudioSource* looped = PlaceSource(Vec3(0, 0, 0), [](AudioSource& s) {
            s.clip = Tone(300, 0.5);
            s.loop = true;
        });
        once->Play();
        looped->Play();
        once->PlayOneShot(Tone(500, 0.2));  // at the source's pitch: over in 0.1 s
        // The counts below add up to frames on either side of each end. The one-shot lasts 6
        // frames and is checked after 3 and 7; the clip at double pitch lasts 15 and is checked
        // after 13 and 16; 44 more make 60.
        Listen(3);
        EXPECT_EQ(once->OneShotCount(), 1);
        Listen(4);
        EXPECT_EQ(once->OneShotCount(), 0);
        Listen(6);
        EXPECT_TRUE(once->IsPlaying());
        Listen(3);
        EXPECT_FALSE(once->IsPlaying());
        EXPECT_EQ(once->Time(), 0);
        Listen(44);  // one second in all
        EXPECT_TRUE(looped->IsPlaying());
        // After two rounds of 0.5 seconds, rounding may leave the time just past 0 or just short
        // of 0.5, so the distance to the nearer end is taken.
        EXPECT_NEAR(std::min(looped->Time(), 0.5 - looped->Time()), 0, 1e-3) << "back at its start";
        engine::DestroyImmediate(once->GetSceneObject());
        engine::DestroyImmediate(looped->GetSceneObject());
    }
}

TEST_F(AudioSourceTest, AMixerGroupScalesWhatIsRoutedToItAndToItsChildren) {
    OpenLoopback();
    auto master = std::make_shared<engine::AudioMixerGroup>();
    auto sound = std::make_shared<engine::AudioMixerGroup>();
    sound->parent = master;
    AudioSource* source = ToneAt(Vec3(0, 0, 1), 0);
    source->Play();
    // Measured before the source is routed to any group, as the level that the cases scale.
    const double unrouted = Listen(12).Rms(-1, 0.1);
    struct Case {
        const char* name;
        float master, sound;
    } cases[] = {{"sound at half", 1, 0.5f}, {"both at half", 0.5f, 0.5f}, {"master off", 0, 1}};
    source->outputAudioMixerGroup = sound;
    for (const Case& c : cases) {
        // Volumes change while the source plays, and the group's own is multiplied by its
        // parent's: both at half leave 0.5 * 0.5 = 0.25 of the level.
        master->volume = c.master;
        sound->volume = c.sound;
        // The tolerance is a share of the unrouted level, since a share of the expected one would
        // be zero with the master off.
        EXPECT_NEAR(Listen(12).Rms(-1, 0.1), unrouted * c.master * c.sound, 0.02 * unrouted) << c.name;
    }
}

TEST_F(AudioSourceTest, WhenVoicesRunOutTheLowestPriorityGivesWayUntilOneIsFree) {
    OpenLoopback();
    Audio().SetVoiceLimit(2);
    // Sets playOnAwake back to true, which PlaceSource turns off before it runs this, so the
    // source starts when its object is made active.
    auto playing = [&](int priority) {
        return PlaceSource(Vec3(0, 0, 1), [&](AudioSource& s) {
            s.clip = Tone(440, 1);
            s.loop = true;
            s.priority = priority;
            s.playOnAwake = true;
        });
    };
    // A lower number matters more. The least important source is started first, so having been
    // there first is not what keeps a voice.
    AudioSource* background = playing(200);
    AudioSource* important = playing(10);
    AudioSource* ordinary = playing(128);
    Listen(2);
    EXPECT_TRUE(important->HasVoice());
    EXPECT_TRUE(ordinary->HasVoice());
    EXPECT_FALSE(background->HasVoice());
    EXPECT_TRUE(background->IsPlaying()) << "it goes on unheard, keeping its time";
    EXPECT_EQ(Audio().VoicesInUse(), 2);

    important->Stop();
    Listen(2);
    EXPECT_TRUE(background->HasVoice());
    // Two frames with the others and two after the stop: the time ran on while the source had no
    // voice.
    EXPECT_NEAR(background->Time(), 4.0 / 60, 1e-6);
}

TEST_F(AudioSourceTest, AnApproachingSourcePlaysFasterByTheDopplerShift) {
    struct Case {
        const char* name;
        float dopplerLevel, spatialBlend;
        double rate;
    } cases[] = {
        {"3D, full Doppler", 1, 1, 1 / 0.9},
        {"no Doppler", 0, 1, 1},
        {"2D sources have none", 1, 0, 1},
    };
    // Coming closer at a tenth of the speed of sound raises the rate to 1 / (1 - 0.1), about 1.11.
    // Half a second of frames then plays about 0.556 seconds of the clip. No device is needed, as
    // the shift shows in the source's own time.
    const float speed = 0.1f * engine::Audio::kSpeedOfSound;  // a tenth of the speed of sound
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource* source = PlaceSource(Vec3(0, 0, 50), [&](AudioSource& s) {
            s.clip = Tone(440, 5);
            s.dopplerLevel = c.dopplerLevel;
            s.spatialBlend = c.spatialBlend;
        });
        source->Play();
        Frame();  // the first frame only learns where it is
        const double start = source->Time();
        for (int i = 0; i < 30; ++i) {
            // One frame's share of the speed, towards the listener at the origin.
            source->GetTransform()->Translate(Vec3(0, 0, -speed / 60), true);
            Frame();
        }
        EXPECT_NEAR(source->Time() - start, 0.5 * c.rate, 1e-3);
        engine::DestroyImmediate(source->GetSceneObject());
    }
}

// OpenAL is loaded by the first device, not by the program: sounds play unheard until then, and
// the one already playing is heard once the device is open.
TEST_F(AudioSourceTest, OpenAlIsLoadedWithTheFirstDeviceAndTheSoundPlayingThenIsHeard) {
    // RTLD_NOLOAD only asks whether the library is already in the process, so that the question
    // does not load it.
    auto loaded = [] { return dlopen(engine::kOpenAlFile, RTLD_LAZY | RTLD_NOLOAD) != nullptr; };
    if (engine::OpenAlLibraryAskedFor()) GTEST_SKIP() << "an earlier test in this process opened a device";
    AudioSource* source = ToneAt(Vec3(0, 0, 1), 0);
    source->Play();
    Listen(5);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FALSE(loaded()) << "no device, no library";
    OpenLoopback();
    EXPECT_TRUE(loaded());
    EXPECT_GT(Listen(10).Rms(-1, 0.05), 0.1);
}

// Without the library the game goes on silent: the devices say why, the clips play and end on
// time, and the mix is silence.
TEST_F(AudioSourceTest, AMissingOpenAlLeavesTheGameSilentWithTheReason) {
    // Set before either attempt to open a device, because that is when the library is looked for.
    Audio().SetOpenAlFile("libpuffrun-no-such-openal.so.1");
    std::string error;
    EXPECT_FALSE(Audio().OpenLoopback(audiotest::kRate, &error));
    EXPECT_THAT(error, testing::StartsWith("cannot load OpenAL (libpuffrun-no-such-openal.so.1"));
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // Cleared so that the check below cannot pass on the message of the first attempt.
    error.clear();
    EXPECT_FALSE(Audio().OpenDevice(&error));
    EXPECT_THAT(error, testing::StartsWith("cannot load OpenAL"));
    EXPECT_FALSE(Audio().HasDevice());
    AudioSource* source = PlaceSource(Vec3(0, 0, 1), [](AudioSource& s) { s.clip = Tone(440, 0.25); });
    source->Play();
    const Mix mix = Listen(10);
    // Exactly zero rather than under a threshold, as there is no device to mix anything.
    EXPECT_EQ(mix.Rms(), 0);
    EXPECT_TRUE(source->IsPlaying());
    // The clip lasts 15 frames, so it is still playing after 10 and over after 16.
    Listen(6);
    EXPECT_FALSE(source->IsPlaying()) << "over after a quarter of a second, heard or not";
}

}  // namespace
