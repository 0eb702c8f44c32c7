#pragma once
// Authored fields. A type declares its fields once:
//
//   static void DeclareFields(engine::FieldSet<Mover>& fields) {
//       fields.Required("speed", &Mover::speed).Optional("target", &Mover::target);
//   }
//
// and the same declaration reads them from content and words the errors. A file is checked when it
// is loaded: unknown fields, missing required fields, wrong kinds and broken references all stop the
// load with the file, the JSON location and what was expected. Instantiating a template then only
// copies the prepared values (and resolves object references to the new objects).
//
// Field kinds: bool, int, float, double, std::string, Vec2, Vec3, Vec4, Quat (Euler degrees [x, y, z]
// or a quaternion [x, y, z, w]), Rgba ([r, g, b], [r, g, b, a] or "#rrggbb[aa]"), enums with
// EnumNames, std::vector of any kind, nested structs that declare fields, nlohmann::json (raw),
// TypeRef (a registered type name), Ref<SceneObject> / Ref<T> (an object path in the same template or
// scene: "Body/Hips"; for a component type, the object must hold one), and std::shared_ptr<A> for an
// asset type A (a content path: "levels/Level1.json").
//
// Every number read is finite and, for float and double fields, within +-kContentNumberLimit. A field
// may also declare the range of numbers its code can work with, Above(x), AtLeast(x) or
// Within(min, max), checked on each of its numbers; a value outside it stops the load like a wrong
// kind does. A nested struct or a data asset with rules between its fields checks them in
// `void Check(LoadContext&) const`, once they are read (such a struct holds plain values only).
#include <array>
#include <cmath>
#include <limits>
#include <locale>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/PlainFunction.h"
#include "engine/content/LoadContext.h"
#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeName.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Types.h"

namespace engine {

// Applies a prepared value to a field of an object being made.
template <class V>
using ValueApplier = PlainFunction<void(V& field, InstanceContext& context)>;

// Names of an enum's values for content: specialise with
//   template <> struct EnumNames<Mode> { static constexpr std::array values{
//       std::pair{Mode::A, std::string_view("A")}, ... }; };
template <class E>
struct EnumNames;

// The content name of an enum value; empty for a value the table does not name.
template <class E>
std::string_view EnumName(E value) {
    for (const auto& [item, name] : EnumNames<E>::values)
        if (item == value) return name;
    return {};
}

// A registered type named by its full name in content.
struct TypeRef {
    const TypeInfo* type = nullptr;
    explicit operator bool() const { return type != nullptr; }
};

template <class T>
class FieldSet;

template <class V, class = void>
struct FieldReader;

namespace detail {
template <class V>
ValueApplier<V> Constant(V value) {
    return [value = std::move(value)](V& field, InstanceContext&) { field = value; };
}
// Content numbers beyond this size serve no game and break the arithmetic on them: a product of two
// (a squared length, a rate times a duration) would leave a float's range, and a conversion to a
// 64-bit integer would overflow.
inline constexpr double kContentNumberLimit = 1e18;

// A finite number within the content limit; the context stands at it.
inline double ReadDouble(const nlohmann::json& value, LoadContext& context, const char* expected) {
    if (!value.is_number())
        context.Fail(std::string("expected ") + expected + ", found " + JsonKindName(value));
    const double number = value.get<double>();
    if (!std::isfinite(number))
        context.Fail(std::string("expected ") + expected + ", found a non-finite number");
    if (std::fabs(number) > kContentNumberLimit)
        context.Fail(std::string("expected ") + expected + " from -1e18 to 1e18, found " + value.dump());
    return number;
}
inline float ReadNumber(const nlohmann::json& value, LoadContext& context, const char* expected) {
    const double number = ReadDouble(value, context, expected);
    // A value that would become 0 would pass a check for "above 0" made on the written number.
    if (number != 0 && static_cast<float>(number) == 0)
        context.Fail(std::string("expected ") + expected + ", found " + value.dump() +
                     ", too small for a float (it would be 0)");
    return static_cast<float>(number);
}
template <size_t N>
std::array<float, N> ReadNumbers(const nlohmann::json& value, LoadContext& context, const char* expected) {
    if (!value.is_array() || value.size() != N)
        context.Fail(
            std::string("expected ") + expected + ", found " +
            (value.is_array() ? "an array of " + std::to_string(value.size()) : JsonKindName(value)));
    std::array<float, N> out{};
    for (size_t i = 0; i < N; ++i) {
        auto scope = context.At(i);
        out[i] = ReadNumber(value[i], context, "a number");
    }
    return out;
}
template <class T>
concept DeclaresFields = requires(FieldSet<T>& set) {
    T::DeclareFields(set);
};
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::values;
};
// Whether the numbers of a field of type V are integers (for the words of a range error).
template <class V>
inline constexpr bool IntegerNumbers = std::is_integral_v<V>;
template <class V>
inline constexpr bool IntegerNumbers<std::vector<V>> = IntegerNumbers<V>;
template <class T>
concept ChecksFields = requires(const T& value, LoadContext& context) {
    value.Check(context);
};
// Whether objects of `type` are components of type T. A plain function rather than a lambda: the
// std::function that RequireComponent takes then wraps one function pointer type for every T.
template <class T>
bool MakesComponent(const TypeInfo& type) {
    if (!type.createComponent) return false;
    auto probe = type.createComponent();
    return dynamic_cast<T*>(probe.get()) != nullptr;
}
// Reads a nested struct that declares its fields (and checks them, when it has rules between them).
template <class S>
ValueApplier<S> CompileStruct(const nlohmann::json& value, LoadContext& context);
}  // namespace detail

