#pragma once
// A copyable callable, as std::function, for the many small functions made per type and per field
// (the appliers content fields are read into, the types' field readers): the callable lives on the
// heap behind three plain function pointers (call, copy, destroy) made once per callable type.
// std::function wraps each callable type in a class of its own with a vtable and type information,
// whose name spells the callable's and the signature's; a field's applier is a lambda nested in
// templates of the field's type and its owner's, whose name runs to hundreds of characters, and the
// game has thousands of fields (in the browser build those names took about 1 MB of the wasm).
#include <cstddef>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature>
class PlainFunction;

template <class R, class... Args>
class PlainFunction<R(Args...)> {
public:
    PlainFunction() = default;
    PlainFunction(std::nullptr_t) {}
    template <class F, class Callable = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<Callable, PlainFunction> &&
                                       std::is_invocable_r_v<R, Callable&, Args...>>>
    PlainFunction(F&& callable)
        : state_(new Callable(std::forward<F>(callable))), operations_(&kOperations<Callable>) {}

    PlainFunction(const PlainFunction& other)
        : state_(other.operations_ ? other.operations_->copy(other.state_) : nullptr),
          operations_(other.operations_) {}
    PlainFunction(PlainFunction&& other) noexcept
        : state_(std::exchange(other.state_, nullptr)), operations_(std::exchange(other.operations_, nullptr)) {}
    PlainFunction& operator=(PlainFunction other) noexcept {
        std::swap(state_, other.state_);
        std::swap(operations_, other.operations_);
        return *this;
    }
    ~PlainFunction() {
        if (operations_) operations_->destroy(state_);
    }

    explicit operator bool() const { return operations_ != nullptr; }
    // Calls the callable; the function must hold one.
    R operator()(Args... args) const { return operations_->call(state_, std::forward<Args>(args)...); }

private:
    struct Operations {
        R (*call)(void* state, Args&&... args);
        void* (*copy)(const void* state);
        void (*destroy)(void* state);
    };
    template <class Callable>
    static R Call(void* state, Args&&... args) {
        return (*static_cast<Callable*>(state))(std::forward<Args>(args)...);
    }
    template <class Callable>
    static void* Copy(const void* state) {
        return new Callable(*static_cast<const Callable*>(state));
    }
    template <class Callable>
    static void Destroy(void* state) {
        delete static_cast<Callable*>(state);
    }
    template <class Callable>
    static constexpr Operations kOperations{&Call<Callable>, &Copy<Callable>, &Destroy<Callable>};

    void* state_ = nullptr;
    const Operations* operations_ = nullptr;
};

}  // namespace engine
