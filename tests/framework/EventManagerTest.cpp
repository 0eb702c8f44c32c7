// The event bus: dispatch order, handler identity, changes to the list during a send, failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/events/EventManager.h"
#include "framework/events/GameStateEvents.h"
#include "framework/events/PlayerEvents.h"
#include "framework/events/SettingsEvents.h"
#include "tests/support/EngineFixture.h"

using namespace TolvarGames::Events;
using testing::ElementsAre;

namespace {

// These tests register handlers of small Listener objects with the EventManager, send events and
// compare the order of the calls. Each handler adds a line with its listener's name to this shared
// list, so the order of the lines is the order of dispatch. A Listener can also run a hook inside
// its handler, which is how a test changes the handler list or throws in the middle of a send.
std::vector<std::string> calls;

struct Listener {
    explicit Listener(std::string name) : name(std::move(name)) {}
    std::string name;
    std::function<void()> during;  // runs inside the handler
    void OnSound(const SoundStatusChangedEvent& event) {
        // The call is noted before the hook runs, so a handler that throws or removes itself still
        // shows in the list.
        calls.push_back(name + (event.SoundStatus() ? ":on" : ":off"));
        if (during) during();
    }
    void OnMusic(const MusicStatusChangedEvent&) { calls.push_back(name + ":music"); }
};

class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests leave handlers registered for listeners that are their own local variables. The
        // process state is reset on both sides of a test so that no later send reaches a listener
        // that is gone.
        engine::ProcessState::ResetAll();
        calls.clear();
    }
    void TearDown() override { engine::ProcessState::ResetAll(); }
    static void SendSound() { EventManager::Send(SoundStatusChangedEvent::Create(true)); }
};

TEST_F(EventManagerTest, HandlersRunLastRegisteredFirst) {
    Listener a{"A"}, b{"B"}, c{"C"};
    EventManager::RegisterHandler(&a, &Listener::OnSound);
    EventManager::RegisterHandler(&b, &Listener::OnSound);
    EventManager::RegisterHandler(&c, &Listener::OnSound);
    SendSound();
    EXPECT_THAT(calls, ElementsAre("C:on", "B:on", "A:on"));
}

TEST_F(EventManagerTest, HandlerIdentityIsTargetAndMethod) {
    Listener a{"A"}, b{"B"};
    EventManager::RegisterHandler(&a, &Listener::OnSound);
    EventManager::RegisterHandler(&b, &Listener::OnSound);
    // The list is now a, b, a. Dispatch runs from the last entry to the first, which gives A, B,
    // A.
    EventManager::RegisterHandler(&a, &Listener::OnSound);  // duplicates are kept
    SendSound();
    EXPECT_THAT(calls, ElementsAre("A:on", "B:on", "A:on"));

    calls.clear();
    // A freshly bound handler equal to the first entry removes that one only.
    EventManager::UnregisterHandler(EventHandler<SoundStatusChangedEvent>::Bind(&a, &Listener::OnSound));
    SendSound();
    // With the first entry gone the list is b, a, called as A, B. Had the last entry been removed
    // instead, it would be a, b, and the order B, A.
    EXPECT_THAT(calls, ElementsAre("A:on", "B:on"));

    calls.clear();
    // Has the same method as the registered entries but another target, so it equals none of them.
    Listener never{"N"};
    EventManager::UnregisterHandler(&never, &Listener::OnSound);  // never registered: nothing
    EventManager::UnregisterHandler(&a, &Listener::OnSound);
    EventManager::UnregisterHandler(&a, &Listener::OnSound);  // already gone: nothing
    SendSound();
    EXPECT_THAT(calls, ElementsAre("B:on"));
}

TEST_F(EventManagerTest, CompileTimeBoundHandlersHaveTheSameIdentityRules) {
    Listener a{"A"}, b{"B"};
    EventManager::RegisterHandler<&Listener::OnSound>(&a);
    EventManager::RegisterHandler<&Listener::OnSound>(&b);
    // The list holds a and b bound at compile time, then a bound at run time. The removal below
    // takes the first one out, leaving b and a, which are called as A, B.
    EventManager::RegisterHandler(&a, &Listener::OnSound);
    EventManager::UnregisterHandler<&Listener::OnSound>(&a);  // the first equal entry: the fixed-bound one
    SendSound();
    EXPECT_THAT(calls, ElementsAre("A:on", "B:on"));
    EXPECT_EQ(EventManager::HandlerCount<SoundStatusChangedEvent>(), 2u);
    // The two ways of binding give unequal handlers even for the same target and method, so a
    // handler must be unregistered in the way it was registered.
    EXPECT_FALSE(EventHandler<SoundStatusChangedEvent>::Bind<&Listener::OnSound>(&a) ==
                 EventHandler<SoundStatusChangedEvent>::Bind(&a, &Listener::OnSound));
}

