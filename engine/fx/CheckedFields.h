#pragma once
// Authored structs of plain values whose values are checked as the file loads, so a particle
// effect with a negative lifetime or an empty colour list stops the load instead of drawing
// nothing. A struct opts in with
//
//   template <> struct FieldReader<MyStruct> : CheckedFieldReader<MyStruct> {};
//
// and a `void Check(FieldCheck&) const` that names what is wrong. Only for structs without object
// references: the values are read once, at load, into the struct itself.
#include <string>

#include "engine/content/Fields.h"

namespace engine {

// Words the errors of a check at the location of the field that is wrong.
class FieldCheck {
public:
    explicit FieldCheck(LoadContext& context) : context_(context) {}

    void AtLeast(const char* field, float value, float min) {
        if (!(value >= min)) Fail(field, "expected a number of at least " + Text(min) + ", found " + Text(value));
    }
    void Above(const char* field, float value, float min) {
        if (!(value > min)) Fail(field, "expected a number above " + Text(min) + ", found " + Text(value));
    }
    void Within(const char* field, float value, float min, float max) {
        if (!(value >= min && value <= max))
            Fail(field, "expected a number from " + Text(min) + " to " + Text(max) + ", found " + Text(value));
    }
    [[noreturn]] void Fail(const char* field, const std::string& problem) {
        auto scope = context_.At(field);
        context_.Fail(problem);
    }
    LoadContext& Context() { return context_; }

    // A number as an error message shows it: 0.6, 100000, -1.
    static std::string Text(float value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.') text.pop_back();
        return text;
    }

private:
    LoadContext& context_;
};

template <class S>
struct CheckedFieldReader {
    static const char* Expected() { return "an object"; }
    static ValueApplier<S> Compile(const nlohmann::json& value, LoadContext& context) {
        static const FieldSet<S> fields = [] {
            FieldSet<S> set(DemangledName(typeid(S)));
            S::DeclareFields(set);
            return set;
        }();
        auto apply = fields.Compile(value, context);
        S read{};
        InstanceContext noObjects({});
        apply(read, noObjects);
        FieldCheck check(context);
        read.Check(check);
        return detail::Constant(std::move(read));
    }
};

}  // namespace engine
