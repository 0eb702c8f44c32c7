#pragma once
// The components of one kind that are enabled, in order of enabling, for lists that grow as long as
// a level's objects: adding and removing take constant time (amortised), so a level of many
// thousand meshes or followers enables and unloads in time proportional to their number. A removed
// entry leaves a hole that iteration skips, so removing while iterating is safe; the holes are
// closed by CloseHoles and by an Add once they outnumber the entries.
#include <cstddef>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace engine {

template <class T>
class EnabledList {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T* const&;

        Iterator(typename std::vector<T*>::const_iterator at, typename std::vector<T*>::const_iterator end)
            : at_(at), end_(end) {
            SkipHoles();
        }
        reference operator*() const { return *at_; }
        Iterator& operator++() {
            ++at_;
            SkipHoles();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        void SkipHoles() {
            while (at_ != end_ && !*at_) ++at_;
        }
        typename std::vector<T*>::const_iterator at_, end_;
    };

    void Add(T* item) {
        if (!item || slots_.contains(item)) return;
        if (items_.size() > 2 * slots_.size()) CloseHoles();
        slots_.emplace(item, items_.size());
        items_.push_back(item);
    }
    void Remove(T* item) {
        auto found = slots_.find(item);
        if (found == slots_.end()) return;
        items_[found->second] = nullptr;
        slots_.erase(found);
    }

    size_t size() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }
    T* front() const { return *begin(); }
    Iterator begin() const { return {items_.begin(), items_.end()}; }
    Iterator end() const { return {items_.end(), items_.end()}; }

    // Moves the entries together, keeping their order; invalidates iterators.
    void CloseHoles() {
        if (items_.size() == slots_.size()) return;
        size_t kept = 0;
        for (T* item : items_) {
            if (!item) continue;
            slots_[item] = kept;
            items_[kept++] = item;
        }
        items_.resize(kept);
    }

private:
    std::vector<T*> items_;
    std::unordered_map<T*, size_t> slots_;
};

}  // namespace engine
