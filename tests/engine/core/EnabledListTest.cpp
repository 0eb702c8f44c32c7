// The enabled-components list: order of enabling kept through removals, holes skipped and closed,
// removal while walking the list, and no entry twice.
#include "engine/core/EnabledList.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace engine {
namespace {

template <class T>
std::vector<T*> Walk(const EnabledList<T>& list) {
    return std::vector<T*>(list.begin(), list.end());
}

TEST(EnabledListTest, KeepsTheOrderOfEnablingThroughRemovalsAndReAdds) {
    std::array<int, 6> items{};
    EnabledList<int> list;
    for (int& item : items) list.Add(&item);
    list.Add(&items[2]);  // already in: stays where it is
    list.Remove(&items[0]);
    list.Remove(&items[3]);
    list.Remove(&items[3]);  // gone already: nothing
    EXPECT_EQ(Walk(list), (std::vector<int*>{&items[1], &items[2], &items[4], &items[5]}));
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(list.front(), &items[1]);
    list.Add(&items[0]);  // back in, at the end
    list.CloseHoles();
    EXPECT_EQ(Walk(list), (std::vector<int*>{&items[1], &items[2], &items[4], &items[5], &items[0]}));
    for (int& item : items) list.Remove(&item);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.begin(), list.end());
}

TEST(EnabledListTest, RemovingWhileWalkingSkipsWhatWasRemoved) {
    std::array<int, 4> items{};
    EnabledList<int> list;
    for (int& item : items) list.Add(&item);
    std::vector<int*> seen;
    for (int* item : list) {
        seen.push_back(item);
        if (item == &items[0]) list.Remove(&items[2]);  // a later one
        if (item == &items[1]) list.Remove(&items[1]);  // itself
    }
    EXPECT_EQ(seen, (std::vector<int*>{&items[0], &items[1], &items[3]}));
}

}  // namespace
}  // namespace engine
