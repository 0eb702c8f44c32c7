// Run by SuiteSetUpFailureTest.cmake, not as tests of their own: a suite whose set-up throws and one
// whose set-up works, under the shared test main.
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class BrokenSetUp : public testing::Test {
protected:
    static void SetUpTestSuite() { throw std::runtime_error("the suite's data cannot be made"); }
};

TEST_F(BrokenSetUp, ACase) {}

class WorkingSetUp : public testing::Test {
protected:
    static void SetUpTestSuite() {}
};

TEST_F(WorkingSetUp, ACase) {}

}  // namespace
