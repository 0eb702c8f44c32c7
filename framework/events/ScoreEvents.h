/*
 * Hands score figures to handlers as a copy taken when the event is created, so later changes to
 * the sender's figures do not show in it.
 */
#pragma once
// Sent by the score system.
#include <utility>
#include "framework/events/CustomEvent.h"
#include "framework/events/Scores.h"

namespace TolvarGames::Events {

class ScoreAddedEvent final : public CustomEvent {
public:
    // The Events:: prefix is needed because the accessor below is also called Scores and hides the
    // struct's name within the class.
    static ScoreAddedEvent Create(Events::Scores scores) {
        ScoreAddedEvent event;
        event.scores_ = std::move(scores);
        return event;
    }

    const Events::Scores& Scores() const { return scores_; }

private:
    ScoreAddedEvent() = default;
    Events::Scores scores_;
};

class ScoreNewBestEvent final : public CustomEvent {
public:
    static ScoreNewBestEvent Create(Events::Scores scores) {
        ScoreNewBestEvent event;
        event.scores_ = std::move(scores);
        return event;
    }

    const Events::Scores& Scores() const { return scores_; }

private:
    ScoreNewBestEvent() = default;
    Events::Scores scores_;
};

// Carries no figures, so a handler learns of the reset but not of the scores before or after it.
class ScoreResetEvent final : public CustomEvent {
public:
    static ScoreResetEvent Create() {
        ScoreResetEvent event;
        return event;
    }

private:
    ScoreResetEvent() = default;
};

}  // namespace TolvarGames::Events
