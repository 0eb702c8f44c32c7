// The vibration gate: which requests reach the haptics device, the shared throttle, the saved switch.
#include <functional>
#include <string>
#include <vector>

#include "audio/AudioTypes.h"
#include "audio/vibration/VibrationSystem.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "framework/events/EventManager.h"
#include "framework/events/SettingsEvents.h"
#include "tests/audio/AudioSystemsFixture.h"

using engine::HapticPattern;
using engine::HapticRequest;
using testing::ElementsAre;
using testing::IsEmpty;
using TolvarGames::AudioSystems::Vibration::VibrationSystem;
using TolvarGames::Core::Tolvar;
using TolvarGames::Events::VibrationChangeEvent;

namespace {

// Drives the vibration system through its public calls and checks the requests that arrive at a
// recording haptics backend. SetUp swaps that backend into the engine's haptics service, and the
// tests read its request list through Played(). Game time moves only when a test runs Frame(), so
// the throttle can be checked at exact times. The last throttled time is read through a static
// call on the class, while the switch is a field of the system that tests set directly or toggle
// through ChangeVibrationStatus().
class VibrationSystemTest : public testsupport::AudioSystemsTest {
protected:
    void SetUp() override {
        AudioSystemsTest::SetUp();
        AttachRecorder();
    }
    void AttachRecorder() {
        // The haptics service takes ownership of the recorder through the unique_ptr; `played` is
        // only a borrowed pointer to it and must not be deleted here.
        played = &engine->Service<engine::Haptics>().SetBackend(
            std::make_unique<engine::RecordingHapticsBackend>());
    }
    VibrationSystem* Vibration() { return Tolvar::GetSystem<VibrationSystem>(); }
    std::vector<HapticRequest>& Played() { return played->requests; }

