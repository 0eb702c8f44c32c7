#include <gtest/gtest.h>

namespace {

// When a suite's SetUpTestSuite fails (an exception, a failed assertion), the test framework skips
// its cases, and CTest, which reads "[  SKIPPED ]", would count them as skipped: a broken set-up
// would pass unseen. Each case of such a suite fails instead.
class FailCasesOfABrokenSuite : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& test) override {
        const testing::TestSuite* suite = testing::UnitTest::GetInstance()->current_test_suite();
        if (suite && suite->ad_hoc_test_result().Failed())
            ADD_FAILURE() << "the set-up of " << test.test_suite_name() << " failed (see above)";
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FailCasesOfABrokenSuite);
    return RUN_ALL_TESTS();
}
