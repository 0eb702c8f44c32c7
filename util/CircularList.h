#pragma once
// A list whose ends are neighbours: the element before the first is the last, and the one after the
// last is the first.
#include <cstddef>
#include <vector>

namespace TolvarGames::Utilities {

template <class T>
class CircularList : public std::vector<T> {
public:
    using std::vector<T>::vector;

    // `i` must be a valid position of a non-empty list.
    const T& GetBack(size_t i) const { return (*this)[i == 0 ? this->size() - 1 : i - 1]; }
    const T& GetFront(size_t i) const { return (*this)[i + 1 == this->size() ? 0 : i + 1]; }
};

}  // namespace TolvarGames::Utilities
