// PlainFunction: the copyable callable that field appliers and type factories are kept in.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/PlainFunction.h"

using engine::PlainFunction;

namespace {

// Appends its word to the text it is given, and counts the live copies of itself.
struct Appender {
    static inline int live = 0;
    std::string word;
    explicit Appender(std::string w) : word(std::move(w)) { ++live; }
    Appender(const Appender& other) : word(other.word) { ++live; }
    ~Appender() { --live; }
    void operator()(std::string& text) const { text += word; }
};

TEST(PlainFunctionTest, CopiesCallTheirOwnStateAndEachIsDestroyedOnce) {
    {
        PlainFunction<void(std::string&)> empty;
        EXPECT_FALSE(empty);
        PlainFunction<void(std::string&)> a = Appender("a");
        EXPECT_TRUE(a);
        auto copy = a;
        auto moved = std::move(copy);
        EXPECT_FALSE(copy);
        PlainFunction<void(std::string&)> b = Appender("b");
        b = a;  // the "b" it held is destroyed
        a = PlainFunction<void(std::string&)>(Appender("c"));
        empty = moved;
        EXPECT_EQ(Appender::live, 4);  // a, moved, b, empty

        std::string text;
        for (const auto* function : {&a, &moved, &b, &empty}) (*function)(text);
        EXPECT_EQ(text, "caaa");
    }
    EXPECT_EQ(Appender::live, 0);
}

TEST(PlainFunctionTest, ReturnsTheCallablesResultConvertedAndForwardsReferences) {
    int calls = 0;
    PlainFunction<double(int&, const std::string&)> count = [&calls](int& value, const std::string& suffix) {
        ++calls;
        value += static_cast<int>(suffix.size());
        return value;  // an int, converted to double
    };
    int value = 1;
    EXPECT_DOUBLE_EQ(count(value, "abc"), 4.0);
    EXPECT_DOUBLE_EQ(count(value, "de"), 6.0);
    EXPECT_EQ(value, 6);
    EXPECT_EQ(calls, 2);
}

}  // namespace
