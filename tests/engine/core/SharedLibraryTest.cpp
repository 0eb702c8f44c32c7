// Libraries opened while the game runs: what is found, and how what is not found is worded.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>

#include "engine/core/SharedLibrary.h"

namespace {

// Looks functions up in a library that opens and in one that does not. Open writes its failure
// into reason and Find writes its own into error; neither throws here.
TEST(SharedLibraryTest, FindsTheFunctionsALibraryHasAndNamesTheOnesItLacksOrTheFileItCannotOpen) {
    std::string reason;
    const engine::SharedLibrary libc = engine::SharedLibrary::Open("libc.so.6", &reason);
    ASSERT_TRUE(libc.IsOpen()) << reason;
    std::string error;
    EXPECT_NE(libc.Find("strlen", &error), nullptr);
    EXPECT_EQ(error, "");
    EXPECT_EQ(libc.Find("puffrun_no_such_function", &error), nullptr);
    EXPECT_EQ(error, "libc.so.6 has no puffrun_no_such_function");

    const engine::SharedLibrary missing = engine::SharedLibrary::Open("libpuffrun-no-such-library.so.1", &reason);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_THAT(reason, testing::HasSubstr("libpuffrun-no-such-library.so.1"));
    // Find may be called on a library that never opened: it returns null and uses the same wording
    // as for a missing function.
    EXPECT_EQ(missing.Find("strlen", &error), nullptr);
    EXPECT_EQ(error, "libpuffrun-no-such-library.so.1 has no strlen");
}

}  // namespace
