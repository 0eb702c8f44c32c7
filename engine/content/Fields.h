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
// A number field may carry a lower bound, Above(x) or AtLeast(x), for values the code cannot work
// with; a value outside it stops the load like a wrong kind does.
#include <array>
#include <cmath>
#include <limits>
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
#include "engine/content/LoadContext.h"
#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeName.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Types.h"

namespace engine {

// Applies a prepared value to a field of an object being made.
template <class V>
using ValueApplier = std::function<void(V& field, InstanceContext& context)>;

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
inline float ReadNumber(const nlohmann::json& value, LoadContext& context, const char* expected) {
    if (!value.is_number())
        context.Fail(std::string("expected ") + expected + ", found " + JsonKindName(value));
    double number = value.get<double>();
    if (!std::isfinite(number))
        context.Fail(std::string("expected ") + expected + ", found a non-finite number");
    // Beyond a float's range the value would become infinity and spread through every sum.
    if (std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max()))
        context.Fail(std::string("expected ") + expected + " within a float's range (3.4e38), found " +
                     value.dump());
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
        if (!value.is_number()) context.Fail(std::string("expected a number, found ") + JsonKindName(value));
        if (!std::isfinite(value.get<double>())) context.Fail("expected a number, found a non-finite number");
        return detail::Constant(value.get<double>());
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
                objects->RequireComponent(
                    node,
                    [](const TypeInfo& type) {
                        if (!type.createComponent) return false;
                        auto probe = type.createComponent();
                        return dynamic_cast<T*>(probe.get()) != nullptr;
                    },
                    TypeRegistry::NameOf<T>(), context.Location());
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
    static ValueApplier<S> Compile(const nlohmann::json& value, LoadContext& context);
};

// A lower bound on a number field, checked when the file is loaded, for values the code cannot work
// with: fields.Optional("speed", &Mover::speed, engine::Above(0)).
struct NumberBound {
    double bound = 0;
    bool inclusive = true;
    bool Accepts(double value) const { return inclusive ? value >= bound : value > bound; }
    // "above 0", "of at least 1"
    std::string Words() const {
        std::ostringstream text;
        text << (inclusive ? "of at least " : "above ") << bound;
        return text.str();
    }
};
inline NumberBound Above(double bound) {
    return {bound, false};
}
inline NumberBound AtLeast(double bound) {
    return {bound, true};
}

template <class T>
class FieldSet {
public:
    explicit FieldSet(std::string typeName) : typeName_(std::move(typeName)) {}

    // The same, for a number that must keep to `bound`.
    template <class V, class U>
        requires std::is_arithmetic_v<V>
    FieldSet& Required(const char* name, V U::*member, NumberBound bound) {
        return Add<V>(name, true, static_cast<V T::*>(member), bound);
    }
    template <class V, class U>
        requires std::is_arithmetic_v<V>
    FieldSet& Optional(const char* name, V U::*member, NumberBound bound) {
        return Add<V>(name, false, static_cast<V T::*>(member), bound);
    }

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

    // Limits the field declared last to numbers in [min, max] (each number, for a vector or an
    // array): values the type cannot work with stop the load instead of the game.
    FieldSet& Within(double min, double max) {
        entries_[last_].min = min;
        entries_[last_].max = max;
        return *this;
    }
    FieldSet& AtLeast(double min) { return Within(min, std::numeric_limits<double>::infinity()); }

    const std::string& TypeName() const { return typeName_; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : entries_) names.push_back(entry.name);
        return names;
    }

    // Reads a JSON object of fields; the context stands at that object.
    std::function<void(T&, InstanceContext&)> Compile(const nlohmann::json& fields,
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
        std::vector<std::function<void(T&, InstanceContext&)>> appliers;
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
            CheckRange(entry, *found, context);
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
        std::function<std::function<void(T&, InstanceContext&)>(const nlohmann::json&, LoadContext&)> compile;
        double min = -std::numeric_limits<double>::infinity();
        double max = std::numeric_limits<double>::infinity();
    };

    // The value has been read (so its numbers are numbers); the context stands at it.
    static void CheckRange(const Entry& entry, const nlohmann::json& value, LoadContext& context) {
        if (value.is_array()) {
            for (size_t i = 0; i < value.size(); ++i) {
                auto scope = context.At(i);
                CheckRange(entry, value[i], context);
            }
            return;
        }
        if (!value.is_number()) return;
        const double number = value.get<double>();
        if (number >= entry.min && number <= entry.max) return;
        const auto shown = [](double bound) { return Format("{0}", bound); };
        context.Fail("expected a number " +
                     (std::isinf(entry.max) ? "of at least " + shown(entry.min)
                                            : "within " + shown(entry.min) + ".." + shown(entry.max)) +
                     ", found " + value.dump());
    }

    template <class V>
    FieldSet& Add(const char* name, bool required, V T::*member, std::optional<NumberBound> bound = {}) {
        std::string expected = FieldReader<V>::Expected();
        if (bound) expected.append(1, ' ').append(bound->Words());
        Entry entry{name, required, expected, nullptr};
        entry.compile = [member, bound, expected](const nlohmann::json& value, LoadContext& context) {
            ValueApplier<V> apply = FieldReader<V>::Compile(value, context);
            (void)bound;  // only number fields read it
            if constexpr (std::is_arithmetic_v<V>) {
                if (bound) {
                    V read{};
                    InstanceContext none({});
                    apply(read, none);
                    if (!bound->Accepts(static_cast<double>(read)))
                        context.Fail("expected " + expected + ", found " + value.dump());
                }
            }
            return [member, apply = std::move(apply)](T& target, InstanceContext& instance) {
                apply(target.*member, instance);
            };
        };
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].name == entry.name) {
                entries_[i] = std::move(entry);  // a derived type re-declaring a field wins
                last_ = i;
                return *this;
            }
        last_ = entries_.size();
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
    size_t last_ = 0;  // the entry Within() limits
};

template <class S>
ValueApplier<S>
FieldReader<S, std::enable_if_t<detail::DeclaresFields<S> && !std::is_base_of_v<Object, S>>>::Compile(
    const nlohmann::json& value, LoadContext& context) {
    static const FieldSet<S> fields = [] {
        FieldSet<S> set(DemangledName(typeid(S)));
        S::DeclareFields(set);
        return set;
    }();
    auto apply = fields.Compile(value, context);
    return [apply = std::move(apply)](S& field, InstanceContext& instance) {
        field = S{};
        apply(field, instance);
    };
}

}  // namespace engine
