/*
 * Carries an amount spent, and a price question that is answered by calling one of two functions.
 * Both events are filled in Create and read through const accessors during the send.
 */
#pragma once
// Asked of the currency panel.
#include <functional>
#include <utility>
#include "framework/events/CustomEvent.h"

namespace TolvarGames::Events {

class CurrencySpentEvent final : public CustomEvent {
public:
    static CurrencySpentEvent Create(float amount) {
        CurrencySpentEvent event;
        event.amount_ = amount;
        return event;
    }

    float Amount() const { return amount_; }

private:
    CurrencySpentEvent() = default;
    float amount_ = 0;
};

// Holds the price and both outcomes but compares nothing: the decision is left to the handler that
// receives it.
class IsCurrencyEnoughEvent final : public CustomEvent {
public:
    // The price comes first, then what to do with enough and with too little.
    static IsCurrencyEnoughEvent Create(float price, std::function<void()> haveEnoughCallback,
                                        std::function<void()> notHaveEnoughCallback) {
        IsCurrencyEnoughEvent event;
        event.price = price;
        // Both callbacks have the same type, so swapping them compiles and would run the wrong
        // branch.
        event.haveEnoughCallback = std::move(haveEnoughCallback);
        event.notHaveEnoughCallback = std::move(notHaveEnoughCallback);
        return event;
    }

    // Refers into the event; copy the function to call it after the send.
    const std::function<void()>& HaveEnoughCallback() const { return haveEnoughCallback; }
    const std::function<void()>& NotHaveEnoughCallback() const { return notHaveEnoughCallback; }
    float Price() const { return price; }

private:
    IsCurrencyEnoughEvent() = default;
    std::function<void()> haveEnoughCallback;
    std::function<void()> notHaveEnoughCallback;
    float price = 0;
};

}  // namespace TolvarGames::Events