template <>
struct FieldReader<bool> {
    static const char* Expected() { return "true or false"; }
    static ValueApplier<bool> Compile(const nlohmann::json& value, LoadContext& context) {
        if (!value.is_boolean())
            context.Fail(std::string("expected true or false, found ") + JsonKindName(value));
        return detail::Constant(value.get<bool>());
    }
};

template <>
struct FieldReader<int> {
    static const char* Expected() { return "an integer"; }
    static ValueApplier<int> Compile(const nlohmann::json& value, LoadContext& context) {
        if (!value.is_number_integer())
            context.Fail(std::string("expected an integer, found ") + JsonKindName(value));
        // A large unsigned value would wrap to a negative signed one: it is out of range too.
        const bool outOfRange = value.is_number_unsigned()
                                    ? value.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)
                                    : value.get<int64_t>() < INT32_MIN || value.get<int64_t>() > INT32_MAX;
        if (outOfRange) context.Fail("expected an integer, found " + value.dump() + ", out of range");
        auto number = value.get<int64_t>();
        return detail::Constant(static_cast<int>(number));
    }
};

template <>
struct FieldReader<float> {
    static const char* Expected() { return "a number"; }
    static ValueApplier<float> Compile(const nlohmann::json& value, LoadContext& context) {
        return detail::Constant(detail::ReadNumber(value, context, "a number"));
    }
};

template <>
struct FieldReader<double> {
    static const char* Expected() { return "a number"; }
    static ValueApplier<double> Compile(const nlohmann::json& value, LoadContext& context) {
        return detail::Constant(detail::ReadDouble(value, context, "a number"));
    }
};

template <>
struct FieldReader<std::string> {
    static const char* Expected() { return "a string"; }
    static ValueApplier<std::string> Compile(const nlohmann::json& value, LoadContext& context) {
        if (!value.is_string()) context.Fail(std::string("expected a string, found ") + JsonKindName(value));
        return detail::Constant(value.get<std::string>());
    }
};

template <>
struct FieldReader<Vec2> {
    static const char* Expected() { return "an array of 2 numbers"; }
    static ValueApplier<Vec2> Compile(const nlohmann::json& value, LoadContext& context) {
        auto n = detail::ReadNumbers<2>(value, context, Expected());
        return detail::Constant(Vec2(n[0], n[1]));
    }
};

template <>
struct FieldReader<Vec3> {
    static const char* Expected() { return "an array of 3 numbers"; }
    static Vec3 Read(const nlohmann::json& value, LoadContext& context) {
        auto n = detail::ReadNumbers<3>(value, context, Expected());
        return Vec3(n[0], n[1], n[2]);
    }
    static ValueApplier<Vec3> Compile(const nlohmann::json& value, LoadContext& context) {
        return detail::Constant(Read(value, context));
    }
};

