// Counter texts stay in their one culture whatever locale the process runs under.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/GermanLocale.h"
#include "util/DoubleExtentions.h"

using TolvarGames::Utilities::DoubleExtentions;

namespace {

TEST(DoubleExtentionsTest, TextsAreTheSameUnderAGermanLocale) {
    testsupport::GermanLocale german;
    if (!german.Active()) GTEST_SKIP() << "no German locale could be installed or made with localedef";
    // snprintf follows the C locale, so the decimal comma proves the switch took effect. Without
    // it the cases could pass under the default locale and show nothing.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.2f", 1.5);
    ASSERT_EQ(std::string(probe), "1,50") << "the locale is in force";

    // The texts are made while this table is initialised, with the locale already active. 12345
    // keeps three digits as 12.3k, -1234 is grouped rather than shortened, and 1234.5 rounds up to
    // 1235.
    const struct {
        std::string text, expected;
    } cases[] = {
        {DoubleExtentions::AbbrivateNum(1500), "1.50k"},
        {DoubleExtentions::AbbrivateNum(12345), "12.3k"},
        {DoubleExtentions::AbbrivateNum(2.5e9), "2.50b"},
        {DoubleExtentions::AbbrivateNum(4.56e97), "45.6ba"},
        {DoubleExtentions::AbbrivateNum(-1234), "-1,234"},
        {DoubleExtentions::FormatGrouped(1234567.6), "1,234,568"},
        {DoubleExtentions::FormatGrouped(1e21), "1,000,000,000,000,000,000,000"},
        {DoubleExtentions::FormatWhole(1234.5), "1235"},
        {DoubleExtentions::FormatWhole(-2.5e18), "-2500000000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

}  // namespace
