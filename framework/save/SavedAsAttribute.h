#pragma once
// Marks a field of a system as saved under a key. A system lists its saved fields once, in the class:
//
//     static void DeclareSaved(Save::SavedFields<LevelSystem>& saved) {
//         saved.Add(Save::SavedAsAttribute("Tolvar.Level.CurrentLevelNumber"),
//         &LevelSystem::currentLevelNumber);
//     }
//
// and the save system reads and writes those fields by key without knowing the system.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/save/SaveValue.h"

namespace TolvarGames::Core {
class ISavable;
}

namespace TolvarGames::Save {

class SavedAsAttribute {
public:
    explicit SavedAsAttribute(std::string key) : key(std::move(key)) {}
    const std::string& Key() const { return key; }

private:
    std::string key;
};

// One saved field, type-erased: read it into a save value, write a save value into it.
struct SavedField {
    SavedAsAttribute attribute;
    std::function<nlohmann::json(const Core::ISavable&)> read;
    // False, with the reason in `error`, when the value's kind does not fit; the field is unchanged.
    std::function<bool(Core::ISavable&, const nlohmann::json&, std::string& error)> write;
};

using SavedFieldList = std::vector<SavedField>;

template <class T>
class SavedFields {
public:
    template <class V, class U>
    SavedFields& Add(SavedAsAttribute attribute, V U::*member) {
        V T::*field = static_cast<V T::*>(member);
        fields.push_back(
            SavedField{std::move(attribute),
                       [field](const Core::ISavable& owner) {
                           return SaveValue<V>::To(dynamic_cast<const T&>(owner).*field);
                       },
                       [field](Core::ISavable& owner, const nlohmann::json& value, std::string& error) {
                           return SaveValue<V>::From(value, dynamic_cast<T&>(owner).*field, error);
                       }});
        return *this;
    }
    SavedFieldList Take() { return std::move(fields); }

private:
    SavedFieldList fields;
};

}  // namespace TolvarGames::Save