template <>
struct FieldReader<Vec4> {
    static const char* Expected() { return "an array of 4 numbers"; }
    static ValueApplier<Vec4> Compile(const nlohmann::json& value, LoadContext& context) {
        auto n = detail::ReadNumbers<4>(value, context, Expected());
        return detail::Constant(Vec4(n[0], n[1], n[2], n[3]));
    }
};

template <>
struct FieldReader<Quat> {
    static const char* Expected() { return "Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w]"; }
    static Quat Read(const nlohmann::json& value, LoadContext& context);
    static ValueApplier<Quat> Compile(const nlohmann::json& value, LoadContext& context) {
        return detail::Constant(Read(value, context));
    }
};

template <>
struct FieldReader<Rgba> {
    static const char* Expected() { return "a colour: [r, g, b], [r, g, b, a] or \"#rrggbb[aa]\""; }
    static Rgba Read(const nlohmann::json& value, LoadContext& context);
    static ValueApplier<Rgba> Compile(const nlohmann::json& value, LoadContext& context) {
        return detail::Constant(Read(value, context));
    }
};

template <>
struct FieldReader<nlohmann::json> {
    static const char* Expected() { return "any JSON value"; }
    static ValueApplier<nlohmann::json> Compile(const nlohmann::json& value, LoadContext&) {
        return detail::Constant(value);
    }
};

template <>
struct FieldReader<TypeRef> {
    static const char* Expected() { return "the full name of a registered type"; }
    static ValueApplier<TypeRef> Compile(const nlohmann::json& value, LoadContext& context) {
        if (!value.is_string())
            context.Fail(std::string("expected ") + Expected() + ", found " + JsonKindName(value));
        const TypeInfo* type = TypeRegistry::Find(value.get<std::string>());
        if (!type) context.Fail("unknown type '" + value.get<std::string>() + "'");
        return detail::Constant(TypeRef{type});
    }
};

template <class E>
struct FieldReader<E, std::enable_if_t<detail::NamedEnum<E>>> {
    static std::string ExpectedText() {
        std::string names;
        for (const auto& [_, name] : EnumNames<E>::values)
            names += (names.empty() ? "" : ", ") + std::string(name);
        return "one of " + names;
    }
    static const char* Expected() {
        static const std::string text = ExpectedText();
        return text.c_str();
    }
    static ValueApplier<E> Compile(const nlohmann::json& value, LoadContext& context) {
        if (value.is_string()) {
            for (const auto& [item, name] : EnumNames<E>::values)
                if (name == value.get<std::string>()) return detail::Constant(item);
            context.Fail("expected " + ExpectedText() + ", found \"" + value.get<std::string>() + "\"");
        }
        context.Fail("expected " + ExpectedText() + ", found " + JsonKindName(value));
    }
};

template <class V>
struct FieldReader<std::vector<V>> {
    static const char* Expected() { return "an array"; }
    static ValueApplier<std::vector<V>> Compile(const nlohmann::json& value, LoadContext& context) {
        if (!value.is_array())
            context.Fail(std::string("expected an array of ") + FieldReader<V>::Expected() + ", found " +
                         JsonKindName(value));
        std::vector<ValueApplier<V>> items;
        items.reserve(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            auto scope = context.At(i);
            items.push_back(FieldReader<V>::Compile(value[i], context));
        }
        return [items = std::move(items)](std::vector<V>& field, InstanceContext& instance) {
            field.clear();
            field.resize(items.size());
            for (size_t i = 0; i < items.size(); ++i) items[i](field[i], instance);
        };
    }
};