    engine::RecordingHapticsBackend* played = nullptr;
};

// Without a recorder attached first: the engine has no haptics until the system is made.
class VibrationSystemBringUpTest : public VibrationSystemTest {
protected:
    // Calls the grandparent's SetUp directly, which skips AttachRecorder(). `played` therefore
    // stays null, and tests on this fixture must not call Played().
    void SetUp() override { FrameworkTest::SetUp(); }
};

TEST_F(VibrationSystemBringUpTest, TheSystemMakesTheEnginesHapticsWithItselfNotAtTheFirstBuzz) {
    // This has to come before the first Vibration() call, which is what brings the haptics into
    // being.
    ASSERT_EQ(engine->FindService<engine::Haptics>(), nullptr);
    ASSERT_NE(Vibration(), nullptr);
    EXPECT_NE(engine->FindService<engine::Haptics>(), nullptr);
}

HapticRequest Pattern(HapticPattern pattern, bool fallback = false) {
    return {pattern, fallback};
}

// One row of the table: the name labels a failure, the call runs on the live system, and `plays`
// is the single pattern expected from it.
struct Operation {
    const char* name;
    std::function<void(VibrationSystem&)> call;
    HapticPattern plays;
};

// Every unthrottled operation; the throttled one has its own tests.
const std::vector<Operation>& Operations() {
    // Built once and kept for the whole run, so the returned reference stays valid; the lambdas
    // capture nothing and take the system of the current test.
    static const std::vector<Operation> operations = {
        {"TriggerSelection", [](VibrationSystem& v) { v.TriggerSelection(); }, HapticPattern::Selection},
        {"TriggerSuccess", [](VibrationSystem& v) { v.TriggerSuccess(); }, HapticPattern::Success},
        {"TriggerWarning", [](VibrationSystem& v) { v.TriggerWarning(); }, HapticPattern::Warning},
        {"TriggerFailure", [](VibrationSystem& v) { v.TriggerFailure(); }, HapticPattern::Failure},
        {"TriggerLight", [](VibrationSystem& v) { v.TriggerLight(); }, HapticPattern::LightImpact},
        {"TriggerMedium", [](VibrationSystem& v) { v.TriggerMedium(); }, HapticPattern::MediumImpact},
        {"TriggerHeavy", [](VibrationSystem& v) { v.TriggerHeavy(); }, HapticPattern::HeavyImpact},
        {"TriggerVibrate", [](VibrationSystem& v) { v.TriggerVibrate(); }, HapticPattern::Vibrate},
        {"TriggerHapticIfEnabled",
         [](VibrationSystem& v) { v.TriggerHapticIfEnabled(HapticPattern::Warning); },
         HapticPattern::Warning},
    };
    return operations;
}

// No frame runs here, so every call happens at game time 0, when the throttled overload would stay
// silent. Playing anyway shows these operations skip the throttle.
TEST_F(VibrationSystemTest, EachOperationAsksForItsPatternAloneWithoutFallingBack) {
    for (const Operation& operation : Operations()) {
        SCOPED_TRACE(operation.name);
        // Emptied for each row, so the exact match below sees one operation's requests and would
        // catch a second one.
        Played().clear();
        operation.call(*Vibration());
        EXPECT_THAT(Played(), ElementsAre(Pattern(operation.plays)));
    }
}

TEST_F(VibrationSystemTest, SwitchedOffEverythingIsSilentButTheFlaggedOverload) {
    VibrationSystem* vibration = Vibration();
    vibration->isVibrationEnabled = false;
    Frame(10);  // past the throttle, so only the switch can silence the throttled call
    for (const Operation& operation : Operations()) operation.call(*vibration);
    vibration->TriggerHaptic(HapticPattern::HeavyImpact);
    EXPECT_THAT(Played(), IsEmpty());

    // The overload with a flag ignores the switch and passes the flag on as the request's
    // fallback. Both calls play in the same frame, so it ignores the throttle too.
    vibration->TriggerHaptic(HapticPattern::HeavyImpact, true);
    vibration->TriggerHaptic(HapticPattern::Success, false);
    EXPECT_THAT(Played(),
                ElementsAre(Pattern(HapticPattern::HeavyImpact, true), Pattern(HapticPattern::Success)));
}

TEST_F(VibrationSystemTest, TheThrottleIsOneTimeSharedByAllPatterns) {
    VibrationSystem* vibration = Vibration();
    vibration->TriggerHaptic(HapticPattern::LightImpact);
    EXPECT_THAT(Played(), IsEmpty()) << "game time 0 is no later than the last time, 0";

    Frame(4);  // 0.067 s
    vibration->TriggerHaptic(HapticPattern::LightImpact);
    vibration->TriggerHaptic(HapticPattern::HeavyImpact);  // same moment, other pattern
    Frame(2);                                              // 0.033 s later
    vibration->TriggerHaptic(HapticPattern::Success);
    EXPECT_THAT(Played(), ElementsAre(Pattern(HapticPattern::LightImpact)));
    // The call refused at 6/60 s leaves the stored time at 4/60 s.
    EXPECT_FLOAT_EQ(static_cast<float>(VibrationSystem::LastHapticTime()), 4.0f / 60);

    // Now 8/60 s, measured from 4/60 s. Had the refused call moved the time to 6/60 s, the gap
    // would be only 0.033 s and this call would be silent as well.
    Frame(2);  // 0.067 s after the one that played
    vibration->TriggerHaptic(HapticPattern::Success);
    EXPECT_THAT(Played(), ElementsAre(Pattern(HapticPattern::LightImpact), Pattern(HapticPattern::Success)));
}

TEST_F(VibrationSystemTest, OnlyThrottledPlaysMoveTheThrottle) {
    VibrationSystem* vibration = Vibration();
    Frame(4);
    vibration->TriggerMedium();
    vibration->TriggerHaptic(HapticPattern::Warning, false);
    vibration->isVibrationEnabled = false;
    vibration->TriggerHaptic(HapticPattern::LightImpact);
    // Neither the two direct plays nor the throttled call silenced by the switch has stored a
    // time.
    EXPECT_EQ(VibrationSystem::LastHapticTime(), 0);

    vibration->isVibrationEnabled = true;
    // Still the same frame at 4/60 s: it plays because the last time is 0, not the moment of the
    // earlier plays.
    vibration->TriggerHaptic(HapticPattern::LightImpact);
    EXPECT_EQ(Played().back(), Pattern(HapticPattern::LightImpact));
}

struct StatusListener {
    void OnChange(const VibrationChangeEvent& event) { seen.push_back(event.VibrationStatus()); }
    std::vector<bool> seen;
};

TEST_F(VibrationSystemTest, ChangingTheSwitchAnnouncesItAndConfirmsOnlySwitchingOn) {
    StatusListener listener;
    // Registered before the first toggle, so the listener sees both changes.
    TolvarGames::Events::EventManager::RegisterHandler<&StatusListener::OnChange>(&listener);
    VibrationSystem* vibration = Vibration();

    // The call returns the new state; the switch starts on, so the first toggle gives false and
    // the second true.
    EXPECT_FALSE(vibration->ChangeVibrationStatus());
    EXPECT_FALSE(vibration->IsVibrationEnabled());
    EXPECT_THAT(Played(), IsEmpty());

    EXPECT_TRUE(vibration->ChangeVibrationStatus());
    EXPECT_THAT(Played(), ElementsAre(Pattern(HapticPattern::MediumImpact)));
    EXPECT_THAT(listener.seen, ElementsAre(false, true));
    // The listener lives on the stack, so it is unregistered before the test ends and the handler
    // would point at a dead object.
    TolvarGames::Events::EventManager::UnregisterHandler<&StatusListener::OnChange>(&listener);
}

TEST_F(VibrationSystemTest, TheSwitchSurvivesARestartAndIsReadFromTheSaveFile) {
    PlaceTolvar();
    EXPECT_TRUE(Vibration()->IsVibrationEnabled()) << "on by default";
    Vibration()->ChangeVibrationStatus();
    Restart();
    // The earlier recorder was handed to the haptics as they were before the restart, so a new one
    // is attached and `played` is set again.
    AttachRecorder();
    EXPECT_FALSE(Vibration()->IsVibrationEnabled());
    EXPECT_NE(ReadFile(SaveFile()).find("Tolvar.Vibration.IsVibrationEnabled"), std::string::npos);

    Restart(false);
    // Written before Vibration() is next called, so the new value is in place when the switch is
    // read.
    WriteFile(SaveFile(), R"({"Tolvar.Vibration.IsVibrationEnabled": true})");
    EXPECT_TRUE(Vibration()->IsVibrationEnabled());
}

}  // namespace
