// Positional message texts: numbers are written in the classic culture whatever the locale.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Format.h"
#include "tests/support/GermanLocale.h"

namespace {

TEST(FormatTest, NumbersKeepTheirPointAndNoGroupingUnderAGermanLocale) {
    testsupport::GermanLocale german;
    if (!german.Active()) GTEST_SKIP() << "no German locale could be installed or made with localedef";
    EXPECT_EQ(engine::Format("{0} at {1}, {2} bytes", "Coin", 1.5, 1234567), "Coin at 1.5, 1234567 bytes");
    EXPECT_EQ(engine::Format(".{0}.{1}.tmp", "Save.dat", 12345L), ".Save.dat.12345.tmp");
    // Distances and angles in the content checks' messages, and the content's number ranges.
    EXPECT_EQ(engine::FixedDecimals(0.0125, 3), "0.013");
    EXPECT_EQ(engine::FixedDecimals(-12.25, 1), "-12.2");
    EXPECT_EQ((engine::NumberRange{0.5, 2.5}.Words()), "from 0.5 to 2.5");
}

}  // namespace