// A reference to an object of the same template or scene, by path.
template <class T>
struct FieldReader<Ref<T>> {
    static const char* Expected() { return "an object path in the same file (\"Body/Hips\")"; }
    static ValueApplier<Ref<T>> Compile(const nlohmann::json& value, LoadContext& context) {
        if (value.is_null()) return [](Ref<T>& field, InstanceContext&) { field.Reset(); };
        if (!value.is_string())
            context.Fail(std::string("expected ") + Expected() + ", found " + JsonKindName(value));
        ObjectTable* objects = context.Objects();
        if (!objects) context.Fail("object references are allowed only in templates and scenes");
        const std::string path = value.get<std::string>();
        int node = objects->Resolve(path);
        if (node < 0) context.Fail("no object at path \"" + path + "\" in this file");
        if constexpr (std::is_same_v<T, SceneObject>) {
            return [node](Ref<T>& field, InstanceContext& instance) { field = instance.Object(node); };
        } else {
            if constexpr (!std::is_same_v<T, Transform>) {
                objects->RequireComponent(node, &detail::MakesComponent<T>, TypeRegistry::NameOf<T>(),
                                          context.Location());
            }
            return [node](Ref<T>& field, InstanceContext& instance) {
                field = instance.Object(node)->template GetComponent<T>();
            };
        }
    }
};

// A reference to another content file.
template <class A>
struct FieldReader<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static const char* Expected() { return "a content path (\"folder/File.json\")"; }
    static ValueApplier<std::shared_ptr<A>> Compile(const nlohmann::json& value, LoadContext& context) {
        if (value.is_null()) return detail::Constant(std::shared_ptr<A>());
        if (!value.is_string())
            context.Fail(std::string("expected ") + Expected() + ", found " + JsonKindName(value));
        std::shared_ptr<Asset> asset = context.Database().LoadReferenced(value.get<std::string>(), context);
        auto typed = std::dynamic_pointer_cast<A>(asset);
        if (!typed)
            context.Fail("\"" + value.get<std::string>() + "\" holds " +
                         ContentDatabase::DescribeAsset(*asset) + ", expected " + TypeRegistry::NameOf<A>());
        return detail::Constant(std::move(typed));
    }
};

// A nested struct with its own field declaration.
template <class S>
struct FieldReader<S, std::enable_if_t<detail::DeclaresFields<S> && !std::is_base_of_v<Object, S>>> {
    static const char* Expected() { return "an object"; }
    static ValueApplier<S> Compile(const nlohmann::json& value, LoadContext& context) {
        return detail::CompileStruct<S>(value, context);
    }
};

// The numbers a field accepts, checked when the file loads on each of its numbers (the number, or
// each number of a vector, a range or an array), for values the code cannot work with:
//   fields.Optional("speed", &Mover::speed, engine::Above(0))
//   fields.Optional("coneAngle", &Shape::coneAngle, engine::Within(0, 180))
// Settings read without a FieldSet check their values with Check, in the same words.
struct NumberRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool minIncluded = true;
    bool Accepts(double value) const { return (minIncluded ? value >= min : value > min) && value <= max; }
    // "above 0", "of at least 1", "from 0 to 180"
    std::string Words() const {
        std::ostringstream text;
        text.imbue(std::locale::classic());  // "0.5", not the process locale's "0,5"
        text.precision(10);
        if (!std::isinf(max))
            text << "from " << min << " to " << max;
        else
            text << (minIncluded ? "of at least " : "above ") << min;
        return text.str();
    }
    // Stops the load unless each number of `value` (one read already, so its numbers are numbers)
    // is accepted; the context stands at the value. `kind` is "an integer" or "a number", as the
    // value's numbers are.
    void Check(const nlohmann::json& value, LoadContext& context, const char* kind) const;
};
inline NumberRange Above(double min) {
    return {min, std::numeric_limits<double>::infinity(), false};
}
inline NumberRange AtLeast(double min) {
    return {min, std::numeric_limits<double>::infinity(), true};
}
inline NumberRange Within(double min, double max) {
    return {min, max, true};
}

template <class T>
class FieldSet {
public:
    explicit FieldSet(std::string typeName) : typeName_(std::move(typeName)) {}

    // A field the file must give.
    template <class V, class U>
    FieldSet& Required(const char* name, V U::*member) {
        return Add<V>(name, true, static_cast<V T::*>(member));
    }
    // A field the file may give; otherwise it keeps the value the constructor set.
    template <class V, class U>
    FieldSet& Optional(const char* name, V U::*member) {
        return Add<V>(name, false, static_cast<V T::*>(member));
    }

