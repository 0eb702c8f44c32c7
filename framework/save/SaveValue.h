#pragma once
// How a saved field's C++ value becomes a value of the save data and back. The save data holds JSON
// values, whose kinds survive both file formats: booleans, integers (kept apart from doubles),
// doubles, strings, arrays and objects.
//
// Supported field types: bool, int, double, std::string, std::vector<V> (a stack keeps its top at
// the back), std::optional<V> (empty saves as null, which the save system refuses with a warning),
// and records that list their members:
//     struct SavedScores {
//         double FinalScore = 0, BestScore = 0;
//         static constexpr auto SaveMembers = std::tuple{std::pair{"FinalScore", &SavedScores::FinalScore},
//                                                        std::pair{"BestScore", &SavedScores::BestScore}};
//     };
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace TolvarGames::Save {

template <class V, class = void>
struct SaveValue;

template <>
struct SaveValue<bool> {
    static nlohmann::json To(bool value) { return value; }
    static bool From(const nlohmann::json& json, bool& out, std::string& error) {
        if (!json.is_boolean())
            return (error = "expected a bool, found " + std::string(json.type_name()), false);
        out = json.get<bool>();
        return true;
    }
};

template <>
struct SaveValue<int> {
    static nlohmann::json To(int value) { return value; }
    static bool From(const nlohmann::json& json, int& out, std::string& error) {
        if (!json.is_number_integer())
            return (error = "expected an int, found " + std::string(json.type_name()), false);
        if (json.is_number_unsigned() ? json.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())
                                      : (json.get<int64_t>() < std::numeric_limits<int>::min() ||
                                         json.get<int64_t>() > std::numeric_limits<int>::max()))
            return (error = "expected an int, found one out of range", false);
        out = json.get<int>();
        return true;
    }
};

template <>
struct SaveValue<double> {
    static nlohmann::json To(double value) { return value; }
    static bool From(const nlohmann::json& json, double& out, std::string& error) {
        if (!json.is_number())
            return (error = "expected a double, found " + std::string(json.type_name()), false);
        out = json.get<double>();
        return true;
    }
};

template <>
struct SaveValue<std::string> {
    static nlohmann::json To(const std::string& value) { return value; }
    static bool From(const nlohmann::json& json, std::string& out, std::string& error) {
        if (!json.is_string())
            return (error = "expected a string, found " + std::string(json.type_name()), false);
        out = json.get<std::string>();
        return true;
    }
};

template <class V>
struct SaveValue<std::vector<V>> {
    static nlohmann::json To(const std::vector<V>& value) {
        nlohmann::json array = nlohmann::json::array();
        for (const V& item : value) array.push_back(SaveValue<V>::To(item));
        return array;
    }
    static bool From(const nlohmann::json& json, std::vector<V>& out, std::string& error) {
        if (!json.is_array())
            return (error = "expected an array, found " + std::string(json.type_name()), false);
        std::vector<V> items(json.size());
        for (size_t i = 0; i < json.size(); ++i)
            if (!SaveValue<V>::From(json[i], items[i], error))
                return (error = "item " + std::to_string(i) + ": " + error, false);
        out = std::move(items);
        return true;
    }
};

template <class V>
struct SaveValue<std::optional<V>> {
    static nlohmann::json To(const std::optional<V>& value) {
        return value ? SaveValue<V>::To(*value) : nlohmann::json();
    }
    static bool From(const nlohmann::json& json, std::optional<V>& out, std::string& error) {
        V value{};
        if (!SaveValue<V>::From(json, value, error)) return false;
        out = std::move(value);
        return true;
    }
};

template <class R>
struct SaveValue<R, std::void_t<decltype(R::SaveMembers)>> {
    static nlohmann::json To(const R& value) {
        nlohmann::json object = nlohmann::json::object();
        std::apply(
            [&](const auto&... member) {
                ((object[member.first] = SaveValue<std::remove_cvref_t<decltype(value.*(member.second))>>::To(
                      value.*(member.second))),
                 ...);
            },
            R::SaveMembers);
        return object;
    }
    // All or nothing: a record with a missing or mistyped member leaves `out` unchanged.
    static bool From(const nlohmann::json& json, R& out, std::string& error) {
        if (!json.is_object())
            return (error = "expected a record, found " + std::string(json.type_name()), false);
        R value = out;
        bool ok = true;
        std::apply(
            [&](const auto&... member) {
                ((ok = ok && ReadMember(json, member.first, value.*(member.second), error)), ...);
            },
            R::SaveMembers);
        if (ok) out = value;
        return ok;
    }

private:
    template <class M>
    static bool ReadMember(const nlohmann::json& json, const char* name, M& member, std::string& error) {
        auto found = json.find(name);
        if (found == json.end()) return (error = std::string("missing member '") + name + "'", false);
        if (!SaveValue<M>::From(*found, member, error))
            return (error = std::string("member '") + name + "': " + error, false);
        return true;
    }
};

}  // namespace TolvarGames::Save
