/*
 * Stores one 32-bit mask per layer, in which bit b of row a says whether the two collide.
 */
#pragma once
// Which of the 32 layers collide with which; symmetric, everything collides by default.
#include <cstdint>

namespace engine {

class LayerMatrix {
public:
    static constexpr int kLayers = 32;

    LayerMatrix() {
        for (auto& row : rows_) row = ~0u;
    }
    bool Collide(int a, int b) const {
        // A layer outside 0 to 31 collides with everything.
        if (!Valid(a) || !Valid(b)) return true;
        return (rows_[a] >> b) & 1u;
    }
    void Set(int a, int b, bool collide) {
        if (!Valid(a) || !Valid(b)) return;
        if (collide) {
            // Both rows are written, so Collide(a, b) and Collide(b, a) agree.
            rows_[a] |= 1u << b;
            rows_[b] |= 1u << a;
        } else {
            rows_[a] &= ~(1u << b);
            rows_[b] &= ~(1u << a);
        }
    }
    static bool Valid(int layer) { return layer >= 0 && layer < kLayers; }

private:
    uint32_t rows_[kLayers];
};

}  // namespace engine