    // The same, for a field whose numbers must keep to `range`.
    template <class V, class U>
    FieldSet& Required(const char* name, V U::*member, NumberRange range) {
        return Add<V>(name, true, static_cast<V T::*>(member), range);
    }
    template <class V, class U>
    FieldSet& Optional(const char* name, V U::*member, NumberRange range) {
        return Add<V>(name, false, static_cast<V T::*>(member), range);
    }

    const std::string& TypeName() const { return typeName_; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : entries_) names.push_back(entry.name);
        return names;
    }

    // Applies a file's fields to an object being made.
    using Applier = PlainFunction<void(T&, InstanceContext&)>;

    // Reads a JSON object of fields; the context stands at that object.
    Applier Compile(const nlohmann::json& fields,
                                                      LoadContext& context) const {
        if (!fields.is_object())
            context.Fail("expected an object with the fields of " + typeName_ + ", found " +
                         JsonKindName(fields));
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            bool known = false;
            for (const auto& entry : entries_) known = known || entry.name == it.key();
            if (!known) {
                auto scope = context.At(it.key());
                context.Fail("unknown field '" + it.key() + "' of " + typeName_ +
                             " (its fields: " + NameList() + ")");
            }
        }
        std::vector<Applier> appliers;
        for (const auto& entry : entries_) {
            auto found = fields.find(entry.name);
            if (found == fields.end()) {
                if (entry.required)
                    context.Fail("missing field '" + entry.name + "' of " + typeName_ + " (expected " +
                                 entry.expected + ")");
                continue;
            }
            auto scope = context.At(entry.name);
            appliers.push_back(entry.compile(*found, context));
            if (entry.range) entry.range->Check(*found, context, entry.numberKind);
        }
        return [appliers = std::move(appliers)](T& target, InstanceContext& instance) {
            for (const auto& apply : appliers) apply(target, instance);
        };
    }

private:
    struct Entry {
        std::string name;
        bool required;
        std::string expected;
        PlainFunction<Applier(const nlohmann::json&, LoadContext&)> compile;
        std::optional<NumberRange> range;
        const char* numberKind;
    };

    template <class V>
    FieldSet& Add(const char* name, bool required, V T::*member, std::optional<NumberRange> range = {}) {
        std::string expected = FieldReader<V>::Expected();
        if (range) expected.append(1, ' ').append(range->Words());
        Entry entry{name, required, expected, nullptr, range,
                    detail::IntegerNumbers<V> ? "an integer" : "a number"};
        entry.compile = [member](const nlohmann::json& value, LoadContext& context) {
            ValueApplier<V> apply = FieldReader<V>::Compile(value, context);
            return [member, apply = std::move(apply)](T& target, InstanceContext& instance) {
                apply(target.*member, instance);
            };
        };
        for (auto& existing : entries_)
            if (existing.name == entry.name) {
                existing = std::move(entry);  // a derived type re-declaring a field wins
                return *this;
            }
        entries_.push_back(std::move(entry));
        return *this;
    }
    std::string NameList() const {
        std::string names;
        for (const auto& entry : entries_) names += (names.empty() ? "" : ", ") + entry.name;
        return names.empty() ? "none" : names;
    }

    std::string typeName_;
    std::vector<Entry> entries_;
};

template <class S>
ValueApplier<S> detail::CompileStruct(const nlohmann::json& value, LoadContext& context) {
    static const FieldSet<S> fields = [] {
        FieldSet<S> set(DemangledName(typeid(S)));
        S::DeclareFields(set);
        return set;
    }();
    auto apply = fields.Compile(value, context);
    if constexpr (ChecksFields<S>) {
        // The rules need the values now: read them once (plain values need no objects) and check.
        S read{};
        InstanceContext noObjects({});
        apply(read, noObjects);
        read.Check(context);
        return Constant(std::move(read));
    } else {
        return [apply = std::move(apply)](S& field, InstanceContext& instance) {
            field = S{};
            apply(field, instance);
        };
    }
}

}  // namespace engine
