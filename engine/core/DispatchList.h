#pragma once
// An ordered list of components for one callback. Removal leaves a hole that is compacted when no
// pass is running, so passes may add and remove freely: a component added during a pass is first
// visited by the next pass, one removed is not visited again.
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class DispatchList {
public:
    void Add(Component* component, int32_t& slot) {
        slot = static_cast<int32_t>(items_.size());
        items_.push_back(component);
        slots_.push_back(&slot);
    }
    void Remove(int32_t& slot) {
        if (slot < 0) return;
        items_[static_cast<size_t>(slot)] = nullptr;
        slots_[static_cast<size_t>(slot)] = nullptr;
        slot = -1;
        ++holes_;
        if (passes_ == 0 && holes_ > items_.size() / 4) Compact();
    }
    template <class F>
    void ForEach(F&& visit) {
        ++passes_;
        const size_t count = items_.size();
        for (size_t i = 0; i < count; ++i)
            if (Component* component = items_[i]) visit(*component);
        --passes_;
        if (passes_ == 0 && holes_ > items_.size() / 4) Compact();
    }
    size_t Size() const { return items_.size() - holes_; }
    bool Empty() const { return Size() == 0; }

private:
    void Compact() {
        size_t out = 0;
        for (size_t i = 0; i < items_.size(); ++i) {
            if (!items_[i]) continue;
            items_[out] = items_[i];
            slots_[out] = slots_[i];
            *slots_[out] = static_cast<int32_t>(out);
            ++out;
        }
        items_.resize(out);
        slots_.resize(out);
        holes_ = 0;
    }

    std::vector<Component*> items_;
    std::vector<int32_t*> slots_;  // where each component keeps its index in this list
    size_t holes_ = 0;
    int passes_ = 0;
};

}  // namespace engine
