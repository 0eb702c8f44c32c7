#pragma once
// Random picks with exclusions and copies of lists. The picks need at least one candidate: callers
// pass a non-empty list and exclusions that leave something.
#include <algorithm>
#include <optional>
#include <random>
#include <type_traits>
#include <vector>

#include "engine/core/SceneObject.h"

namespace TolvarGames::Utilities {

class ListExtentions {
public:
    template <class T>
    static const T& GetRandom(const std::vector<T>& list) {
        return list[RandomIndex(list.size())];
    }
    template <class T>
    static const T& GetRandom(const std::vector<T>& list, std::optional<int>& index) {
        const size_t i = RandomIndex(list.size());
        index = static_cast<int>(i);
        return list[i];
    }
    template <class T>
    static T GetRandom(const std::vector<T>& list, const std::vector<int>& notIncludedIndexes) {
        std::optional<int> ignored;
        return GetRandom(list, notIncludedIndexes, ignored);
    }
    // `index` receives the position among the remaining elements, not in `list`.
    template <class T>
    static T GetRandom(const std::vector<T>& list, const std::vector<int>& notIncludedIndexes,
                       std::optional<int>& index) {
        std::vector<T> remaining;
        for (size_t i = 0; i < list.size(); ++i)
            if (std::find(notIncludedIndexes.begin(), notIncludedIndexes.end(), static_cast<int>(i)) ==
                notIncludedIndexes.end())
                remaining.push_back(list[i]);
        const size_t r = RandomIndex(remaining.size());
        index = static_cast<int>(r);
        return remaining[r];
    }

    // Returns every element (scene objects or components of pooled instances) to its pool at once,
    // in list order, then empties the list.
    template <class T>
    static void DespawnCachedList(std::vector<T*>& list) {
        for (T* item : list) {
            if (!item) continue;
            if constexpr (std::is_base_of_v<engine::SceneObject, T>)
                DespawnNow(item);
            else
                DespawnNow(item->GetSceneObject());
        }
        list.clear();
    }

    // The same elements (for pointers: the same objects) in a new list of capacity equal to the count.
    template <class T>
    static std::vector<T> Clone(const std::vector<T>& list) {
        std::vector<T> copy;
        copy.reserve(list.size());
        copy.insert(copy.end(), list.begin(), list.end());
        return copy;
    }
    // A copy of each element made by its own Clone(), which must return the element type.
    template <class T>
    static std::vector<T> DeepClone(const std::vector<T>& list) {
        std::vector<T> copy;
        copy.reserve(list.size());
        for (const T& item : list) copy.push_back(CloneOf(item));
        return copy;
    }

    // The generator the picks draw from; tests may seed it.
    static std::mt19937& Random();

private:
    static void DespawnNow(engine::SceneObject* instance);
    static size_t RandomIndex(size_t count) {
        std::uniform_int_distribution<size_t> pick(0, count - 1);
        return pick(Random());
    }
    template <class T>
    static T CloneOf(const T& item) {
        if constexpr (requires { item->Clone(); })
            return item->Clone();
        else
            return item.Clone();
    }
};

}  // namespace TolvarGames::Utilities