TEST_F(EventManagerTest, AHandlerRemovingItselfSkipsNobodyAndIsNotCalledAgain) {
    Listener a{"A"}, b{"B"}, c{"C"};
    // B is in the middle of the list and removes itself while the send is under way; A, which
    // comes after it in dispatch order, must still get its call.
    b.during = [&] { EventManager::UnregisterHandler(&b, &Listener::OnSound); };
    EventManager::RegisterHandler(&a, &Listener::OnSound);
    EventManager::RegisterHandler(&b, &Listener::OnSound);
    EventManager::RegisterHandler(&c, &Listener::OnSound);
    SendSound();
    EXPECT_THAT(calls, ElementsAre("C:on", "B:on", "A:on"));
    calls.clear();
    SendSound();
    EXPECT_THAT(calls, ElementsAre("C:on", "A:on"));
}

TEST_F(EventManagerTest, AHandlerAddedDuringASendIsFirstCalledByTheNextSend) {
    Listener a{"A"}, late{"Late"};
    // The hook clears itself after adding Late, otherwise the second send would register Late once
    // more.
    a.during = [&] {
        EventManager::RegisterHandler(&late, &Listener::OnSound);
        a.during = nullptr;
    };
    EventManager::RegisterHandler(&a, &Listener::OnSound);
    SendSound();
    EXPECT_THAT(calls, ElementsAre("A:on"));
    calls.clear();
    SendSound();
    // Late was registered last, so from the second send on it comes before A.
    EXPECT_THAT(calls, ElementsAre("Late:on", "A:on"));
}

TEST_F(EventManagerTest, EachClassHasItsOwnListAndUnheardEventsAreDropped) {
    Listener a{"A"};
    EventManager::Send(MusicStatusChangedEvent::Create(true));  // nobody listens yet
    EventManager::RegisterHandler(&a, &Listener::OnSound);
    EventManager::Send(MusicStatusChangedEvent::Create(true));
    EventManager::Send(VibrationChangeEvent::Create(false));
    EXPECT_TRUE(calls.empty());
    // The two music events sent earlier are not kept for a later listener: only the one sent after
    // this line is heard.
    EventManager::RegisterHandler(&a, &Listener::OnMusic);
    EventManager::Send(MusicStatusChangedEvent::Create(false));
    EXPECT_THAT(calls, ElementsAre("A:music"));
}

TEST_F(EventManagerTest, AThrowingHandlerStopsTheDispatchAndTheErrorReachesTheSender) {
    Listener a{"A"}, b{"B"};
    // B was registered last and so runs first. Its exception ends the send before A has its turn
    // and comes out of Send unchanged.
    b.during = [] { throw std::runtime_error("handler broke"); };
    EventManager::RegisterHandler(&a, &Listener::OnSound);
    EventManager::RegisterHandler(&b, &Listener::OnSound);
    EXPECT_THROW(SendSound(), std::runtime_error);
    EXPECT_THAT(calls, ElementsAre("B:on"));
}

TEST_F(EventManagerTest, FreeFunctionsAndPayloadsTravelUnchanged) {
    static int firstInputs = 0;
    // A static keeps its value when the test is run again in the same process, so it is set back
    // to 0 here.
    firstInputs = 0;
    // The plus turns the lambda into a plain function pointer. That works only without captures,
    // which is why the counter is static.
    auto handler = EventHandler<FirstInputEvent>::Bind(+[](const FirstInputEvent&) { ++firstInputs; });
    EventManager::RegisterHandler(handler);
    EventManager::Send(FirstInputEvent::Create());
    // The handler was kept in a variable, so the same value can be used to remove it; the second
    // event is then not counted.
    EventManager::UnregisterHandler(handler);
    EventManager::Send(FirstInputEvent::Create());
    EXPECT_EQ(firstInputs, 1);

    engine::PointerEventData pointer;
    pointer.position = {10, 20};
    pointer.delta = {3, -1};
    InputEvent input = InputEvent::Create(pointer);
    EXPECT_EQ(input.EventData.position, engine::Vec2(10, 20));
    EXPECT_EQ(input.EventData.delta, engine::Vec2(3, -1)) << "the delta is what steers";
}

}  // namespace
