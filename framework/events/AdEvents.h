/*
 * Carries ad requests over the event bus together with the functions that bring the outcome back,
 * since a send returns nothing itself. The sender fills an event through Create; a handler reads
 * the callbacks through the accessors and calls the one that fits. The constructors are private,
 * so a fresh event comes from Create.
 */
#pragma once
// Requests to the publishing hooks.
#include <functional>
#include <utility>
#include "framework/events/CustomEvent.h"

namespace TolvarGames::Events {

// Has no payload: the class alone is the request, and no outcome comes back through it.
class ShowInterstitialAdEvent final : public CustomEvent {
public:
    static ShowInterstitialAdEvent Create() {
        ShowInterstitialAdEvent event;
        return event;
    }

private:
    ShowInterstitialAdEvent() = default;
};

class ShowRewardedVideoEvent final : public CustomEvent {
public:
    // All four parameters have one type, so the compiler accepts them in any order; a swapped pair
    // would report the wrong outcome.
    static ShowRewardedVideoEvent Create(std::function<void()> onCompletedCallback,
                                         std::function<void()> onFailedCallback,
                                         std::function<void()> onSkipCallback,
                                         std::function<void()> onEditorCallback) {
        ShowRewardedVideoEvent event;
        event.onCompletedCallback_ = std::move(onCompletedCallback);
        event.onFailedCallback_ = std::move(onFailedCallback);
        event.onSkipCallback_ = std::move(onSkipCallback);
        event.onEditorCallback_ = std::move(onEditorCallback);
        return event;
    }

    // Refers into the event, so a handler that answers after the send has returned must keep its
    // own copy. Calling an empty std::function throws std::bad_function_call.
    const std::function<void()>& OnCompletedCallback() const { return onCompletedCallback_; }
    const std::function<void()>& OnFailedCallback() const { return onFailedCallback_; }
    const std::function<void()>& OnSkipCallback() const { return onSkipCallback_; }
    const std::function<void()>& OnEditorCallback() const { return onEditorCallback_; }

private:
    ShowRewardedVideoEvent() = default;
    std::function<void()> onCompletedCallback_;
    std::function<void()> onFailedCallback_;
    std::function<void()> onSkipCallback_;
    std::function<void()> onEditorCallback_;
};

class IsRewardedAdReadyEvent final : public CustomEvent {
public:
    // The answer arrives as the bool. With no live handler registered the bus calls nothing, so
    // the callback stays silent rather than reporting false.
    static IsRewardedAdReadyEvent Create(std::function<void(bool)> onRewardedVideoReadyCallback) {
        IsRewardedAdReadyEvent event;
        event.onRewardedVideoReadyCallback_ = std::move(onRewardedVideoReadyCallback);
        return event;
    }

    const std::function<void(bool)>& OnRewardedVideoReadyCallback() const {
        return onRewardedVideoReadyCallback_;
    }

private:
    IsRewardedAdReadyEvent() = default;
    std::function<void(bool)> onRewardedVideoReadyCallback_;
};

}  // namespace TolvarGames::Events
